/*
 * Draws an adjustment's preset row and moves preset values between the built-in list, files and
 * the dialog's value map. Picking or loading a preset first goes through pick_default_preset, so
 * the new values land on the defaults and changed is set by the reset. The two file buttons touch
 * no file: they leave a request in the dialog, and load_preset_file or save_preset_file does the
 * work once a path is known.
 */
#include "dialogs/op_preset_row.h"
#include "base/write_failure_message.h"
#include "app/file_type_filters.h"

#include <imgui.h>

#include "base/file_bytes.h"
#include "base/text/text_lookup.h"
#include "io/atomic_file.h"
#include "presets/preset_kinds.h"
#include "presets/preset_reader.h"
#include "presets/preset_writer.h"
#include "ui/control_rects.h"
#include "ui/row_wrap.h"

namespace orvane {

namespace {

constexpr float kPresetComboWidth = 220.f;

}  // namespace

std::string shown_preset_name(const OpDialog& dialog) {
    // The whole map is compared, keys without a spec included. An edit does not clear the pair, so
    // the preset's name comes back when the value is set back to exactly what it was.
    if (dialog.preset && dialog.preset->second == dialog.values) {
        const std::vector<BuiltinPreset> presets = preset_kind_for_adjustment(dialog.op_id);
        if (dialog.preset->first < presets.size()) return presets[dialog.preset->first].name;
    }
    // Starting from a copy of the values lets keys without a spec compare equal, so only the
    // specs' keys decide. With one spec a defaulting to 0, the values a = 0 and x = 7 give
    // "Default", while a = 5 and x = 7 give "Custom".
    ParamMap defaults = dialog.values;
    for (const auto& [key, value] : op_dialog_defaults(dialog)) defaults[key] = value;
    return defaults == dialog.values ? "Default" : "Custom";
}

void pick_default_preset(OpDialog& dialog) {
    reset_op_dialog(dialog);
    dialog.preset.reset();
}

void pick_builtin_preset(OpDialog& dialog, size_t index) {
    const std::vector<BuiltinPreset> presets = preset_kind_for_adjustment(dialog.op_id);
    if (index >= presets.size()) return;
    // Without this reset, keys the new preset does not list would keep the values of the preset or
    // edit before it.
    pick_default_preset(dialog);
    for (const auto& [key, value] : presets[index].values) dialog.values[key] = value;
    // Taken after the preset's values are written, since shown_preset_name compares this copy with
    // the full map.
    dialog.preset = std::make_pair(index, dialog.values);
}

void load_preset_file(OpDialog& dialog, const std::string& path) {
    // A file that cannot be read, or is no preset of this kind, says why and changes nothing.
    const Result<std::vector<uint8_t>> bytes = read_whole_file(path);
    if (!bytes) {
        dialog.message = bytes.error().user_message();
        return;
    }
    const Result<std::vector<NamedValue>> loaded = read_adjustment_preset(dialog.op_id, *bytes);
    if (!loaded) {
        dialog.message = loaded.error().user_message();
        return;
    }
    // Reached only once the file has been read and parsed, so a failure leaves the values and the
    // picked preset as they were. With the pair gone, loaded values show as "Custom", or "Default"
    // when they equal the defaults.
    pick_default_preset(dialog);
    for (const NamedValue& v : *loaded) dialog.values[v.key] = v.value;
}

void save_preset_file(OpDialog& dialog, const std::string& path) {
    const Result<std::vector<uint8_t>> bytes = write_adjustment_preset(dialog.op_id, dialog.values);
    // Silence would read as a saved preset: the failure is shown.
    if (!bytes) {
        dialog.message = write_failure_message(bytes.error());
        return;
    }
    if (const Status written = write_file_atomically(path, *bytes); !written.ok())
        dialog.message = write_failure_message(written.error());
}

void draw_preset_row(OpDialog& dialog) {
    const std::vector<BuiltinPreset> presets = preset_kind_for_adjustment(dialog.op_id);
    // Returns before PushID, so the ID stack stays balanced. An operation without built-in presets
    // gets no file buttons either.
    if (presets.empty()) return;
    ImGui::PushID("preset row");
    // The column is as wide as its items (the width its caller pushed).
    const float column_right = ImGui::GetCursorScreenPos().x + ImGui::CalcItemWidth();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted((translate("Preset") + ":").c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kPresetComboWidth);
    // Read once before the list is drawn: a pick inside the list changes the values, but the box
    // and its highlighted item keep this name until the next frame.
    const std::string shown = shown_preset_name(dialog);
    // Every preset in view at once: the list never needs scrolling.
    if (ImGui::BeginCombo("##op_preset", translate(shown).c_str(), ImGuiComboFlags_HeightLargest)) {
        if (ImGui::Selectable((translate("Default") + "##default").c_str(), shown == "Default")) pick_default_preset(dialog);
        for (size_t i = 0; i < presets.size(); ++i) {
            // Keeps items apart for ImGui even when two presets translate to the same text.
            ImGui::PushID(int(i));
            if (ImGui::Selectable(translate(presets[i].name).c_str(), shown == presets[i].name)) pick_builtin_preset(dialog, i);
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    note_control_rect("op.preset");
    if (const std::optional<std::string> extension = preset_extension_for(dialog.op_id)) {
        // The buttons stay inside the column: where they would pass its edge they go on
        // under the box.
        const std::string load = translate("Load Preset…") + "##load", save = translate("Save Preset…") + "##save";
        ui::same_line_within(ui::button_width(load.c_str()), column_right);
        if (ImGui::Button(load.c_str()))
            dialog.file_request = OpFileRequest{OpFileRequest::Purpose::LoadPreset, "", "", one_file_type("Preset", {*extension})};
        note_control_rect("op.preset.load");
        ui::same_line_within(ui::button_width(save.c_str()), column_right);
        if (ImGui::Button(save.c_str()))
            dialog.file_request =
                OpFileRequest{OpFileRequest::Purpose::SavePreset, "", translate("Untitled") + "." + *extension,
                              one_file_type("Preset", {*extension})};
        note_control_rect("op.preset.save");
    }
    ImGui::PopID();
    ImGui::Dummy(ImVec2(0.f, 6.f));
}

}  // namespace orvane
