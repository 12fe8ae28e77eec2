#pragma once
// JPEG Options, shown before a save or export to a JPEG path: quality 0 … 12 and the
// format (Baseline, Baseline Optimized, Progressive with 3 to 5 scans). OK stores the
// choices as the settings' jpeg_quality and jpeg_format (0, 1, or the scan count) and
// queues the save with them.
#include <cstdint>

#include "app/save_options.h"

namespace orvane {

struct JpegChoices {
    int32_t quality = 10;  // 0 … 12
    int32_t format = 1;    // 0 Baseline, 1 Baseline Optimized, 2 Progressive
    int32_t scans = 3;     // 3 … 5, Progressive only
};

// The choices from the stored settings, and back (the stored format is never 2).
JpegChoices jpeg_choices_from_settings(int32_t stored_format, uint8_t quality);
int32_t stored_jpeg_format(const JpegChoices& choices);

class JpegOptionsDialog final : public Dialog {
public:
    JpegOptionsDialog(SaveTarget target, JpegChoices choices) : target_(std::move(target)), choices_(choices) {}

    JpegChoices& choices() { return choices_; }
    const SaveTarget& target() const { return target_; }

    std::string_view id() const override { return "jpeg_options"; }
    JsonValue snapshot_values() const override;
    // Options dialogs hold neither the keyboard nor action playback.
    bool modal() const override { return false; }
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    SaveTarget target_;
    JpegChoices choices_;
};

}  // namespace orvane
