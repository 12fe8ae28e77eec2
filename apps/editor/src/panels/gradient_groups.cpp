/*
 * Splits a gradient list into runs of equal group name and draws each run as a folding section of
 * swatches. The groups hold only indices, so drawing needs the same list the groups were built
 * from. The list itself is not changed here: a click or a deletion goes back to the caller in the
 * returned struct.
 */
#include "panels/gradient_groups.h"

#include <imgui.h>

#include <algorithm>
#include <optional>

#include "base/text/text_lookup.h"
#include "model/gradient_record.h"
#include "ui/colours.h"
#include "ui/gradient_swatch.h"
#include "ui/toolkit_label.h"
#include "ui/popup_placement.h"

namespace orvane {

namespace {

// Each gradient of a group is a square cell, the cells wrapped in rows.
constexpr float kCell = 36.f;
constexpr float kCellGap = 4.f;
constexpr int32_t kPreviewMethod = 1;

}  // namespace

std::vector<GradientGroup> gradient_groups(const std::vector<Gradient>& library) {
    std::vector<GradientGroup> groups;
    for (size_t i = 0; i < library.size(); ++i) {
        // Comparing with the last group alone is what makes runs: the names A, A, B, A give A with
        // 0 and 1, B with 2, and a second A with 3.
        if (groups.empty() || groups.back().name != library[i].group) groups.push_back({library[i].group, {}});
        groups.back().indices.push_back(i);
    }
    return groups;
}

GradientGroupsClick draw_gradient_groups(const std::vector<GradientGroup>& groups, const std::vector<Gradient>& library,
                                         const std::array<float, 3>& foreground, const std::array<float, 3>& background) {
    GradientGroupsClick click;
    const Rgb fg{foreground[0], foreground[1], foreground[2]}, bg{background[0], background[1], background[2]};
    ImGui::PushID("gradient-group");
    for (size_t g = 0; g < groups.size(); ++g) {
        // The position in the ID keeps two sections of the same name apart, which would otherwise
        // share one folding state.
        ImGui::PushID(int(g));
        const std::string title = toolkit_label(translate(groups[g].name), "group");
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kCellGap, kCellGap));
            const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
            std::optional<float> previous_right;
            for (size_t index : groups[g].indices) {
                // An index past the end is skipped, so groups built from a longer list cannot read
                // out of bounds.
                if (index >= library.size()) continue;
                // The cell joins the row only if it ends by the right edge. In a width of 156 the
                // cells end at 36, 76, 116 and 156, and the fifth wraps. The first cell has no
                // previous one and so stays below the header.
                if (previous_right && *previous_right + kCellGap + kCell <= right) ImGui::SameLine();
                ImGui::PushID(int(index));
                // The button reserves the square and becomes the last item, which the swatch's
                // corners and the hover, click and context menu tests below refer to.
                ImGui::InvisibleButton("gradient", ImVec2(kCell, kCell));
                previous_right = ImGui::GetItemRectMax().x;
                ui::paint_gradient_swatch(*ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                          library[index], fg, bg, kPreviewMethod);
                if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate(library[index].name).c_str());
                if (ui::item_clicked()) click.clicked = library[index].clone();
                ui::limit_next_popup_height("gradient menu", 0.f);
                if (ImGui::BeginPopupContextItem("gradient menu")) {
                    // Only the index is noted, since the loops are still walking indices into the
                    // library.
                    if (ImGui::Selectable(translate("Delete Gradient").c_str())) click.remove = index;
                    ImGui::EndPopup();
                }
                ImGui::PopID();
            }
            ImGui::PopStyleVar();
        }
        ImGui::PopID();
    }
    ImGui::PopID();
    return click;
}

}  // namespace orvane
