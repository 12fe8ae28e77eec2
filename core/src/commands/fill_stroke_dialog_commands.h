#pragma once
// The paint level's rows of the dialog-command runner (ops/dialog_command_runner.h).

namespace orvane {

// "edit.fill" (the colour contents and Content-Aware) and "edit.stroke".
void register_fill_and_stroke_commands();

}  // namespace orvane
