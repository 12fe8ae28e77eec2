#pragma once
// The Styles panel's cells as commands: a click styles the active layer (a mask's owner
// for an active mask) in one step, a secondary click on an imported style deletes it.
#include <string>
#include <string_view>

#include "app/app.h"

namespace orvane {

// The style text of grid position `index`: the built-in presets first, then the imports;
// none past the end.
std::optional<std::string> style_text_at(const App& app, size_t index);

// "panel.styles.apply.<n>": the style at grid position n as one "Apply Style" step, or
// "Clear Layer Style" for the built-in "None". A text that does not read, no active layer
// or a failing apply puts the error's text on the message queue; without a document
// nothing happens.
void run_apply_style_command(App& app, const std::string& id);
// "panel.styles.delete.<n>": every imported style named like import n goes; the settings
// are saved unless frozen.
void run_delete_style_command(App& app, const std::string& id);

}  // namespace orvane
