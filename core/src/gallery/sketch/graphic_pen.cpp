/*
 * Adds directional noise to the grey and cuts the result at a threshold, so each pixel gets an
 * amount of 0 or 1. The noise is a mean of hashed samples taken along the stroke direction, and
 * the threshold is a quantile of the selected pixels' values. The stroke plane must be complete
 * before the threshold is taken.
 */
#include "gallery/sketch/graphic_pen.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/parallel.h"
#include "gallery/gallery_hash.h"
#include "gallery/sketch/sketch_grey.h"
#include "gallery/sketch/sketch_mix.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

constexpr uint32_t kStrokeSeed = 0x054F8752u;

struct Step {
    int32_t dx, dy;
};

Step stroke_step(uint32_t direction) {
    switch (direction) {
        case 1: return {1, 0};
        case 2: return {1, 1};
        case 3: return {0, 1};
        default: return {1, -1};
    }
}

}  // namespace

// Lengths 0 and 1 both give one sample; length 15 gives 0.3 × 14 + 1 = 5.2, rounded to 5.
int32_t graphic_pen_samples(uint32_t length) {
    const double longer = double(length > 0 ? length - 1 : 0);
    return std::max(round_to_i32(0.3 * longer + 1.0), 1);
}

// Takes its own copy because nth_element reorders it. With 200 values and balance 50 it picks
// index 100 in ascending order; balance 100 is held to the last index. The cap means values of 128
// or more never fall below the threshold.
double graphic_pen_threshold(std::vector<double> selected, double balance) {
    if (selected.empty()) return 128.0;
    const size_t m = selected.size();
    const size_t k = std::min(m - 1, size_t(std::max(std::trunc(double(m) * balance / 100.0), 0.0)));
    std::nth_element(selected.begin(), selected.begin() + ptrdiff_t(k), selected.end());
    return std::min(selected[k], 128.0);
}

GalleryPixels apply_graphic_pen(const GalleryBuffer& buffer, const MaskTiles* selection, uint32_t length,
                                double balance, uint32_t direction, const OpContext& context) {
    const Rect& r = buffer.rect;
    const std::vector<float> grey = floored_grey_plane(buffer);
    const int32_t n = graphic_pen_samples(length);
    const Step step = stroke_step(direction);
    // Neighbours along the direction share most of their samples: short strokes.
    std::vector<double> stroke(grey.size());
    stoppable_for_index(size_t(r.height), [&](size_t row) {
        const int32_t Y = r.y + int32_t(row);
        for (int32_t x = 0; x < r.width; ++x) {
            const int32_t X = r.x + x;
            double sum = 0.0;
            // Samples are keyed by document position, so the pattern does not shift with the
            // buffer's origin. The unsigned sums wrap where signed ones would overflow.
            for (int32_t l = 0; l < n; ++l)
                sum += double(255.f * coord_hash_unit(int32_t(uint32_t(X) + uint32_t(l * step.dx)),
                                                      int32_t(uint32_t(Y) + uint32_t(l * step.dy)), kStrokeSeed)) -
                       127.5;
            const size_t i = row * size_t(r.width) + size_t(x);
            stroke[i] = double(grey[i]) + sum / double(n);
        }
    });

    std::vector<double> selected;
    selected.reserve(stroke.size());
    // The selection shapes only the threshold; pixels outside it are still drawn.
    for (int32_t y = 0; y < r.height; ++y)
        for (int32_t x = 0; x < r.width; ++x)
            if (!selection || mask_value_at(*selection, r.x + x, r.y + y) > 0.f)
                selected.push_back(stroke[size_t(y) * size_t(r.width) + size_t(x)]);
    const double threshold = graphic_pen_threshold(std::move(selected), balance);

    std::vector<float> amount(stroke.size());
    // A value equal to the threshold gives 1, so at balance 0 no selected pixel gets 0.
    for (size_t i = 0; i < stroke.size(); ++i) amount[i] = threshold > stroke[i] ? 0.f : 1.f;
    return mix_two_colours(buffer, amount, context.foreground, context.background);
}

}  // namespace orvane
