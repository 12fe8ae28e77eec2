/*
 * Draws the search, keyboard shortcut and toolbar windows and carries out what was chosen in them.
 * The shortcut window sees the App as const and only records a wish in a ShortcutOutcome, which
 * draw_frame_windows applies once the window has ended; the toolbar window edits the hidden groups
 * in place and reports a change. Whether a window is open is kept in app.menu and updated after
 * drawing, so draw_frame_windows must run inside an ImGui frame.
 */
#include "shell/shortcut_windows.h"
#include "handlers/plugin_commands.h"
#include "bars/variables_windows.h"

#include <imgui.h>

#include <algorithm>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "base/text/unicode_lower.h"
#include "base/utf8.h"
#include "commands/tool_catalogue.h"
#include "handlers/command_palette.h"
#include "ui/colours.h"
#include "ui/control_rects.h"

namespace orvane {

std::vector<ShortcutRow> filter_shortcut_rows(const std::vector<ShortcutRow>& rows, const std::string& search) {
    const std::string query = unicode_lowercase(trim_white_space(search));
    if (query.empty()) return rows;
    std::vector<ShortcutRow> kept;
    // The query is trimmed and lowercased, so " Save " finds a path holding "Save". Ids are
    // compared as they stand.
    for (const ShortcutRow& row : rows)
        if (unicode_lowercase(row.path).find(query) != std::string::npos || row.id.find(query) != std::string::npos)
            kept.push_back(row);
    return kept;
}

void apply_shortcut_outcome(App& app, const ShortcutOutcome& outcome) {
    switch (outcome.kind) {
        case ShortcutOutcome::Kind::None:
            // This is the usual case, a frame without a click; returning here keeps such frames
            // from writing the settings.
            return;
        case ShortcutOutcome::Kind::UseDefault:
            // The map holds only the user's own choices, so removing the entry is what brings the
            // default back.
            app.run.settings.shortcuts.erase(outcome.id);
            break;
        case ShortcutOutcome::Kind::NoShortcut:
            assign_command_shortcut(app, outcome.id, std::nullopt);  // saves and rebuilds itself
            return;
        case ShortcutOutcome::Kind::ResetAll:
            app.run.settings.shortcuts.clear();
            break;
    }
    app.save_settings_unless_frozen();
    app.rebuild_app_menu();
}

std::vector<std::pair<std::string, std::string>> toolbar_groups() {
    std::vector<std::pair<std::string, std::string>> groups;
    // A group takes the name of its first tool in catalogue order. Tools (a, Brush), (a, Pencil),
    // (b, Crop) give (a, Brush), (b, Crop).
    for (const ToolInfo& tool : list_catalogue_tools())
        if (std::none_of(groups.begin(), groups.end(), [&](const auto& g) { return g.first == tool.group; }))
            groups.emplace_back(tool.group, tool.name);
    return groups;
}

void set_tool_group_hidden(std::vector<std::string>& hidden, const std::string& group, bool hide) {
    if (hide) {
        // Hiding a group twice leaves one entry, and showing a group that is not listed changes
        // nothing.
        if (std::find(hidden.begin(), hidden.end(), group) == hidden.end()) hidden.push_back(group);
    } else {
        std::erase(hidden, group);
    }
}

namespace ui {

namespace {

constexpr ImU32 kHintGrey = IM_COL32(0x6E, 0x6E, 0x6E, 0xFF);
constexpr const char* kEmDash = "\xE2\x80\x94";

// A row's button as the frame drew it, for the state snapshot; only rows in sight are noted.
void note_visible_button(const std::string& id, const char* which) {
    // IsItemVisible speaks of the last item submitted, so the call must directly follow the button
    // it notes.
    if (ImGui::IsItemVisible()) note_control_rect("shortcuts." + id + "." + which);
}

void draw_shortcut_row(const ShortcutRow& row, const App& app, const ShortcutsWindowState& state,
                       ShortcutOutcome& outcome) {
    // The buttons have the same labels in every row; the row's id on the stack keeps their ImGui
    // ids apart.
    ImGui::PushID(row.id.c_str());
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(row.path.c_str());
    ImGui::TableNextColumn();
    const std::optional<std::string> keys = effective_shortcut(app, row.id, row.default_shortcut);
    // Waiting for keys takes precedence over the current shortcut, and a command with neither
    // shows a dash.
    const std::string shown = state.capturing == row.id ? translate("Press keys…")
                              : keys                    ? format_shortcut_for_display(*keys)
                                                        : std::string(kEmDash);
    // Only capture is set and the kind stays None, so this click changes no settings;
    // draw_frame_windows copies the id into the window state.
    if (ImGui::Button((shown + "##keys").c_str())) outcome.capture = std::optional<std::string>(row.id);
    note_visible_button(row.id, "keys");
    ImGui::TableNextColumn();
    // Without an entry in the settings the command already follows its default, so there is
    // nothing to take back.
    ImGui::BeginDisabled(!app.run.settings.shortcuts.contains(row.id));
    if (ImGui::Button(translate("Use Default").c_str())) {
        outcome.kind = ShortcutOutcome::Kind::UseDefault;
        outcome.id = row.id;
    }
    note_visible_button(row.id, "default");
    ImGui::EndDisabled();
    ImGui::TableNextColumn();
    ImGui::BeginDisabled(!keys);
    if (ImGui::Button(translate("Delete").c_str())) {
        outcome.kind = ShortcutOutcome::Kind::NoShortcut;
        outcome.id = row.id;
    }
    note_visible_button(row.id, "delete");
    ImGui::EndDisabled();
    ImGui::PopID();
}

}  // namespace

void draw_shortcuts_window(ShortcutsWindowState& state, const App& app, ShortcutOutcome& outcome) {
    char buffer[256];
    // string::copy writes no terminator, hence the byte kept free for it. The field shows at most
    // 255 bytes, and state.search is replaced only when the text is edited.
    const size_t n = state.search.copy(buffer, sizeof buffer - 1);
    buffer[n] = '\0';
    // Focus is asked for once. Asking every frame would pull it back from whatever the user clicks
    // next.
    if (!state.search_focused) {
        ImGui::SetKeyboardFocusHere();
        state.search_focused = true;
    }
    ImGui::SetNextItemWidth(-1.f);
    if (ImGui::InputTextWithHint("##shortcut_search", translate("Search").c_str(), buffer, sizeof buffer))
        state.search = buffer;
    ImGui::PushStyleColor(ImGuiCol_Text, kHintGrey);
    ImGui::TextUnformatted(translate("Click a shortcut, then press the new key combination.").c_str());
    ImGui::PopStyleColor();
    // Filtering after the field is drawn lets a keystroke affect the rows in the same frame.
    const std::vector<ShortcutRow> rows = filter_shortcut_rows(default_shortcut_table(), state.search);
    ImGui::BeginChild("##shortcut_rows", ImVec2(0.f, 360.f), false);
    if (ImGui::BeginTable("##shortcut_grid", 4, ImGuiTableFlags_SizingFixedFit)) {
        // The path takes the width the buttons leave: a long path is cut, never a button.
        ImGui::TableSetupColumn("##path", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("##keys", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("##default", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("##delete", ImGuiTableColumnFlags_WidthFixed);
        for (const ShortcutRow& row : rows) draw_shortcut_row(row, app, state, outcome);
        ImGui::EndTable();
    }
    // EndChild is due whatever BeginChild returned, whereas EndTable may be called only after
    // BeginTable returned true.
    ImGui::EndChild();
    ImGui::Dummy(ImVec2(0.f, 6.f));
    if (ImGui::Button(translate("Reset All").c_str())) outcome.kind = ShortcutOutcome::Kind::ResetAll;
}

void draw_customize_toolbar_window(std::vector<std::string>& hidden_groups, bool& changed) {
    ImGui::PushStyleColor(ImGuiCol_Text, kHintGrey);
    ImGui::TextUnformatted(translate("Untick a group to hide it from the toolbox.").c_str());
    ImGui::PopStyleColor();
    ImGui::BeginChild("##toolbar_groups", ImVec2(0.f, 340.f), false);
    for (const auto& [group, name] : toolbar_groups()) {
        // The settings list what is hidden and the box shows the opposite, so a group missing from
        // the list appears ticked.
        bool shown = std::find(hidden_groups.begin(), hidden_groups.end(), group) == hidden_groups.end();
        if (ImGui::Checkbox((name + "##" + group).c_str(), &shown)) {
            set_tool_group_hidden(hidden_groups, group, !shown);
            changed = true;
        }
    }
    ImGui::EndChild();
    if (ImGui::Button(translate("Restore Defaults").c_str())) {
        hidden_groups.clear();
        changed = true;
    }
}

void draw_frame_windows(App& app) {
    draw_plugins_popup(app);
    draw_variables_windows(app);
    if (app.menu.search_open) {
        bool open = true;
        // The content is the field's 360 points across; the window grows and shrinks with
        // the results, so that every one of them shows under the field.
        ImGui::SetNextWindowContentSize(ImVec2(360.f, 0.f));
        std::optional<std::string> picked;
        if (ImGui::Begin((translate("Search") + "##search_window").c_str(), &open, ImGuiWindowFlags_AlwaysAutoResize))
            picked = draw_search_window(app);
        ImGui::End();
        // The command is only queued here, not run in the middle of drawing.
        if (picked) app.input.pending_commands.push_back(*picked);
        // A pick, the close button and Escape all end the search and clear its text, so the next
        // opening starts blank.
        if (picked || !open || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
            app.menu.search_open = false;
            app.menu.command_search.clear();
        }
    }
    if (std::optional<ShortcutsWindowState> state = std::move(app.menu.shortcuts_window)) {
        // Moving from an optional leaves it engaged, so without the reset a closed window would
        // come back next frame with an emptied state.
        app.menu.shortcuts_window.reset();
        bool open = true;
        ShortcutOutcome outcome;
        ImGui::SetNextWindowSize(ImVec2(560.f, 480.f), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
        if (ImGui::Begin((translate("Keyboard Shortcuts") + "##shortcuts_window").c_str(), &open))
            draw_shortcuts_window(*state, app, outcome);
        ImGui::End();
        // The row was drawn before this, so its prompt for keys appears from the next frame.
        if (outcome.capture) state->capturing = *outcome.capture;
        apply_shortcut_outcome(app, outcome);
        // The state is put back only while the window stays open; closing it drops the search text
        // and any capture.
        if (open) app.menu.shortcuts_window = std::move(state);
    }
    if (app.menu.customize_toolbar_open) {
        bool open = true, changed = false;
        ImGui::SetNextWindowSize(ImVec2(320.f, 420.f), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
        if (ImGui::Begin((translate("Customize Toolbar") + "##customize_toolbar").c_str(), &open))
            draw_customize_toolbar_window(app.run.settings.hidden_tool_groups, changed);
        // ImGui wants End after every Begin, even when Begin returned false for a collapsed window
        // and the content was skipped.
        ImGui::End();
        // The list was already edited in place, so only the saving remains, and only in a frame
        // with a click.
        if (changed) app.save_settings_unless_frozen();
        app.menu.customize_toolbar_open = open;
    }
}

}  // namespace ui

}  // namespace orvane
