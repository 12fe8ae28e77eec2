/*
 * Draws the controls from a copy of the current text's settings, taken anew each frame, so no
 * control writes to the text itself. Each change goes onto the app's pending commands, and a later
 * frame shows the text as it then stands. The number fields and the style toggles are driven by
 * two tables whose field names go into the commands. The state kept between frames is the number
 * field drag, one for all six fields.
 */
#include "panels/character_panel.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "panels/current_text.h"
#include "panels/type_panel_controls.h"
#include "ui/bar_separator.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/font_family_list.h"

namespace orvane {

namespace {

constexpr float kToggleGap = 3.f;
const ImVec2 kSwatchSize(40.f, 18.f);
constexpr float kAntialiasWidth = 80.f;
constexpr std::array<const char*, 5> kAntialiasing = {"None", "Sharp", "Crisp", "Strong", "Smooth"};

// One number field. `member` picks the value out of TextMeta; the limits and the format apply to
// the shown value, after `shown_scale`. A vscale of 1.5 is shown as 150%, and the command carries
// that 150.
struct CharacterField {
    const char* field;
    const char* label;
    float TextMeta::*member;
    int minimum, maximum;
    const char* format;
    float shown_scale;  // the scales show per cent
};
constexpr std::array<CharacterField, 6> kFields = {{
    {"size", "Size", &TextMeta::size, 1, 1296, "%.0f pt", 1.f},
    {"leading", "Leading", &TextMeta::leading, 0, 5000, "%.0f pt", 1.f},
    {"tracking", "Tracking", &TextMeta::tracking, -1000, 10000, "%.0f", 1.f},
    {"baseline", "Baseline", &TextMeta::baseline, -1000, 1000, "%.0f pt", 1.f},
    {"vscale", "Vertical Scale", &TextMeta::vscale, 1, 1000, "%.0f%%", 100.f},
    {"hscale", "Horizontal Scale", &TextMeta::hscale, 1, 1000, "%.0f%%", 100.f},
}};

// One style button. Two buttons may share a field with different values, which makes them exclude
// each other: "caps" is 1 for All Caps and 2 for Small Caps.
struct StyleToggle {
    const char* text;
    const char* tooltip;
    const char* field;
    uint8_t value;  // the field's value when on
};
constexpr std::array<StyleToggle, 8> kToggles = {{
    {"B", "Faux Bold", "bold", 1},
    {"I", "Faux Italic", "italic", 1},
    {"TT", "All Caps", "caps", 1},
    {"Tt", "Small Caps", "caps", 2},
    {"T\u00b9", "Superscript", "script", 1},
    {"T\u2081", "Subscript", "script", 2},
    {"U", "Underline", "underline", 1},
    {"S", "Strikethrough", "strike", 1},
}};

// A name not tested here falls through to strike, so a toggle on a new field needs its own line or
// it would show the strikethrough state.
uint8_t toggle_value(const TextMeta& t, std::string_view field) {
    if (field == "bold") return t.bold;
    if (field == "italic") return t.italic;
    if (field == "caps") return t.caps;
    if (field == "script") return t.script;
    if (field == "underline") return t.underline;
    return t.strike;
}

}  // namespace

void CharacterPanel::draw(App& app) {
    const TextMeta text = current_text_meta(app);
    auto& commands = app.input.pending_commands;
    FontPreviews previews{app.run.settings.font_preview, app.canvas.textures.get()};
    if (std::optional<std::string> chosen = font_family_combo("##char family", ImGui::GetContentRegionAvail().x - 4.f,
                                                              text.font, font_family_search_text(), previews))
        commands.push_back("type.field.font=" + *chosen);
    // Asks for another frame without delay while the list still wants previews, rather than
    // waiting for the next input.
    if (previews.more_wanted) app.want_frame_after(0.0);
    note_control_rect("character.family");

    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(3.f, 3.f));
    if (ImGui::BeginTable("##character_fields", 4)) {
        for (const CharacterField& f : kFields) {
            float value = text.*f.member * f.shown_scale;
            const FieldChange change = labeled_number_field(std::string("character.") + f.field, f.label, value,
                                                            f.minimum, f.maximum, f.format, drag_);
            // A value still being dragged is queued only during an open type edit. Otherwise just
            // the final value is, so a drag on a layer gives one command and not one per frame.
            if (change == FieldChange::Final || (change == FieldChange::Live && app.type.open()))
                commands.push_back(text_field_command(f.field, value));
        }
        ImGui::EndTable();
    }
    // Stands outside the table's branch because the push was made whether or not the table is
    // drawn; ImGui needs the two balanced.
    ImGui::PopStyleVar();

    ImGui::Dummy(ImVec2(0.f, 4.f));
    for (size_t i = 0; i < kToggles.size(); ++i) {
        const StyleToggle& t = kToggles[i];
        if (i && ImGui::GetContentRegionAvail().x > 32.f) ImGui::SameLine(0.f, kToggleGap);
        const bool on = toggle_value(text, t.field) == t.value;
        // A click on a lit toggle sends 0, on an unlit one its own value. With Superscript on
        // (script 1), a click on Subscript sends 2 and so replaces it in one command.
        if (type_text_toggle(std::string("character.toggle.") + std::to_string(i), t.text, t.tooltip, on))
            commands.push_back(text_field_command(t.field, on ? 0.f : float(t.value)));
    }

    ImGui::Dummy(ImVec2(0.f, 4.f));
    ImGui::TextUnformatted((translate("Color") + ":").c_str());
    ImGui::SameLine();
    // The button only supplies the click and the rectangle; the colour is painted over that
    // rectangle afterwards.
    const bool swatch = ImGui::InvisibleButton("##char_color", kSwatchSize);
    const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    // Converting a NaN or an out-of-range float to int is undefined, so non-finite channels become
    // 0 and the rest are clamped first. The fraction is cut: 0.5 gives 127.
    const auto byte = [](float v) { return int(std::clamp(std::isfinite(v) ? v * 255.f : 0.f, 0.f, 255.f)); };
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    draw.AddRectFilled(lo, hi, IM_COL32(byte(text.color.r), byte(text.color.g), byte(text.color.b), 255), 2.f);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate("Set the text color (the foreground color)").c_str());
    note_control_rect("character.color");
    if (swatch) commands.push_back("type.field.color=");
    ui::bar_separator();
    // A stored value past the end of the list is shown as entry 1, "Sharp", which keeps the array
    // index in range.
    const size_t aa = text.antialias < kAntialiasing.size() ? text.antialias : 1;
    ImGui::SetNextItemWidth(kAntialiasWidth);
    if (ImGui::BeginCombo("##char aa", translate(kAntialiasing[aa]).c_str())) {
        for (size_t k = 0; k < kAntialiasing.size(); ++k) {
            ImGui::PushID(int(k));
            // Choosing the entry already shown queues nothing.
            if (ImGui::Selectable(translate(kAntialiasing[k]).c_str(), k == aa) && k != aa)
                commands.push_back(text_field_command("antialias", float(k)));
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    note_control_rect("character.antialias");
}

}  // namespace orvane
