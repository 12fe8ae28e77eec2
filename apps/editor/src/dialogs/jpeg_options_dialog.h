#pragma once
// JPEG Options, shown before a save or export to a JPEG path: quality 0 … 12 and the
// format (Baseline, Baseline Optimized, Progressive with 3 to 5 scans). OK stores the
// choices as the settings' jpeg_quality and jpeg_format (0, 1, or the scan count) and
// queues the save with them. The file size these choices give is estimated from a sample
// of the document prepared once, again only when the quality, format or scans change; in
// a window beside the frames (the text shows the last estimate until the next is in),
// in a windowless run in the frame that sees the change.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/save_options.h"
#include "dialogs/jpeg_estimate_work.h"
#include "model/document.h"
#include "io/flat/export_prepare.h"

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
    // `encoded`: the picture to estimate, when not the target's document.
    JpegOptionsDialog(SaveTarget target, JpegChoices choices, std::optional<Document> encoded = std::nullopt)
        : target_(std::move(target)), choices_(choices), encoded_(std::move(encoded)) {}

    JpegChoices& choices() { return choices_; }
    const SaveTarget& target() const { return target_; }

    std::string_view id() const override { return "jpeg_options"; }
    JsonValue snapshot_values() const override;
    // Options dialogs hold neither the keyboard nor action playback.
    bool modal() const override { return false; }
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

    // The estimate as shown ("–" when it failed); empty before the first estimate.
    const std::string& size_text() const { return size_text_; }

private:
    // Estimates again when the quality or the format key changed since the last time.
    void refresh_estimate(App& app);
    // The same beside the frames: takes an estimate worked out, then asks for the next.
    void refresh_estimate_beside_frames(App& app);
    // The document the estimate is of, as a tile-sharing copy; none when it is gone.
    std::optional<Document> estimated_document(App& app);
    void show_estimate(const JpegEstimateKey& key, const Result<uint64_t>& bytes);
    void draw_quality_rows();
    void draw_format_rows();

    SaveTarget target_;
    JpegChoices choices_;
    std::optional<Document> encoded_;
    std::shared_ptr<const JpegPreparedImage> prepared_;
    bool prepared_once_ = false;
    JpegEstimateWork estimate_work_;
    std::string size_text_;
    bool estimate_valid_ = false;
    int32_t estimate_quality_ = 0;
    int32_t estimate_format_ = 0;  // 0, 1, or the progressive scans
};

}  // namespace orvane
