/*
 * Paints an opaque border into the render frame's buffer and leaves the inside alone. For a pixel
 * it takes the distance to the nearest edge, turns it into a position t across the frame (0
 * outside, 1 inside), picks the style's colour from t or from noise, and multiplies it by a
 * rounded profile and a bevel. Pixels are independent, so rows run in parallel.
 */
#include "filters/extended/picture_frame_op.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/parallel.h"
#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"
#include "pixels/cloud_noise.h"

namespace orvane {

ApplyOpResult picture_frame_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                  const OpContext& context) {
    const uint32_t style = truncated_count(param_or(params, "style", 0.f));
    // At least one pixel, since t divides by it.
    const float size = std::max(param_or(params, "size", 1.f), 1.f);
    const float bevel = param_or(params, "bevel", 0.f) / 100.f;
    const uint32_t seed = truncated_count(param_or(params, "seed", 0.f));
    const float pi = std::numbers::pi_v<float>;
    return run_render_frame(tiles, selection, context, [&](std::span<float> buffer, const Rect& rect) {
        const float w = float(rect.width), h = float(rect.height);
        parallel_for_index(size_t(rect.height), [&](size_t row) {
            for (int32_t column = 0; column < rect.width; ++column) {
                const float cx = float(column) + 0.5f, cy = float(row) + 0.5f;
                const float top = cy, bottom = h - cy, left = cx, right = w - cx;
                const float d = std::min({top, bottom, left, right});
                if (d >= size) continue;
                const float t = d / size;
                // min returns one of the four values unchanged, so comparing for equality is
                // exact. Top and left are lightened, right and bottom darkened; on a corner
                // diagonal the top test wins, then the left.
                const float k = d == top ? 0.15f : d == left ? 0.15f : -0.3f;
                // The sine runs from 0.75 at both rims to 1 in the middle, and the bevel fades
                // toward the inside. At t = 0.5 with full bevel the top gets 1.075 and the bottom
                // 0.85.
                const float m = (std::sin(t * pi) * 0.25f + 0.75f) * ((1.f - t) * k * bevel + 1.f);
                float rgb[3];
                if (style == 1) {
                    const bool horizontal_bar = d == top || d == bottom;
                    // a runs along the bar and c across it, so the noise follows the bar's
                    // direction on all four sides. It is stretched 20 times as far along as
                    // across, which gives the grain.
                    const float a = horizontal_bar ? cx : cy, c = horizontal_bar ? cy : cx;
                    const float n = cloud_noise(a / 60.f * 128.f, c / 3.f * 128.f, seed);
                    rgb[0] = 0.27f * n + 0.35f;
                    rgb[1] = 0.2f * n + 0.2f;
                    rgb[2] = 0.12f * n + 0.1f;
                } else if (style == 2) {
                    // Two full waves across the width, between a dark and a bright tone.
                    const float g = std::sin(t * 4.f * pi) * 0.5f + 0.5f;
                    rgb[0] = 0.4f * g + 0.6f;
                    rgb[1] = 0.41f * g + 0.45f;
                    rgb[2] = 0.33f * g + 0.12f;
                } else if (style == 3) {
                    // Two thin dark lines, each a tenth of the frame's width, on near white.
                    const bool line = (t > 0.15f && t < 0.25f) || (t > 0.7f && t < 0.8f);
                    rgb[0] = rgb[1] = rgb[2] = line ? 0.08f : 0.95f;
                } else if (style == 4) {
                    rgb[0] = context.foreground.r;
                    rgb[1] = context.foreground.g;
                    rgb[2] = context.foreground.b;
                } else {
                    rgb[0] = rgb[1] = rgb[2] = 0.12f;
                }
                float out[3];
                bool finite = true;
                for (size_t c = 0; c < 3; ++c) {
                    out[c] = std::clamp(rgb[c] * m, 0.f, 1.f);
                    // Tested before clamping, which would turn an infinity into an ordinary 0 or
                    // 1. A pixel with a non-finite channel is not written.
                    finite = finite && std::isfinite(rgb[c] * m);
                }
                if (!finite) continue;
                float* p = buffer.data() + (row * size_t(rect.width) + size_t(column)) * 4;
                p[0] = out[0];
                p[1] = out[1];
                p[2] = out[2];
                p[3] = 1.f;
            }
        });
    });
}

}  // namespace orvane
