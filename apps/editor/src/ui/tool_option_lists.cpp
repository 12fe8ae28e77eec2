/*
 * Draws the entries of the tool options' combo boxes and writes a pick back into the caller's
 * value. The list functions hand their labels and the current value to choice_entries, directly or
 * by way of pick_into, and store something only when it reports an index rather than -1. The
 * selection itself stays with the caller: the label tables here are constants, and an entry's
 * position is the number stored.
 */
#include "ui/tool_option_lists.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "base/text/text_lookup.h"
#include "ui/text_utilities.h"

namespace orvane::ui {
namespace {

// Entry order is the meaning of the stored number, so 2 is "Angle"; moving a label would change
// what existing values select.
const std::array<std::string, 5> kGradientKinds = {"Linear", "Radial", "Angle", "Reflected", "Diamond"};
const std::array<std::string, 4> kGradientMethods = {"Smooth", "Perceptual", "Linear", "Classic"};
const std::array<std::string, 2> kAutoSelect = {"Layer", "Group"};
const std::array<std::string, 3> kCropFills = {"Background (default)", "Transparent", "Content-Aware"};
const std::array<std::string, 7> kCropPresets = {"Ratio", "Original Ratio", "1 : 1 (Square)", "4 : 5 (8 : 10)",
                                                 "5 : 7", "2 : 3 (4 : 6)", "16 : 9"};
// Runs parallel to kCropPresets by index, so both change together: entry 3, "4 : 5", is 0.8 and
// entry 6, "16 : 9", is 1.7777778.
constexpr std::array<float, 7> kCropRatios = {-1.f, 0.f, 1.f, 0.8f, 0.7142857f, 0.6666667f, 1.7777778f};

template <class T>
void pick_into(std::span<const std::string> labels, T& value, bool translated = true) {
    const int64_t picked = choice_entries(labels, int64_t(value), translated);
    // Without the test a frame with no pick would store -1, which a uint8_t turns into 255.
    if (picked >= 0) value = T(picked);
}

}  // namespace

int64_t choice_entries(std::span<const std::string> labels, int64_t current, bool translated) {
    int64_t picked = -1;
    // The loop goes on after a pick, because the remaining entries must still be submitted to be
    // drawn in that frame.
    for (size_t i = 0; i < labels.size(); ++i) {
        ImGui::PushID(int(i));  // the entry's place, never its text, is its identity
        const std::string text = translated ? translate(labels[i]) : labels[i];
        if (ImGui::Selectable((text + "##entry").c_str(), int64_t(i) == current)) picked = int64_t(i);
        ImGui::PopID();
    }
    return picked;
}

float choice_box_width(std::span<const std::string> labels, float least, bool translated) {
    float widest = 0.f;
    for (const std::string& label : labels)
        widest = std::max(widest, ImGui::CalcTextSize((translated ? translate(label) : label).c_str()).x);
    // The text sits inside the frame's padding; the arrow is a square of the frame's height.
    const float needed = widest + 2.f * ImGui::GetStyle().FramePadding.x + ImGui::GetFrameHeight();
    // With a widest text of 80, padding of 8 and a frame height of 21, needed is 80 + 16 + 21 =
    // 117; a least of 120 then wins.
    return std::max(least, std::ceil(needed));
}

std::span<const std::string> gradient_kind_labels() { return kGradientKinds; }
std::span<const std::string> gradient_method_labels() { return kGradientMethods; }
std::span<const std::string> crop_fill_labels() { return kCropFills; }
std::span<const std::string> crop_ratio_preset_labels() { return kCropPresets; }
float crop_ratio_preset_ratio(uint32_t preset) { return preset < kCropRatios.size() ? kCropRatios[preset] : -1.f; }

void gradient_kind_list(int32_t& kind) { pick_into(std::span<const std::string>(kGradientKinds), kind); }
void gradient_method_list(int32_t& method) { pick_into(std::span<const std::string>(kGradientMethods), method); }
void gradient_mode_list(std::span<const std::string> labels, int32_t& mode) { pick_into(labels, mode); }

void move_auto_select_list(bool& groups) {
    const int64_t picked = choice_entries(kAutoSelect, groups ? 1 : 0);
    if (picked >= 0) groups = picked == 1;
}

void crop_fill_list(uint32_t& fill) { pick_into(std::span<const std::string>(kCropFills), fill); }

void crop_ratio_preset_list(uint32_t& preset, float& ratio_width, float& ratio_height, bool& changed) {
    const int64_t picked = choice_entries(kCropPresets, int64_t(preset));
    // Leaving here keeps the arguments untouched, so changed is set by a pick and not cleared
    // otherwise.
    if (picked < 0) return;
    preset = uint32_t(picked);
    ratio_width = ratio_height = 0.f;
    changed = true;
}

void shape_choice_list(std::span<const std::string> names, uint32_t& shape) { pick_into(names, shape); }
void brush_texture_pattern_list(std::span<const std::string> names, int32_t& pattern) {
    pick_into(names, pattern, false);
}
void brush_control_list(std::span<const std::string> labels, uint8_t& control) { pick_into(labels, control); }

std::string crop_ratio_field_text(double value) { return blank_zero_number_text(value); }

}  // namespace orvane::ui
