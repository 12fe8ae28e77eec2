/*
 * Draws the recent colours and then the swatch sets under foldable headers, and returns what was
 * clicked rather than acting on it. For each set, visible_swatches applies the search, draw_header
 * reports a click on the title and draw_cells reports a picked code. Fold state and the recent
 * list come in as arguments, so a header click takes effect only once the caller passes a changed
 * collapsed list.
 */
#include "panels/swatch_list.h"

#include <imgui.h>

#include <algorithm>

#include "base/text/text_lookup.h"
#include "panels/dock_metrics.h"
#include "ui/colour_routines.h"
#include "ui/colours.h"
#include "ui/outline_outside.h"

namespace orvane {

namespace {

constexpr float kCell = 16.f, kCellGap = 3.f, kHeaderHeight = 18.f;
// The header's label is 13 px against the body text's 12.5, in the body font's scale.
constexpr float kHeaderTextToBody = 13.f / 12.5f;
constexpr ImU32 kNoRecentFill = IM_COL32(0x0F, 0x0F, 0x0F, 255);
constexpr ImU32 kCellHover = IM_COL32(0xD6, 0xD6, 0xD6, 255);

std::string lower(std::string_view text) {
    std::string out(text);
    // The conversion is byte by byte. The unsigned char parameter matters because std::tolower is
    // undefined for negative values, which the bytes of non-ASCII text can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The codes as 16 × 16 cells in a wrapped run; the clicked one.
std::optional<std::string> draw_cells(const std::vector<std::string>& codes) {
    std::optional<std::string> picked;
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kCellGap, kCellGap));
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) {
            ImGui::SameLine();
            // After SameLine the cursor is where this cell would start. In a 50 px width the cells
            // start at 0 and 19; a third at 38 would end at 54, so it wraps.
            if (ImGui::GetCursorScreenPos().x + kCell > right) ImGui::NewLine();
        }
        // Codes may repeat within a list, so the id comes from the position.
        ImGui::PushID(int(i));
        const ImVec2 at = ImGui::GetCursorScreenPos(), end(at.x + kCell, at.y + kCell);
        ImGui::InvisibleButton("swatch", ImVec2(kCell, kCell));
        const auto c = parse_hex_color(codes[i]);
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        dl.AddRectFilled(at, end, ui::rgb_to_color32(c[0], c[1], c[2]));
        if (ImGui::IsItemHovered()) {
            // Outlines lie outside what they frame: the list's clip grows by the ring's pixel,
            // so a cell at the list's edge keeps its whole ring.
            const ImVec2 clip_min = dl.GetClipRectMin(), clip_max = dl.GetClipRectMax();
            // The last argument turns off intersection with the current clip; with it on, the
            // enlarged rectangle would be cut back to the old one and the ring lost at the edge.
            dl.PushClipRect(ImVec2(clip_min.x - 1.f, clip_min.y - 1.f), ImVec2(clip_max.x + 1.f, clip_max.y + 1.f), false);
            ui::outline_outside(dl, at, end, kCellHover);
            dl.PopClipRect();
            ImGui::SetTooltip("%s", codes[i].c_str());
        }
        if (ui::item_clicked()) picked = codes[i];
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
    return picked;
}

// A disclosure header: a triangle pointing right (folded) or down, and the label.
bool draw_header(const std::string& label, bool folded) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // ImGui asserts on a zero-sized InvisibleButton, so a panel with no width left still asks for
    // 1 px.
    const float w = std::max(1.f, ImGui::GetContentRegionAvail().x);
    ImGui::InvisibleButton("header", ImVec2(w, kHeaderHeight));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const ImU32 text = ImGui::GetColorU32(ui::rgb_hex(kNormalText));
    const ImVec2 c(at.x + 6.f, at.y + kHeaderHeight / 2.f);
    if (folded) dl.AddTriangleFilled(ImVec2(c.x - 3.f, c.y - 4.f), ImVec2(c.x + 3.f, c.y), ImVec2(c.x - 3.f, c.y + 4.f), text);
    else dl.AddTriangleFilled(ImVec2(c.x - 4.f, c.y - 3.f), ImVec2(c.x + 4.f, c.y - 3.f), ImVec2(c.x, c.y + 3.f), text);
    // With a 12.5 px font this gives 13 px, and centring it in the 18 px header puts the text 2.5
    // px down.
    const float size = ImGui::GetFontSize() * kHeaderTextToBody;
    dl.AddText(ImGui::GetFont(), size, ImVec2(at.x + 16.f, at.y + (kHeaderHeight - size) / 2.f), text, label.data(),
               label.data() + label.size());
    return ui::item_clicked();
}

}  // namespace

// The search text must already be lower case, since only the names and codes are lowered here. A
// match in the set's translated or stored name shows all its colours; otherwise the codes
// themselves are filtered, and an empty result makes the caller leave the set out.
std::vector<std::string> visible_swatches(const SwatchSet& set, std::string_view search) {
    if (search.empty() || lower(translate(set.name)).find(search) != std::string::npos ||
        lower(set.name).find(search) != std::string::npos)
        return set.colors;
    std::vector<std::string> shown;
    for (const std::string& code : set.colors)
        if (lower(code).find(search) != std::string::npos) shown.push_back(code);
    return shown;
}

SwatchListClick draw_recent_colors(std::string_view search, const std::vector<std::string>& recent,
                                   const std::vector<std::string>& collapsed, const std::vector<SwatchSet>& sets) {
    SwatchListClick click;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, kCellGap));
    // A search hides the recent row altogether, its placeholder included.
    if (search.empty()) {
        ImGui::PushID("recent");
        const float w = ImGui::GetContentRegionAvail().x;
        // n cells take 16n + 3(n - 1) px, so adding one gap to the width makes the division exact:
        // 92 px gives 95 / 19 = 5 cells. The clamp at 0 comes before the cast because converting a
        // negative float to size_t is undefined, and at least one cell is kept.
        const size_t fit = std::max<size_t>(size_t(std::max(0.f, (w + kCellGap) / (kCell + kCellGap))), 1);
        const size_t n = std::min(fit, recent.size());
        if (n > 0) {
            if (auto hex = draw_cells(std::vector<std::string>(recent.begin(), recent.begin() + long(n))))
                click.swatch = PickedSwatch{*hex, true};
        } else {
            // With no recent colours a dark cell holds the row's place; it has a tooltip but
            // cannot be picked.
            const ImVec2 at = ImGui::GetCursorScreenPos();
            ImGui::Dummy(ImVec2(kCell, kCell));
            ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + kCell, at.y + kCell), kNoRecentFill);
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate("Recently Used Colors").c_str());
        }
        ImGui::PopID();
    }
    for (size_t i = 0; i < sets.size(); ++i) {
        const SwatchSet& set = sets[i];
        const std::vector<std::string> shown = visible_swatches(set, search);
        if (shown.empty()) continue;
        // Folding is ignored during a search, so matches in a folded set are visible. The
        // collapsed list holds stored names, not translated ones, and a header click reports the
        // stored name for the same reason.
        const bool folded = search.empty() && std::ranges::find(collapsed, set.name) != collapsed.end();
        // The headers share one ImGui name and the cells are numbered from 0 in each set, so the
        // set's position has to be part of their ids.
        ImGui::PushID(int(i));
        if (draw_header(translate(set.name), folded)) click.set = set.name;
        if (!folded)
            if (auto hex = draw_cells(shown)) click.swatch = PickedSwatch{*hex, set.name == "Custom"};
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
    return click;
}

}  // namespace orvane
