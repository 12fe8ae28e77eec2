/*
 * Lays out rows of icon buttons from constant tables and queues the command of the one clicked.
 * AdjustmentsPanel::draw walks kRows and passes each row to draw_adjustment_row, which builds one
 * command id per entry and uses it for the enabled check, the ImGui item, the noted rectangle and
 * the queue. A click only appends that id to app.input.pending_commands; the drawing code does not
 * run it. adjustment_button_rows hands out the same tables, so its callers see the order that is
 * drawn.
 */
#include "panels/adjustments_panel.h"

#include <imgui.h>

#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "commands/catalogue.h"
#include "panels/dock_metrics.h"
#include "ui/adjustment_icon.h"
#include "ui/colours.h"
#include "ui/control_rects.h"

namespace orvane {

namespace {

constexpr float kButton = 30.f, kButtonGap = 4.f, kRowIndent = 12.f, kRowGap = 2.f, kBodyMargin = 12.f;
constexpr ImU32 kButtonHover = IM_COL32(0x29, 0x29, 0x29, 255);
// The disabled glyph: #6E6E6E at half opacity, as premultiplied bytes 55, 55, 55, 128.
constexpr ImU32 kDisabledGlyph = ui::straight_from_premultiplied(55, 55, 55, 128);

constexpr AdjustmentEntry kRow1[] = {{"Brightness/Contrast…", "brightness_contrast"},
                                     {"Levels…", "levels"},
                                     {"Curves…", "curves"},
                                     {"Exposure…", "exposure"}};
constexpr AdjustmentEntry kRow2[] = {{"Vibrance…", "vibrance"},         {"Hue/Saturation…", "hue_saturation"},
                                     {"Color Balance…", "color_balance"}, {"Black & White…", "black_white"},
                                     {"Photo Filter…", "photo_filter"},   {"Channel Mixer…", "channel_mixer"},
                                     {"Color Lookup…", "color_lookup"}};
constexpr AdjustmentEntry kRow3[] = {{"Invert", "invert"},
                                     {"Posterize…", "posterize"},
                                     {"Threshold…", "threshold"},
                                     {"Gradient Map…", "gradient_map"},
                                     {"Selective Color…", "selective_color"},
                                     {"Desaturate", "desaturate"}};
// The spans point into the constant arrays above, which live as long as the program, so the span
// returned by adjustment_button_rows stays valid.
constexpr std::span<const AdjustmentEntry> kRows[] = {kRow1, kRow2, kRow3};

void draw_adjustment_row(std::span<const AdjustmentEntry> row, App& app) {
    // As tall as a button, so the line has its full height from the start; the buttons then join
    // it through SameLine.
    ImGui::Dummy(ImVec2(kRowIndent, kButton));
    // The indent is the whole space before the first button; the gap comes between buttons.
    for (size_t i = 0; i < row.size(); ++i) {
        const AdjustmentEntry& e = row[i];
        ImGui::SameLine(0.f, i ? kButtonGap : 0.f);
        // The key "levels", for example, gives "layer.adjust.levels".
        const std::string id = "layer.adjust." + std::string(e.key);
        const bool enabled = is_command_enabled(app, id, command_is_available(id));
        // Taken before InvisibleButton moves the cursor on; the hover fill and the icon are drawn
        // over this square.
        const ImVec2 at = ImGui::GetCursorScreenPos(), end(at.x + kButton, at.y + kButton);
        ImGui::InvisibleButton(id.c_str(), ImVec2(kButton, kButton));
        const bool hovered = ImGui::IsItemHovered();
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        if (enabled && hovered) dl.AddRectFilled(at, end, kButtonHover, 3.f);
        const ImU32 glyph = enabled ? ImGui::GetColorU32(ui::rgb_hex(kNormalText)) : kDisabledGlyph;
        ui::draw_adjustment_icon(dl, at, end, e.key, glyph);
        if (hovered) ImGui::SetTooltip("%s", translate(e.label).c_str());
        note_control_rect(id);
        // A disabled button still takes the hover for its tooltip, so the click has to be dropped
        // here.
        if (enabled && ui::item_clicked()) app.input.pending_commands.push_back(id);
    }
}

}  // namespace

std::span<const std::span<const AdjustmentEntry>> adjustment_button_rows() { return kRows; }

void AdjustmentsPanel::draw(App& app) {
    // With no vertical spacing the Dummy items alone set the distances: one row starts 30 + 2 = 32
    // px below the last.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.f));
    ImGui::Dummy(ImVec2(0.f, kBodyMargin));
    note_control_rect("adjustments.top");
    for (std::span<const AdjustmentEntry> row : kRows) {
        draw_adjustment_row(row, app);
        ImGui::Dummy(ImVec2(0.f, kRowGap));
    }
    ImGui::Dummy(ImVec2(0.f, kBodyMargin));
    ImGui::PopStyleVar();
}

}  // namespace orvane
