/*
 * Saves, restores and deletes named panel layouts through an App, and at the end toggles the
 * contextual task bar setting. A save copies what app.layout shows into a list in run.settings,
 * and a restore copies an entry back. The string in layout.workspace ties the two together: it is
 * "custom:" plus the name, or "essentials" once the current entry is gone. List order matters,
 * since deletion goes by index and restoring goes by name.
 */
#include "handlers/custom_workspaces.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "support/app_fixture.h"

namespace orvane {
namespace {

// Reads the names in stored order, so a comparison checks position as well as presence.
std::vector<std::string> names(const App& app) {
    std::vector<std::string> out;
    for (const auto& [name, snap] : app.run.settings.custom_workspaces) out.push_back(name);
    return out;
}

TEST(CustomWorkspaces, SavingUnderAnExistingNameKeepsItsPlace) {
    App app = test::windowed_app();
    save_custom_workspace(app, "  A ");
    save_custom_workspace(app, "B");
    save_custom_workspace(app, " \t");  // nothing left of the name: nothing saved
    EXPECT_EQ(names(app), (std::vector<std::string>{"A", "B"}));
    app.layout.toolbox_shown = false;
    app.layout.color_tab = 2;
    // The layout holds the flyout as a number and the snapshot as a PanelId: 17 is saved as Notes
    // below, and Actions is restored as 13 in the next test.
    app.layout.flyout = 17;
    app.layout.docked = {PanelId::Notes, PanelId::Info};
    app.run.settings.properties_height = 210.f;
    // The first save trimmed "  A " to "A", so this name matches it and the new values replace
    // entry 0 instead of being appended after "B".
    save_custom_workspace(app, "A");
    EXPECT_EQ(names(app), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(app.layout.workspace, "custom:A");
    const WorkspaceSnap& a = app.run.settings.custom_workspaces[0].second;
    EXPECT_FALSE(a.show_tools);
    EXPECT_TRUE(a.show_options && a.show_color && a.show_properties && a.show_layers);
    EXPECT_EQ(a.color_tab, 2u);
    EXPECT_EQ(a.flyout, PanelId::Notes);
    EXPECT_EQ(a.docked, (std::vector<PanelId>{PanelId::Notes, PanelId::Info}));
    EXPECT_EQ(a.properties_height, 210.f);
}

TEST(CustomWorkspaces, RestoringAppliesTheElevenValuesAndThePropertiesHeight) {
    App app = test::windowed_app();
    WorkspaceSnap snap;
    snap.show_tools = false;
    snap.show_options = true;
    snap.show_color = true;
    // This tab and the two below are past their last one: 9, 5 and 4 come back as 3, 2 and 2, the
    // last tab of each group.
    snap.color_tab = 9;
    snap.show_properties = false;
    snap.props_tab = 5;
    snap.show_layers = true;
    snap.layers_tab = 4;
    snap.flyout = PanelId::Actions;
    snap.docked = {PanelId::Actions, PanelId::History};
    snap.properties_height = 150.f;
    // Two entries share a name and the first wins; the empty second one would have hidden
    // everything.
    app.run.settings.custom_workspaces = {{"X", snap}, {"X", WorkspaceSnap{}}};
    app.run_command(nullptr, "window.workspace.custom:X");
    EXPECT_FALSE(app.layout.toolbox_shown);
    EXPECT_TRUE(app.layout.options_bar_shown);
    EXPECT_EQ(app.layout.groups_shown, (std::array<bool, 3>{true, true, false}));  // layers, colour, properties
    EXPECT_EQ(app.layout.color_tab, 3u);  // patterns
    EXPECT_EQ(app.layout.props_tab, 2u);  // libraries
    EXPECT_EQ(app.layout.layers_tab, 2u);  // paths
    EXPECT_EQ(app.layout.flyout, std::optional<uint8_t>(13));
    EXPECT_EQ(app.layout.docked, snap.docked);
    EXPECT_EQ(app.run.settings.properties_height, 150.f);
    EXPECT_EQ(app.layout.workspace, "custom:X");

    // An empty snapshot hides everything; a name no entry carries changes nothing.
    app.run.settings.custom_workspaces.push_back({"Empty", WorkspaceSnap{}});
    EXPECT_TRUE(apply_workspace_preset(app, "custom:Empty"));
    EXPECT_FALSE(app.layout.toolbox_shown || app.layout.options_bar_shown);
    EXPECT_EQ(app.layout.groups_shown, (std::array<bool, 3>{false, false, false}));
    // The 13 and 150 left by the restore above are cleared, so a missing value in a snapshot
    // overwrites too.
    EXPECT_FALSE(app.layout.flyout || app.run.settings.properties_height);
    EXPECT_TRUE(app.layout.docked.empty());
    EXPECT_FALSE(apply_workspace_preset(app, "custom:Nobody"));
    // An id without the "custom:" prefix is refused here, even though it is not a misspelt custom
    // name.
    EXPECT_FALSE(apply_workspace_preset(app, "photography"));
    EXPECT_EQ(app.layout.workspace, "custom:Empty");
}

TEST(CustomWorkspaces, DeletingTheCurrentOneNamesEssentials) {
    App app = test::windowed_app();
    for (const char* n : {"A", "B", "C"}) save_custom_workspace(app, n);
    EXPECT_EQ(app.layout.workspace, "custom:C");
    // Removes "A" while "C" is current, so the current name must survive the shift of indices.
    delete_custom_workspace(app, 0);
    EXPECT_EQ(names(app), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(app.layout.workspace, "custom:C");
    app.layout.toolbox_shown = false;
    // No index means delete all, which takes the current entry with it.
    delete_custom_workspace(app, std::nullopt);
    EXPECT_TRUE(app.run.settings.custom_workspaces.empty());
    EXPECT_EQ(app.layout.workspace, "essentials");
    EXPECT_FALSE(app.layout.toolbox_shown);  // what is shown stays
}

TEST(CustomWorkspaces, AnIndexAtOrPastTheCountDeletesAll) {
    // With three entries the valid indices are 0 to 2, so 3 is the first one past the end.
    for (size_t index : {size_t(3), size_t(7)}) {
        App app = test::windowed_app();
        for (const char* n : {"A", "B", "C"}) save_custom_workspace(app, n);
        delete_custom_workspace(app, index);
        EXPECT_TRUE(app.run.settings.custom_workspaces.empty()) << index;
        EXPECT_EQ(app.layout.workspace, "essentials");
    }
}

TEST(TaskBar, TheToggleTreatsNoneAsShown) {
    App app = test::windowed_app();
    ASSERT_FALSE(app.run.settings.task_bar.has_value());
    app.run_command(nullptr, "window.contextual_task_bar");
    // An unset value counts as shown, so the first toggle stores false; the second stores true and
    // does not go back to unset.
    EXPECT_EQ(app.run.settings.task_bar, std::optional<bool>(false));
    app.run_command(nullptr, "window.contextual_task_bar");
    EXPECT_EQ(app.run.settings.task_bar, std::optional<bool>(true));
}

}  // namespace
}  // namespace orvane
