#include "dialogs/tiff_options_dialog.h"
#include "dialogs/dialog_widgets.h"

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

bool TiffOptionsDialog::begin_window() {
    const std::string title = translate("TIFF Options") + "##tiff_options";
    ImGui::OpenPopup(title.c_str());
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    return ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

DialogAnswer TiffOptionsDialog::draw(App&) {
    const std::string kinds[] = {translate("None"), translate("LZW"), translate("ZIP")};
    ImGui::TextUnformatted(translate("Image Compression").c_str());
    for (int32_t i = 0; i < 3; ++i)
        if (ImGui::RadioButton(kinds[i].c_str(), compression_ == i)) compression_ = i;
    return ok_cancel_row();
}

void TiffOptionsDialog::commit(App& app) {
    // A stored byte outside the three kinds is kept as the writer reads it (none).
    const auto compression = uint8_t(compression_ < 0 || compression_ > 255 ? 0 : compression_);
    app.run.settings.tiff_compression = compression;
    app.save_settings_unless_frozen();
    app.queue_save_job(target_.view, target_.kind, target_.layer, target_.path, tiff_export_options(compression));
}

}  // namespace orvane
