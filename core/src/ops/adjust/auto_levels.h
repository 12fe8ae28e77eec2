#pragma once
// Analyses of the level counts behind Auto Tone, Auto Contrast, Equalize and the legacy
// Brightness/Contrast pivot.
#include <array>
#include <span>

#include "ops/adjust/selection_histogram.h"

namespace orvane {

// A level range (low, high) in 0 … 1 that maps low to 0 and high to 1; (0, 1) changes
// nothing.
struct LevelRange {
    float low = 0.f, high = 1.f;
};

// The bin at which a walk through the bins in `order` reaches `target` pixels: it stops at
// the first bin that would take the running count beyond the target, steps one further
// when 2 · (target − count before it) + 1 is at least that bin's count, then skips empty
// bins, never past the last bin of the order.
size_t histogram_clip_level(const LevelCounts& counts, double target, std::span<const size_t> order);

// Auto Tone's range of one channel: its 0.1 % clip points from each end; (0, 1) for an
// empty channel or when high is not above low.
LevelRange auto_tone_points(const LevelCounts& counts);
// Auto Contrast's range of the red, green and blue counts added bin by bin, with sub-level
// interpolation.
LevelRange auto_contrast_points(const LevelCounts& counts);
LevelCounts combined_rgb_counts(const Histogram& histogram);

// The new value of each 8-bit level under Equalize, from the combined red, green and
// blue counts with mid-bin cumulative sums; the identity when nothing or one level counts.
std::array<float, 256> equalize_table(const Histogram& histogram);

// The mean luminance of the counted pixels, 0.299 r + 0.587 g + 0.114 b of the channel
// means (0 for no pixel).
float legacy_contrast_pivot(const Histogram& histogram);

}  // namespace orvane
