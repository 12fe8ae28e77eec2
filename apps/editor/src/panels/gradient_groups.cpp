#include "panels/gradient_groups.h"

#include <imgui.h>

#include <algorithm>

#include "base/text/text_lookup.h"
#include "model/gradient_record.h"
#include "ui/colour_routines.h"
#include "ui/colours.h"
#include "ui/toolkit_label.h"
#include "ui/popup_placement.h"

namespace orvane {

namespace {

constexpr float kBarHeight = 16.f;
constexpr int kBarSteps = 32;
constexpr ImU32 kHoverFrame = IM_COL32(0xD6, 0xD6, 0xD6, 255);

// The gradient over a checkerless bar: opacity blends it onto the dock's grey.
void draw_bar(ImDrawList& dl, ImVec2 min, ImVec2 max, const Gradient& g, const Rgb& fg, const Rgb& bg) {
    if (g.stops.empty() || g.alpha_stops.empty()) return;
    const float step = (max.x - min.x) / float(kBarSteps);
    auto colour = [&](int k) {
        const Rgba c = gradient_sample(g, float(k) / float(kBarSteps), fg, bg, 1);
        const float a = std::clamp(c.a, 0.f, 1.f), back = 0.35f;
        return ui::rgb_to_color32(c.r * a + back * (1.f - a), c.g * a + back * (1.f - a), c.b * a + back * (1.f - a));
    };
    for (int k = 0; k < kBarSteps; ++k) {
        const ImU32 left = colour(k), right = colour(k + 1);
        ui::push_color_quad(dl, ImVec2(min.x + step * k, min.y), ImVec2(min.x + step * (k + 1), max.y),
                            {left, right, right, left});
    }
}

}  // namespace

std::vector<GradientGroup> gradient_groups(const std::vector<Gradient>& library) {
    std::vector<GradientGroup> groups;
    for (size_t i = 0; i < library.size(); ++i) {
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
        ImGui::PushID(int(g));
        const std::string title = toolkit_label(translate(groups[g].name), "group");
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (size_t index : groups[g].indices) {
                if (index >= library.size()) continue;
                ImGui::PushID(int(index));
                const ImVec2 at = ImGui::GetCursorScreenPos();
                const ImVec2 end(at.x + std::max(1.f, ImGui::GetContentRegionAvail().x), at.y + kBarHeight);
                ImGui::InvisibleButton("gradient", ImVec2(end.x - at.x, kBarHeight));
                ImDrawList& dl = *ImGui::GetWindowDrawList();
                draw_bar(dl, at, end, library[index], fg, bg);
                if (ImGui::IsItemHovered()) {
                    dl.AddRect(at, end, kHoverFrame, 0.f, 0, 1.f);
                    ImGui::SetTooltip("%s", translate(library[index].name).c_str());
                }
                if (ui::item_clicked()) click.clicked = library[index].clone();
                ui::limit_next_popup_height("gradient menu", 0.f);
                if (ImGui::BeginPopupContextItem("gradient menu")) {
                    if (ImGui::Selectable(translate("Delete Gradient").c_str())) click.remove = index;
                    ImGui::EndPopup();
                }
                ImGui::PopID();
            }
        }
        ImGui::PopID();
    }
    ImGui::PopID();
    return click;
}

}  // namespace orvane
