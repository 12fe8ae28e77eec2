#pragma once
// A lenient reader of PSD and PSB sections, the open front's second chance when the
// document reader refuses a file. After a valid header, a damaged layer record or block
// ends the layer list (the layers read so far are kept), a damaged channel stays empty,
// ZIP-compressed merged data is inflated and Multichannel reads as grey. It keeps only
// what a flat import needs: names, visibility, clipping, blend modes, opacities, the
// group table, each layer's pixels as 8-bit RGBA of the whole canvas (made one layer at
// a time, on request) and the composite.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "io/psd/psd_layer_records.h"
#include "io/psd/psd_pixels.h"
#include "pixels/blend/blend_mode.h"

namespace orvane {

struct PsdSectionLayer {
    std::string name;
    bool hidden = false;
    bool clipped = false;
    BlendMode blend_mode = BlendMode::Normal;  // PassThrough stands for "pass"
    uint8_t opacity = 255;
    std::optional<uint32_t> group;  // the group directly holding it
};

struct PsdSectionGroup {
    uint32_t id = 0;
    std::string name;
    std::optional<uint32_t> parent;
    bool hidden = false;
    uint8_t opacity = 255;
    BlendMode blend_mode = BlendMode::PassThrough;
    size_t first_layer = 0;  // position in the layer list of its first (topmost) member
};

class PsdSections {
public:
    // Fails ("PSD: " + text) only on a bad header, a canvas too large to hold, or a file
    // cut before its layer section.
    static Result<PsdSections> parse(std::span<const uint8_t> bytes);

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    // Topmost first.
    const std::vector<PsdSectionLayer>& layers() const { return layers_; }
    const std::vector<PsdSectionGroup>& groups() const { return groups_; }
    // width × height × 4 bytes, the layer at its place; none when it cannot be made.
    std::optional<std::vector<uint8_t>> layer_rgba(size_t index) const;
    // The merged image as width × height × 4 bytes; empty when it cannot be read.
    std::vector<uint8_t> composite_rgba() const;

private:
    struct Source {
        Rect rect;
        bool readable = true;  // false when its channel data could not be found or was cut short
        std::vector<std::pair<int16_t, std::span<const uint8_t>>> channels;
    };
    std::span<const uint8_t> bytes_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t depth_ = 8;
    uint16_t channel_count_ = 0;
    bool psb_ = false;
    PsdConversion conversion_;
    uint64_t merged_at_ = 0;
    std::vector<PsdSectionLayer> layers_;
    std::vector<Source> sources_;
    std::vector<PsdSectionGroup> groups_;
};

}  // namespace orvane
