/*
 * Filters RGBA pixels by the strength of the local colour gradient. For each pixel and colour
 * channel the nine straight values are gathered, turned into a gradient magnitude, and that
 * magnitude either becomes the result or sets how far the centre moves towards a target value.
 * Reads come from the input and writes go to a separate copy, so row chunks can run in any order
 * without seeing filtered neighbours.
 */
#include "pixels/neighbourhood/edge_filters_3x3.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "pixels/blur/blur_passes.h"

namespace orvane {

namespace {

// Straight colour of channel c; where alpha is not above 0 it is 0, which avoids the division.
inline float straight(const float* p, int c) { return p[3] > 0.f ? p[c] / p[3] : 0.f; }

}  // namespace

std::vector<float> edge_filter_3x3(std::span<const float> premultiplied, int32_t width, int32_t height,
                                   EdgeFilter filter) {
    // Starting from a copy gives unprocessed rows their input values, and a bad size or short
    // buffer returns the input unchanged.
    std::vector<float> out(premultiplied.begin(), premultiplied.end());
    if (width <= 0 || height <= 0 || premultiplied.size() < size_t(width) * size_t(height) * 4) return out;
    // The scan for 8-bit values runs only for FindEdges, the one filter that uses the result.
    const bool exact = filter == EdgeFilter::FindEdges && is_on_8bit_grid(premultiplied);
    const size_t stride = size_t(width) * 4;
    const float* src = premultiplied.data();
    stoppable_row_chunks(height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) {
            // On the first and last row the row itself stands in for the missing neighbour;
            // columns are treated the same way below.
            const float* up = src + size_t(std::max(y - 1, 0)) * stride;
            const float* mid = src + size_t(y) * stride;
            const float* down = src + size_t(std::min(y + 1, height - 1)) * stride;
            float* dst = out.data() + size_t(y) * stride;
            for (int32_t x = 0; x < width; ++x) {
                const size_t l = size_t(std::max(x - 1, 0)) * 4, m = size_t(x) * 4,
                             r = size_t(std::min(x + 1, width - 1)) * 4;
                const float a = mid[m + 3] > 0.f ? mid[m + 3] : 0.f;
                for (int c = 0; c < 3; ++c) {
                    const float tl = straight(up + l, c), t = straight(up + m, c), tr = straight(up + r, c);
                    const float lf = straight(mid + l, c), cc = straight(mid + m, c), rt = straight(mid + r, c);
                    const float bl = straight(down + l, c), b = straight(down + m, c), br = straight(down + r, c);
                    // A vertical edge from 0 to 1 gives gx = 4 and gy = 0, so the magnitude can go
                    // well above 1 and is limited in the cases below.
                    const float gy = (bl + 2.f * b + br) - (tl + 2.f * t + tr);
                    const float gx = (tr + 2.f * rt + br) - (tl + 2.f * lf + bl);
                    const float mag = std::sqrt(gy * gy + gx * gx);
                    float v = 0.f;
                    switch (filter) {
                        case EdgeFilter::FindEdges:
                            // A magnitude of 0.5 gives floor(127.501) = 127 and so 128 / 255. The
                            // 0.001 stops a product just under a whole level from losing that
                            // level.
                            v = exact ? std::max(255.f - std::floor(255.f * mag + 0.001f), 0.f) / 255.f
                                      : std::clamp(1.f - mag, 0.f, 1.f);
                            break;
                        case EdgeFilter::Despeckle: {
                            // The weights add up to 14 (four corners at 1, five others at 2), so a
                            // flat area keeps its value. Smoothing is strongest there and stops
                            // entirely at a magnitude of 1 or more.
                            const float target = (tl + tr + bl + br + 2.f * (t + lf + cc + rt + b)) / 14.f;
                            const float weight = 1.f - std::min(mag, 1.f);
                            v = std::clamp(cc + (target - cc) * weight, 0.f, 1.f);
                            break;
                        }
                        case EdgeFilter::SharpenEdges: {
                            // The target lies as far beyond the centre as the mean of its four
                            // direct neighbours lies before it: centre 0.6 and mean 0.5 give 0.7.
                            // At magnitude 0.5 the result is 0.65.
                            const float target = 2.f * cc - (t + lf + rt + b) / 4.f;
                            const float weight = std::min(mag, 1.f);
                            v = std::clamp(cc + (target - cc) * weight, 0.f, 1.f);
                            break;
                        }
                    }
                    dst[m + size_t(c)] = v * a;
                }
                dst[m + 3] = a;
            }
        }
    });
    return out;
}

}  // namespace orvane
