#pragma once
// PatchMatch inpainting over an image pyramid: every hole pixel is rebuilt from 7 × 7
// patches found elsewhere in the image, coarse to fine. Pure computation on dense
// row-major buffers; the random draws depend only on positions, level, pass and
// iteration, so the same input gives the same bytes on every run and pool size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixels/pixel.h"

namespace orvane {

// One image of the pyramid: straight RGBA pixels and one hole flag per pixel (1: to be
// synthesised, 0: known), both row by row.
struct InpaintLevel {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Rgba> pixels;
    std::vector<uint8_t> holes;
};

// Floats per pixel of level 0 that an inpainting holds at its peak (the pyramid, the
// estimate and its vote copy, the field, the distances and the flags), for callers that
// check a work area against the dense-buffer limit before building level 0.
inline constexpr size_t kInpaintFloatsPerPixel = 24;

// The input with every hole pixel synthesised; known pixels come back unchanged. The
// caller guarantees at least one known pixel.
std::vector<Rgba> patchmatch_inpaint(const InpaintLevel& level0);

// The sum of squared RGBA differences between the target patch around (tx, ty), read
// from `estimate`, and the source patch around (sx, sy), read from the level's own
// pixels (positions clamped into the level). Target pixels outside the level are left
// out; the sum is returned as soon as it exceeds `bound`.
float patch_distance(const InpaintLevel& level, const std::vector<Rgba>& estimate, int32_t tx, int32_t ty, int32_t sx,
                     int32_t sy, float bound);

// Whether (x, y) is a valid source centre: its 7 × 7 window lies inside the level and
// holds no hole pixel.
bool source_patch_is_valid(const InpaintLevel& level, int32_t x, int32_t y);

}  // namespace orvane
