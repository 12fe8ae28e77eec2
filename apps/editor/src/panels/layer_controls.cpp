/*
 * Draws the blend, opacity and fill controls and queues a command when one of them ends with a new
 * value. Both percent fields run through percent_field, which holds the value under the pointer in
 * an App-owned gesture while the layer itself stays unchanged. Each field has its own gesture, so
 * one cannot pick up the other's value. Without a row or a layer the controls are drawn disabled
 * with default values, and the same test guards each use of the row id.
 */
#include "panels/layer_controls.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "model/layer.h"
#include "panels/dock_metrics.h"
#include "ui/control_rects.h"
#include "ui/layer_property_controls.h"

namespace orvane {

namespace {

constexpr float kPercentFieldWidth = 56.f;
// The blend box gives up width before the opacity field runs past the panel's edge.
constexpr float kNarrowestBlendBox = 64.f;

constexpr std::array<const char*, 28> kBlendNames = {
    "Normal",       "Pass Through",  "Dissolve",    "Darken",     "Multiply",          "Color Burn",
    "Linear Burn",  "Darker Color",  "Lighten",     "Screen",     "Color Dodge",       "Linear Dodge (Add)",
    "Lighter Color", "Overlay",      "Soft Light",  "Hard Light", "Vivid Light",       "Linear Light",
    "Pin Light",    "Hard Mix",      "Difference",  "Exclusion",  "Subtract",          "Divide",
    "Hue",          "Saturation",    "Color",       "Luminosity"};

// A 0 … 100 % drag field whose drag is kept in `gesture` and committed once: when the
// drag (or a typed value) ends with a value other than `shown`. Returns the value to
// commit.
std::optional<int> percent_field(const char* id, float value, std::optional<int>& gesture) {
    const int shown = int(std::lround(double(value) * 100.0));
    // During a drag the layer still has its old value, so the field goes on from the gesture;
    // starting from `shown` each frame would lose the movement made so far.
    int v = gesture.value_or(shown);
    ImGui::SetNextItemWidth(kPercentFieldWidth);
    // AlwaysClamp holds typed numbers to 0 … 100 too, not just dragged ones.
    ImGui::DragInt(id, &v, 1.f, 0, 100, "%d%%", ImGuiSliderFlags_AlwaysClamp);
    if (ImGui::IsItemActive()) {
        gesture = v;
        return std::nullopt;
    }
    // This asks about the last item, so it must follow DragInt before another item is drawn. It is
    // true for the single frame in which the field lets go, and that frame is the one that can
    // commit.
    const bool ended = ImGui::IsItemDeactivated();
    gesture.reset();
    if (!ended) return std::nullopt;
    v = std::clamp(v, 0, 100);
    // Compares fractions with a small tolerance for float rounding: 50 over a stored 0.5 commits
    // nothing, while 51 differs by 0.01 and is returned.
    if (std::fabs(float(v) / 100.f - value) <= 0.0001f) return std::nullopt;
    return v;
}

}  // namespace

// Numbers past the table, 28 and up, read as "Normal".
const char* blend_mode_name(uint8_t mode) { return mode < kBlendNames.size() ? kBlendNames[mode] : kBlendNames[0]; }

void draw_blend_opacity_row(App& app, std::optional<LayerId> row, const Layer* layer) {
    const bool enabled = row && layer;
    ImGui::BeginDisabled(!enabled);
    const uint8_t mode = enabled ? uint8_t(layer->props.blend_mode) : 0;
    // A longer "Opacity" label (as in Vietnamese) takes its room from the blend box. The row
    // may reach into the padding up to where the panel clips.
    const std::string opacity_label = translate("Opacity") + ":";
    const ImGuiStyle& style = ImGui::GetStyle();
    const float room = ImGui::GetContentRegionAvail().x + 0.5f * style.WindowPadding.x;
    // The width taken by the rest of the row: with a spacing of 8 and a 50-px label it is 16 + 50
    // + 56 = 122, so a room of 200 leaves the box 78 px before the clamp.
    const float after_box = 2.f * style.ItemSpacing.x + ImGui::CalcTextSize(opacity_label.c_str()).x + kPercentFieldWidth;
    ImGui::SetNextItemWidth(std::clamp(room - after_box, kNarrowestBlendBox, kBlendBoxWidth));
    if (ImGui::BeginCombo("##blend", translate(blend_mode_name(mode)).c_str())) {
        uint8_t picked = mode;
        ui::blend_mode_choice_list(picked);
        // Choosing the present mode again queues nothing, so it adds no history step.
        if (picked != mode && enabled)
            app.input.pending_commands.push_back("layers.row.blend." + std::to_string(row->value) + "." +
                                                 std::to_string(picked));
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    ImGui::TextUnformatted(opacity_label.c_str());
    ImGui::SameLine();
    const float opacity = enabled ? layer->props.opacity : 1.f;
    const std::optional<int> typed_opacity = percent_field("##opacity", opacity, app.layers_panel.opacity_gesture);
    note_control_rect("layers.opacity");
    if (typed_opacity && enabled)
        app.input.pending_commands.push_back("layers.row.opacity." + std::to_string(row->value) + "." +
                                             std::to_string(*typed_opacity));
    ImGui::EndDisabled();
}

void draw_fill_field(App& app, std::optional<LayerId> row, const Layer* layer) {
    const bool enabled = row && layer;
    const float fill = enabled ? layer->props.fill : 1.f;
    ImGui::BeginDisabled(!enabled);
    ImGui::TextUnformatted((translate("Fill") + ":").c_str());
    ImGui::SameLine();
    // The id names no layer, just the percentage, unlike the opacity command, which carries the
    // row's id.
    if (auto v = percent_field("##fill", fill, app.layers_panel.fill_gesture); v && enabled)
        app.input.pending_commands.push_back("layers.targets.fill." + std::to_string(*v));
    ImGui::EndDisabled();
}

}  // namespace orvane
