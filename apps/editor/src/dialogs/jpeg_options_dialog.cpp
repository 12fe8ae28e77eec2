#include "dialogs/jpeg_options_dialog.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_widgets.h"

#include <imgui.h>

#include <algorithm>

#include "app/app.h"
#include "base/text/text_lookup.h"

namespace orvane {

JpegChoices jpeg_choices_from_settings(int32_t stored_format, uint8_t quality) {
    JpegChoices c;
    c.quality = std::min<int32_t>(quality, 12);
    c.format = jpeg_format_kind(stored_format);
    c.scans = jpeg_scan_count(stored_format);
    return c;
}

int32_t stored_jpeg_format(const JpegChoices& c) {
    if (c.format == 0) return 0;
    if (c.format == 2) return std::clamp(c.scans, 3, 5);
    return 1;
}

std::unique_ptr<Dialog> make_jpeg_options_dialog(SaveTarget target, int32_t stored_format, uint8_t quality) {
    return std::make_unique<JpegOptionsDialog>(std::move(target), jpeg_choices_from_settings(stored_format, quality));
}

JsonValue JpegOptionsDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("quality", JsonValue::number(JsonNumber::from_i64(choices_.quality)));
    o.emplace_back("format", JsonValue::number(JsonNumber::from_i64(choices_.format)));
    o.emplace_back("scans", JsonValue::number(JsonNumber::from_i64(choices_.scans)));
    return JsonValue::object(std::move(o));
}

std::string JpegOptionsDialog::title() const { return "JPEG " + translate("Options"); }

DialogAnswer JpegOptionsDialog::draw(App&) {
    return fields_and_ok_column([&] {
        JpegChoices& c = choices_;
        ImGui::SliderInt(translate("Quality:").c_str(), &c.quality, 0, 12);
        const std::string formats[] = {translate("Baseline (\"Standard\")"), translate("Baseline Optimized"),
                                       translate("Progressive")};
        for (int32_t i = 0; i < 3; ++i)
            if (ImGui::RadioButton(formats[i].c_str(), c.format == i)) c.format = i;
        if (c.format == 2) ImGui::SliderInt(translate("Scans:").c_str(), &c.scans, 3, 5);
        c.quality = std::clamp(c.quality, 0, 12);
        c.scans = std::clamp(c.scans, 3, 5);
    });
}

void JpegOptionsDialog::commit(App& app) {
    const int32_t stored = stored_jpeg_format(choices_);
    const auto quality = uint8_t(std::clamp(choices_.quality, 0, 12));
    app.run.settings.jpeg_quality = quality;
    app.run.settings.jpeg_format = stored;
    app.save_settings_unless_frozen();
    app.queue_save_job(target_.view, target_.kind, target_.layer, target_.path, jpeg_export_options(stored, quality));
}

}  // namespace orvane
