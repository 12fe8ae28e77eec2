/*
 * Turns one integer, compression_, into a row of radio buttons, a snapshot value and, on commit, a
 * stored setting and a queued save.
 */
#include "dialogs/tiff_options_dialog.h"
#include "dialogs/dialog_controls.h"

#include <imgui.h>

#include "app/app.h"
#include "base/text/text_lookup.h"

namespace orvane {

std::unique_ptr<Dialog> make_tiff_options_dialog(SaveTarget target, uint8_t compression) {
    return std::make_unique<TiffOptionsDialog>(std::move(target), compression);
}

JsonValue TiffOptionsDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("compression", JsonValue::number(JsonNumber::from_i64(compression_)));
    return JsonValue::object(std::move(o));
}

std::string TiffOptionsDialog::title() const { return "TIFF " + translate("Options"); }

DialogAnswer TiffOptionsDialog::draw(App&) {
    return fields_and_ok_column([&] {
        // The position in this list is the value stored in compression_ and the suffix of the
        // button's ID, so picking ZIP stores 2; reordering the names would change what each choice
        // means.
        const char* kinds[] = {"None", "LZW", "ZIP"};
        ImGui::TextUnformatted(translate("Image Compression:").c_str());
        ImGui::SameLine();
        ImGui::BeginGroup();
        for (int32_t i = 0; i < 3; ++i)
            if (ImGui::RadioButton((translate(kinds[i]) + "##compression" + std::to_string(i)).c_str(), compression_ == i))
                compression_ = i;
        ImGui::EndGroup();
    });
}

void TiffOptionsDialog::commit(App& app) {
    // A stored byte outside the three kinds is kept as the writer reads it (none).
    const auto compression = uint8_t(compression_ < 0 || compression_ > 255 ? 0 : compression_);
    app.run.settings.tiff_compression = compression;
    app.save_settings_unless_frozen();
    // The job takes its options from the local byte, not from the stored setting, so this save
    // uses the choice even when the settings are not written out.
    app.queue_save_job(target_.view, target_.kind, target_.layer, target_.path, tiff_export_options(compression));
}

}  // namespace orvane
