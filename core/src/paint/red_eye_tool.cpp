/*
 * Works on two copies of the active raster layer's tile map: the walk tests and reads pixels in
 * the untouched one and writes the recoloured ones into the other. The corrected map reaches the
 * document through one undoable step at the very end, so each earlier return leaves the layer as
 * it was.
 */
#include "paint/red_eye_tool.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "base/numeric.h"
#include "model/active_raster_layer.h"
#include "model/undo_steps_pixels.h"
#include "pixels/tile_map_bounds.h"

namespace orvane {
namespace {

// The 1.6 factor is taken against the larger of green and blue: with r 0.8, g 0.3 and b 0.4 the
// limit is 0.64 and the pixel counts as red. A NaN red or green makes the comparison false, so
// such a pixel is left alone.
bool is_red_eye(const Rgba& p) {
    const float other = std::isnan(p.b) ? p.g : std::max(p.g, p.b);
    return p.a > 0.f && p.r > 0.25f && p.r > 1.6f * other;
}

}  // namespace

Status red_eye_tool(EditSession& session, int32_t cx, int32_t cy, float pupil_radius, float darken) {
    Result<LayerId> layer = active_raster_layer_id(session);
    ORVANE_TRY(layer);
    Result<const TileMap*> own = session.document.layer_tiles(*layer);
    ORVANE_TRY(own);
    const TileMap before = **own;
    const float radius = std::isnan(pupil_radius) ? 2.f : std::max(pupil_radius, 2.f);
    // Held in 64 bits so that adding it to or subtracting it from a centre near the ends of the
    // 32-bit range cannot overflow.
    const int64_t n = to_i32(std::ceil(radius));
    // Pixels without a tile are skipped, so the walk need not leave the layer's tiles.
    const std::optional<Rect> content = tile_map_bounds(before);
    if (!content) return CoreError::message("no red eye found here");
    const int64_t y0 = std::max<int64_t>(int64_t(cy) - n, content->y), y1 = std::min<int64_t>(int64_t(cy) + n, content->bottom() - 1);
    const int64_t x0 = std::max<int64_t>(int64_t(cx) - n, content->x), x1 = std::min<int64_t>(int64_t(cx) + n, content->right() - 1);

    TileMap corrected = before;
    size_t found = 0;
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) {
            const float fdx = float(x - cx), fdy = float(y - cy);
            const float t = std::sqrt(fdx * fdx + fdy * fdy);
            if (t > radius || !before.has_tile(tile_of(int32_t(x)), tile_of(int32_t(y)))) continue;
            const Rgba p = before.read_pixel(int32_t(x), int32_t(y));
            if (!is_red_eye(p)) continue;
            ++found;
            // Full strength up to two pixels inside the rim, then a linear fall: with radius 10, a
            // pixel at distance 9 gets 0.5 and one at 10 gets 0.
            const float k = std::clamp((radius - t) * 0.5f, 0.f, 1.f);
            // With g 0.3, b 0.1 and darken 0.5 the grey is 0.2 × 0.65 = 0.13; a red of 0.8 at k
            // 0.5 then becomes 0.465.
            const float v = std::clamp((p.g + p.b) * 0.5f * (1.f - 0.7f * darken), 0.f, 1.f);
            corrected.write_pixel(int32_t(x), int32_t(y), Rgba{p.r + k * (v - p.r), p.g + k * (v - p.g), p.b + k * (v - p.b), p.a});
        }
    if (found == 0) return CoreError::message("no red eye found here");
    return session.execute(std::make_unique<ReplaceLayerTiles>(*layer, std::move(corrected), "Red Eye Tool"));
}

}  // namespace orvane
