#pragma once
// Lists that adjustments and filters derive before their main pass: the combined
// histogram of Equalize, the complemented brightness sums of the automatic colour
// analysis, the spline's interval widths and slopes, padded rows of Minimum/Maximum,
// tone planes and keys of dense buffers, segment bounds. One element per input, in order.
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "pixels/pixel.h"

namespace orvane {

// Bin i of the three channel histograms (256 counts each) summed as integers:
// red[i] + green[i] + blue[i], one value per bin of 0 … 255.
std::vector<double> equalize_histogram_sum(std::span<const uint64_t, 256> red, std::span<const uint64_t, 256> green,
                                           std::span<const uint64_t, 256> blue);

// A count and the sums of red, green and blue on the 0 … 255 scale.
struct BrightnessSums {
    uint64_t count = 0;
    std::array<double, 3> sums{};
};
// The list walked from its end: (n, 255 n − sum) per channel, the sums of 255 − value.
std::vector<std::array<double, 4>> complement_accumulators(std::span<const BrightnessSums> records);

// max(x[i+1] − x[i], 0.000001) for i = 0 … n − 2: coincident points never give width 0.
std::vector<float> spline_interval_widths(std::span<const float> xs);
// (y[i+1] − y[i]) / width[i] over the widths.
std::vector<float> spline_slopes(std::span<const float> ys, std::span<const float> widths);

// `length` positions: row[i − first] where first ≤ i < first + row.size(), else `pad`.
std::vector<float> padded_row(std::span<const float> row, size_t first, size_t length, float pad);

// One channel (0 … 3) of every pixel as stored.
std::vector<float> channel_plane(std::span<const Rgba> pixels, int channel);
// 0.299 R + 0.587 G + 0.114 B of the straight colour; 0 where alpha ≤ 0.
std::vector<float> unpremultiplied_luma(std::span<const Rgba> pixels);
// (max(R, G, B) + luma) × 0.5 of the straight colour (the maximum ignoring NaN); 0 where
// alpha ≤ 0. Shadows/Highlights' tone.
std::vector<float> shadow_highlight_tone(std::span<const Rgba> pixels);
// The same for one premultiplied pixel.
float shadow_highlight_tone_value(float r, float g, float b, float a);

// A signed detail d on the 0 … 255 scale kept about mid-grey: min(max(round(d) + 128, 0), 255) / 255.
std::vector<float> encode_signed_detail(std::span<const float> details);
// round((r + g + b) × 65535) of the stored colour, saturating to 0 … 4294967295.
std::vector<uint32_t> brightness_key_u32(std::span<const Rgba> pixels);

// A segment (x0, y0) – (x1, y1) with two radii; a box left, top, right, bottom.
struct Segment {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f, a = 0.f, b = 0.f;
};
struct BoxF {
    float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
    friend bool operator==(const BoxF&, const BoxF&) = default;
};
// The segment's box grown by max(a, b) on every side (minima and maxima ignore NaN).
std::vector<BoxF> segment_bounds(std::span<const Segment> segments);

// (value, is_x) pairs: value × sx + ox for x coordinates, value × sy + oy for y ones.
std::vector<std::pair<float, bool>> transform_flagged_coords(std::span<const std::pair<float, bool>> coords,
                                                             float sx, float ox, float sy, float oy);

}  // namespace orvane
