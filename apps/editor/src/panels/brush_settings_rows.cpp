/*
 * Provides the slider and drop-down rows from which the brush pages are built. Each row edits a
 * value passed by reference and returns true in a frame in which the user changed it. Slider rows
 * turn the stored value into the shown one, run the toolkit's slider with blank text, draw the
 * number beside the grab and write back only on a move, so merely showing a value does not round
 * it.
 */
#include "panels/brush_settings_rows.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "base/text/text_lookup.h"
#include "ui/colours.h"
#include "ui/toolkit_label.h"

namespace orvane {

namespace {

constexpr uint32_t kLabelText = 0xB8B8B8;
constexpr float kControlWidth = 150.f;
// The positions must match the numeric values of DynamicsControl, since brush_control_row casts
// between the two.
constexpr std::array<const char*, 5> kControls = {"Off", "Fade", "Pen Pressure", "Initial Direction", "Direction"};

constexpr float kValueInset = 6.f;  // between the value text and the slider's end

std::string hidden(std::string_view id) { return "##" + std::string(id); }

// Where the grab sits along the slider, 0 at min and 1 at max, as the toolkit places it.
float grab_fraction(float value, float min, float max, bool logarithmic) {
    // An empty range would divide by zero below. The logarithmic form also needs min above 0,
    // which scaled_slider_row checks before it sets the flag. From 1 to 5000, the value 100 sits
    // at about 0.54 of the slider, where a linear one would have it at 0.02.
    if (!(max > min)) return 0.f;
    const float v = std::clamp(value, min, max);
    if (logarithmic) return std::log(v / min) / std::log(max / min);
    return (v - min) / (max - min);
}

// The slider's value drawn inside it at the end away from the grab, so the grab never
// covers a digit; nothing while the slider is being typed into.
void value_beside_grab(const std::string& text, float fraction) {
    // This and the rectangle below refer to the last item, so the call must come directly after
    // the slider.
    if (ImGui::TempInputIsActive(ImGui::GetItemID())) return;
    const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    // A grab in the left half puts the text at the right end, and otherwise at the left end. Text
    // wider than the slider starts at its left edge.
    const float x = fraction < 0.5f ? hi.x - kValueInset - size.x : lo.x + kValueInset;
    const ImVec2 at(std::max(x, lo.x), lo.y + (hi.y - lo.y - size.y) * 0.5f);
    ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), text.c_str());
}

// The toolkit's slider with its own text left blank; the value goes beside the grab.
bool slider_with_value(const char* id, float& shown, float min, float max, const std::string& text,
                       ImGuiSliderFlags flags) {
    const bool moved = ImGui::SliderFloat(id, &shown, min, max, "", flags);
    value_beside_grab(text, grab_fraction(shown, min, max, flags & ImGuiSliderFlags_Logarithmic));
    return moved;
}

void quiet_label(std::string_view label) {
    if (label.empty()) return;
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(kLabelText));
    ImGui::TextUnformatted(translate(std::string(label)).c_str());
    ImGui::PopStyleColor();
}

}  // namespace

bool scaled_slider_row(std::string_view label, float& stored, float min, float max, float scale,
                       std::string_view suffix) {
    quiet_label(label);
    // A value that is not finite is shown as the minimum. A stored 0.256 with the scale 100 is
    // shown as 26 and stays 0.256 until the slider moves; a move to 30 stores 0.3.
    float shown = std::isfinite(stored) ? std::round(stored * scale) : min;
    char number[32];
    std::snprintf(number, sizeof number, "%.0f", double(shown) + 0.0);  // -0 shows as 0
    // Wide ranges get a logarithmic slider so that small values can still be hit: 1 to 5000 does,
    // while 1 to 100 stays linear because its ratio is not above 100.
    const ImGuiSliderFlags flags = min > 0.f && max / min > 100.f ? ImGuiSliderFlags_Logarithmic : 0;
    // The address keeps rows with equal or empty labels apart. The value must therefore stay at
    // the same address between frames, or a drag would lose its slider.
    ImGui::PushID(&stored);
    const bool moved = slider_with_value(hidden(label).c_str(), shown, min, max, number + std::string(suffix), flags);
    ImGui::PopID();
    if (moved) stored = std::round(shown) / scale;
    return moved;
}

bool int_slider_row(std::string_view label, uint32_t& stored, uint32_t min, uint32_t max) {
    quiet_label(label);
    // Clamped before the cast, so a large unsigned value cannot turn negative; the maximum itself
    // must fit an int.
    int shown = int(std::clamp(stored, min, max));
    ImGui::PushID(&stored);
    const bool moved = ImGui::SliderInt(hidden(label).c_str(), &shown, int(min), int(max), "");
    value_beside_grab(std::to_string(shown), grab_fraction(float(shown), float(min), float(max), false));
    ImGui::PopID();
    // A number typed into the slider can lie outside the range, and a negative one would wrap to a
    // huge count without this clamp.
    if (moved) stored = uint32_t(std::clamp(shown, int(min), int(max)));
    return moved;
}

bool brush_control_row(std::string_view hidden_id, DynamicsControl& stored, size_t offered) {
    ImGui::TextUnformatted(translate("Control:").c_str());
    ImGui::SameLine();
    // The count offered must be from 1 to the size of kControls. A stored value beyond it is shown
    // as the last one offered, so 4 with three entries reads "Pen Pressure", and it stays stored
    // until a pick.
    const size_t shown = std::min(size_t(stored), offered - 1);
    bool picked = false;
    ImGui::SetNextItemWidth(kControlWidth);
    if (ImGui::BeginCombo(hidden(hidden_id).c_str(), translate(kControls[shown]).c_str())) {
        for (size_t i = 0; i < offered; ++i) {
            ImGui::PushID(int(i));
            if (ImGui::Selectable(translate(kControls[i]).c_str(), i == shown)) {
                stored = DynamicsControl(uint8_t(i));
                picked = true;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    return picked;
}

// The label and items are expected in the user's language already, as this row translates neither.
bool labelled_choice_row(std::string_view label, std::string_view hidden_id, float width,
                         const std::vector<std::string>& items, size_t& index) {
    ImGui::TextUnformatted(std::string(label).c_str());
    ImGui::SameLine();
    // An empty list leaves just the label and does not touch the index; the clamp below would wrap
    // around on it.
    if (items.empty()) return false;
    // Corrects the caller's index even when nothing is picked, and the return value does not
    // report it.
    index = std::min(index, items.size() - 1);
    bool picked = false;
    ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo(hidden(hidden_id).c_str(), shown_label_text(items[index]).c_str())) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (ImGui::Selectable(toolkit_label(items[i], std::to_string(i)).c_str(), i == index)) {
                index = i;
                picked = true;
            }
        }
        ImGui::EndCombo();
    }
    return picked;
}

}  // namespace orvane
