#pragma once
// The View menu: its 44 commands (what the canvas shows, snapping, locks, flip, soft
// proof, fitting) and the check marks the menu and the state snapshot read.
#include <string>
#include <vector>

#include "app/command_table.h"
#include "model/document.h"

namespace orvane {

class App;

// Replaces the active document's guides as one step under `label` (translated here; an
// unchanged list records nothing); the view redraws on success, a refusal becomes a
// message. Without an active document nothing happens.
void set_document_guides(App& app, std::vector<Guide> guides, const char* label);

// Runs one of the View ids; an id that is none of them does nothing.
void run_view_command(App& app, const std::string& id);

// 1 checked, 0 unchecked, 2 no check state (also for an id of the active view without
// an active document).
int view_menu_check_state(const App& app, const std::string& id);

// The 44 View ids and "slices.clear" (which is "view.clear_slices").
void add_view_commands(CommandTable& table);

}  // namespace orvane
