/*
 * Draws an operation's parameter controls and writes edits straight into the dialog's value map.
 * The special sections come first, then the specs are walked in order: a spec that fails the
 * visibility test is skipped, a missing value is filled with its default, and the spec becomes a
 * switch, a combo or a number row. Linked parameters are followed inside that loop, the selected
 * range and Colorize after it, using snapshots taken before the rows could edit anything. Helpers
 * read the map with a fallback, so they also work before the defaults are filled in.
 */
#include "dialogs/operation_page.h"
#include "app/file_type_filters.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/text/text_lookup.h"
#include "dialogs/curve_editor.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/lens_page.h"
#include "dialogs/linked_params.h"
#include "dialogs/param_rows.h"
#include "dialogs/refine_rows.h"
#include "dialogs/selected_range_params.h"

namespace orvane {

namespace {

// Says which parameters belong to which setting of a selector. groups[i] lists the keys that apply
// while the selector's value is i; a key found in no group is not affected by the selector.
struct ParamGroups {
    std::vector<std::string_view> ops;
    std::string_view selector;
    std::vector<std::vector<std::string_view>> groups;  // by the selector's value
};

// An empty group still holds its place, because the position is the selector value:
// "texture_pattern" sits at index 4, so the four empty lists before it keep it hidden for values 0
// to 3.
const std::vector<ParamGroups>& param_groups() {
    static const std::vector<ParamGroups> table = {
        {{"layer.style.stroke"},
         "fill_type",
         {{"color"}, {"gradient", "reverse", "gradient_style", "angle", "scale"}, {"pattern", "pattern_scale"}}},
        {{"layer.style.outer_glow", "layer.style.inner_glow"}, "glow_fill", {{"color"}, {"gradient"}}},
        {{"filter.texture.texturizer", "filter.sketch.conte_crayon", "filter.distort.glass",
          "filter.artistic.underpainting", "filter.artistic.rough_pastels"},
         "texture",
         {{}, {}, {}, {}, {"texture_pattern"}}},
    };
    return table;
}

float value_or(const ParamMap& m, std::string_view key, float fallback) {
    const auto it = m.find(std::string(key));
    return it == m.end() ? fallback : it->second;
}

// True when the key is listed under a selector value other than the current one. For a stroke with
// fill_type 1, "color" (group 0) and "pattern" (group 2) give true, while "angle" (group 1) gives
// false. A selector past the last group hides every grouped key.
bool in_other_group(const OpDialog& d, const ParamSpec& spec) {
    for (const ParamGroups& g : param_groups()) {
        if (std::find(g.ops.begin(), g.ops.end(), d.op_id) == g.ops.end()) continue;
        const float v = value_or(d.values, g.selector, 0.f);
        // A missing, negative or NaN selector counts as 0. The comparison stays in double, so a
        // huge value is never converted to an integer type it does not fit.
        const double selected = v > 0.f ? std::round(double(v)) : 0.0;
        for (size_t i = 0; i < g.groups.size(); ++i)
            if (double(i) != selected && std::find(g.groups[i].begin(), g.groups[i].end(), spec.key) != g.groups[i].end())
                return true;
    }
    return false;
}

// The count is tested first, so entries 0 and 1 are read only from a list of two. The labels are
// compared untranslated, which keeps the result the same in any language.
bool is_switch(const ParamSpec& spec) {
    return spec.option_count() == 2 && (*spec.options)[0] == "No" && (*spec.options)[1] == "Yes";
}

bool contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// The swatch of a colour choice set to "Custom…", editing its three components.
bool draw_custom_colour(OpDialog& d, const ParamSpec& spec) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kPrefixes = {
        {{"color", "color"}, {"shadow_color", "lo"}, {"highlight_color", "hi"}}};
    // Component keys are built from this prefix: "shadow_color" edits lo_r, lo_g and lo_b. A
    // choice that is not in the table leaves it empty and gets no swatch.
    std::string_view prefix;
    for (const auto& [key, p] : kPrefixes)
        if (spec.key == key) prefix = p;
    if (prefix.empty()) return false;
    const size_t index = param_option_index(value_or(d.values, spec.key, 0.f), spec.option_count());
    if ((*spec.options)[index] != "Custom\xE2\x80\xA6") return false;
    std::array<float, 3> rgb{};
    const char* suffixes[3] = {"_r", "_g", "_b"};
    for (size_t i = 0; i < 3; ++i) {
        const std::string key = std::string(prefix) + suffixes[i];
        const ParamSpec* own = nullptr;
        for (const ParamSpec& s : d.specs)
            if (s.key == key) own = &s;
        // A component that has no value yet shows its own spec's default, or 0 when it has no
        // spec.
        rgb[i] = value_or(d.values, key, own ? own->default_value : 0.f);
    }
    ImGui::PushID(spec.key.c_str());
    const bool edited = ImGui::ColorEdit3("##custom colour", rgb.data(), ImGuiColorEditFlags_NoInputs);
    ImGui::PopID();
    if (!edited) return false;
    // All three components are stored together, and not before the first edit, so merely showing
    // the swatch adds nothing to the map.
    for (size_t i = 0; i < 3; ++i) d.values[std::string(prefix) + suffixes[i]] = rgb[i];
    return true;
}

// "Load 3D LUT…" after Color Lookup's look, "Load Map…" after Displace's map: asks for
// the file the choice then offers.
void draw_loading_button(OpDialog& d, const ParamSpec& spec) {
    // Matching the end of the id lets operations with different prefixes share the button. The
    // button only leaves a request in the dialog; no file is opened here.
    const bool look = spec.key == "look" && d.op_id.ends_with("color_lookup");
    const bool map = spec.key == "map" && d.op_id.ends_with("distort.displace");
    if (!look && !map) return;
    const std::string label = translate(look ? "Load 3D LUT\xE2\x80\xA6" : "Load Map\xE2\x80\xA6");
    ImGui::PushID(spec.key.c_str());
    if (dialog_button(true, label).clicked)
        d.file_request = OpFileRequest{OpFileRequest::Purpose::LoadChoice, spec.key, "",
                                       look ? one_file_type("3D LUT", {"cube"})
                                            : one_file_type("Images", {"png", "jpg", "jpeg", "psd", "tif", "tiff", "bmp"})};
    ImGui::PopID();
}

// Color Range's sample colour and its three sample tools.
void draw_color_sample_row(OpDialog& d) {
    ImGui::PushID("color sample");
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted((translate("Color") + ":").c_str());
    ImGui::SameLine();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(36.f, 18.f));
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Scales 0 to 1 up to 0 to 255 and drops the fraction, so 0.5 becomes 127. The clamp comes
    // before the cast because converting an out-of-range float to uint8_t is undefined.
    const auto byte = [&](const char* key) {
        return uint8_t(std::clamp(value_or(d.values, key, 0.f) * 255.f, 0.f, 255.f));
    };
    const auto r = d.values.find("sample_r");
    // A missing, negative or NaN sample_r means that there is no sample, and the swatch is then
    // black whatever the other two components hold.
    const ImU32 fill = (r == d.values.end() || !(r->second >= 0.f))
                           ? IM_COL32(0, 0, 0, 255)
                           : IM_COL32(byte("sample_r"), byte("sample_g"), byte("sample_b"), 255);
    list->AddRectFilled(at, ImVec2(at.x + 36.f, at.y + 18.f), fill, 2.f);
    list->AddRect(at, ImVec2(at.x + 36.f, at.y + 18.f), IM_COL32(0x6E, 0x6E, 0x6E, 255), 2.f);
    static constexpr std::array<const char*, 3> kTips = {"Eyedropper Tool", "Add to Sample", "Subtract from Sample"};
    const ImU32 ink = IM_COL32(0xED, 0xED, 0xED, 255);
    for (uint32_t i = 0; i < 3; ++i) {
        ImGui::SameLine(0.f, i == 0 ? 8.f : 4.f);
        const ImVec2 b = ImGui::GetCursorScreenPos();
        ImGui::PushID(int(i));
        // The click is stored before the highlight test below, so the new tool lights up in the
        // same frame. The three buttons share one label and are told apart by the pushed index.
        if (ImGui::InvisibleButton("##sample tool", ImVec2(24.f, 22.f))) d.sample_tool = i;
        ImGui::PopID();
        const ImVec2 e(b.x + 24.f, b.y + 22.f);
        if (d.sample_tool == i) list->AddRectFilled(b, e, IM_COL32(0x5A, 0x5A, 0x5A, 255), 3.f);
        else if (ImGui::IsItemHovered()) list->AddRectFilled(b, e, IM_COL32(0x46, 0x46, 0x46, 255), 3.f);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate(kTips[i]).c_str());
        // The icon's centre is moved 2 px left and down, leaving room for the plus or minus sign
        // in the upper left corner. It is drawn after the highlight so that it stays on top.
        const ImVec2 c(b.x + 12.f - 2.f, b.y + 11.f + 2.f);
        list->AddLine(ImVec2(c.x + 5.f, c.y - 5.f), ImVec2(c.x - 4.f, c.y + 4.f), ink, 1.4f);
        list->AddCircleFilled(ImVec2(c.x + 5.5f, c.y - 5.5f), 2.4f, ink);
        // Tools 1 and 2 both get the horizontal bar; the vertical one below turns it into a plus
        // for tool 1.
        if (i > 0) {
            const ImVec2 s(b.x + 6.f, b.y + 6.f);
            list->AddLine(ImVec2(s.x - 3.f, s.y), ImVec2(s.x + 3.f, s.y), ink, 1.4f);
            if (i == 1) list->AddLine(ImVec2(s.x, s.y - 3.f), ImVec2(s.x, s.y + 3.f), ink, 1.4f);
        }
    }
    ImGui::PopID();
}

// Gives the master settings their starting values for the new Colorize state: a tint from the
// foreground colour when on, zeros when off. It must run only when the switch flips, since running
// it each frame would overwrite the user's own hue, saturation and lightness.
void apply_colorize(OpDialog& d) {
    if (value_or(d.values, "colorize", 0.f) >= 0.5f) {
        d.values["hue"] = colorize_hue(d.foreground);
        d.values["saturation"] = 25.f;
        d.values["lightness"] = 0.f;
        d.values["colorize_exact"] = 1.f;
    } else {
        for (const char* key : {"hue", "saturation", "lightness", "colorize_exact"}) d.values[key] = 0.f;
    }
}

}  // namespace

// Each test can only rule a row out, so a key in both hidden_keys and shown_keys stays hidden. An
// empty shown_keys means no restriction. A spec that is ruled out is also not given its default by
// draw_operation_params.
bool param_row_visible(const OpDialog& d, const ParamSpec& spec) {
    if (spec.label.empty()) return false;
    if ((d.op_id == "image.adjust.curves" || d.op_id == "layer.adjust.curves") && spec.key.starts_with("p")) return false;
    if (in_other_group(d, spec)) return false;
    if (contains(d.hidden_keys, spec.key)) return false;
    if (d.op_id == "select.color_range" && spec.key == "range" && !(value_or(d.values, "localized", 0.f) >= 0.5f))
        return false;
    if (!d.shown_keys.empty() && !contains(d.shown_keys, spec.key)) return false;
    return true;
}

float colorize_hue(const std::array<float, 3>& rgb) {
    const float r = rgb[0], g = rgb[1], b = rgb[2];
    const float max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    // Near-greys have no usable hue and would divide by a difference close to zero. The threshold
    // is just above 1/255, so channels one 8-bit step apart still count as grey.
    if (d <= 0.004f) return 0.f;
    const float h = max == r ? (g - b) / d : max == g ? (b - r) / d + 2.f : (r - g) / d + 4.f;
    float hue = std::fmod(h * 60.f, 360.f);
    if (hue < 0.f) hue += 360.f;
    hue = std::round(hue);
    // Pure blue gives 4 * 60 = 240 and comes back as -120. A hue of 359.6 rounds to 360 and comes
    // back as 0.
    return hue > 180.f ? hue - 360.f : hue;
}

bool draw_operation_params(OpDialog& dialog, bool focus_first_number) {
    // The flag is cleared so that whatever the sections below set can be told apart from earlier
    // marks, such as the Preview box's. Both are joined again at the end, while the return value
    // covers this call alone.
    const bool changed_before = dialog.changed;
    dialog.changed = false;
    if (has_curve_editor(dialog.op_id)) draw_curve_editor(dialog);
    if (dialog.op_id == "select.color_range" && !(value_or(dialog.values, "source", 0.f) >= 0.5f))
        draw_color_sample_row(dialog);
    if (dialog.refine) draw_refine_brush_row(dialog.refine->brush_active, dialog.refine->brush_size);
    // Lens Correction's Auto Correction tab is the whole page.
    const bool page_done = dialog.lens_page && draw_lens_page(dialog);
    if (!page_done) {
        ParamRowLayout layout;
        layout.compact = dialog.preview_available && dialog.op_id.starts_with("filter.");
        // A page in a narrower scroll area (the Layer Style page beside its scroll bar) keeps
        // its fields and units inside it.
        layout.row_width = std::min(layout.compact ? 319.f : 300.f, std::max(ImGui::GetContentRegionAvail().x, 1.f));
        // Measured over all specs, hidden ones included, so the column keeps its width when a
        // selector shows or hides rows.
        layout.label_width = param_label_column_width(dialog.specs);
        // Both snapshots have to be taken before the loop, because the rows write directly into
        // the map.
        const float colorize_before = value_or(dialog.values, "colorize", 0.f);
        const SelectedRangeState range_before = selected_range_before(dialog);
        for (const ParamSpec& spec : dialog.specs) {
            if (!param_row_visible(dialog, spec)) continue;
            if (!dialog.values.contains(spec.key)) dialog.values[spec.key] = spec.default_value;
            float& value = dialog.values[spec.key];
            bool edited = false;
            if (is_switch(spec)) {
                bool on = value >= 0.5f;
                ImGui::PushID(spec.key.c_str());
                if (dialog_checkbox(on, translate(spec.label)).changed) {
                    value = on ? 1.f : 0.f;
                    edited = true;
                }
                ImGui::PopID();
            } else if (spec.is_choice()) {
                edited = draw_param_combo_row(spec, value, layout);
            } else {
                if (focus_first_number) {
                    // The request goes to the next field drawn. Clearing the flag keeps later
                    // number rows from taking the focus over.
                    ImGui::SetKeyboardFocusHere();
                    focus_first_number = false;
                }
                edited = draw_param_number_row(spec, value, layout);
                // Ranges wider than 5000 get the drag field alone. The slider comes after the
                // field and works on the value the field may just have changed.
                if (spec.max - spec.min <= 5000.f && draw_param_slider(spec, dialog.values[spec.key], layout)) edited = true;
            }
            if (spec.is_choice() && draw_custom_colour(dialog, spec)) dialog.changed = true;
            draw_loading_button(dialog, spec);
            if (edited) {
                dialog.changed = true;
                // Called within the loop, so the rows further down are drawn from the map as it
                // stands after this call.
                follow_linked_param(dialog, spec.key);
            }
        }
        const bool hue_saturation = dialog.op_id.ends_with("adjust.hue_saturation");
        // Colorize tints by the master settings alone, so while it is on they are the ones shown.
        if (hue_saturation && value_or(dialog.values, "colorize", 0.f) >= 0.5f) dialog.values["edit"] = 0.f;
        follow_selected_range(dialog, range_before);
        // Runs after the row edits have been passed on above. The fresh snapshot separates the
        // values that apply_colorize writes from those edits, and the second call then passes them
        // on in turn.
        if (hue_saturation && value_or(dialog.values, "colorize", 0.f) != colorize_before) {
            const SelectedRangeState coupled_before = selected_range_before(dialog);
            apply_colorize(dialog);
            follow_selected_range(dialog, coupled_before);
        }
    }
    if (dialog.refine) draw_refine_output_settings(*dialog.refine);
    const bool changed_now = dialog.changed;
    dialog.changed = changed_before || changed_now;
    return changed_now;
}

}  // namespace orvane
