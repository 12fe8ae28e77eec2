// The View menu's zooms and screen modes, the Window menu's bars, panel groups and
// panels, the workspace menu's own ids and the toolbox layout: flags of the App and of
// the active view, nothing of the document.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/view_geometry.h"
#include "dialogs/delete_workspace_dialog.h"
#include "dialogs/text_prompt_dialog.h"
#include "handlers/custom_workspaces.h"
#include "platform/gui_shell.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

// Every command of this file is registered through here, so none of them is recorded. Only
// needs_document varies: true for the zooms, screen modes, bars and panels, false for the
// workspace menu's ids.
CommandEntry unrecorded(CommandHandler run, bool needs_document) {
    CommandEntry e;
    e.run = std::move(run);
    e.needs_document = needs_document;
    e.recorded = false;
    return e;
}

// Does nothing without an active view. The callback runs before this returns, so callers may
// capture their locals by reference.
void with_view(App& app, const std::function<void(DocView&)>& act) {
    if (DocView* view = app.active_view()) act(*view);
}

// The zoom that fits the whole document in the canvas area with a little margin, held
// to 0.01 … 64; 1 when the area or the document is empty.
float fit_zoom(const DocView& view, std::array<float, 2> canvas) {
    // The canvas size is scaled by pixels_per_point first, so that it is in the same pixels as the
    // zoomed document.
    const float ppp = view.pixels_per_point;
    const float w = canvas[0] * ppp, h = canvas[1] * ppp;
    const float W = float(view.doc_width()), H = float(view.doc_height());
    // Written as !(h > 0) rather than h <= 0 so that a NaN size is caught too. The tests also keep
    // the divisions below from dividing by zero.
    if (!(h > 0.f) || !(w > 0.f) || W == 0.f || H == 0.f) return 1.f;
    // The smaller of the two ratios wins, so both sides fit. A canvas of 1000 × 600 at 2 pixels
    // per point is 2000 × 1200; for a 4000 × 3000 document the width gives 1920 / 4000 = 0.48, the
    // height 1152 / 3000 = 0.384, and 0.384 is returned.
    float zoom = w * 0.96f / W;
    const float by_height = h * 0.96f / H;
    if (!std::isnan(by_height)) zoom = std::min(zoom, by_height);
    return std::clamp(zoom, 0.01f, 64.f);
}

// The zoom is stored before the centring, which has to work with the new scale. needs_fit is
// cleared last, so the view no longer asks for a fit once a zoom has been chosen.
void set_zoom_centred(App& app, float zoom) {
    with_view(app, [&](DocView& v) {
        v.zoom = zoom;
        center_document_in_view(v, app.layout.canvas_size[0], app.layout.canvas_size[1]);
        v.needs_fit = false;
    });
}

void zoom_about_centre(App& app, bool in) {
    with_view(app, [&](DocView& v) {
        const float target = in ? zoom_in_step(v.zoom) : zoom_out_step(v.zoom);
        // Half the canvas size is the anchor, so the step is taken about the middle of the canvas
        // area, where set_zoom_centred would move the document back to the centre.
        zoom_view_about(v, target, app.layout.canvas_size[0] * 0.5f, app.layout.canvas_size[1] * 0.5f);
        v.needs_fit = false;
    });
}

void set_screen_mode(App& app, platform::ShellHost* gui, uint8_t mode) {
    app.layout.screen_mode = mode;
    // Modes 1 and 2 both fill the screen and 0 leaves it. Without a shell, or with frozen
    // settings, the window is left alone but the layout below still changes.
    if (gui && !app.run.settings_frozen) gui->set_full_screen(mode != 0);
    // The false stored here is a held value, different from the empty state that reset leaves.
    // Code reading hidden_by_tab must tell the two apart, not just test for true.
    if (mode == 2) app.layout.hidden_by_tab = false;  // bars, toolbox and panels hidden
    else app.layout.hidden_by_tab.reset();
    app.layout.recentre_frames = 3;
}

// A tab of a panel group: the group shown with another tab (or hidden) shows that tab;
// shown with that tab, it hides.
void toggle_group_tab(App& app, size_t group, uint64_t& tab, uint64_t wanted) {
    // Both the flag and the tab are references into the layout. With the Layers group shown on tab
    // 0, "window.paths" switches to tab 2; a second call hides the group and leaves the tab at 2;
    // "window.layers" then shows it on tab 0.
    bool& shown = app.layout.groups_shown[group];
    if (shown && tab == wanted) {
        shown = false;
    } else {
        shown = true;
        tab = wanted;
    }
}

void toggle_flyout(App& app, uint8_t panel) {
    // One optional holds the open flyout, so opening a panel closes whichever other was open, and
    // asking for the open one again empties it.
    app.layout.flyout = app.layout.flyout == panel ? std::nullopt : std::optional<uint8_t>(panel);
}

// The panel joins the icon column once; its flyout opens or closes.
void toggle_docked_panel(App& app, uint8_t panel) {
    // Nothing is taken out of the column here: a second call closes the flyout but the panel's
    // icon stays. The search keeps a panel from being added twice.
    auto& docked = app.layout.docked;
    if (std::find(docked.begin(), docked.end(), PanelId(panel)) == docked.end()) docked.push_back(PanelId(panel));
    toggle_flyout(app, panel);
}

// These panels open and close as flyouts without being added to the docked list.
constexpr std::array<const char*, 4> kFlyoutOnly = {"window.info", "window.history", "window.navigator",
                                                    "window.histogram"};
constexpr std::array<const char*, 19> kDockedPanels = {
    "window.notes", "window.shapes", "window.glyphs", "window.brushes", "window.actions", "window.character",
    "window.paragraph", "window.layer_comps", "window.tool_presets", "window.clone_source", "window.brush_settings",
    "window.measurement_log", "window.character_styles", "window.paragraph_styles", "type.panels.glyphs",
    "type.panels.character", "type.panels.paragraph", "type.panels.character_styles", "type.panels.paragraph_styles"};

void add_zoom_and_screen_commands(CommandTable& table) {
    table.add("view.zoom_in", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        zoom_about_centre(app, true);
    }, true));
    table.add("view.zoom_out", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        zoom_about_centre(app, false);
    }, true));
    for (const char* id : {"view.actual_size", "view.actual_pixels"})
        table.add(id, unrecorded([](App& app, platform::ShellHost*, const std::string&) { set_zoom_centred(app, 1.f); },
                                 true));
    table.add("view.zoom_200", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        set_zoom_centred(app, 2.f);
    }, true));
    table.add("view.fit_on_screen", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        // The outer with_view only supplies the view to measure; set_zoom_centred looks up the
        // active view again and changes that same one.
        with_view(app, [&](DocView& v) { set_zoom_centred(app, fit_zoom(v, app.layout.canvas_size)); });
    }, true));
    table.add("view.print_size", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        with_view(app, [&](DocView& v) { v.fit_on_screen(app.layout.canvas_size[0], app.layout.canvas_size[1]); });
    }, true));
    const std::array<const char*, 3> modes = {"view.screen.standard", "view.screen.full_menu", "view.screen.full"};
    // The position in the array is the mode number handed to set_screen_mode, so the order of the
    // ids matters: "view.screen.full" has to stay at 2.
    for (uint8_t m = 0; m < modes.size(); ++m)
        table.add(modes[m], unrecorded([m](App& app, platform::ShellHost* gui, const std::string&) {
            set_screen_mode(app, gui, m);
        }, true));
    table.add("view.screen.next", unrecorded([](App& app, platform::ShellHost* gui, const std::string&) {
        // Cycles 0, 1, 2 and back to 0.
        set_screen_mode(app, gui, uint8_t((app.layout.screen_mode + 1) % 3));
    }, true));
}

void add_window_commands(CommandTable& table) {
    table.add("window.tools", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        app.layout.toolbox_shown = !app.layout.toolbox_shown;
    }, true));
    table.add("window.options", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        app.layout.options_bar_shown = !app.layout.options_bar_shown;
    }, true));
    const std::array<const char*, 3> layer_tabs = {"window.layers", "window.channels", "window.paths"};
    // The index is also the tab number stored in layers_tab, so reordering the ids would make them
    // open other tabs.
    for (uint64_t t = 0; t < layer_tabs.size(); ++t)
        table.add(layer_tabs[t], unrecorded([t](App& app, platform::ShellHost*, const std::string&) {
            toggle_group_tab(app, kLayersGroup, app.layout.layers_tab, t);
        }, true));
    const std::array<const char*, 4> colour_tabs = {"window.color", "window.swatches", "window.gradients",
                                                    "window.patterns"};
    // As above, the order of the ids fixes the values of color_tab.
    for (uint64_t t = 0; t < colour_tabs.size(); ++t)
        table.add(colour_tabs[t], unrecorded([t](App& app, platform::ShellHost*, const std::string&) {
            toggle_group_tab(app, kColorGroup, app.layout.color_tab, t);
        }, true));
    table.add("window.properties", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        // Flips the group without choosing a tab, so it comes back on whichever tab props_tab
        // holds; "window.adjustments" asks for tab 1 by name.
        app.layout.groups_shown[kPropertiesGroup] = !app.layout.groups_shown[kPropertiesGroup];
    }, true));
    table.add("window.adjustments", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        toggle_group_tab(app, kPropertiesGroup, app.layout.props_tab, 1);
    }, true));
    for (const char* id : kFlyoutOnly)
        table.add(id, unrecorded([](App& app, platform::ShellHost*, const std::string& id) {
            // An id that dock_panel_for_command does not know is ignored.
            if (auto panel = dock_panel_for_command(id)) toggle_flyout(app, *panel);
        }, true));
    for (const char* id : kDockedPanels)
        table.add(id, unrecorded([](App& app, platform::ShellHost*, const std::string& id) {
            if (auto panel = dock_panel_for_command(id)) toggle_docked_panel(app, *panel);
        }, true));
    table.add("window.styles", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        // Set on each call, even when the toggle that follows closes the flyout.
        app.layout.styles_docked = true;
        toggle_docked_panel(app, uint8_t(PanelId::Styles));
    }, true));
    table.add("window.minimize", unrecorded([](App& app, platform::ShellHost* gui, const std::string&) {
        if (gui && !app.run.settings_frozen) gui->minimise();
    }, true));
    // Registered with an empty handler, so the id is in the table but running it changes nothing.
    table.add("window.application_frame", unrecorded([](App&, platform::ShellHost*, const std::string&) {}, true));
}

void add_workspace_menu_commands(CommandTable& table) {
    table.add("window.workspace.new", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        // The suggested name is built from the count: with two saved workspaces it is "Workspace
        // 3". Saving waits for the callback and uses the entry as it then stands in the prompt.
        open_text_prompt(app, TextPromptKind::NewWorkspace,
                         translate("Workspace") + " " + std::to_string(app.run.settings.custom_workspaces.size() + 1),
                         [](App& app, const TextPrompt& prompt) { save_custom_workspace(app, prompt.entry); });
    }, false));
    table.add("window.workspace.delete", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        if (app.run.settings.custom_workspaces.empty()) {
            app.messages.status = translate("No saved workspaces");
            return;
        }
        app.dialogs.open(std::make_unique<DeleteWorkspaceDialog>(
            [](App& app, size_t index) {
                // The index past the last workspace deletes them all.
                const bool one = index < app.run.settings.custom_workspaces.size();
                // With three workspaces saved, index 1 deletes the second and index 3 passes
                // nullopt. The count is read when the answer arrives, not when the dialog opens.
                delete_custom_workspace(app, one ? std::optional<size_t>(index) : std::nullopt);
            }));
    }, false));
    table.add("toolbar.columns", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        // This is a setting, not a layout flag like toolbox_shown, so it is saved at once.
        app.run.settings.tools_two_columns = !app.run.settings.tools_two_columns;
        app.save_settings_unless_frozen();
    }, false));
    table.add("edit.search", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        app.menu.search_open = true;
    }, false));
    // A fresh Keyboard Shortcuts window, replacing an open one.
    for (const char* id : {"edit.menus", "edit.keyboard_shortcuts"})
        table.add(id, unrecorded([](App& app, platform::ShellHost*, const std::string&) {
            app.menu.shortcuts_window = ShortcutsWindowState{};
        }, false));
    table.add("edit.toolbar", unrecorded([](App& app, platform::ShellHost*, const std::string&) {
        app.menu.customize_toolbar_open = true;
    }, false));
}

}  // namespace

void add_view_window_commands(CommandTable& table) {
    // The three groups share no id, so the order of these calls does not matter.
    add_zoom_and_screen_commands(table);
    add_window_commands(table);
    add_workspace_menu_commands(table);
}

}  // namespace orvane
