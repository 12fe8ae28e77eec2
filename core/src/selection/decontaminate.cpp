/*
 * Moves the colours of partly selected pixels towards an estimate of the foreground with no
 * background mixed in. band_bounds finds where the selection is partial; decontaminate_colors then
 * reads a window around that area, averages the clearly selected and clearly unselected pixels
 * near each spot and solves the mixing equation per pixel. Results go into a copy of the layer's
 * tiles that replaces the layer in one step at the end, so an early error return leaves the
 * document unchanged.
 */
#include "selection/decontaminate.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "model/active_raster_layer.h"
#include "model/undo_steps_pixels.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/tile_region_ops.h"
#include "selection/edge_colors.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// The seeds' averaging reach in pixels.
constexpr int32_t kReach = 12;

bool in_band(float v) { return kEdgeLow < v && v < kEdgeHigh; }

// The bounds of the band's pixels inside `r`, from the mask's tiles alone.
std::optional<Rect> band_bounds(const MaskTiles& mask, const Rect& r) {
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    // Stored tiles are enough: an absent tile stands for 0, which lies outside the band.
    for (const TileCoord& c : mask.sorted_coords()) {
        const Rect o = tile_overlap(c, r);
        if (o.empty()) continue;
        const float* t = mask.tile(c.tx, c.ty);
        for (int64_t y = o.y; y < o.bottom(); ++y) {
            const float* row = t + size_t(in_tile(int32_t(y))) * kTileSize;
            for (int64_t x = o.x; x < o.right(); ++x) {
                if (!in_band(row[in_tile(int32_t(x))])) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    // The extremes still hold their start values when no band pixel was met, so x1 < x0 means
    // none.
    if (x1 < x0) return std::nullopt;
    return Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0 + 1), int32_t(y1 - y0 + 1)};
}

}  // namespace

Status decontaminate_colors(EditSession& session, float amount) {
    const Document& doc = session.document;
    if (!doc.selection) return CoreError::message("nothing selected");
    const MaskTiles selection = *doc.selection;
    auto id = active_raster_layer_id(session);
    ORVANE_TRY(id);
    auto layer = doc.layer_tiles(*id);
    ORVANE_TRY(layer);
    TileMap out = **layer;
    const float a = std::clamp(amount, 0.f, 1.f);

    const Rect canvas{0, 0, int32_t(doc.width), int32_t(doc.height)};
    if (const std::optional<Rect> band = band_bounds(selection, canvas)) {
        // The band and the seeds within the averaging reach of it: nothing further away
        // can change a band pixel.
        const Rect win = grow_rect_within(*band, kReach, canvas);
        if (!dense_buffer_floats(win, 4)) return CoreError::message("the area is too large to process");
        auto px = read_layer_pixels(**layer, win);
        ORVANE_TRY(px);
        const std::vector<Rgba>& pix = *px;
        const UnsetFloats sel = mask_read_rect(selection, win);
        const size_t n = sel.size(), w = size_t(win.width);
        std::vector<uint8_t> fg_seed(n), bg_seed(n);
        for (size_t i = 0; i < n; ++i) {
            // The thresholds are the exact complement of in_band, so a band pixel never seeds
            // either average; nearly transparent pixels are left out because their colour says
            // little.
            fg_seed[i] = sel[i] >= kEdgeHigh && pix[i].a > 0.5f;
            bg_seed[i] = sel[i] <= kEdgeLow && pix[i].a > 0.5f;
        }
        const std::vector<Rgba> fg = average_seed_colors(pix, fg_seed, win.width, win.height, float(kReach));
        const std::vector<Rgba> bg = average_seed_colors(pix, bg_seed, win.width, win.height, float(kReach));
        for (size_t i = 0; i < n; ++i) {
            const Rgba& c = pix[i];
            if (!in_band(sel[i]) || !(c.a > 0.f) || !(fg[i].a > 0.f)) continue;
            float u[3] = {fg[i].r, fg[i].g, fg[i].b};
            const float z = sel[i];
            if (bg[i].a > 0.f && z > 0.1f) {
                const float cc[3] = {c.r, c.g, c.b}, bb[3] = {bg[i].r, bg[i].g, bg[i].b};
                // Solves c = z × u + (1 − z) × b for u. With z 0.5, c 0.6 and b 0.2, u = (0.6 −
                // 0.1) / 0.5 = 1.0; an amount of 0.5 then writes 0.8. Small z would magnify noise
                // in the division, hence the 0.1 limit above.
                for (int k = 0; k < 3; ++k) u[k] = std::clamp((cc[k] - (1.f - z) * bb[k]) / z, 0.f, 1.f);
            }
            out.write_pixel(win.x + int32_t(i % w), win.y + int32_t(i / w),
                            Rgba{c.r + (u[0] - c.r) * a, c.g + (u[1] - c.g) * a, c.b + (u[2] - c.b) * a, c.a});
        }
    }
    // Also reached without any band pixel; the step then carries an unedited copy.
    return session.execute(std::make_unique<ReplaceLayerTiles>(*id, std::move(out), "Decontaminate Colors"));
}

}  // namespace orvane
