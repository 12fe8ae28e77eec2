#pragma once
// Reticulation: the grey stretched between two percentiles, shaped by a tone curve and
// band-filtered, then (with a density above 0) replaced by band-filtered Gaussian grain
// whose mean and spread follow the level and the density; painted from the foreground
// (clumps) to the background colour.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"
#include "pixels/rgb.h"
#include "pixels/tile_map.h"

namespace orvane {

// The values whose pixel (index i of the buffer's rectangle, row-major) is visible, lies
// in the work rectangle and, with a selection, is selected above 0; in index order.
std::vector<float> collect_gallery_floats(std::span<const float> values, const GalleryBuffer& buffer, const Rect& work,
                                          const MaskTiles* selection);

// density, foreground and background levels 0 … 50; the percentiles count only pixels
// with alpha inside W and the selection.
GalleryPixels apply_reticulation(const GalleryBuffer& buffer, const Rect& work, const MaskTiles* selection,
                                 float density, float foreground_level, float background_level, Rgb foreground,
                                 Rgb background);

// The levels (lo, hi): the f-th and (100 − b)-th percentiles of the sorted greys; (0, 255)
// when there are none.
std::pair<float, float> reticulation_levels(std::span<const float> sorted, float foreground_level,
                                            float background_level);
// The toned value of a median grey between the levels lo and hi.
float reticulation_tone(float hi, float lo, float median);
// The band filter: eight weights along each axis (edges repeated), divided by just over
// 1, minus the value itself.
std::vector<float> reticulation_neighbour_pass(std::span<const float> plane, int32_t width, int32_t height);
// The Gaussian grain value at a document position: the same place, the same grain.
float reticulation_noise(int32_t x, int32_t y);

// Between which statistics rows a density falls: `row` is the upper row (0 … 6), `weight`
// its share against the row below (or against the level itself for row 0).
struct ReticulationBlend {
    int32_t row = 0;
    float weight = 0.f;
};
ReticulationBlend reticulation_blend(float density);
struct ReticulationStatistics {
    float mean = 0.f;
    float deviation = 0.f;
};
// The grain's mean and deviation at a base level v (0 … 255).
ReticulationStatistics reticulation_statistics(float v, const ReticulationBlend& blend);

}  // namespace orvane
