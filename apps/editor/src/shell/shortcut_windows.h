#pragma once
// The Edit menu's two frame-hosted windows: Keyboard Shortcuts (the available catalogue
// commands with their keys: search, record new keys, give back the default, remove,
// reset all) and Customize Toolbar (the toolbox's tool groups, each hidden or shown).
// Neither is modal: the keyboard phase still runs, and records the captured keys.
#include <optional>
#include <string>
#include <vector>

#include "app/menu_state.h"
#include "shell/shortcuts.h"

namespace orvane {

class App;

// What one frame of the Keyboard Shortcuts window asks for: at most one change of the
// user's shortcuts, and independently a new command whose keys are awaited.
struct ShortcutOutcome {
    enum class Kind { None, UseDefault, NoShortcut, ResetAll };
    Kind kind = Kind::None;
    std::string id;                                  // UseDefault, NoShortcut
    std::optional<std::optional<std::string>> capture;  // set: the new `capturing`
};

// The rows whose menu path (lower-cased) or id holds `search` trimmed and lower-cased;
// every row for an empty query.
std::vector<ShortcutRow> filter_shortcut_rows(const std::vector<ShortcutRow>& rows, const std::string& search);

// The outcome applied to the settings (saved unless frozen) and the menus.
void apply_shortcut_outcome(App& app, const ShortcutOutcome& outcome);

// The toolbox's tool groups in catalogue order, each with the English name of its first
// tool: (group id, name).
std::vector<std::pair<std::string, std::string>> toolbar_groups();

// Hides `group` (appended once) or shows it (every occurrence removed).
void set_tool_group_hidden(std::vector<std::string>& hidden, const std::string& group, bool hide);

namespace ui {

// The windows' contents for one frame.
void draw_shortcuts_window(ShortcutsWindowState& state, const App& app, ShortcutOutcome& outcome);
void draw_customize_toolbar_window(std::vector<std::string>& hidden_groups, bool& changed);

// The search window, the Keyboard Shortcuts window and the Customize Toolbar window,
// each while it is open, with their outcomes applied.
void draw_frame_windows(App& app);

}  // namespace ui

}  // namespace orvane
