#pragma once
// TIFF Options, shown before a save or export to a TIFF path: the compression (None,
// LZW, ZIP). OK stores it as the settings' tiff_compression and queues the save with it.
#include <cstdint>

#include "app/save_options.h"

namespace orvane {

class TiffOptionsDialog final : public Dialog {
public:
    TiffOptionsDialog(SaveTarget target, uint8_t compression) : target_(std::move(target)), compression_(compression) {}

    int32_t& compression() { return compression_; }
    const SaveTarget& target() const { return target_; }

    std::string_view id() const override { return "tiff_options"; }
    JsonValue snapshot_values() const override;
    // Options dialogs hold neither the keyboard nor action playback.
    bool modal() const override { return false; }
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    SaveTarget target_;
    int32_t compression_ = 0;  // 0 none, 1 LZW, 2 ZIP (Deflate)
};

}  // namespace orvane
