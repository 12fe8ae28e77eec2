/*
 * Draws its controls afresh each frame with Dear ImGui and keeps no state between frames, so the
 * caller holds the values and passes them in again. The menu and the lists walk a table or an
 * index range and hand back the pick. The read-only tables first turn numbers into text, then lay
 * out each row through one shared two-cell helper. The transform fields all go through one number
 * field, which gathers their editing state into the same two flags.
 */
#include "ui/layer_property_controls.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "base/text/text_lookup.h"
#include "pixels/blend/blend_mode.h"
#include "ui/colours.h"
#include "ui/layer_panel_icon.h"
#include "ui/number_text.h"

namespace orvane::ui {
namespace {

struct ColourLabel {
    const char* label;
    uint32_t colour;  // 0: the default text colour
};
// A label value is an index into this table, so moving an entry changes what an existing value
// means.
constexpr std::array<ColourLabel, 12> kColourLabels = {{{"No Color", 0},         {"Red", 0xC74D4D},
                                                        {"Orange", 0xD68545},    {"Yellow", 0xD9C459},
                                                        {"Green", 0x6BA361},     {"Blue", 0x578AC7},
                                                        {"Violet", 0x9473C4},    {"Gray", 0x858585},
                                                        {"Seafoam", 0x5CADA1},   {"Indigo", 0x6166BD},
                                                        {"Magenta", 0xC259AD},   {"Fuchsia", 0xDB618F}}};
constexpr uint8_t kPassThrough = 1;
constexpr float kFieldWidth = 66.f;
constexpr float kFieldHeight = 20.f;
constexpr float kHeaderIcon = 18.f;
constexpr float kHeaderGap = 2.f;
constexpr uint32_t kHeaderColour = 0xB8B8B8;
constexpr uint32_t kSettingsLabel = 0xB8B8B8;
constexpr uint32_t kSettingsValue = 0xD6D6D6;

// Adds a row to the table that is open, so it belongs between BeginTable and EndTable. A colour of
// 0 pushes nothing and keeps the current text colour, which is why push and pop sit under the same
// test.
void two_cells(const std::string& left, const std::string& right, uint32_t left_colour = 0, uint32_t right_colour = 0) {
    const auto cell = [](const std::string& text, uint32_t colour) {
        if (colour) ImGui::PushStyleColor(ImGuiCol_Text, rgb_hex(colour));
        // Unformatted, so a percent sign in a value or a translation is shown as it is.
        ImGui::TextUnformatted(text.c_str());
        if (colour) ImGui::PopStyleColor();
    };
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    cell(left, left_colour);
    ImGui::TableNextColumn();
    cell(right, right_colour);
}

}  // namespace

uint32_t color_label_colour(uint8_t value) { return value < kColourLabels.size() ? kColourLabels[value].colour : 0; }

// The marker is a UTF-8 check mark or two spaces, and one more space follows in both cases. A
// value past the table gives the marker with no label.
std::string color_label_item_text(uint8_t value, uint8_t current) {
    const std::string label = value < kColourLabels.size() ? translate(kColourLabels[value].label) : std::string();
    return (value == current ? "\xE2\x9C\x93" : "  ") + std::string(" ") + label;
}

std::optional<uint8_t> layer_color_label_menu(uint8_t current) {
    std::optional<uint8_t> picked;
    for (uint8_t v = 0; v < kColourLabels.size(); ++v) {
        // ImGui makes an item's ID from its whole string, so the index pushed here is what keeps
        // two items apart if their translations are alike.
        ImGui::PushID(v);
        if (kColourLabels[v].colour) ImGui::PushStyleColor(ImGuiCol_Text, rgb_hex(kColourLabels[v].colour));
        if (ImGui::MenuItem((color_label_item_text(v, current) + "##label").c_str())) picked = v;
        if (kColourLabels[v].colour) ImGui::PopStyleColor();
        ImGui::PopID();
    }
    // Closing waits for the end of the loop, so the items after the picked one are still drawn and
    // the style and ID stacks are balanced.
    if (picked) ImGui::CloseCurrentPopup();
    return picked;
}

// A mode of 1 highlights no entry, since that index is skipped, and it stays as it is until the
// user picks another.
void blend_mode_choice_list(uint8_t& mode) {
    for (int m = 0; m < kBlendModeCount; ++m) {
        if (m == kPassThrough) continue;  // a group's own mode, never chosen from the list
        const std::string label =
            translate(std::string(blend_mode_display_name(BlendMode(m)))) + "##mode" + std::to_string(m);
        if (ImGui::Selectable(label.c_str(), m == mode)) mode = uint8_t(m);
    }
}

// Choices are one more than the position in alpha_names, because 0 is taken by "New": picking the
// second name writes 2. The number after ## keeps channels of the same name apart.
void channel_choice_list(std::span<const std::string> alpha_names, uint64_t& choice) {
    if (ImGui::Selectable((translate("New") + "##channel0").c_str(), choice == 0)) choice = 0;
    for (size_t k = 0; k < alpha_names.size(); ++k)
        if (ImGui::Selectable((alpha_names[k] + "##channel" + std::to_string(k + 1)).c_str(), choice == k + 1))
            choice = k + 1;
}

std::string canvas_resolution_text(float resolution) {
    char text[64];
    // Rounded before printing because printf usually takes halves to the even number: 72.5 gives
    // 73 here, not 72. NaN and infinity are shown as 0.
    std::snprintf(text, sizeof text, "%.0f ppi", std::isfinite(resolution) ? std::round(double(resolution)) : 0.0);
    return text;
}

void draw_canvas_info_rows(uint32_t width, uint32_t height, float resolution) {
    // BeginTable returns false when the table is not visible, and EndTable may be called only
    // after it returned true.
    if (!ImGui::BeginTable("##canvas_info", 2)) return;
    two_cells("W", std::to_string(width) + " px");
    two_cells("H", std::to_string(height) + " px");
    two_cells(translate("Resolution"), canvas_resolution_text(resolution));
    ImGui::EndTable();
}

std::string settings_row_value_text(const ParamSpec& spec, float value) {
    if (spec.is_choice()) {
        // A choice is an option index kept as a float, with its fraction cut off: 2.9 picks option
        // 2. NaN, infinities and negatives fall to 0, and the cap keeps the conversion to size_t
        // in range for huge values.
        const size_t index = std::isfinite(value) && value > 0.f ? size_t(std::min(value, 1e9f)) : 0;
        return index < spec.option_count() ? translate((*spec.options)[index]) : std::string();
    }
    // 2.00005 is shown as "2" and 2.5 as "2.50". A tiny negative such as -0.00005 truncates to
    // minus zero, which the text helper shows as "0".
    const double whole = std::trunc(double(value));
    const std::string number = std::fabs(double(value) - whole) <= 0.0001 ? unsigned_zero_number_text(whole, 0)
                                                                          : unsigned_zero_number_text(double(value), 2);
    const bool joined = spec.unit.empty() || spec.unit == "%" || spec.unit == "\xC2\xB0";
    return number + (joined ? "" : " ") + spec.unit;
}

void draw_adjustment_settings_rows(const ParamMap& values, const std::vector<ParamSpec>* specs) {
    // Specs are tested first, so without them no table is begun and none has to be ended.
    if (!specs || !ImGui::BeginTable("##settings_rows", 2)) return;
    for (const auto& [key, value] : values) {
        const auto spec = std::find_if(specs->begin(), specs->end(), [&](const ParamSpec& s) { return s.key == key; });
        // A key with no matching parameter, or one with an empty label, gets no row.
        if (spec == specs->end() || spec->label.empty()) continue;
        two_cells(translate(spec->label), settings_row_value_text(*spec, value), kSettingsLabel, kSettingsValue);
    }
    ImGui::EndTable();
}

void px_number_field(const char* id, float& value, bool& editing, bool& ended) {
    ImGui::SetNextItemWidth(kFieldWidth);
    // The padding above and below fills the frame up to 20 px: a 14-px font gets 3 px on each
    // side.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(ImGui::GetStyle().FramePadding.x, (kFieldHeight - ImGui::GetFontSize()) / 2.f));
    // Equal limits of 0 mean no limits to ImGui, so negative positions can be entered. One pixel
    // of dragging changes the value by 1.
    ImGui::DragFloat(id, &value, 1.f, 0.f, 0.f, "%.0f px");
    ImGui::PopStyleVar();
    // Both queries are about the last item drawn, so no other item may come between them and the
    // drag field. The flags are only ever raised here: the caller clears them before the first
    // field, and a later idle field can't undo an earlier one.
    editing = editing || ImGui::IsItemActive();
    ended = ended || ImGui::IsItemDeactivated();
}

void draw_transform_fields(TransformFields& fields, bool& editing, bool& ended) {
    if (!ImGui::BeginTable("##transform_fields", 2)) return;
    const auto labelled = [&](const char* letter, const char* id, float& value) {
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(letter);
        ImGui::SameLine();
        px_number_field(id, value, editing, ended);
    };
    ImGui::TableNextRow();
    // Cells fill from left to right, so W and X share the first row, H and Y the second.
    labelled("W", "##w", fields.width);
    labelled("X", "##x", fields.left);
    ImGui::TableNextRow();
    labelled("H", "##h", fields.height);
    labelled("Y", "##y", fields.top);
    ImGui::EndTable();
}

void draw_properties_section_header(std::string_view icon, std::string_view english_title) {
    // The position is read before Dummy moves the cursor. The icon goes straight to the draw list
    // and takes no room in the layout, so Dummy reserves its square and SameLine can set the title
    // beside it.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kHeaderIcon, kHeaderIcon));
    draw_layer_panel_icon(*ImGui::GetWindowDrawList(), at, ImVec2(at.x + kHeaderIcon, at.y + kHeaderIcon), icon,
                          ImGui::GetColorU32(rgb_hex(kHeaderColour)));
    ImGui::SameLine(0.f, kHeaderGap);
    ImGui::PushStyleColor(ImGuiCol_Text, rgb_hex(kHeaderColour));
    ImGui::TextUnformatted(translate(std::string(english_title)).c_str());
    ImGui::PopStyleColor();
}

}  // namespace orvane::ui
