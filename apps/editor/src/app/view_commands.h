#pragma once
// The View menu: its 44 commands (what the canvas shows, snapping, locks, flip, soft
// proof, fitting) and the check marks the menu and the state snapshot read.
#include <string>

#include "app/command_table.h"

namespace orvane {

class App;

// Runs one of the View ids; an id that is none of them does nothing.
void run_view_command(App& app, const std::string& id);

// 1 checked, 0 unchecked, 2 no check state (also for an id of the active view without
// an active document).
int view_menu_check_state(const App& app, const std::string& id);

// The 44 View ids and "slices.clear" (which is "view.clear_slices").
void add_view_commands(CommandTable& table);

}  // namespace orvane
