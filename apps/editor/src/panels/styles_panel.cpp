/*
 * Lays out a hint, a scrolling preset grid and a row of command buttons. The grid reports a pick
 * or a deletion through two optionals, which are turned into queued commands after the grid is
 * drawn, so the style list is not altered here.
 */
#include "panels/styles_panel.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "app/app.h"
#include "panels/color_group_rows.h"
#include "panels/panel_note.h"
#include "dialogs/style_presets_grid.h"

namespace orvane {

namespace {

// The button row's room under the area, and the least the area keeps when the flyout is short.
constexpr float kButtonRowRoom = 34.f;
constexpr float kLeastAreaHeight = 150.f;
constexpr float kMargin = 8.f, kTopMargin = 4.f;

constexpr std::array<CommandButton, 2> kButtons = {{
    {"Import Styles…", "panel.styles.import"},
    {"Save Styles…", "panel.styles.save"},
}};

}  // namespace

void StylesPanel::draw(App& app) {
    ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + kMargin, ImGui::GetCursorPosY() + kTopMargin));
    // Measured after the cursor has moved in by the left margin, so subtracting the margin once
    // more leaves the same room on the right.
    const float width = ImGui::GetContentRegionAvail().x - kMargin;
    ImGui::BeginGroup();
    draw_panel_note("Click a style to apply it to the active layer");
    // The grid reads this frame's copy, so a deletion shows from the next frame on.
    const std::vector<std::pair<std::string, std::string>> imported = app.run.settings.imported_styles;
    std::optional<PickedStyle> picked;
    std::optional<std::string> to_delete;
    // With 400 px available the area gets 366; with 160 it keeps 150, and the buttons run past the
    // available height.
    const float height = std::max(ImGui::GetContentRegionAvail().y - kButtonRowRoom, kLeastAreaHeight);
    ImGui::BeginChild("##styles area", ImVec2(width, height));
    draw_style_presets_grid(app, picked, imported, to_delete);
    // ImGui requires EndChild whatever BeginChild returned.
    ImGui::EndChild();
    auto& queue = app.input.pending_commands;
    if (picked) queue.push_back("panel.styles.apply." + std::to_string(picked->position));
    // The grid names the style by the first string of its pair, but the command needs a position,
    // so it is looked up in the copy the grid was given. A name not found there queues nothing.
    if (to_delete) {
        const auto found = std::find_if(imported.begin(), imported.end(), [&](const auto& e) { return e.first == *to_delete; });
        if (found != imported.end()) queue.push_back("panel.styles.delete." + std::to_string(found - imported.begin()));
    }
    draw_command_buttons(kButtons, [](const CommandButton&) { return true; }, queue);
    ImGui::EndGroup();
}

}  // namespace orvane
