// The brush picker's gear menu and "+" button, a row's context menu, the naming row and
// the delete confirmation row, and what confirming them changes.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text/text_lookup.h"
#include "base/write_failure_message.h"
#include "base/utf8.h"
#include "layers/brush_library.h"
#include "settings/brush_sets.h"
#include "settings/library_stores.h"
#include "tools/brush_picker_parts.h"
#include "tools/brush_preset_use.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/string_field.h"
#include "ui/popup_placement.h"

namespace orvane {

namespace {

constexpr float kNameFieldWidth = 150.f;
constexpr ImU32 kGearInk = IM_COL32(0xB8, 0xB8, 0xB8, 255);

// Uses BrushPreset's own ==, the comparison that renaming and deleting also use to find their
// entries.
bool is_saved(const App& app, const BrushPreset& p) {
    const auto& saved = app.run.settings.brush_presets;
    return std::find(saved.begin(), saved.end(), p) != saved.end();
}

// The gear drawn in place of "⚙", which the interface font lacks.
void draw_gear(ImDrawList& dl, ImVec2 min, ImVec2 max) {
    const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    // Eight teeth, an eighth of a turn apart. They start at radius 3.5, inside the ring drawn
    // below, which covers 3 to 5, so no gap shows between them.
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f;
        dl.AddLine(ImVec2(c.x + 3.5f * std::cos(a), c.y + 3.5f * std::sin(a)),
                   ImVec2(c.x + 6.5f * std::cos(a), c.y + 6.5f * std::sin(a)), kGearInk, 2.f);
    }
    dl.AddCircle(c, 4.f, kGearInk, 16, 2.f);
}

// Passing no preset to rename makes the row create one; the field starts with the name derived
// from the current brush.
void new_preset_row(App& app) {
    open_brush_name_row(app, std::nullopt, preset_from_current_brush(app).name);
}

void brush_picker_menu(App& app) {
    BrushPickerState& p = app.brush_picker;
    // A copy, so the items below keep working on the same preset whatever they change in the
    // picker's state.
    const std::optional<BrushPreset> target = p.current_preset;
    const bool saved = target && is_saved(app, *target);
    // Deleting is also offered for an unsaved preset with a tip that is not built in, because
    // delete_brush_preset can then remove the tip from the library. Renaming needs a saved entry.
    const bool own_tip = target && target->tip && !is_builtin_tip_name(*target->tip);
    if (ImGui::MenuItem((translate("New Brush Preset") + "\xE2\x80\xA6##new").c_str())) new_preset_row(app);
    // A disabled item never reports a click, so target is set whenever it is dereferenced here.
    if (ImGui::MenuItem((translate("Rename Brush") + "\xE2\x80\xA6##rename").c_str(), nullptr, false, saved))
        open_brush_name_row(app, target, target->name);
    // Only raises the question; the preset goes when draw_delete_brush_row is confirmed.
    if (ImGui::MenuItem((translate("Delete Brush") + "##delete").c_str(), nullptr, false, saved || own_tip))
        p.pending_delete = target;
    ImGui::Separator();
    // The setting says "hide" and the checkbox says "show", so the value is inverted when read and
    // again when stored.
    bool show_recent = !app.run.settings.brush_picker_hide_recent;
    if (ImGui::Checkbox((translate("Show Recent Brushes") + "##recent").c_str(), &show_recent)) {
        app.run.settings.brush_picker_hide_recent = !show_recent;
        app.save_settings_unless_frozen();
        // Unlike a menu item, a checkbox does not close its menu by itself.
        ImGui::CloseCurrentPopup();
    }
    ImGui::Separator();
    if (ImGui::MenuItem((translate("Brush Settings") + "\xE2\x80\xA6##settings").c_str())) {
        // The settings command is queued for later handling, not run from inside the menu.
        app.input.pending_commands.push_back("window.brush_settings");
        p.open = false;
    }
}

// Reads the keys themselves, whichever widget has focus. Repeat is off, so a held Enter confirms
// once.
bool enter_pressed() {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
}

}  // namespace

void draw_picker_menu_buttons(App& app) {
    if (ImGui::Button("##brush_gear", kPickerColumnButton)) ImGui::OpenPopup("##brush_gear_menu");
    note_control_rect("brush_picker.gear");
    // Must follow the button before any other item is submitted, as the rectangle is that of the
    // last item.
    draw_gear(*ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    ui::limit_next_popup_height("##brush_gear_menu", 0.f);
    if (ImGui::BeginPopup("##brush_gear_menu")) {
        brush_picker_menu(app);
        ImGui::EndPopup();
    }
    if (ImGui::Button("+##brush_new", kPickerColumnButton)) new_preset_row(app);
    note_control_rect("brush_picker.new");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate("Create new preset from this brush").c_str());
}

// Call it right after submitting the row's item: the menu opens on a secondary click on the last
// item. The popup id is the same for every row, so each row needs its own ImGui id scope.
void brush_preset_context_menu(App& app, const BrushPreset& preset) {
    ui::limit_next_popup_height("##row_menu", 0.f);
    if (!ImGui::BeginPopupContextItem("##row_menu")) return;
    if (is_saved(app, preset) && ImGui::MenuItem((translate("Rename Brush") + "\xE2\x80\xA6##rename").c_str()))
        open_brush_name_row(app, preset, preset.name);
    if (ImGui::MenuItem((translate("Delete Brush") + "##delete").c_str())) app.brush_picker.pending_delete = preset;
    ImGui::EndPopup();
}

void open_brush_name_row(App& app, std::optional<BrushPreset> renaming, std::string text) {
    BrushPickerState& p = app.brush_picker;
    p.name_row = BrushNameRow{std::move(renaming), std::move(text)};
    p.focus_name = true;
    // Both rows take Enter as their OK, so the delete question is withdrawn and one key press
    // cannot answer both.
    p.pending_delete.reset();
}

// Requires name_row to be set, since its text is edited in place.
void draw_brush_name_row(App& app) {
    BrushPickerState& p = app.brush_picker;
    ImGui::TextUnformatted((translate("Name") + ":").c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kNameFieldWidth);
    if (p.focus_name) {
        // Focus is requested once; repeating it each frame would keep the user from leaving the
        // field. The call applies to the next item, so it stays directly before the field.
        p.focus_name = false;
        ImGui::SetKeyboardFocusHere();
    }
    ui::string_field("##brush_name", p.name_row->text);
    ImGui::SameLine();
    const bool ok = ImGui::Button((translate("OK") + "##name_ok").c_str());
    ImGui::SameLine();
    const bool cancel = ImGui::Button((translate("Cancel") + "##name_cancel").c_str());
    settle_brush_name_row(app, ok || enter_pressed(), cancel);
}

// Takes the outcome as two flags and makes no GUI calls of its own. Confirming wins over
// cancelling if the name is usable; confirming a blank name leaves the row open for another try.
void settle_brush_name_row(App& app, bool confirmed, bool cancelled) {
    BrushPickerState& p = app.brush_picker;
    if (!p.name_row) return;
    // An own string, because resetting the row below destroys the text it came from. "  Soft "
    // becomes "Soft", and a name of spaces alone counts as empty.
    const std::string name(trim_white_space(p.name_row->text));
    if (confirmed && !name.empty()) {
        // Moved out before the reset, which would otherwise destroy the preset being renamed.
        const std::optional<BrushPreset> renaming = std::move(p.name_row->renaming);
        p.name_row.reset();
        Settings& st = app.run.settings;
        if (!renaming) {
            // Built from the brush as it is on confirming, so changes made while the row was open
            // are included; only the name comes from the row.
            BrushPreset made = preset_from_current_brush(app);
            made.name = name;
            st.brush_presets.push_back(made);
            apply_brush_preset(app, made);
            return;
        }
        BrushPreset renamed = *renaming;
        renamed.name = name;
        // Presets are stored by value, so every equal copy is renamed, and current_preset after
        // them. A copy left with the old name could stop matching its saved entry.
        for (auto* list : {&st.brush_presets, &st.recent_brushes})
            for (BrushPreset& e : *list)
                if (e == *renaming) e = renamed;
        if (p.current_preset && *p.current_preset == *renaming) p.current_preset = renamed;
        app.save_settings_unless_frozen();
        return;
    }
    if (cancelled) p.name_row.reset();
}

// Requires pending_delete to be set, since the label is built from it.
void draw_delete_brush_row(App& app) {
    BrushPickerState& p = app.brush_picker;
    const std::string label =
        translate("Delete Brush") + " \"" + brush_preset_display_name(*p.pending_delete) + "\"?";
    ImGui::TextUnformatted(label.c_str());
    ImGui::SameLine();
    const bool ok = ImGui::Button((translate("OK") + "##delete_ok").c_str());
    ImGui::SameLine();
    const bool cancel = ImGui::Button((translate("Cancel") + "##delete_cancel").c_str());
    if (ok || enter_pressed()) {
        // Copied first, as the reset destroys the stored preset before delete_brush_preset needs
        // it.
        const BrushPreset gone = *p.pending_delete;
        p.pending_delete.reset();
        delete_brush_preset(app, gone);
    } else if (cancel) {
        p.pending_delete.reset();
    }
}

void delete_brush_preset(App& app, const BrushPreset& preset) {
    const BrushPreset gone = preset;  // `preset` may be an entry of a list changed below
    Settings& st = app.run.settings;
    // One call removes one thing. A saved preset loses its settings entry while its tip stays in
    // the library; only a preset that is not saved goes on to have its own sampled tip removed.
    if (auto it = std::find(st.brush_presets.begin(), st.brush_presets.end(), gone); it != st.brush_presets.end()) {
        st.brush_presets.erase(it);
    } else if (const auto i = preset_tip_index(gone, brush_library_names()); i && !is_builtin_tip_name(*gone.tip)) {
        // Only the user's own sampled brushes leave the library; a built-in tip stays.
        brush_library_remove(*i);
        // The store follows, or the brush would come back at the next start.
        if (!app.run.settings_frozen)
            if (Status saved = save_brush_store(); !saved.ok()) app.messages.status = write_failure_message(saved.error());
        // Removing a library brush shifts the later ones down by one. With index 3 removed, a
        // selected tip 5 becomes 4, tip 3 is cleared and tip 2 stays.
        auto& tip = app.tool_input.sampled_tip;
        if (tip && *tip == *i)
            tip.reset();
        else if (tip && *tip > *i)
            --*tip;
        // Thumbnails are keyed by library index.
        std::erase_if(app.thumbnail_textures.by_key,
                      [](const auto& e) { return e.first.starts_with("tip:") || e.first.starts_with("ptip:"); });
    }
    // Runs whichever branch was taken, even if neither matched, so a preset found only among the
    // recent brushes can be deleted too.
    remove_matching_presets(st.recent_brushes, gone);
    if (app.brush_picker.current_preset && *app.brush_picker.current_preset == gone) app.brush_picker.current_preset.reset();
    app.save_settings_unless_frozen();
}

}  // namespace orvane
