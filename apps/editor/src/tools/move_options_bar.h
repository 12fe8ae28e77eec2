#pragma once
// The move tool's row of the options bar: "Auto-Select:" with its Layer / Group target,
// the never-ticked "Show Transform Controls", then the align and distribute buttons.
namespace orvane {

class App;

void draw_move_options(App& app);

}  // namespace orvane
