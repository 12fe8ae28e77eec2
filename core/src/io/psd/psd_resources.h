#pragma once
// The three scans of a PSD file's image resources (the section's bytes without its
// length field). None of them fails: damage ends the walk, keeping what each scan says.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "model/document.h"

namespace orvane {

struct PsdResources {
    std::optional<float> resolution;  // pixels per inch (1005)
    std::optional<std::vector<uint8_t>> icc_profile;  // 1039
    std::optional<std::vector<uint8_t>> exif;         // 1058, only after a TIFF header
};

// Resolution, profile and EXIF; a block cut off keeps everything found before it.
PsdResources read_psd_image_resources(std::span<const uint8_t> section);

// (angle, altitude) from 1037 and 1049 (altitude 30 when absent); none without an angle,
// and none at all when any block is cut off.
std::optional<std::pair<int32_t, int32_t>> read_psd_global_light(std::span<const uint8_t> section);

// The guides of every 1032 block in file order; positions in 1/32 pixel.
std::vector<Guide> read_psd_guides(std::span<const uint8_t> section);

}  // namespace orvane
