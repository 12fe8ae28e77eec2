#pragma once
// Photoshop gradient files (.grd, version 5): "8BGR", the 16-bit version 5, the 32-bit
// descriptor version 16, a descriptor whose "GrdL" list holds one "Grdn" object per
// gradient, and optionally a preset hierarchy block ("8BIMphry") naming groups.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "io/descriptor/descriptor.h"
#include "model/gradient.h"

namespace orvane {

inline constexpr std::string_view kGrdErrorPrefix = "not a Photoshop gradient (.grd) file: ";

struct GrdImport {
    std::vector<Gradient> gradients;  // the custom gradients, in file order
    size_t noise_gradients = 0;       // noise gradients left out
};

// Every custom gradient of the file, normalised, with its group. Format errors begin
// with kGrdErrorPrefix: "wrong signature", "only version 5 is supported", "unknown
// descriptor version", and the codec's reasons ("truncated" …). A damaged hierarchy
// block only costs the groups.
Result<GrdImport> read_grd_file(std::span<const uint8_t> bytes);

// The gradients as one version 5 file, in order; no hierarchy block, so groups are lost.
std::vector<uint8_t> encode_grd_file(std::span<const Gradient> gradients);

// One "Grad" object as a normalised gradient of the group: name after its last "=",
// smoothness "Intr" / 4096 (1 when absent), positions / 4096, mid-points / 100.
Gradient gradient_from_grd_object(const Descriptor& grad, std::string group);

// One group name per preset of "GrdL" from the bytes after the gradient descriptor;
// empty whenever the block is missing or damaged.
std::vector<std::string> read_grd_hierarchy(std::span<const uint8_t> rest);

// A list element as a stop; nothing when it is not an object.
std::optional<GradientStop> color_stop_from_descriptor(const DescValue& element);
std::optional<AlphaStop> opacity_stop_from_descriptor(const DescValue& element);

}  // namespace orvane
