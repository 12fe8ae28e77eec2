/*
 * Stores the current panel layout under a name, puts a stored one back, and deletes one or all of
 * them. The snapshots live as name and snapshot pairs in the settings, while the layout's
 * workspace string names the current one, with a prefix when it is a stored one. Saving and
 * deleting keep that string in step with the list and then save the settings.
 */
#include "shell/custom_workspaces.h"

#include <algorithm>
#include <string_view>

#include "app/app.h"

namespace orvane {

namespace {

// Saving "Mine" makes the current workspace "custom:Mine"; applying and deleting cut the same
// prefix off to find the entry again.
constexpr std::string_view kCustomPrefix = "custom:";

}  // namespace

WorkspaceSnap take_workspace_snap(const App& app) {
    WorkspaceSnap snap;
    snap.show_tools = app.layout.toolbox_shown;
    snap.show_options = app.layout.options_bar_shown;
    snap.show_color = app.layout.groups_shown[kColorGroup];
    snap.color_tab = app.layout.color_tab;
    snap.show_properties = app.layout.groups_shown[kPropertiesGroup];
    snap.props_tab = app.layout.props_tab;
    snap.show_layers = app.layout.groups_shown[kLayersGroup];
    snap.layers_tab = app.layout.layers_tab;
    // A flyout number outside the panel range is dropped, so the cast only sees numbers below
    // kPanelCount.
    if (app.layout.flyout && *app.layout.flyout < kPanelCount) snap.flyout = PanelId(*app.layout.flyout);
    snap.docked = app.layout.docked;
    snap.properties_height = app.run.settings.properties_height;
    return snap;
}

void save_custom_workspace(App& app, const std::string& typed) {
    const std::string name = trimmed_record_name(typed);
    if (name.empty()) return;
    WorkspaceSnap snap = take_workspace_snap(app);
    auto& list = app.run.settings.custom_workspaces;
    auto same = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; });
    // An existing name is overwritten in place, so the list keeps its order and the indexes passed
    // to delete_custom_workspace stay valid.
    if (same != list.end()) {
        same->second = std::move(snap);
    } else {
        list.emplace_back(name, std::move(snap));
    }
    app.layout.workspace = std::string(kCustomPrefix) + name;
    app.save_settings_unless_frozen();
}

// Returns false, with nothing changed, when the prefix is missing or no entry has the name. It
// does not save the settings itself.
bool apply_workspace_preset(App& app, const std::string& preset) {
    if (!preset.starts_with(kCustomPrefix)) return false;
    const std::string_view name = std::string_view(preset).substr(kCustomPrefix.size());
    const auto& list = app.run.settings.custom_workspaces;
    auto entry = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == name; });
    if (entry == list.end()) return false;
    const WorkspaceSnap snap = entry->second;  // a copy: the list may change below
    app.layout.toolbox_shown = snap.show_tools;
    app.layout.options_bar_shown = snap.show_options;
    app.layout.groups_shown[kLayersGroup] = snap.show_layers;
    app.layout.groups_shown[kColorGroup] = snap.show_color;
    app.layout.groups_shown[kPropertiesGroup] = snap.show_properties;
    // Stored tab numbers are capped to the last tab: a color tab of 7 becomes 3.
    app.layout.color_tab = std::min<uint64_t>(snap.color_tab, 3);
    app.layout.props_tab = std::min<uint64_t>(snap.props_tab, 2);
    app.layout.layers_tab = std::min<uint64_t>(snap.layers_tab, 2);
    app.layout.flyout = snap.flyout ? std::optional<uint8_t>(uint8_t(*snap.flyout)) : std::nullopt;
    app.layout.docked = snap.docked;
    app.run.settings.properties_height = snap.properties_height;
    app.layout.workspace = preset;
    return true;
}

// Without an index the whole list is cleared. An index past the end returns early and saves
// nothing.
void delete_custom_workspace(App& app, std::optional<size_t> index) {
    auto& list = app.run.settings.custom_workspaces;
    if (index) {
        if (*index >= list.size()) return;
        list.erase(list.begin() + std::ptrdiff_t(*index));
    } else {
        list.clear();
    }
    const std::string& current = app.layout.workspace;
    if (current.starts_with(kCustomPrefix)) {
        const std::string_view name = std::string_view(current).substr(kCustomPrefix.size());
        // Looks for the name, not the erased index, so deleting another workspace leaves the
        // current one alone. On an empty list none_of is true. Only the workspace name falls back;
        // the panels stay as they are.
        if (std::none_of(list.begin(), list.end(), [&](const auto& e) { return e.first == name; }))
            app.layout.workspace = "essentials";
    }
    app.save_settings_unless_frozen();
}

}  // namespace orvane
