/*
 * Arranges the section list, the current page and the preview strip inside an inset child window,
 * and stores the brush when its change key moves. The order is essential: the columns are drawn
 * first because they may edit the brush, then the key is computed, and the same key decides both
 * the storing and the repainting of the strip.
 */
#include "panels/brush_settings_panel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "app/app.h"
#include "app/brush_in_use.h"
#include "app/brush_preview.h"
#include "panels/brush_preview_strip.h"
#include "panels/brush_settings_pages.h"
#include "panels/brush_settings_sections.h"

namespace orvane {

namespace {

constexpr float kColumnsMostHeight = 454.f;
constexpr float kColumnsFoot = 10.f;
constexpr float kColumnsLeastHeight = 120.f;
constexpr float kSectionsWidth = 158.f;
constexpr float kSeparatorSpacing = 6.f;
constexpr float kPageLeast = 64.f;
constexpr float kSliderWidth = 220.f;
constexpr float kStripGap = 6.f;
constexpr float kInset = 8.f;  // the flyout draws its bodies without padding

// Draws two child windows with a vertical line between them. The list has a fixed width and the
// page takes what is left, but at least kPageLeast.
void draw_columns(App& app, float height) {
    ImGui::BeginChild("##brush sections", ImVec2(kSectionsWidth, height), false);
    draw_brush_settings_sections(app);
    ImGui::EndChild();
    ImGui::SameLine(0.f, kSeparatorSpacing);
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine(0.f, kSeparatorSpacing);
    const float width = std::max(ImGui::GetContentRegionAvail().x, kPageLeast);
    ImGui::BeginChild("##brush page", ImVec2(width, std::max(height, kPageLeast)), false);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6.f, 4.f));
    // The default width for the page's sliders; the choice and control boxes set their own width
    // and ignore it.
    ImGui::PushItemWidth(kSliderWidth);
    draw_brush_settings_page(app);
    ImGui::PopItemWidth();
    ImGui::PopStyleVar();
    ImGui::EndChild();
}

}  // namespace

void draw_brush_settings_window(App& app) {
    // No section chosen yet means the tip page.
    if (app.brush_settings.section.empty()) app.brush_settings.section = "tip";
    ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + kInset, ImGui::GetCursorPosY() + kInset));
    const ImVec2 room = ImGui::GetContentRegionAvail();
    // The cursor move has already taken the left and top inset out of the room; the subtraction
    // here adds the right and bottom ones.
    ImGui::BeginChild("##brush settings", ImVec2(room.x - kInset, room.y - kInset), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    // The strip and the foot are taken from the available height, capped at 454 px, and the
    // columns keep at least 120 px even if the flyout is too low for everything.
    const float height = std::max(std::min(ImGui::GetContentRegionAvail().y, kColumnsMostHeight) - kBrushPreviewHeight -
                                      kColumnsFoot,
                                  kColumnsLeastHeight);
    const float top = ImGui::GetCursorPosY();
    draw_columns(app, height);
    // Computed after the columns, so that an edit made in this frame is stored and previewed in
    // the same frame.
    const std::string after = brush_change_key(app);
    if (after != app.brush_settings.stored_key) {
        app.store_brush_settings();
        app.brush_settings.stored_key = after;
    }
    // Exactly the gap under the columns, so that the strip fits the flyout's height.
    ImGui::SetCursorPosY(top + height + kStripGap);
    draw_brush_preview_strip(app, after);
    ImGui::EndChild();
}

}  // namespace orvane
