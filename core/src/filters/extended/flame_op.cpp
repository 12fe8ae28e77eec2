/*
 * Paints flame tongues over the context rectangle, working out each pixel from its document
 * position, the parameters and the seed alone, so the rows can run in parallel. flame_tiles
 * derives height above the base line, sideways shift and tongue shape for a pixel, turns them into
 * one intensity, and uses that both to pick the flame_ramp colour and to set the coverage it
 * paints with.
 */
#include "filters/extended/flame_op.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"
#include "pixels/cloud_noise.h"

namespace orvane {

namespace {

// The inverse of an odd number modulo 2^32 (Newton's iteration doubles the good bits).
constexpr uint32_t odd_inverse(uint32_t a) {
    // An odd number is its own inverse modulo 8, so the start has three good bits and the steps
    // give 6, 12, 24 and 48, past the 32 needed. An even number has no inverse, and the result
    // would mean nothing.
    uint32_t x = a;
    for (int i = 0; i < 5; ++i) x *= 2u - a * x;
    return x;
}

// cloud_noise multiplies its seed by 0xCB1AB31F; the shape noise's key is that product
// plus 0x8DBAE5D9, reached through the seed offset by 0x8DBAE5D9 ÷ 0xCB1AB31F.
constexpr uint32_t kShapeSeedOffset = 0x8DBAE5D9u * odd_inverse(0xCB1AB31Fu);
static_assert(kShapeSeedOffset * 0xCB1AB31Fu == 0x8DBAE5D9u);

using Stop = std::array<float, 3>;

}  // namespace

std::array<float, 3> flame_ramp(int32_t color, Rgb f, float intensity) {
    std::array<Stop, 4> stops;
    if (color == 1) {
        stops = {Stop{0.f, 0.f, 0.3f}, Stop{0.1f, 0.3f, 1.f}, Stop{0.4f, 0.8f, 1.f}, Stop{0.95f, 1.f, 1.f}};
    } else if (color == 2) {
        stops = {Stop{0.3f * f.r, 0.3f * f.g, 0.3f * f.b}, Stop{f.r, f.g, f.b},
                 Stop{f.r + (1.f - f.r) * 0.5f, f.g + (1.f - f.g) * 0.5f, f.b + (1.f - f.b) * 0.5f}, Stop{1.f, 1.f, 1.f}};
    } else {
        stops = {Stop{0.5f, 0.02f, 0.f}, Stop{0.95f, 0.3f, 0.02f}, Stop{1.f, 0.75f, 0.1f}, Stop{1.f, 0.98f, 0.8f}};
    }
    // Finds the segment and the position in it: 0.495 gives lo = 1 and t = 0.5, halfway between
    // the second and third stops. The last segment is 0.34 wide so that intensity 1 lands exactly
    // on the last stop.
    size_t lo;
    float t;
    if (intensity < 0.33f) {
        lo = 0;
        t = intensity / 0.33f;
    } else if (intensity < 0.66f) {
        lo = 1;
        t = (intensity - 0.33f) / 0.33f;
    } else {
        lo = 2;
        t = (intensity - 0.66f) / 0.34f;
    }
    std::array<float, 3> out;
    for (size_t c = 0; c < 3; ++c) out[c] = stops[lo][c] + (stops[lo + 1][c] - stops[lo][c]) * t;
    return out;
}

ApplyOpResult flame_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                          const OpContext& context) {
    const Rect& c = context.rect;
    // A percentage of the rectangle's height: 40 on 500 rows gives 200 pixels. The floor of 4 also
    // keeps the divisions by length below away from zero.
    const float length = std::max(param_or(params, "length", 0.f) / 100.f * float(c.height), 4.f);
    const float width = std::max(param_or(params, "width", 2.f), 2.f);
    const float turbulence = param_or(params, "turbulence", 0.f) / 100.f;
    const float base = float(c.y) + param_or(params, "base", 0.f) / 100.f * float(c.height);
    const int32_t color = truncated_i32(param_or(params, "color", 0.f));
    const uint32_t seed = truncated_count(param_or(params, "seed", 0.f));
    return run_render_frame(tiles, selection, context, [&](std::span<float> buffer, const Rect& rect) {
        parallel_for_index(size_t(rect.height), [&](size_t row) {
            const float py = float(row) + float(rect.y) + 0.5f;
            // 0 at the base line and 1 a full length above it: with base 400 and length 200, y =
            // 300 gives 0.5. Rows outside that range are left untouched.
            const float h = (base - py) / length;
            if (h < 0.f || h > 1.f) return;
            for (int32_t column = 0; column < rect.width; ++column) {
                const float px = float(column) + float(rect.x) + 0.5f;
                const float n1 = cloud_noise(px / std::max(width, 0.01f) * 128.f,
                                             py / std::max(length / 3.f, 0.01f) * 128.f, seed);
                // Noise of 0.5 leaves the column in place; 0.75 with turbulence 0.5 and width 40
                // moves it by 2 × 0.25 × 0.5 × 40 = 10 pixels.
                const float shifted = px + 2.f * (n1 - 0.5f) * turbulence * width;
                const float n2 = cloud_noise(shifted / std::max(width / 0.7f, 0.01f) * 128.f,
                                             py / std::max(0.3f * length, 0.01f) * 128.f, seed + kShapeSeedOffset);
                // fmod keeps the sign, so columns left of zero need the correction: −10 at width
                // 40 gives −0.25, then 0.75. Without it the tongues would break off at negative
                // positions.
                float q = std::fmod(shifted / width, 1.f);
                if (q < 0.f) q += 1.f;
                const float triangle = 1.f - 2.f * std::fabs(q - 0.5f);
                const float profile = std::pow(std::max(triangle, 0.f), 0.8f);
                // The second noise sets how high the tongue reaches: at n2 = 1 it fades out at the
                // full length, at n2 = 0 already at 0.45 of it.
                const float intensity = std::clamp((1.f - h / (n2 * 0.55f + 0.45f)) * profile, 0.f, 1.f);
                if (!(intensity > 0.f)) continue;
                const std::array<float, 3> colour = flame_ramp(color, context.foreground, intensity);
                // Coverage reaches 1 at intensity 0.625, so the core is opaque and the fainter rim
                // lets the layer show through.
                paint_coverage(buffer.data() + (row * size_t(rect.width) + size_t(column)) * 4, colour[0], colour[1],
                               colour[2], std::min(1.6f * intensity, 1.f));
            }
        });
    });
}

}  // namespace orvane
