/*
 * Rewrites edge colours of the active layer, leaving alpha alone, and records the result as one
 * undoable step. Both commands fetch the layer, copy its tiles, limit the work to the alpha bounds
 * and hand a per-pixel rule to rewrite_region. That function gives each tile a padded window of
 * source pixels, so a rule can look at neighbours across tile borders without touching the map.
 * The rewritten tiles are put into a copy of the map only after the pool has finished.
 */
#include "image/trap_and_matting.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "base/parallel.h"
#include "base/rect.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

float luma(const float* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

// The source pixels of one tile's square widened by the radius, with whether each lies
// in a tile that exists (missing tiles are passed over by the neighbour scans).
struct PaddedWindow {
    // The window's top-left corner in layer coordinates, and its side length in pixels. The
    // accessors take layer coordinates and subtract this corner.
    int32_t x0 = 0, y0 = 0, side = 0;
    std::vector<float> rgba;
    std::vector<uint8_t> present;

    // Copies row by row in runs that end at tile borders, so the tile is looked up once per run
    // and not once per pixel. With r = 2 a row splits into runs of 2, kTileSize and 2 pixels.
    // Where a tile is missing, the colour stays zero and `present` stays 0.
    PaddedWindow(const TileMap& src, int32_t tx, int32_t ty, int32_t r)
        : x0(tx * kTileSize - r), y0(ty * kTileSize - r), side(kTileSize + 2 * r),
          rgba(size_t(side) * size_t(side) * 4, 0.f), present(size_t(side) * size_t(side), 0) {
        for (int32_t wy = 0; wy < side; ++wy) {
            const int32_t y = y0 + wy;
            for (int32_t wx = 0; wx < side;) {
                const int32_t x = x0 + wx;
                const int32_t run = std::min(side - wx, kTileSize - in_tile(x));
                if (const float* tile = src.tile(tile_of(x), tile_of(y))) {
                    const float* from = tile + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))) * 4;
                    const size_t at = size_t(wy) * size_t(side) + size_t(wx);
                    std::copy(from, from + size_t(run) * 4, rgba.begin() + std::ptrdiff_t(at * 4));
                    std::fill_n(present.begin() + std::ptrdiff_t(at), run, uint8_t(1));
                }
                wx += run;
            }
        }
    }
    // No range check: x and y must lie within r of the tile the window was built for. The rules
    // keep to this by scanning only -r … r around a pixel of that tile.
    size_t index(int32_t x, int32_t y) const { return size_t(y - y0) * size_t(side) + size_t(x - x0); }
    const float* at(int32_t x, int32_t y) const { return rgba.data() + index(x, y) * 4; }
    bool has(int32_t x, int32_t y) const { return present[index(x, y)] != 0; }
};

// Writes into `pixel` the new value of the source pixel (x, y); false leaves it alone.
using PixelRule = bool (*)(const PaddedWindow& w, int32_t x, int32_t y, int32_t r, float* pixel);

// Runs the rule over every pixel of `region`, tile by tile on the pool; a tile where no
// pixel is written stays as it was (and stays absent when it was absent).
TileMap rewrite_region(const TileMap& src, const Rect& region, int32_t r, const auto& rule) {
    std::vector<TileCoord> coords;
    // The last row and column are inclusive, hence the - 1: a region ending exactly on a tile
    // border does not pull in the next tile. The region must not be empty, which both commands
    // make sure of first.
    for (int32_t ty = tile_of(region.y); ty <= tile_of(region.y + region.height - 1); ++ty)
        for (int32_t tx = tile_of(region.x); tx <= tile_of(region.x + region.width - 1); ++tx)
            coords.push_back({tx, ty});
    auto tiles = parallel_collect(coords.size(), [&](size_t i) -> ColorTileRef {
        const TileCoord c = coords[i];
        const PaddedWindow window(src, c.tx, c.ty, r);
        ColorTileRef tile;
        // The part of the region inside this tile, with right and bottom exclusive.
        const int32_t left = std::max(region.x, c.tx * kTileSize);
        const int32_t right = std::min(region.x + region.width, (c.tx + 1) * kTileSize);
        const int32_t top = std::max(region.y, c.ty * kTileSize);
        const int32_t bottom = std::min(region.y + region.height, (c.ty + 1) * kTileSize);
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) {
                float pixel[4];
                // The rule starts from the source values, so a channel it does not set, alpha
                // above all, is written back unchanged.
                std::copy_n(window.at(x, y), 4, pixel);
                if (!rule(window, x, y, r, pixel)) continue;
                // The tile is made on the first changed pixel and starts as a copy of the old one,
                // so unchanged pixels keep their values. A tile reference left null tells the
                // merge below that nothing changed here.
                if (!tile) {
                    tile = make_zero_tile<kColorTileFloats>();
                    if (const float* old = src.tile(c.tx, c.ty))
                        std::copy_n(old, kColorTileFloats, tile->floats());
                }
                std::copy_n(pixel, 4, tile->floats() + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))) * 4);
            }
        return tile;
    });
    // Starting from the whole source keeps the tiles outside the region. This merge runs on one
    // thread after the pool's work.
    TileMap out = src;
    for (size_t i = 0; i < coords.size(); ++i)
        if (tiles[i]) out.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    return out;
}

struct ActiveLayer {
    LayerId id;
    const TileMap* tiles = nullptr;
};

Result<ActiveLayer> active_layer_pixels(const EditSession& session) {
    auto id = session.active_layer_id();
    ORVANE_TRY(id);
    auto tiles = session.document.layer_tiles(*id);
    ORVANE_TRY(tiles);
    return ActiveLayer{*id, *tiles};
}

// A radius of at least 1, so the scans reach the direct neighbours even for zero or negative
// widths.
int32_t radius_of(int32_t width) { return width < 2 ? 1 : width; }

// Scans row by row and raises the bar z with each neighbour taken. With a centre luma of 0.2 and
// neighbours 0.3, 0.35, 0.5 in that order, 0.3 passes (above 0.28), 0.35 fails (not above 0.38)
// and 0.5 passes. The result therefore depends on the scan order, which must stay as it is.
bool trap_pixel(const PaddedWindow& w, int32_t x, int32_t y, int32_t r, float* pixel) {
    const float* c = w.at(x, y);
    float z = luma(c);
    bool changed = false;
    for (int32_t dy = -r; dy <= r; ++dy)
        for (int32_t dx = -r; dx <= r; ++dx) {
            if (!w.has(x + dx, y + dy)) continue;
            const float* n = w.at(x + dx, y + dy);
            const float zn = luma(n);
            // The negated comparisons also reject NaN. The centre pixel is part of the scan but
            // cannot pass, since its own luma is not above z + 0.08.
            if (!(n[3] > 0.5f) || !(zn > z + 0.08f)) continue;
            // Mixed from the untouched centre c, not from `pixel`, so a later neighbour replaces
            // the earlier mean instead of adding to it.
            for (int k = 0; k < 3; ++k) pixel[k] = (c[k] + n[k]) / 2.f;
            z = zn;
            changed = true;
        }
    return changed && (pixel[0] != c[0] || pixel[1] != c[1] || pixel[2] != c[2]);
}

bool nearest_solid_pixel(const PaddedWindow& w, int32_t x, int32_t y, int32_t r, float* pixel) {
    const float a = pixel[3];
    if (!(a > 0.f) || !(a < 0.999f)) return false;
    int64_t best = -1;
    for (int32_t dy = -r; dy <= r; ++dy)
        for (int32_t dx = -r; dx <= r; ++dx) {
            if (!w.has(x + dx, y + dy)) continue;
            const float* n = w.at(x + dx, y + dy);
            if (!(n[3] >= 0.999f)) continue;
            // Squared distance orders the candidates without a root: (1, 1) gives 2 and beats (2,
            // 0) with 4. The search area is still a square, so its corners count too.
            const int64_t d = int64_t(dx) * dx + int64_t(dy) * dy;
            // On equal distance the first one found stays, which is the upper one, then the left
            // one.
            if (best >= 0 && d >= best) continue;
            best = d;
            std::copy_n(n, 3, pixel);
        }
    return best >= 0;
}

bool remove_black_matte(const PaddedWindow&, int32_t, int32_t, int32_t, float* pixel) {
    const float a = pixel[3];
    if (!(a > 0.f)) return false;
    // Over black the stored colour is the true colour times alpha, so 0.25 at alpha 0.5 gives back
    // 0.5. The floor of 0.01 limits the gain to 100 for nearly transparent pixels.
    for (int k = 0; k < 3; ++k) pixel[k] = std::min(pixel[k] / std::max(a, 0.01f), 1.f);
    return true;
}

bool remove_white_matte(const PaddedWindow&, int32_t, int32_t, int32_t, float* pixel) {
    const float a = pixel[3];
    if (!(a > 0.f)) return false;
    // Over white the matte added 1 - a, which is taken off before dividing: 0.75 at alpha 0.5
    // gives (0.75 - 0.5) / 0.5 = 0.5. The difference can be negative, so this clamps at 0 as well
    // as at 1.
    for (int k = 0; k < 3; ++k) pixel[k] = std::clamp((pixel[k] - (1.f - a)) / std::max(a, 0.01f), 0.f, 1.f);
    return true;
}

}  // namespace

const char* matting_label(std::string_view kind) {
    if (kind == "decontaminate") return "Color Decontaminate";
    if (kind == "remove_black") return "Remove Black Matte";
    if (kind == "remove_white") return "Remove White Matte";
    return "Defringe";
}

Status apply_trap(EditSession& session, int32_t width) {
    auto layer = active_layer_pixels(session);
    ORVANE_TRY(layer);
    const TileMap source = *layer->tiles;
    const std::optional<Rect> bounds = source.alpha_bounds();
    if (!bounds) return CoreError::message("layer is empty");
    TileMap out = rewrite_region(source, *bounds, radius_of(width), trap_pixel);
    return session.execute(std::make_unique<ReplaceLayerTiles>(layer->id, std::move(out), "Trap"));
}

Status apply_matting(EditSession& session, std::string_view kind, float width) {
    auto layer = active_layer_pixels(session);
    ORVANE_TRY(layer);
    const TileMap source = *layer->tiles;
    // Only pixels with alpha above 0 are written, and they all lie inside these bounds.
    const std::optional<Rect> bounds = source.alpha_bounds();
    if (!bounds) return {};
    // Width is made finite and held to 0 … 1000 before the cast, because converting an
    // out-of-range float to an integer is undefined. The upper limit also bounds the window built
    // for each tile.
    const float rounded = std::isfinite(width) ? std::round(width) : 0.f;
    const int32_t r = radius_of(int32_t(std::clamp(rounded, 0.f, 1000.f)));
    // The default serves "decontaminate" and unknown kinds alike; they differ only in the label.
    PixelRule rule = nearest_solid_pixel;
    if (kind == "remove_black") rule = remove_black_matte;
    if (kind == "remove_white") rule = remove_white_matte;
    TileMap out = rewrite_region(source, *bounds, r, rule);
    return session.execute(std::make_unique<ReplaceLayerTiles>(layer->id, std::move(out), matting_label(kind)));
}

}  // namespace orvane
