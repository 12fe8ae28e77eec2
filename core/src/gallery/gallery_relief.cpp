/*
 * Turns differences between neighbouring entries into relief tones. Where an entry differs from
 * its left or upper neighbour, the tone comes from the slope, through an arctangent in one
 * function and a step table in the other. Where it does not, or there is no neighbour, the tone is
 * a ramp over the work rectangle. The ramp depends on the position in that rectangle and not in
 * the plane.
 */
#include "gallery/gallery_relief.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numeric.h"
#include "base/parallel.h"

namespace orvane {
namespace {

// Entry m - 1 belongs to a step of size m; relief_slope_step handles sizes outside the table.
constexpr std::array<uint8_t, 63> kSlopeSteps = {
    191, 217, 228, 235, 238, 241, 243, 244, 245, 247, 247, 248, 249, 249, 249, 249, 249, 250, 250, 250, 250,
    251, 251, 251, 251, 251, 251, 252, 252, 252, 252, 252, 252, 252, 252, 252, 252, 252, 253, 253, 253, 253,
    253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253};

// 255 / π: slopes map into 0 … 255 around the mid-grey.
constexpr double kToneOfAngle = 81.16902097686662;

size_t at(int32_t x, int32_t y, int32_t width) { return size_t(y) * size_t(width) + size_t(x); }

// The ramp value at position p along an axis of length R (its whole part `whole`).
template <class Float>
Float ramp(int64_t p, Float length, int64_t whole, int32_t sign) {
    // Positions outside the work rectangle's start, or beyond the ramp's length, hold the end
    // value. At length 255, position 51 gives 51 for a positive sign and 204 otherwise.
    const Float q = Float(std::clamp<int64_t>(p, 0, whole));
    const Float up = q / length * Float(255);
    return sign > 0 ? up : Float(255) - up;
}

// The step term of d ≠ 0.
float step_tone(int64_t d) {
    const uint32_t t = relief_slope_step(uint64_t(d < 0 ? -d : d));
    // Falling steps mirror rising ones around 127: d = 64 gives 254 and d = -64 gives 0. Callers
    // exclude d = 0, which would come out as 0, the darkest tone.
    return d > 0 ? float(t) : float(254 - t);
}

}  // namespace

// Sizes past the table take the top value, 254. Zero does too, so it is not a neutral result for a
// flat spot.
uint32_t relief_slope_step(uint64_t m) { return m >= 1 && m <= 63 ? kSlopeSteps[m - 1] : 254; }

std::vector<double> relief_plane(std::span<const uint32_t> luminance, int32_t width, int32_t height, int32_t sx,
                                 int32_t sy, int32_t x0, int32_t y0, const Rect& work) {
    // Only one axis is used: a non-zero sx wins and sy is then ignored.
    const bool horizontal = sx != 0;
    const int32_t sign = horizontal ? sx : sy;
    // At least 255, so the ramp climbs no more than one level per pixel. A work width of 101
    // therefore covers only tones 0 to 100, while one of 1021 gives length 1020 and spans the full
    // range.
    const double length = std::max(double(horizontal ? work.width : work.height) - 1.0, 255.0);
    const int64_t whole = saturate_cast<int32_t>(length);
    const int64_t origin = horizontal ? work.x : work.y;
    std::vector<double> out(luminance.size());
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        for (int32_t x = 0; x < width; ++x) {
            // Stays 0 in the first column or row, which has no neighbour to compare with, and so
            // leads to the ramp. The entries are widened before subtracting because unsigned
            // values would wrap on a falling step.
            int64_t d = 0;
            if (horizontal && x > 0)
                d = sign * (int64_t(luminance[at(x, y, width)]) - int64_t(luminance[at(x - 1, y, width)]));
            else if (!horizontal && y > 0)
                d = sign * (int64_t(luminance[at(x, y, width)]) - int64_t(luminance[at(x, y - 1, width)]));
            if (d != 0) {
                // The arctangent squeezes any slope into the range around 127.5: d = 1 gives 63.75
                // + 127.5 = 191.25 and d = -1 gives 63.75.
                out[at(x, y, width)] = std::atan(double(d)) * kToneOfAngle + 127.5;
            } else {
                const int64_t p = (horizontal ? int64_t(x0) + x : int64_t(y0) + y) - origin;
                out[at(x, y, width)] = ramp<double>(p, length, whole, sign);
            }
        }
    });
    return out;
}

// Handles diagonal light as a weighted mix of a horizontal and a vertical term, each choosing
// between step and ramp by itself. With both directions 0 no term is added and the plane is all
// zeros.
std::vector<uint32_t> light_relief_u32(std::span<const uint32_t> map, int32_t width, int32_t height, int32_t sx,
                                       int32_t sy, const Rect& work, int32_t x0, int32_t y0, bool round) {
    const float rx = std::max(float(work.width) - 1.f, 255.f);
    const float ry = std::max(float(work.height) - 1.f, 255.f);
    // The horizontal share; the vertical term gets the rest. A work rectangle of 511 × 256 gives
    // 510 / 765, two thirds. With a single direction its term has weight 1.
    const float wx = sx == 0 ? 0.f : (sy == 0 ? 1.f : rx / (rx + ry));
    const int64_t whole_x = saturate_cast<int32_t>(rx), whole_y = saturate_cast<int32_t>(ry);
    std::vector<uint32_t> out(map.size(), 0);
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        for (int32_t x = 0; x < width; ++x) {
            const int64_t v = map[at(x, y, width)];
            float sum = 0.f;
            if (sx != 0) {
                const int64_t left = x > 0 ? int64_t(map[at(x - 1, y, width)]) : v;
                // An equal neighbour goes to the ramp, which keeps zero away from step_tone. The
                // difference is cut to 32 bits before its sign counts.
                const float h = x > 0 && v != left ? step_tone(int64_t(int32_t(sx * (v - left))))
                                                   : ramp<float>(int64_t(x0) + x - work.x, rx, whole_x, sx);
                sum += wx * h;
            }
            if (sy != 0) {
                const int64_t up = y > 0 ? int64_t(map[at(x, y - 1, width)]) : v;
                const float h = y > 0 && v != up ? step_tone(int64_t(int32_t(sy * (v - up))))
                                                 : ramp<float>(int64_t(y0) + y - work.y, ry, whole_y, sy);
                sum += (1.f - wx) * h;
            }
            // With round set, 127.5 becomes 128; without it, 127.
            const float value = std::floor(round ? sum + 0.5f : sum);
            out[at(x, y, width)] = value > 0.f ? saturate_cast<uint32_t>(double(value)) : 0u;
        }
    });
    return out;
}

}  // namespace orvane
