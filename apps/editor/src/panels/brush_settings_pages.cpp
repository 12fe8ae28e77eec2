/*
 * Draws the controls of one brush section and writes the edits straight into the live tool state,
 * with no apply step. draw_brush_settings_page resolves the section id, draws the title, runs the
 * matching function from kPages and then adds the fade row if it is needed. The pages consist of
 * the shared row helpers, which convert between stored fractions and shown percentages. Most pages
 * need only app.tools.dynamics; the tip page takes the whole App because its values are also in
 * tool_options and tool_input.
 */
#include "panels/brush_settings_pages.h"

#include <imgui.h>

#include <algorithm>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "layers/brush_library.h"
#include "model/pattern_library.h"
#include "panels/brush_settings_rows.h"
#include "panels/brush_settings_sections.h"
#include "panels/tip_shape_widget.h"
#include "ui/colours.h"

namespace orvane {

namespace {

constexpr float kGap = 4.f;
constexpr float kTitleGap = 2.f;
constexpr float kTipBoxWidth = 170.f, kModeBoxWidth = 120.f;
// The value that ticking "Spacing" starts from, shown as 25%.
constexpr float kSpacingOn = 0.25f;
constexpr uint32_t kTitleText = 0xD6D6D6, kQuietText = 0x6E6E6E;

void gap() { ImGui::Dummy(ImVec2(0.f, kGap)); }

// True only in the frame in which the box was toggled; the label is translated here, so callers
// pass the untranslated text.
bool check(std::string_view label, bool& on) {
    return ImGui::Checkbox(translate(std::string(label)).c_str(), &on);
}

// The tip is an optional library index, while the box has the round tip as entry 0. Library tip 2
// is therefore entry 3, and picking entry 0 clears the optional.
void tip_page(App& app) {
    ToolState& t = app.tools;
    std::optional<size_t>& tip = app.tool_input.sampled_tip;
    const std::vector<std::string> names = brush_library_names();
    std::vector<std::string> items = brush_tip_choices(translate("Round"), names);
    // Starts at 1 because entry 0 was translated before it went into the list.
    for (size_t i = 1; i < items.size(); ++i) items[i] = translate(items[i]);
    // An index the library no longer has is shown as the round tip, but the stored value stays
    // until another entry is picked.
    size_t index = tip && *tip < names.size() ? *tip + 1 : 0;
    if (labelled_choice_row(translate("Tip") + ":", "brush tip", kTipBoxWidth, items, index))
        tip = index == 0 ? std::nullopt : std::optional<size_t>(index - 1);
    scaled_slider_row("Size", app.tool_options.brush[0], 1.f, 5000.f, 1.f, " px");
    gap();
    ImGui::BeginGroup();
    check("Flip X", t.dynamics.flip_x);
    check("Flip Y", t.dynamics.flip_y);
    ImGui::EndGroup();
    ImGui::SameLine();
    draw_tip_shape_widget(t.dynamics);
    scaled_slider_row("Angle:", t.dynamics.angle, -180.f, 180.f, 1.f, "\xC2\xB0");
    scaled_slider_row("Roundness:", t.dynamics.roundness, 1.f, 100.f, 100.f, "%");
    gap();
    scaled_slider_row("Hardness", app.tool_options.brush[1], 0.f, 100.f, 100.f, "%");
    // Spacing has no flag of its own: 0 means off. Unticking thus discards the value, and ticking
    // again starts from kSpacingOn.
    bool spacing = t.brush_spacing > 0.f;
    if (check("Spacing", spacing)) t.brush_spacing = spacing ? kSpacingOn : 0.f;
    // The slider's low end of 1% is stored as 0.01, so a drag does not reach the 0 that stands for
    // off. The label can be empty because the row takes its id from the address of the value.
    if (spacing) scaled_slider_row("", t.brush_spacing, 1.f, 1000.f, 100.f, "%");
}

// Jitters and minimums are stored as fractions, so 0.35 is shown as 35%. The last argument of a
// control row is how many entries its box offers, counted from the start of the list; the angle
// passes its own count.
void shape_page(BrushDynamics& d) {
    scaled_slider_row("Size Jitter", d.size_jitter, 0.f, 100.f, 100.f, "%");
    brush_control_row("size control", d.size_control, kPlainControls);
    scaled_slider_row("Minimum Diameter", d.min_diameter, 0.f, 100.f, 100.f, "%");
    gap();
    scaled_slider_row("Angle Jitter", d.angle_jitter, 0.f, 100.f, 100.f, "%");
    brush_control_row("angle control", d.angle_control, kAngleControls);
    gap();
    scaled_slider_row("Roundness Jitter", d.roundness_jitter, 0.f, 100.f, 100.f, "%");
    brush_control_row("roundness control", d.roundness_control, kPlainControls);
    scaled_slider_row("Minimum Roundness", d.min_roundness, 1.f, 100.f, 100.f, "%");
    gap();
    check("Flip X Jitter", d.flip_x_jitter);
    check("Flip Y Jitter", d.flip_y_jitter);
}

// The scatter is a fraction too, with 1000% stored as 10. The count is a whole number and so uses
// the integer row.
void scatter_page(BrushDynamics& d) {
    scaled_slider_row("Scatter", d.scatter, 0.f, 1000.f, 100.f, "%");
    check("Both Axes", d.both_axes);
    brush_control_row("scatter control", d.scatter_control, kPlainControls);
    int_slider_row("Count", d.count, 1, 16);
    scaled_slider_row("Count Jitter", d.count_jitter, 0.f, 100.f, 100.f, "%");
}

// Without patterns a hint replaces the box and texture_index is left alone, while the rows below
// are still drawn. With patterns, an index out of range is corrected in the stored state just by
// drawing the page: with three patterns both 7 and -1 become 2.
void texture_page(BrushDynamics& d) {
    const std::vector<std::string> patterns = library_pattern_names();
    if (patterns.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(kQuietText));
        ImGui::TextWrapped("%s", translate("No patterns: select an area and use Define Pattern").c_str());
        ImGui::PopStyleColor();
    } else {
        // An index the library no longer has points at its last pattern.
        if (d.texture_index < 0 || size_t(d.texture_index) >= patterns.size())
            d.texture_index = int32_t(patterns.size() - 1);
        size_t index = size_t(d.texture_index);
        if (labelled_choice_row(translate("Pattern"), "texture pattern", kTipBoxWidth, patterns, index))
            d.texture_index = int32_t(index);
    }
    check("Invert", d.texture_invert);
    scaled_slider_row("Scale", d.texture_scale, 1.f, 1000.f, 100.f, "%");
    // Stored as fractions like the percentages but shown without a sign: 1.5 reads 150.
    scaled_slider_row("Brightness", d.texture_brightness, -150.f, 150.f, 100.f, "");
    scaled_slider_row("Contrast", d.texture_contrast, -50.f, 100.f, 100.f, "");
    std::vector<std::string> modes = {translate("Multiply"), translate("Subtract"), translate("Height")};
    // A stored mode above 2 is shown as "Height" and is rewritten only when an entry is picked.
    size_t mode = std::min<size_t>(d.texture_mode, 2);
    if (labelled_choice_row(translate("Mode"), "texture mode", kModeBoxWidth, modes, mode)) d.texture_mode = uint8_t(mode);
    scaled_slider_row("Depth", d.texture_depth, 0.f, 100.f, 100.f, "%");
}

void dual_page(BrushDynamics& d) {
    const std::vector<std::string> items = brush_tip_choices(translate("Hard Round"), brush_library_names());
    // The stored index is one less than the box's, with -1 for the hard round tip. The sum is made
    // in 64 bits so that adding 1 to the largest 32-bit index cannot overflow. With three library
    // tips, a stored 5 becomes 6, is clamped to entry 3 and goes back as 2.
    size_t index = size_t(std::clamp<int64_t>(int64_t(d.dual_tip_index) + 1, 0, int64_t(items.size()) - 1));
    labelled_choice_row(translate("Brush"), "dual tip", kTipBoxWidth, items, index);
    // Written on each draw, not only after a pick, so an index out of range is corrected as soon
    // as the page is shown.
    d.dual_tip_index = int32_t(index) - 1;
    scaled_slider_row("Size", d.dual_size, 1.f, 1000.f, 1.f, " px");
    scaled_slider_row("Scatter", d.dual_scatter, 0.f, 1000.f, 100.f, "%");
    int_slider_row("Count", d.dual_count, 1, 16);
}

// Purity is the one signed value here, running from -1 to 1 as stored.
void color_page(BrushDynamics& d) {
    check("Apply Per Tip", d.per_tip);
    scaled_slider_row("Foreground/Background Jitter", d.fg_bg_jitter, 0.f, 100.f, 100.f, "%");
    brush_control_row("fg bg control", d.fg_bg_control, kPlainControls);
    gap();
    scaled_slider_row("Hue Jitter", d.hue_jitter, 0.f, 100.f, 100.f, "%");
    scaled_slider_row("Saturation Jitter", d.saturation_jitter, 0.f, 100.f, 100.f, "%");
    scaled_slider_row("Brightness Jitter", d.brightness_jitter, 0.f, 100.f, 100.f, "%");
    scaled_slider_row("Purity", d.purity, -100.f, 100.f, 100.f, "%");
}

void transfer_page(BrushDynamics& d) {
    scaled_slider_row("Opacity Jitter", d.opacity_jitter, 0.f, 100.f, 100.f, "%");
    brush_control_row("opacity control", d.opacity_control, kPlainControls);
    gap();
    scaled_slider_row("Flow Jitter", d.flow_jitter, 0.f, 100.f, 100.f, "%");
    brush_control_row("flow control", d.flow_control, kPlainControls);
}

// The pages by section id; "tip" also stands for every id without a page.
struct Page {
    std::string_view id;
    void (*draw)(App&);
};
// The ids must match those of brush_settings_section_list: a section marked as having a page but
// missing here would show its title alone. The lambdas capture nothing, which lets them convert to
// plain function pointers.
constexpr Page kPages[] = {
    {"tip", tip_page},
    {"shape", [](App& app) { shape_page(app.tools.dynamics); }},
    {"scatter", [](App& app) { scatter_page(app.tools.dynamics); }},
    {"texture", [](App& app) { texture_page(app.tools.dynamics); }},
    {"dual", [](App& app) { dual_page(app.tools.dynamics); }},
    {"color", [](App& app) { color_page(app.tools.dynamics); }},
    {"transfer", [](App& app) { transfer_page(app.tools.dynamics); }},
};

}  // namespace

// Looks at the controls of all sections, not just the one on show, so a fading size control brings
// up "Fade Steps" on the other pages too.
bool brush_uses_fade(const BrushDynamics& d) {
    for (DynamicsControl c : {d.size_control, d.angle_control, d.roundness_control, d.scatter_control, d.fg_bg_control,
                              d.opacity_control, d.flow_control})
        if (c == DynamicsControl::Fade) return true;
    return false;
}

// The first entry is used as given, so the caller translates it; library entry i ends up at
// position i + 1.
std::vector<std::string> brush_tip_choices(std::string_view first, const std::vector<std::string>& library) {
    std::vector<std::string> items{std::string(first)};
    items.insert(items.end(), library.begin(), library.end());
    return items;
}

void draw_brush_settings_page(App& app) {
    const std::string& id = app.brush_settings.section;
    const BrushSection* section = nullptr;
    for (const BrushSection& s : brush_settings_section_list())
        if (s.id == id && s.has_page) section = &s;
    // Falls back to the list's first entry, so the list must not be empty. The stored section id
    // is not changed.
    if (!section) section = &brush_settings_section_list()[0];
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(kTitleText));
    ImGui::TextUnformatted(translate(std::string(section->label)).c_str());
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(0.f, kTitleGap));
    for (const auto& [page_id, draw] : kPages)
        if (page_id == section->id) draw(app);
    BrushDynamics& d = app.tools.dynamics;
    // Checked after the page has run, so a control switched to "Fade" in this frame gets its row
    // at once.
    if (brush_uses_fade(d)) {
        gap();
        int_slider_row("Fade Steps", d.fade_steps, 1, 9999);
    }
}

}  // namespace orvane
