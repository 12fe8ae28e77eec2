#pragma once
// Key combinations: the stored form of the catalogue and the settings ("shift+cmd+S"),
// the lookup form of key presses ("ctrl+shift+S"), the display form ("Shift+Ctrl+S");
// the menus' shortcut table and the user's own shortcuts.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/catalogue.h"
#include "ui/input_events.h"

namespace orvane {

class App;

// A stored combination in lookup form: "ctrl+" for cmd, "alt+" for alt or ctrl,
// "shift+", then the key (one character upper-cased). "…++" means the key "+".
std::string shortcut_lookup_form(std::string_view stored);
// A key press in lookup form.
std::string key_press_lookup_form(std::string_view name, bool command, bool alt, bool shift);
// A captured key press in stored form: "cmd+", "alt+", "shift+", then key_text.
std::string format_shortcut_text(Key key, const ModifierSet& modifiers);
// "cmd" → "Ctrl", "alt" and "ctrl" → "Alt", "shift" → "Shift"; order kept.
std::string format_shortcut_for_display(std::string_view stored);

// Overrides item shortcuts with the user's entries (an empty entry removes it).
void apply_user_shortcuts(std::vector<MenuEntry>& entries, const std::map<std::string, std::string>& shortcuts);
// Adds the available items' combinations; the first item with a combination wins.
void build_shortcut_lookup(const std::vector<MenuEntry>& entries, std::map<std::string, std::string>& lookup);

struct ShortcutRow {
    std::string id;
    std::string path;  // "Image › Adjustments › Levels…"
    std::optional<std::string> default_shortcut;
};
// Every available catalogue item, translated, in menu order.
std::vector<ShortcutRow> default_shortcut_table();
// The user's entry (none when it is empty), else the default.
std::optional<std::string> effective_shortcut(const App& app, const std::string& id,
                                              const std::optional<std::string>& fallback);
// Gives `id` these keys (none: no shortcut), taking them from every other command.
void assign_command_shortcut(App& app, const std::string& id, const std::optional<std::string>& keys);

// Up, Down, Left, Right (and the Arrow… names) as a one-pixel offset.
std::optional<std::pair<int, int>> arrow_key_offset(std::string_view name);

}  // namespace orvane
