/*
 * Draws the two crop rows of the options bar anew each frame, with widgets that write straight
 * into `app.crop`. Edits of the ratio are gathered in one `changed` flag, and the end of
 * `draw_crop_options` then lays the box out again. The check boxes and the fill list only store
 * their value, which is read when the crop is made. Cancel and OK of the crop row do no work here:
 * they queue command names in `app.input.pending_commands`. In the perspective row OK is queued
 * too, while Cancel drops the quadrilateral at once.
 */
#include "tools/crop_options_bar.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "base/text/text_lookup.h"
#include "ui/control_rects.h"
#include "tools/crop_box.h"
#include "tools/crop_tool.h"
#include "ui/bar_separator.h"
#include "ui/exact_line.h"

namespace orvane {

namespace {

// Picks the picture that `crop_icon_button` strokes on an otherwise invisible button.
enum class CropIcon { Swap, Cancel, Commit };

constexpr ImU32 kIconGrey = IM_COL32(0xB8, 0xB8, 0xB8, 255);
constexpr ImU32 kIconLight = IM_COL32(0xD6, 0xD6, 0xD6, 255);
constexpr ImU32 kHoverBack = IM_COL32(0x29, 0x29, 0x29, 255);
constexpr float kRatioComboWidth = 130.f, kRatioFieldWidth = 46.f, kFieldHeight = 20.f;
// The index of an entry is the value kept in `fill_choice`, and `crop_work` tests for 0
// (background colour) and 2 (content-aware), so the order here must not change without it.
constexpr std::array<const char*, 3> kFillLabels = {"Background (default)", "Transparent", "Content-Aware"};

// The Fill list as wide as its longest entry in the interface language needs: the
// preview's padding, the text and the arrow box, so that no entry is cut.
float fill_combo_width() {
    float widest = 0.f;
    for (const char* label : kFillLabels) widest = std::max(widest, ImGui::CalcTextSize(translate(label).c_str()).x);
    return std::ceil(widest + 2.f * ImGui::GetStyle().FramePadding.x + ImGui::GetFrameHeight());
}

// A horizontal arrow 12 long, `dy` off the centre, pointing right for `dir` 1 and left for -1.
// With `c` at (12, 11), `dy` -3 and `dir` 1 the shaft runs from (6, 8) to (18, 8) and the head
// strokes end at (15, 5.5) and (15, 10.5).
void draw_arrow(ImDrawList& dl, ImVec2 c, float dy, float dir) {
    const ImVec2 tail(c.x - 6.f * dir, c.y + dy), tip(c.x + 6.f * dir, c.y + dy);
    ui::add_exact_line(dl, tail, tip, kIconGrey, 1.5f);
    ui::add_exact_line(dl, tip, ImVec2(tip.x - 3.f * dir, tip.y - 2.5f), kIconGrey, 1.5f);
    ui::add_exact_line(dl, tip, ImVec2(tip.x - 3.f * dir, tip.y + 2.5f), kIconGrey, 1.5f);
}

// A 24 × 22 icon button; true when clicked. Its strokes lie exactly on their points (as
// its circle and tick do), so every picture sits on the button's centre.
bool crop_icon_button(const char* id, CropIcon icon, const std::string& hover_text) {
    // ImGui handles only the layout and the click; the picture is drawn by hand into the rectangle
    // of this last item, so that must be read before another item is submitted.
    const bool clicked = ImGui::InvisibleButton(id, ImVec2(24.f, 22.f));
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    const ImVec2 c((a.x + b.x) / 2.f, (a.y + b.y) / 2.f);
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    if (ImGui::IsItemHovered()) {
        dl.AddRectFilled(a, b, kHoverBack, 3.f);
        // The text goes through "%s" so that a percent sign in a translation is not read as a
        // format.
        ImGui::SetTooltip("%s", hover_text.c_str());
    }
    switch (icon) {
        case CropIcon::Swap:
            draw_arrow(dl, c, -3.f, 1.f);
            draw_arrow(dl, c, 3.f, -1.f);
            break;
        case CropIcon::Cancel:
            dl.AddCircle(c, 6.5f, kIconGrey, 0, 1.5f);
            // The slash ends 4.6 out on both axes, which is about 6.5 from the centre, so it just
            // meets the circle's radius.
            ui::add_exact_line(dl, ImVec2(c.x - 4.6f, c.y + 4.6f), ImVec2(c.x + 4.6f, c.y - 4.6f), kIconGrey, 1.5f);
            break;
        case CropIcon::Commit: {
            const std::array<ImVec2, 3> tick = {ImVec2(c.x - 6.f, c.y + 0.5f), ImVec2(c.x - 2.f, c.y + 4.5f),
                                                ImVec2(c.x + 6.5f, c.y - 5.f)};
            dl.AddPolyline(tick.data(), 3, kIconLight, ImDrawFlags_None, 2.f);
            break;
        }
    }
    return clicked;
}

bool ratio_field(const char* id, float& value) {
    ImGui::SetNextItemWidth(kRatioFieldWidth);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(ImGui::GetStyle().FramePadding.x, (kFieldHeight - ImGui::GetFontSize()) / 2.f));
    const bool changed = ImGui::DragFloat(id, &value, 0.1f, 0.f, 30000.f, "%g", ImGuiSliderFlags_AlwaysClamp);
    ImGui::PopStyleVar();
    return changed;
}

}  // namespace

void draw_crop_options(App& app) {
    // Must come first, so that the row works on a box that belongs to the active view and its
    // present size.
    reset_crop_box(app);
    CropState& s = app.crop;
    bool changed = false;
    ImGui::SetNextItemWidth(kRatioComboWidth);
    if (ImGui::BeginCombo("##crop ratio", translate(std::string(crop_preset_label(s.preset))).c_str())) {
        for (uint64_t i = 0; i < kCropPresetCount; ++i) {
            // The index is the id, so two presets whose translated labels are equal still stay
            // separate items.
            ImGui::PushID(int(i));
            if (ImGui::Selectable(translate(std::string(crop_preset_label(i))).c_str(), s.preset == i)) {
                s.preset = i;
                // A preset replaces the typed ratio. Picking the preset that is already chosen
                // also counts as a change and lays the box out again.
                s.custom_ratio_w = s.custom_ratio_h = 0.f;
                changed = true;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    changed |= ratio_field("##crop ratio w", s.custom_ratio_w);
    ImGui::SameLine(0.f, 2.f);
    // The click is kept in a local and acted on below, so that the control's rectangle is noted in
    // each frame, clicked or not.
    const bool swap = crop_icon_button("##crop swap", CropIcon::Swap, translate("Swap height and width"));
    note_control_rect("crop.swap");
    if (swap) {
        // One filled field is enough to swap the typed numbers: 16 and 9 become 9 and 16, and 16
        // and 0 become 0 and 16. With both at zero the flag is flipped instead, which turns the
        // preset's ratio round.
        if (s.custom_ratio_w > 0.f || s.custom_ratio_h > 0.f) std::swap(s.custom_ratio_w, s.custom_ratio_h);
        else s.swap_ratio = !s.swap_ratio;
        changed = true;
    }
    ImGui::SameLine(0.f, 2.f);
    changed |= ratio_field("##crop ratio h", s.custom_ratio_h);
    ImGui::SameLine();
    // The part after ## is not shown but counts in the ImGui id, which keeps this button apart
    // from others with the same word.
    if (ImGui::Button((translate("Clear") + "##crop clear").c_str())) {
        s.custom_ratio_w = s.custom_ratio_h = 0.f;
        s.preset = 0;
        s.swap_ratio = false;
        changed = true;
    }
    ui::bar_separator();
    // Neither check box sets `changed`, so the box keeps its place and angle when they are
    // toggled.
    ImGui::Checkbox((translate("Use Classic Mode") + "##crop classic").c_str(), &s.classic_mode);
    ImGui::SameLine();
    ImGui::Checkbox((translate("Delete Cropped Pixels") + "##crop delete").c_str(), &s.delete_cropped_pixels);
    ImGui::SameLine();
    ImGui::TextUnformatted((translate("Fill") + ":").c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(fill_combo_width());
    // A stored choice beyond the list is shown as the first entry; the stored value itself changes
    // only when an entry is picked.
    const uint64_t fill = s.fill_choice < kFillLabels.size() ? s.fill_choice : 0;
    const bool fill_open = ImGui::BeginCombo("##crop fill", translate(kFillLabels[fill]).c_str());
    note_control_rect("crop.fill");
    if (fill_open) {
        for (uint64_t i = 0; i < kFillLabels.size(); ++i) {
            ImGui::PushID(int(i));
            if (ImGui::Selectable(translate(kFillLabels[i]).c_str(), fill == i)) s.fill_choice = i;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ui::bar_separator();
    if (crop_icon_button("##crop cancel", CropIcon::Cancel, translate("Cancel") + " (Esc)"))
        app.input.pending_commands.emplace_back("crop.cancel");
    ImGui::SameLine(0.f, 2.f);
    const bool commit = crop_icon_button("##crop commit", CropIcon::Commit, translate("OK") + " (Enter)");
    note_control_rect("crop.commit");
    if (commit) app.input.pending_commands.emplace_back("crop.commit");

    // A new ratio lays the box over the whole canvas (not the selection), upright, and
    // takes it as edited so that a drag inside moves it instead of drawing a new one.
    const DocView* view = app.active_view();
    // The new ratio stays stored even when there is no box or document to lay out. Dragging a
    // ratio field comes through here in each frame that changes it, so the box follows live.
    if (!changed || !s.box || !view || !view->session) return;
    const uint32_t w = view->doc_width(), h = view->doc_height();
    s.box = centred_crop_box(0.f, 0.f, float(w), float(h), current_crop_ratio(s, w, h));
    s.angle = 0.f;
    s.untouched = false;
}

void draw_perspective_crop_options(App& app) {
    ImGui::TextDisabled("%s", translate("Drag a box, then its corners onto the plane; Enter crops it straight").c_str());
    ui::bar_separator();
    if (ImGui::Button((translate("Cancel") + "##pcrop cancel").c_str())) app.perspective_crop.drop();
    ImGui::SameLine();
    // Read after the Cancel button, so OK goes by what `drop()` left behind in this same frame.
    const bool has_quad = app.perspective_crop.has_quad;
    // Begin and End are called whether or not a quadrilateral exists, as ImGui needs them in
    // pairs; a disabled button never reports a click.
    ImGui::BeginDisabled(!has_quad);
    if (ImGui::Button((translate("OK") + "##pcrop ok").c_str())) app.input.pending_commands.emplace_back("pcrop.commit");
    ImGui::EndDisabled();
}

}  // namespace orvane
