#include "panels/panel_tab_strip.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text/text_lookup.h"
#include "panels/dock_metrics.h"
#include "panels/panel_menus.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/fonts.h"

namespace orvane {

std::vector<float> collect_tab_labels(const std::vector<std::string>& labels, ImFont* font, float size) {
    std::vector<float> widths;
    widths.reserve(labels.size());
    for (const std::string& label : labels) {
        const char* begin = label.data();
        // Laid out as the toolkit lays out a text item: on whole points, rounded up as its
        // text size is, so tabs of whole margins keep their edges on pixel boundaries.
        const float w = font ? font->CalcTextSizeA(size, 1e9f, 0.f, begin, begin + label.size()).x : 0.f;
        widths.push_back(std::floor(w + 0.95f));
    }
    return widths;
}

float tab_side_margin(float strip_width, const std::vector<float>& widths) {
    if (widths.empty()) return kTabMarginMax;
    float sum = 0.f;
    for (float w : widths) sum += w;
    const float p = (strip_width - kTabMenuRoom - sum) / (2.f * float(widths.size()));
    return std::clamp(p, kTabMarginMin, kTabMarginMax);
}

TabClick draw_panel_tab_strip(std::string_view group_id, const std::vector<std::string>& labels, size_t active,
                              PanelMenuContext& menu) {
    TabClick result;
    ImGui::PushID(group_id.data(), group_id.data() + group_id.size());
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const float h = kTabStripHeight;
    dl->AddRectFilled(origin, ImVec2(origin.x + width, origin.y + h), ImGui::GetColorU32(ui::rgb_hex(kStripFill)));

    ImFont* font = ui::bold_font();
    if (!font) font = ImGui::GetFont();
    const float size = kTabLabelSize;
    const std::vector<float> widths = collect_tab_labels(labels, font, size);
    const float p = tab_side_margin(width, widths);
    // The edges are summed unrounded and each rounded to a whole pixel: the tabs tile the
    // strip without gaps and every separator stays one column however p falls.
    float x = origin.x;
    double right = origin.x;
    for (size_t i = 0; i < labels.size(); ++i) {
        right += double(widths[i]) + 2.0 * double(p);
        const float x1 = float(std::round(right));
        ImGui::SetCursorScreenPos(ImVec2(x, origin.y));
        ImGui::PushID(int(i));
        ImGui::InvisibleButton("tab", ImVec2(std::max(1.f, x1 - x), h));
        note_control_rect(std::string(group_id) + ".tab." + std::to_string(i));
        const bool hovered = ImGui::IsItemHovered();
        if (ui::item_clicked()) result = {true, i};
        ImGui::PopID();
        if (i == active)
            dl->AddRectFilled(ImVec2(x, origin.y), ImVec2(x1, origin.y + h), ImGui::GetColorU32(ui::rgb_hex(kDockFill)));
        // The tab's last column, the strip's whole height.
        dl->AddRectFilled(ImVec2(x1 - 1.f, origin.y), ImVec2(x1, origin.y + h),
                          ImGui::GetColorU32(ui::rgb_hex(kTabSeparator)));
        const uint32_t colour = i == active ? kEmphasisText : hovered ? kNormalText : kInactiveTabText;
        const ImVec2 at((x + x1) / 2.f - widths[i] / 2.f, origin.y + h / 2.f - size / 2.f);
        dl->AddText(font, size, at, ImGui::GetColorU32(ui::rgb_hex(colour)), labels[i].data(),
                    labels[i].data() + labels[i].size());
        x = x1;
    }

    // The menu button: an invisible 20 × 20 square centred 16 px in from the right edge.
    const ImVec2 c(origin.x + width - kTabMenuInset, origin.y + h / 2.f);
    const float half = kTabMenuButton / 2.f;
    ImGui::SetCursorScreenPos(ImVec2(c.x - half, c.y - half));
    const bool pressed = ImGui::InvisibleButton("menu", ImVec2(kTabMenuButton, kTabMenuButton));
    note_control_rect(std::string(group_id) + ".menu");
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) ImGui::SetTooltip("%s", translate("Panel menu").c_str());
    const ImU32 lines = ImGui::GetColorU32(ui::rgb_hex(hovered ? kEmphasisText : kNormalText));
    for (float dy : {-3.f, 0.f, 3.f}) dl->AddLine(ImVec2(c.x - 5.f, c.y + dy), ImVec2(c.x + 5.f, c.y + dy), lines, 1.1f);
    if (pressed) ImGui::OpenPopup("panel menu");
    // The menu opens under the button (above it when only there it fits, else scrolling),
    // moved left by the dock's right edge so that the whole menu stays on the screen.
    if (begin_panel_menu("panel menu", ImVec2(c.x - half, c.y - half), ImVec2(c.x + half, c.y + half))) {
        draw_panel_menu_items(menu);
        end_panel_menu();
    }
    ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + h));
    ImGui::Dummy(ImVec2(width, 0.f));
    ImGui::PopID();
    return result;
}

}  // namespace orvane
