#include "tools/tool_field_groups.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "model/gradient_record.h"
#include "tools/brush_picker.h"
#include "ui/bar_separator.h"
#include "ui/control_rects.h"
#include "ui/colours.h"
#include "ui/gradient_swatch.h"
#include "ui/icon_colours.h"
#include "ui/line_centring.h"
#include "ui/tool_icon.h"
#include "ui/tool_option_lists.h"

namespace orvane {

namespace {

constexpr float kFieldWidth = 64.f;
constexpr float kModeWidth = 26.f, kModeHeight = 20.f, kCorner = 3.f;
constexpr float kPreviewWidth = 70.f, kPreviewHeight = 18.f;
constexpr uint32_t kHint = 0x6E6E6E, kLabel = 0xB8B8B8;
constexpr ImU32 kSelectedFill = IM_COL32(0x3D, 0x3D, 0x3D, 0xFF);

const std::array<std::string, 29> kGradientModes = {
    "Normal",       "Dissolve",    "Behind",      "Clear",        "Darken",        "Multiply",     "Color Burn",
    "Linear Burn",  "Darker Color", "Lighten",    "Screen",       "Color Dodge",   "Linear Dodge (Add)",
    "Lighter Color", "Overlay",    "Soft Light",  "Hard Light",   "Vivid Light",   "Linear Light", "Pin Light",
    "Hard Mix",     "Difference",  "Exclusion",   "Subtract",     "Divide",        "Hue",          "Saturation",
    "Color",        "Luminosity"};

constexpr const char* kQuickSelectModes[] = {"New Selection", "Add to Selection", "Subtract from Selection"};

void label(const char* name) {
    ImGui::TextColored(ui::rgb_hex(kLabel), "%s:", translate(name).c_str());
    ImGui::SameLine();
}

void hint(const char* text) { ImGui::TextColored(ui::rgb_hex(kHint), "%s", translate(text).c_str()); }

// A field dragged sideways (a unit a pixel) or typed into, kept inside its range.
bool number_field(const char* id, float& value, float least, float most, const char* format) {
    ImGui::SetNextItemWidth(kFieldWidth);
    return ImGui::DragFloat(id, &value, 1.f, least, most, format, ImGuiSliderFlags_AlwaysClamp);
}

void pixels_field(const char* name, const char* id, float& value, float least, float most) {
    label(name);
    number_field(id, value, least, most, "%.0f px");
}

// The value written back only when the field was changed, so that an untouched 0.555
// stays 0.555 while it shows 56 %.
void percent_field(const char* name, float& value) {
    label(name);
    float p = shown_percent(value);
    if (number_field((std::string("##") + name).c_str(), p, least_percent(name), 100.f, "%.0f%%")) value = p / 100.f;
}

void check(const char* text, const char* id, bool& value) {
    ImGui::Checkbox((translate(text) + "##" + id).c_str(), &value);
}

bool quick_select_mode_button(uint32_t mode, const char* tooltip, bool selected) {
    ui::begin_centred_in_line(kModeHeight);
    ImGui::InvisibleButton((std::string("##qs_mode_") + char('0' + mode)).c_str(), ImVec2(kModeWidth, kModeHeight));
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const bool hovered = ImGui::IsItemHovered();
    if (selected) dl.AddRectFilled(a, b, kSelectedFill, kCorner);
    else if (hovered) dl.AddRectFilled(a, b, ui::kIconHoverFill, kCorner);
    const ImU32 ink = selected ? ui::kIconActive : ui::kIconIdle;
    const ImVec2 shift = mode == 0 ? ImVec2(0.f, 1.f) : ImVec2(-3.f, 1.5f);
    ui::draw_tool_icon(dl, ImVec2(a.x + shift.x, a.y + shift.y), ImVec2(b.x + shift.x, b.y + shift.y), "quick_select", ink);
    if (mode > 0) dl.AddLine(ImVec2(b.x - 7.f, a.y + 5.f), ImVec2(b.x - 2.f, a.y + 5.f), ink, 1.3f);
    if (mode == 1) dl.AddLine(ImVec2(b.x - 4.5f, a.y + 2.5f), ImVec2(b.x - 4.5f, a.y + 7.5f), ink, 1.3f);
    if (hovered) ImGui::SetTooltip("%s", translate(tooltip).c_str());
    const bool clicked = ui::item_clicked();
    ui::end_centred_in_line();
    return clicked;
}

bool is_strength_tool(std::string_view tool) {
    return tool == "blur" || tool == "sharpen" || tool == "smudge" || tool == "dodge" || tool == "burn" || tool == "sponge";
}

bool has_flow(std::string_view tool) {
    return tool == "brush" || tool == "eraser" || tool == "clone_stamp" || tool == "history_brush";
}

}  // namespace

float shown_percent(float value) { return std::round(value * 100.f); }

float least_percent(std::string_view name) { return name == "Hardness" ? 0.f : 1.f; }

void draw_painting_fields(App& app, std::string_view tool) {
    if (tool_offers_brush_picker(tool)) {
        // The picker's popup keeps the interface's own frames, not the row-tall ones.
        const ImVec2 row_tall = ImGui::GetStyle().FramePadding;
        ImGui::PopStyleVar();
        brush_preset_picker_button(app);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, row_tall);
        ImGui::SameLine();
    }
    pixels_field("Size", "##brush_size", app.tool_options.brush[0], 1.f, 5000.f);
    ImGui::SameLine();
    if (tool != "pencil") {
        percent_field("Hardness", app.tool_options.brush[1]);
        ImGui::SameLine();
    }
    percent_field(is_strength_tool(tool) ? "Strength" : "Opacity", app.tool_options.paint[0]);
    if (has_flow(tool)) {
        ImGui::SameLine();
        percent_field("Flow", app.tool_options.paint[1]);
    }
    if (tool == "clone_stamp") {
        ImGui::SameLine();
        hint("Alt-click to set the source");
    }
}

void draw_selection_fields(App& app) {
    pixels_field("Feather", "##feather", app.tool_options.feather, 0.f, 1000.f);
    ImGui::SameLine();
    hint("Shift: add  \u00B7  Alt: subtract  \u00B7  Shift+Alt: intersect");
}

void draw_tolerance_fields(App& app, std::string_view tool) {
    auto& o = app.tool_options;
    label("Tolerance");
    number_field("##tolerance", app.tool_options.tolerance, 0.f, 255.f, "%.0f");
    note_control_rect("region.tolerance");
    ImGui::SameLine();
    check("Anti-alias", "anti_alias", o.anti_alias);
    note_control_rect("region.anti_alias");
    ImGui::SameLine();
    check("Contiguous", "contiguous", o.contiguous);
    note_control_rect("region.contiguous");
    ImGui::SameLine();
    check(tool == "paint_bucket" ? "All Layers" : "Sample All Layers", "sample_all_layers", o.sample_all_layers);
    note_control_rect("region.sample_all_layers");
    // The bucket and the eraser put their region down at this strength.
    if (tool == "paint_bucket" || tool == "magic_eraser") {
        ImGui::SameLine();
        percent_field("Opacity", app.tool_options.paint[0]);
        note_control_rect("region.opacity");
    }
}

void draw_quick_select_fields(App& app) {
    for (uint32_t mode = 0; mode < 3; ++mode) {
        if (quick_select_mode_button(mode, kQuickSelectModes[mode], app.tool_options.quick_select_mode == mode))
            app.tool_options.quick_select_mode = mode;
        ImGui::SameLine();
    }
    ui::bar_separator();
    pixels_field("Size", "##quick_select_size", app.tool_options.brush[0], 1.f, 2500.f);
    ImGui::SameLine();
    check("Sample All Layers", "sample_all_layers", app.tool_options.sample_all_layers);
}

void draw_gradient_fields(App& app) {
    auto& o = app.tool_options;
    // The preview: the tool's gradient (reversed while Reverse is on), never changed here.
    ui::begin_centred_in_line(kPreviewHeight);
    ImGui::InvisibleButton("##gradient_preview", ImVec2(kPreviewWidth, kPreviewHeight));
    const Gradient stored = o.tool_gradient.value_or(builtin_basic_gradient(0));
    const Gradient shown = o.gradient_reverse ? gradient_reversed(stored) : stored;
    const auto& fg = app.tools.foreground;
    const auto& bg = app.tools.background;
    ui::paint_gradient_swatch(*ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), shown,
                              Rgb{fg[0], fg[1], fg[2]}, Rgb{bg[0], bg[1], bg[2]}, o.gradient_method);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate("Click to edit the gradient").c_str());
    if (ui::item_clicked()) app.input.pending_commands.emplace_back("gradient.edit");
    ui::end_centred_in_line();
    ImGui::SameLine();

    const auto labels_kind = ui::gradient_kind_labels();
    ImGui::SetNextItemWidth(ui::choice_box_width(labels_kind, 90.f));
    if (ImGui::BeginCombo("##gkind", translate(labels_kind[std::clamp<int32_t>(o.gradient_kind, 0, 4)]).c_str())) {
        ui::gradient_kind_list(o.gradient_kind);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    ImGui::TextColored(ui::rgb_hex(kLabel), "%s", translate("Mode:").c_str());
    ImGui::SameLine();
    int32_t mode = int32_t(std::min<uint32_t>(app.tool_options.gradient_mode, uint32_t(kGradientModes.size())));
    const size_t shown_mode = std::min<size_t>(app.tool_options.gradient_mode, kGradientModes.size() - 1);
    ImGui::SetNextItemWidth(ui::choice_box_width(kGradientModes, 120.f));
    if (ImGui::BeginCombo("##gmode", translate(kGradientModes[shown_mode]).c_str())) {
        const int32_t before = mode;
        ui::gradient_mode_list(kGradientModes, mode);
        if (mode != before) app.tool_options.gradient_mode = uint32_t(mode);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    percent_field("Opacity", app.tool_options.paint[0]);
    ImGui::SameLine();
    check("Reverse", "gradient_reverse", o.gradient_reverse);
    ImGui::SameLine();
    check("Dither", "gradient_dither", o.gradient_dither);
    ImGui::SameLine();
    ImGui::TextColored(ui::rgb_hex(kLabel), "%s", translate("Method:").c_str());
    ImGui::SameLine();
    const auto labels_method = ui::gradient_method_labels();
    ImGui::SetNextItemWidth(ui::choice_box_width(labels_method, 100.f));
    if (ImGui::BeginCombo("##gmethod", translate(labels_method[std::clamp<int32_t>(o.gradient_method, 0, 3)]).c_str())) {
        ui::gradient_method_list(o.gradient_method);
        ImGui::EndCombo();
    }
}

}  // namespace orvane
