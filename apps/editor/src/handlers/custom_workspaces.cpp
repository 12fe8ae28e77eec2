/*
 * Turns the interface's arrangement into named snapshots and back, and serves the workspace
 * commands. The settings keep each snapshot beside its bare name, while the layout's current
 * workspace carries the same name behind the "custom:" prefix, so the functions add or cut that
 * prefix when they go from one to the other. Saving and deleting end by asking for the settings to
 * be stored; applying changes the live layout and settings without that call. A field added to the
 * snapshot has to be both taken and applied here, or it is lost on the way back.
 */
#include "handlers/custom_workspaces.h"

#include <algorithm>
#include <string_view>

#include "app/app.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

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
    // The layout holds the flyout as a plain number, so it becomes a PanelId only when it is below
    // kPanelCount; any other number is left out of the snapshot.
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
    // The comparison is exact, so "Photo" does not replace "photo".
    auto same = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; });
    if (same != list.end()) {
        same->second = std::move(snap);
    } else {
        list.emplace_back(name, std::move(snap));
    }
    app.layout.workspace = std::string(kCustomPrefix) + name;
    app.save_settings_unless_frozen();
}

bool apply_workspace_preset(App& app, const std::string& preset) {
    if (!preset.starts_with(kCustomPrefix)) return false;
    // "custom:Photo" gives "Photo". The view points into preset, which must outlive it.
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
    // The snapshot comes from the settings, so its tab numbers are capped before they select
    // anything: a stored colour tab of 7 becomes 3.
    app.layout.color_tab = std::min<uint64_t>(snap.color_tab, 3);
    app.layout.props_tab = std::min<uint64_t>(snap.props_tab, 2);
    app.layout.layers_tab = std::min<uint64_t>(snap.layers_tab, 2);
    // The reverse of the cast made when the snapshot was taken; a snapshot without a flyout closes
    // the one now open.
    app.layout.flyout = snap.flyout ? std::optional<uint8_t>(uint8_t(*snap.flyout)) : std::nullopt;
    app.layout.docked = snap.docked;
    app.run.settings.properties_height = snap.properties_height;
    app.layout.workspace = preset;
    return true;
}

void delete_custom_workspace(App& app, std::optional<size_t> index) {
    auto& list = app.run.settings.custom_workspaces;
    // An index not below the count ("All Custom Workspaces" passes the count) takes all.
    if (index && *index < list.size()) list.erase(list.begin() + std::ptrdiff_t(*index));
    else list.clear();
    const std::string& current = app.layout.workspace;
    // Workspace names without the prefix are left as they are, even when the whole list is
    // cleared.
    if (current.starts_with(kCustomPrefix)) {
        const std::string_view name = std::string_view(current).substr(kCustomPrefix.size());
        // Looks at the list after the removal, so a second entry of the same name keeps the
        // workspace current. The view points into the layout's string, which is assigned only once
        // the search is over.
        if (std::none_of(list.begin(), list.end(), [&](const auto& e) { return e.first == name; }))
            app.layout.workspace = "essentials";
    }
    app.save_settings_unless_frozen();
}

void add_workspace_commands(CommandTable& table) {
    // The workspace menu's reset: bars, toolbox and panel groups shown again. Not
    // recorded, like the window commands.
    CommandEntry reset;
    // The selected tabs, the docked panels and the current workspace's name keep their values.
    reset.run = [](App& app, platform::ShellHost*, const std::string&) {
        app.layout.toolbox_shown = app.layout.options_bar_shown = true;
        app.layout.groups_shown = {true, true, true};
        app.layout.panels_collapsed = false;
        app.layout.flyout.reset();
    };
    reset.recorded = false;
    table.add("workspace.essentials", std::move(reset));

    // The Workspace menu's saved workspaces, "window.workspace.custom:NAME".
    CommandEntry custom;
    custom.run = [](App& app, platform::ShellHost*, const std::string& id) {
        // Cuts only "window.workspace.", so that "custom:" stays for the preset:
        // "window.workspace.custom:Photo" passes "custom:Photo". A name no entry carries changes
        // nothing.
        apply_workspace_preset(app, id.substr(std::string_view("window.workspace.").size()));
    };
    custom.recorded = false;
    table.add_prefix("window.workspace.custom:", std::move(custom));

    // Shown unless stored false (none counts as shown).
    CommandEntry task_bar;
    task_bar.run = [](App& app, platform::ShellHost*, const std::string&) {
        // With nothing stored the bar counts as shown, so the first use stores false and the next
        // one true.
        app.run.settings.task_bar = !app.run.settings.task_bar.value_or(true);
        app.save_settings_unless_frozen();
    };
    task_bar.recorded = false;
    table.add("window.contextual_task_bar", std::move(task_bar));
}

}  // namespace orvane
