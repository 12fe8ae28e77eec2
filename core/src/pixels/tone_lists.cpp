/*
 * Turns histograms, pixel spans and curve points into freshly allocated vectors and keeps no state
 * between calls. Where each result depends on one element alone, `map_each` does the walk; the
 * rest loop by index because they need neighbours, reversed order or an offset. The tone functions
 * divide premultiplied colour by alpha first, while the channel planes and brightness keys use the
 * stored values. Spline widths have to be computed before the slopes that divide by them.
 */
#include "pixels/tone_lists.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "pixels/luma_plane.h"

namespace orvane {
namespace {

// The larger of two values; the other one when either is NaN.
float max_ignoring_nan(float a, float b) { return std::fmax(a, b); }
float min_ignoring_nan(float a, float b) { return std::fmin(a, b); }

template <class Out, class In, class Fn>
std::vector<Out> map_each(std::span<const In> in, Fn fn) {
    std::vector<Out> out;
    out.reserve(in.size());
    for (const In& v : in) out.push_back(fn(v));
    return out;
}

// Divides by alpha unchecked, so the caller must have ruled out alpha 0.
float straight_luma(const Rgba& p) { return luma_of_rgb(p.r / p.a, p.g / p.a, p.b / p.a); }

}  // namespace

std::vector<double> equalize_histogram_sum(std::span<const uint64_t, 256> red, std::span<const uint64_t, 256> green,
                                           std::span<const uint64_t, 256> blue) {
    std::vector<double> out(256);
    for (size_t i = 0; i < 256; ++i) out[i] = double(red[i] + green[i] + blue[i]);
    return out;
}

std::vector<std::array<double, 4>> complement_accumulators(std::span<const BrightnessSums> records) {
    std::vector<std::array<double, 4>> out;
    out.reserve(records.size());
    // The test comes before the decrement, so the body sees size − 1 down to 0 and an empty list
    // is skipped without the unsigned index wrapping inside it.
    for (size_t k = records.size(); k-- > 0;) {
        const BrightnessSums& r = records[k];
        const double n = double(r.count);
        // Two pixels with reds 10 and 30 have n = 2 and sum 40, giving 510 − 40 = 470, which is
        // 245 + 225.
        out.push_back({n, 255.0 * n - r.sums[0], 255.0 * n - r.sums[1], 255.0 * n - r.sums[2]});
    }
    return out;
}

std::vector<float> spline_interval_widths(std::span<const float> xs) {
    std::vector<float> out;
    // Without this, size() − 1 would wrap for an empty list and ask `reserve` for a huge block.
    if (xs.size() < 2) return out;
    out.reserve(xs.size() - 1);
    // Descending points get the minimum width too: x = 10, 10, 14, 12 gives 0.000001, 4, 0.000001.
    for (size_t i = 0; i + 1 < xs.size(); ++i) out.push_back(std::max(xs[i + 1] - xs[i], 0.000001f));
    return out;
}

std::vector<float> spline_slopes(std::span<const float> ys, std::span<const float> widths) {
    std::vector<float> out;
    out.reserve(widths.size());
    // Stops at the shorter input; writing i + 1 < size rather than i < size − 1 keeps an empty
    // `ys` from wrapping.
    for (size_t i = 0; i < widths.size() && i + 1 < ys.size(); ++i) out.push_back((ys[i + 1] - ys[i]) / widths[i]);
    return out;
}

std::vector<float> padded_row(std::span<const float> row, size_t first, size_t length, float pad) {
    std::vector<float> out(length, pad);
    // Values that would land past `length` are dropped: four values with first = 2 and length = 5
    // fill positions 2 to 4 and lose the last.
    for (size_t i = 0; i < row.size() && first + i < length; ++i) out[first + i] = row[i];
    return out;
}

std::vector<float> channel_plane(std::span<const Rgba> pixels, int channel) {
    return map_each<float>(pixels, [channel](const Rgba& p) {
        switch (channel) {
            case 0: return p.r;
            case 1: return p.g;
            case 2: return p.b;
            default: return p.a;
        }
    });
}

std::vector<float> unpremultiplied_luma(std::span<const Rgba> pixels) {
    return map_each<float>(pixels, [](const Rgba& p) { return p.a > 0.f ? straight_luma(p) : 0.f; });
}

std::vector<float> shadow_highlight_tone(std::span<const Rgba> pixels) {
    return map_each<float>(pixels, [](const Rgba& p) { return shadow_highlight_tone_value(p.r, p.g, p.b, p.a); });
}

float shadow_highlight_tone_value(float r, float g, float b, float a) {
    if (!(a > 0.f)) return 0.f;
    const float sr = r / a, sg = g / a, sb = b / a;
    // Stored (0.4, 0.2, 0.1) at alpha 0.5 is straight (0.8, 0.4, 0.2): maximum 0.8, luma 0.4968,
    // tone 0.6484.
    return (max_ignoring_nan(max_ignoring_nan(sr, sg), sb) + luma_of_rgb(sr, sg, sb)) * 0.5f;
}

std::vector<float> encode_signed_detail(std::span<const float> details) {
    return map_each<float>(details, [](float d) {
        const float v = std::round(d) + 128.f;
        // NaN is caught first because std::max and std::min would pass it through in this argument
        // order.
        return (v != v ? 0.f : std::min(std::max(v, 0.f), 255.f)) / 255.f;
    });
}

std::vector<uint32_t> brightness_key_u32(std::span<const Rgba> pixels) {
    return map_each<uint32_t>(pixels, [](const Rgba& p) {
        const double k = std::round(double((p.r + p.g + p.b) * 65535.f));
        if (!(k > 0.0)) return 0u;
        // Converting a double beyond the uint32_t range is undefined, hence the clamp before the
        // cast.
        return k >= 4294967295.0 ? 4294967295u : uint32_t(k);
    });
}

std::vector<BoxF> segment_bounds(std::span<const Segment> segments) {
    return map_each<BoxF>(segments, [](const Segment& s) {
        // One margin serves both ends: (10, 4) – (2, 6) with radii 1 and 3 gives the box −1, 1,
        // 13, 9.
        const float m = max_ignoring_nan(s.a, s.b);
        return BoxF{min_ignoring_nan(s.x0, s.x1) - m, min_ignoring_nan(s.y0, s.y1) - m,
                    max_ignoring_nan(s.x0, s.x1) + m, max_ignoring_nan(s.y0, s.y1) + m};
    });
}

std::vector<std::pair<float, bool>> transform_flagged_coords(std::span<const std::pair<float, bool>> coords,
                                                             float sx, float ox, float sy, float oy) {
    return map_each<std::pair<float, bool>>(coords, [&](const std::pair<float, bool>& c) {
        return std::pair<float, bool>{c.second ? c.first * sx + ox : c.first * sy + oy, c.second};
    });
}

}  // namespace orvane
