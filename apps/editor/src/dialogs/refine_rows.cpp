/*
 * Draws the brush and output rows straight onto the caller's values and turns the stored brush
 * dabs into flat parameters. The row functions keep no state: each reads and writes the references
 * it is given. Strokes grow through add_refine_dabs() and leave through refine_param_map(), which
 * copies the dialog's values and adds the dabs to the copy.
 */
#include "dialogs/refine_rows.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/text/text_lookup.h"
#include "selection/refine_brush_path.h"
#include "ui/control_rects.h"
#include "ui/text_styles.h"
#include "ui/tool_icon.h"

namespace orvane {

namespace {

const ImVec2 kToggleSize(26.f, 22.f);
constexpr ImU32 kToggleOn = IM_COL32(0x5A, 0x5A, 0x5A, 255);
constexpr ImU32 kToggleHover = IM_COL32(0x46, 0x46, 0x46, 255);
constexpr ImU32 kIconInk = IM_COL32(0xED, 0xED, 0xED, 255);
constexpr std::array<const char*, 4> kOutputs = {"Selection", "Layer Mask", "New Layer", "New Layer with Layer Mask"};

void label(const char* text) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted((translate(text) + ":").c_str());
    ImGui::SameLine();
}

}  // namespace

void draw_refine_brush_row(bool& brush_active, float& brush_size) {
    ImGui::PushID("refine brush");
    label("Refine Edge Brush Tool");
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Handled before the background is drawn, so a click shows its new state in the same frame.
    if (ImGui::InvisibleButton("##toggle", kToggleSize)) brush_active = !brush_active;
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + kToggleSize.x, at.y + kToggleSize.y);
    if (brush_active) list->AddRectFilled(at, end, kToggleOn, 3.f);
    else if (hovered) list->AddRectFilled(at, end, kToggleHover, 3.f);
    ui::draw_tool_icon(*list, at, end, "brush", kIconInk);
    if (hovered) ImGui::SetTooltip("%s", translate("Refine Edge Brush Tool").c_str());
    ImGui::SameLine();
    label("Size");
    ImGui::SetNextItemWidth(80.f);
    // AlwaysClamp holds typed values to 1 … 1000 as well; without it the range would bind only
    // dragging.
    ImGui::DragFloat("##size", &brush_size, 1.f, 1.f, 1000.f, "%.0f px", ImGuiSliderFlags_AlwaysClamp);
    ImGui::PopID();
}

void draw_decontaminate_amount_row(float& amount) {
    ImGui::PushID("decontaminate amount");
    label("Amount");
    ImGui::SetNextItemWidth(160.f);
    ImGui::SliderFloat("##amount", &amount, 0.f, 100.f, "%.0f%%", ImGuiSliderFlags_AlwaysClamp);
    ImGui::PopID();
}

void draw_output_to_row(bool decontaminate, uint64_t& output) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(translate("Output To:").c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(200.f);
    // An output past the list shows the last name, so 9 reads entry 3; the value itself stays
    // until an entry is picked.
    const size_t shown = std::min<uint64_t>(output, kOutputs.size() - 1);
    if (ImGui::BeginCombo("##sam output", translate(kOutputs[shown]).c_str())) {
        for (size_t i = 0; i < kOutputs.size(); ++i) {
            ImGui::PushID(int(i));
            // Entries 0 and 1 are the two that switch_decontaminate_on() moves away from; the two
            // conditions must agree.
            const ImGuiSelectableFlags flags = decontaminate && i < 2 ? ImGuiSelectableFlags_Disabled : 0;
            if (ImGui::Selectable(translate(kOutputs[i]).c_str(), output == i, flags)) output = i;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
}

void switch_decontaminate_on(RefineState& refine) {
    if (refine.output <= 1) refine.output = 3;
}

void draw_refine_output_settings(RefineState& refine) {
    ImGui::Dummy(ImVec2(0.f, 6.f));
    ui::strong_text(translate("Output Settings"));
    note_control_rect("sam.heading.output");
    // Checkbox() returns true only in the frame of a click, with the flag already changed, so the
    // output moves on switching on alone. Switching off leaves the output where it is.
    if (ImGui::Checkbox((translate("Decontaminate Colors") + "##decontaminate").c_str(), &refine.decontaminate) &&
        refine.decontaminate)
        switch_decontaminate_on(refine);
    if (refine.decontaminate) draw_decontaminate_amount_row(refine.decontaminate_amount);
    draw_output_to_row(refine.decontaminate, refine.output);
}

ParamMap refine_param_map(const OpDialog& dialog) {
    ParamMap out = dialog.values;
    const std::vector<RefineStrokePoint> none;
    // A dialog without refine state counts as having no dabs and still gets "strokes" = 0.
    const auto& dabs = dialog.refine ? dialog.refine->strokes : none;
    out["strokes"] = float(dabs.size());
    for (size_t i = 0; i < dabs.size(); ++i) {
        // Two dabs give "strokes" = 2 and the keys k0_x, k0_y, k0_r, k1_x, k1_y, k1_r.
        const std::string k = "k" + std::to_string(i);
        out[k + "_x"] = dabs[i].x;
        out[k + "_y"] = dabs[i].y;
        out[k + "_r"] = dabs[i].r;
    }
    return out;
}

void add_refine_dabs(RefineState& refine, float x, float y) {
    // The dabs are moved into the path and back instead of copied, so refine.strokes must not be
    // read until it is assigned again. The brush size is taken anew on each call.
    RefineBrushPath path{std::move(refine.strokes), refine.last_point, refine.brush_size};
    extend_stroke_to(path, x, y);
    refine.strokes = std::move(path.dabs);
    refine.last_point = path.last_point;
}

}  // namespace orvane
