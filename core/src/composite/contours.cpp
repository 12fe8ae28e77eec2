/*
 * Turns control points into 256-entry curves and maps effect values through them. The preset
 * points are sampled once into a shared table, which the lookups, the bevel contour and the
 * matching of imported contours all read. An imported contour is reduced to the nearest preset
 * index, so its own points are not kept here.
 */
#include "composite/contours.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "pixels/cubic_spline.h"

namespace orvane {
namespace {

struct Preset {
    std::string_view name;
    std::vector<ContourPoint> points;
};

// The row order is the stored index, so it has to match the Contour enum. The table is static,
// which keeps the names and point spans handed out by the accessors valid until the program ends.
const std::array<Preset, kContourCount>& presets() {
    static const std::array<Preset, kContourCount> table = {{
        {"Linear", {{0, 0}, {255, 255}}},
        {"Cone", {{0, 0}, {129, 255}, {255, 0}}},
        {"Cone - Inverted", {{0, 255}, {127, 0}, {255, 255}}},
        {"Cove - Deep", {{0, 65}, {95, 74, true}, {151, 115}, {178, 178}, {192, 255}}},
        {"Cove - Shallow", {{0, 0}, {4, 126, true}, {80, 179}, {129, 255}}},
        {"Gaussian",
         {{0, 0}, {32, 7}, {64, 38}, {96, 101}, {128, 166}, {159, 209}, {191, 235}, {223, 248}, {255, 255}}},
        {"Half Round", {{0, 0}, {29, 71}, {87, 167}, {195, 240}, {255, 255}}},
        {"Ring",
         {{0, 0}, {32, 110}, {64, 237}, {96, 239}, {128, 138}, {159, 32}, {191, 6}, {223, 99}, {255, 255}}},
        {"Ring - Double",
         {{0, 0}, {32, 74}, {64, 219}, {96, 187}, {128, 0}, {159, 175}, {191, 202}, {223, 2}, {255, 255}}},
        {"Rolling Slope - Descending", {{2, 255}, {53, 100}, {97, 107}, {179, 153}, {252, 0}}},
        {"Rounded Steps",
         {{0, 0},
          {15, 36},
          {64, 64, true},
          {84, 106},
          {127, 126, true},
          {146, 169},
          {192, 190, true},
          {221, 224},
          {255, 195}}},
        {"Sawtooth 1", {{0, 0}, {66, 128, true}, {127, 0, true}, {191, 126, true}, {255, 0}}},
    }};
    return table;
}

// Indices above the last preset fall back to the last row, so no caller can read past the table.
size_t row_of(uint8_t index) { return std::min<size_t>(index, kContourCount - 1); }

}  // namespace

std::string_view contour_name(uint8_t index) { return presets()[row_of(index)].name; }

std::span<const ContourPoint> contour_preset_points(uint8_t index) { return presets()[row_of(index)].points; }

std::vector<ContourPoint> contour_points_to_bytes(std::span<const ImportedContourPoint> points) {
    std::vector<ContourPoint> out;
    out.reserve(points.size());
    // The comparison is false for NaN and for negatives, which both become 0; 254.9 is truncated
    // to 254.
    auto byte_coord = [](float v) { return v > 0.f ? uint8_t(std::min(v, 255.f)) : uint8_t(0); };
    for (const ImportedContourPoint& p : points) out.push_back({byte_coord(p.x), byte_coord(p.y), p.corner});
    return out;
}

std::pair<std::vector<float>, std::vector<float>> contour_point_coordinates(std::span<const ContourPoint> points) {
    std::pair<std::vector<float>, std::vector<float>> out;
    out.first.reserve(points.size());
    out.second.reserve(points.size());
    for (const ContourPoint& p : points) {
        out.first.push_back(float(p.x) / 255.f);
        out.second.push_back(float(p.y) / 255.f);
    }
    return out;
}

std::array<float, 256> contour_curve_from_points(std::span<const ContourPoint> points) {
    std::array<float, 256> out{};
    const size_t n = points.size();
    if (n == 0) return out;
    // Start of the current run; the loop handles one run between corners per turn.
    size_t a = 0;
    while (true) {
        size_t end = n - 1;
        // Looks for corners strictly between the run's start and the final point, so a corner flag
        // on the first or last point splits nothing.
        for (size_t k = a + 1; k + 1 < n; ++k)
            if (points[k].corner) {
                end = k;
                break;
            }
        // Both ends are included, so a corner point closes one run and opens the next. "Sawtooth
        // 1" gives the runs 0 – 66, 66 – 127, 127 – 191 and 191 – 255.
        const auto [xs, ys] = contour_point_coordinates(points.subspan(a, end - a + 1));
        const std::vector<float> samples = cubic_spline_lut(xs, ys, 256);
        const bool first = a == 0, last = end == n - 1;
        for (size_t h = 0; h < 256; ++h) {
            const float u = float(h) / 255.f;
            // A run writes just its own stretch of the output. The first also fills what lies left
            // of it and the last what lies right; at a corner itself the later run overwrites the
            // earlier one.
            if (!first && u < xs.front()) continue;
            if (!last && u > xs.back()) continue;
            // A spline can swing past its control points, so the samples are clamped.
            out[h] = std::clamp(samples[h], 0.f, 1.f);
        }
        if (last) break;
        a = end;
    }
    return out;
}

const ContourTable& build_contour_table() {
    // Initialised once, even when several threads make the first call together.
    static const ContourTable table = [] {
        ContourTable t{};
        for (size_t i = 0; i < kContourCount; ++i) t[i] = contour_curve_from_points(presets()[i].points);
        return t;
    }();
    return table;
}

float contour_table_lookup(uint8_t index, float v) {
    const std::array<float, 256>& row = build_contour_table()[row_of(index)];
    // NaN reads as 0, so the cast to an index below is always defined.
    const float t = clamp01(v != v ? 0.f : v) * 255.f;
    // Stopping at 254 leaves room for the i + 1 entry: v = 1 gives i = 254 and f = 1, which is
    // entry 255. For v = 0.5, t is 127.5 and the result is the mean of entries 127 and 128.
    const int32_t i = std::min<int32_t>(int32_t(t), 254);
    const float f = t - float(i);
    return row[size_t(i)] * (1.f - f) + row[size_t(i) + 1] * f;
}

uint8_t contour_index_from_name(std::string_view name, std::span<const ImportedContourPoint> points) {
    // A name that matches exactly decides at once, whatever the points say.
    for (size_t i = 0; i < kContourCount; ++i)
        if (presets()[i].name == name) return uint8_t(i);
    if (points.size() < 2) return 0;
    const std::vector<ContourPoint> bytes = contour_points_to_bytes(points);
    // The points go through the same rounding and sampling as the presets, so the two curves can
    // be compared entry by entry.
    const std::array<float, 256> curve = contour_curve_from_points(bytes);
    const ContourTable& table = build_contour_table();
    size_t best = 0;
    float best_sum = 0.f;
    for (size_t i = 0; i < kContourCount; ++i) {
        float sum = 0.f;
        for (size_t h = 0; h < 256; ++h) {
            const float d = curve[h] - table[i][h];
            sum = sum + d * d;
        }
        // The first preset sets the starting value; on a tie the strict comparison keeps the lower
        // index.
        if (i == 0 || sum < best_sum) {
            best = i;
            best_sum = sum;
        }
    }
    return uint8_t(best);
}

std::vector<float> apply_contour_with_range(std::span<const float> heights, float range, uint8_t contour,
                                            uint8_t bevel_style) {
    // The lower bound avoids dividing by zero in the range step.
    const float r = std::max(range, 0.01f);
    std::vector<float> out(heights.size());
    const float l0 = contour != 0 ? contour_table_lookup(contour, 0.f) : 0.f;
    // Slope of the curve at its start, over one table step; it continues the curve below zero.
    const float first_step = contour != 0 ? contour_table_lookup(contour, 1.f / 255.f) - l0 : 0.f;
    for (size_t i = 0; i < heights.size(); ++i) {
        float c = heights[i];
        // Style 0 uses the top part of the height range and style 1 the bottom part. With r = 0.5,
        // style 0 maps 0.75 to 0.5 and 0.25 to -0.5, while style 1 maps 0.25 to 0.5.
        if (bevel_style == 0)
            c = (c - (1.f - r)) / r;
        else if (bevel_style == 1)
            c = c / r;
        if (c < 0.f) {
            // Negative heights are kept rather than cut to 0, so the relief still has a slope
            // there. Multiplying by 255 counts table steps: -0.1 lies 25.5 first steps before the
            // curve's start.
            out[i] = contour == 0 ? c : l0 + c * first_step * 255.f;
            continue;
        }
        c = std::min(c, 1.f);
        out[i] = contour == 0 ? c : contour_table_lookup(contour, c);
    }
    return out;
}

}  // namespace orvane
