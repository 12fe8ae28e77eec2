#pragma once
// The path records of a PSD layer's vector mask ("vmsk", "vsms"): a version, the flags
// (bit 0 invert, bit 2 disable) and 26-byte records whose knots hold 8.24 fixed-point
// fractions of the document's height (vertical) and width (horizontal).
#include <cstdint>
#include <optional>
#include <span>

#include "model/vec_path.h"

namespace orvane {

struct PsdVectorMask {
    VecPath path;
    bool inverted = false;
    bool enabled = true;
};

// The mask's sub-paths in document pixels; none for a payload shorter than 8 bytes.
// Knots before the first length record or beyond its count are dropped; trailing bytes
// shorter than a record are ignored.
std::optional<PsdVectorMask> parse_psd_path_records(std::span<const uint8_t> payload, float width, float height);

}  // namespace orvane
