/*
 * Draws the type tool's options bar and turns changes of its controls into queued commands.
 * Controls write the tool's options directly and, beside that, collect a field command for the
 * change. At the end of the frame's drawing either those commands are queued, when characters are
 * selected in a running edit, or a single command that applies the options. Controls being pressed
 * during an edit hold the text field's keys, so that using the bar does not end the edit.
 */
#include "type/type_options_bar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/text_runs.h"
#include "panels/current_text.h"
#include "panels/text_number_field.h"
#include "base/text/text_lookup.h"
#include "ui/bar_separator.h"
#include "ui/font_family_list.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/type_icons.h"

namespace orvane {

namespace {

constexpr float kFamilyWidth = 150.f;
constexpr float kStyleWidth = 90.f;
constexpr float kSizeWidth = 70.f;
constexpr float kAntialiasWidth = 70.f;
constexpr float kAlignButton = 24.f;
constexpr float kSwatchWidth = 24.f, kSwatchHeight = 18.f;
constexpr float kSpacing = 6.f;
constexpr uint32_t kAlignCurrentFill = 0x3D3D3D, kAlignHoverFill = 0x292929;
constexpr uint32_t kAlignCurrentIcon = 0xD6D6D6, kAlignIcon = 0xB8B8B8;
constexpr uint32_t kSwatchOutline = 0x8C8C8C, kHint = 0x6E6E6E;

// The position is the style's bits, bold as 1 and italic as 2, so the order must stay: index 3 is
// "Bold Italic".
constexpr std::array<const char*, 4> kStyles = {"Regular", "Bold", "Italic", "Bold Italic"};
// The position is the value stored in type_antialias, so reordering the entries would change the
// meaning of stored values.
constexpr std::array<const char*, 5> kAntialiasing = {"None", "Sharp", "Crisp", "Strong", "Smooth"};
constexpr std::array<const char*, 3> kAlignTips = {"Left align text", "Center text", "Right align text"};

ImU32 colour_u32(uint32_t hex) { return ImGui::ColorConvertFloat4ToU32(ui::rgb_hex(hex)); }

// A pressed control of the bar edits the running text: the text field lends it the keys.
void hold_keys_while_active(App& app) {
    // Tests the last drawn item, so it has to be called straight after the control and before
    // another one is drawn.
    if (ImGui::IsItemActive()) hold_type_field_keys(app.type.session, ImGui::GetFrameCount());
}

// A drop-down over translated entries; true when an entry other than `current` was
// picked. `held`: its face is being pressed.
bool choice_combo(const char* id, float width, const char* shown, const char* const* entries, size_t count,
                  size_t& current, bool& held) {
    bool picked = false;
    ImGui::SetNextItemWidth(width);
    const bool open = ImGui::BeginCombo(id, translate(shown).c_str());
    // Read before the entries are drawn, since each of them becomes the last item in its turn.
    held = ImGui::IsItemActive();
    if (open) {
        // Closes the list without picking an entry; the key repeat is off, so a held key counts
        // once.
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) ImGui::CloseCurrentPopup();
        for (size_t k = 0; k < count; ++k) {
            ImGui::PushID(int(k));
            // Picking the entry that is already current reports no change, so no command is queued
            // for it.
            if (ImGui::Selectable(translate(entries[k]).c_str(), k == current) && k != current) {
                current = k;
                picked = true;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    return picked;
}

bool align_buttons(App& app) {
    bool changed = false;
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    for (uint8_t a = 0; a < 3; ++a) {
        if (a) ImGui::SameLine(0.f, 2.f);
        // The three buttons share one label, so the pushed index is what gives them separate ids.
        ImGui::PushID(a);
        const bool pressed = ImGui::InvisibleButton("##type_align", ImVec2(kAlignButton, kAlignButton));
        hold_keys_while_active(app);
        ImGui::PopID();
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        // The loop index is the stored alignment value: 0 left, 1 centre, 2 right. The tips, names
        // and icon use the same order.
        const bool current = app.tools.type_align == a;
        if (current) draw.AddRectFilled(min, max, colour_u32(kAlignCurrentFill), 3.f);
        else if (ImGui::IsItemHovered()) draw.AddRectFilled(min, max, colour_u32(kAlignHoverFill), 3.f);
        paint_align_icon(draw, min, max, a, colour_u32(current ? kAlignCurrentIcon : kAlignIcon));
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate(kAlignTips[a]).c_str());
        static constexpr std::array<const char*, 3> kNames = {"align_left", "align_center", "align_right"};
        note_control_rect(kNames[a]);
        // A click on the current alignment is not a change.
        if (pressed && app.tools.type_align != a) {
            app.tools.type_align = a;
            changed = true;
        }
    }
    return changed;
}

bool colour_swatch(App& app) {
    // While typing: the text's colour, that of the selected characters when some are.
    const Rgb typed = app.type.open() ? current_text_meta(app).color : Rgb{};
    // Outside an edit the swatch shows the foreground colour, even when the active type layer has
    // another one.
    const std::array<float, 3> c = app.type.open() ? std::array{typed.r, typed.g, typed.b} : app.tools.foreground;
    bool pressed = ImGui::InvisibleButton("##type_color", ImVec2(kSwatchWidth, kSwatchHeight));
    hold_keys_while_active(app);
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // A component that is not finite is drawn as 0, and the rest are clamped before the cast: 0.5
    // gives 127, 1.2 gives 255.
    const auto byte = [](float v) { return int(std::clamp(std::isfinite(v) ? v * 255.f : 0.f, 0.f, 255.f)); };
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    draw.AddRectFilled(min, max, IM_COL32(byte(c[0]), byte(c[1]), byte(c[2]), 255), 2.f);
    draw.AddRect(min, max, colour_u32(kSwatchOutline), 2.f, 0, 1.f);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate("Set the text color (the foreground color)").c_str());
    note_control_rect("color");
    // The click gives the text the foreground colour and opens a picker of the
    // foreground under the swatch: a running edit follows it at once, a type layer
    // takes it once a press in the picker ends.
    if (pressed) ImGui::OpenPopup("##type_color_picker");
    ImGui::SetNextWindowPos(ImVec2(min.x, max.y + 2.f), ImGuiCond_Appearing);
    if (ImGui::BeginPopup("##type_color_picker")) {
        const bool moved = ImGui::ColorPicker3("##type_picker", app.tools.foreground.data(),
                                               ImGuiColorEditFlags_NoAlpha | ImGuiColorEditFlags_NoSidePreview);
        note_control_rect("color_picker");
        // Escape closes the picker alone; the text goes on being typed.
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        if (app.type.open()) {
            // During an edit each movement in the picker counts as a change, which is cheap
            // because the edit renders no layer until it is committed.
            pressed |= moved;
        } else {
            // Without an edit, applying the colour redraws the layer and records a step, so
            // movement is remembered across frames and reported once when the mouse button is up.
            // A long drag in the picker thus gives one step.
            app.type.picker_changed |= moved;
            if (app.type.picker_changed && !ImGui::IsMouseDown(0)) {
                app.type.picker_changed = false;
                pressed = true;
            }
        }
    }
    return pressed;
}

}  // namespace

// Exact names are compared, so a new type tool has to be added here to be recognised.
bool is_type_tool(std::string_view tool) {
    return tool == "type" || tool == "type_vertical" || tool == "type_mask" || tool == "type_mask_vertical";
}

void draw_type_options_bar(App& app) {
    bool changed = false;
    ToolState& t = app.tools;
    // With characters selected in a running edit each change goes to them alone, as the
    // Character panel's fields do; otherwise the options go into the whole text.
    std::vector<std::string> to_selection;

    // Replaces an empty or unknown family in the options before the combo is drawn, so the name
    // shown is the one that new text will use.
    const std::string family = resolve_type_tool_font(app);
    FontPreviews previews{app.run.settings.font_preview, app.canvas.textures.get()};
    std::optional<std::string> chosen = font_family_combo("##type family", kFamilyWidth, family, font_family_search_text(), previews);
    hold_keys_while_active(app);
    // Some previews were not ready in this frame; another frame is requested at once so the list
    // fills in without waiting for input.
    if (previews.more_wanted) app.want_frame_after(0.0);
    if (chosen) {
        t.type_family = std::move(*chosen);
        to_selection.push_back("type.field.font=" + t.type_family);
        changed = true;
    }
    note_control_rect("family");

    ImGui::SameLine(0.f, kSpacing);
    // Bold without italic gives 1, italic alone 2, both 3. The picked index is split the same way
    // below: 2 clears bold and sets italic.
    size_t style = size_t(t.type_bold) + 2 * size_t(t.type_italic);
    bool held = false;
    const bool styled = choice_combo("##type style", kStyleWidth, kStyles[style], kStyles.data(), kStyles.size(), style, held);
    if (held) hold_type_field_keys(app.type.session, ImGui::GetFrameCount());
    if (styled) {
        t.type_bold = style & 1;
        t.type_italic = (style >> 1) & 1;
        // One pick sets two fields, so both commands are sent even if one of the flags did not
        // change; a selection with mixed styles then ends up uniform.
        to_selection.push_back(text_field_command("bold", float(t.type_bold)));
        to_selection.push_back(text_field_command("italic", float(t.type_italic)));
        changed = true;
    }
    note_control_rect("style");

    // The size follows a drag at once but is applied only when the drag ends.
    ImGui::SameLine(0.f, kSpacing);
    ImGui::SetNextItemWidth(kSizeWidth);
    const bool edited = ImGui::DragFloat("##type size", &t.type_size, 1.f, 1.f, 1296.f, "%.0f pt",
                                         ImGuiSliderFlags_AlwaysClamp);
    hold_keys_while_active(app);
    // The first case takes an edit made while the control is not active, the second the end of a
    // drag or typed entry. Dragging from 12 to 30 changes the shown size on the way but queues one
    // change.
    if ((edited && !ImGui::IsItemActive()) || ImGui::IsItemDeactivatedAfterEdit()) {
        to_selection.push_back(text_field_command("size", t.type_size));
        changed = true;
    }
    note_control_rect("size");

    ImGui::SameLine(0.f, kSpacing);
    // A stored value beyond the list becomes 5, which matches no entry: the face shows "Sharp",
    // yet none is current, so picking any entry, "Sharp" included, counts as a change.
    size_t aa = std::min<size_t>(t.type_antialias, kAntialiasing.size());
    const char* aa_shown = aa < kAntialiasing.size() ? kAntialiasing[aa] : "Sharp";
    const bool smoothed = choice_combo("##type aa", kAntialiasWidth, aa_shown, kAntialiasing.data(), kAntialiasing.size(), aa, held);
    if (held) hold_type_field_keys(app.type.session, ImGui::GetFrameCount());
    if (smoothed) {
        t.type_antialias = uint8_t(aa);
        to_selection.push_back(text_field_command("antialias", float(aa)));
        changed = true;
    }
    note_control_rect("antialias");

    ui::bar_separator();
    if (align_buttons(app)) {
        to_selection.push_back(text_field_command("align", float(t.type_align)));
        changed = true;
    }
    ui::bar_separator();
    // True on the click itself as well as after a picker change, so clicking the swatch already
    // gives the text the current foreground colour.
    if (colour_swatch(app)) {
        to_selection.push_back("type.field.color=");
        changed = true;
    }

    ImGui::SameLine(0.f, kSpacing);
    if (!app.type.open()) {
        ImGui::TextColored(ui::rgb_hex(kHint), "%s", translate("Click to type, drag for a text box").c_str());
        note_control_rect("hint");
    } else {
        ui::bar_separator();
        // While pressed, the buttons hold the keys without ending the edit: the release runs
        // their command.
        if (ImGui::Button(translate("Cancel").c_str())) app.input.pending_commands.emplace_back("type.cancel");
        hold_keys_while_active(app);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate("Cancel").c_str());
        note_control_rect("cancel");
        ImGui::SameLine(0.f, kSpacing);
        if (ImGui::Button(translate("OK").c_str())) app.input.pending_commands.emplace_back("type.commit");
        hold_keys_while_active(app);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", (translate("OK") + " (Ctrl+Enter)").c_str());
        note_control_rect("ok");
    }
    if (!changed) return;
    // With a selection the commands gathered above go out in the order of the controls, one per
    // changed field. Without one, a single command covers the changes, as the new values are
    // already in the tool's options.
    if (selected_units(app.type.session))
        for (std::string& id : to_selection) app.input.pending_commands.push_back(std::move(id));
    else
        app.input.pending_commands.emplace_back("type.apply_options");
}

}  // namespace orvane
