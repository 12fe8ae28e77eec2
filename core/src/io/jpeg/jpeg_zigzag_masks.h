#pragma once
// Masks of a block's coefficients in zig-zag order (bit k for position k), made from the
// block in its natural order without reading it in zig-zag order: the entropy coders visit
// only the positions a mask names.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace orvane {

// Bit k set when the coefficient at zig-zag position k reaches `threshold` in magnitude,
// for each of the two thresholds (1 … 2^15).
struct ZigzagMasks {
    uint64_t first = 0, second = 0;
};
ZigzagMasks zigzag_magnitude_masks(const std::array<int16_t, 64>& block, int32_t first_threshold,
                                   int32_t second_threshold);

// Bit k set when the coefficient at zig-zag position k is not zero.
uint64_t zigzag_nonzero_mask(const std::array<int16_t, 64>& block);

}  // namespace orvane
