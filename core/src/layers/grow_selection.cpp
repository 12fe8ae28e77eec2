/*
 * Extends a selection by colour in two passes over the flattened document. The first gathers the
 * lowest and highest value of each channel under the selected pixels, and the tolerance then
 * widens that range. The second builds a new mask, either by testing each canvas tile on its own
 * or by flooding outwards from the selected pixels. Both ways use the same pixel test and write 1
 * or nothing, and the old selection is read until the new mask is finished.
 */
#include "layers/grow_selection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "base/parallel.h"
#include "composite/flatten_documents.h"

namespace orvane {
namespace {

// A box in RGBA space. It starts inverted, low 1 and high 0, so the first pixel within 0 … 1 sets
// both ends; left empty and widened by less than 0.5, it matches nothing.
struct ColourRange {
    std::array<float, 4> low{1.f, 1.f, 1.f, 1.f};
    std::array<float, 4> high{0.f, 0.f, 0.f, 0.f};

    void include(const float* p) {
        for (int c = 0; c < 4; ++c) {
            // One NaN channel is left out while the pixel's other channels still count.
            if (std::isnan(p[c])) continue;
            low[c] = std::min(low[c], p[c]);
            high[c] = std::max(high[c], p[c]);
        }
    }
    // Selected reds of 0.2 and 0.4 with a tolerance of 0.1 match 0.1 … 0.5. The tolerance is on
    // the scale of the channel values, not 0 … 255.
    void widen(float tolerance) {
        for (int c = 0; c < 4; ++c) {
            low[c] -= tolerance;
            high[c] += tolerance;
        }
    }
    bool matches(const float* p) const {
        for (int c = 0; c < 4; ++c)
            if (!(low[c] <= p[c] && p[c] <= high[c])) return false;
        return true;
    }
};

constexpr float kTransparent[4] = {0.f, 0.f, 0.f, 0.f};

// The composite and the selection read by pixel, the tiles of the last lookup kept (a
// scanline stays in one tile for up to 256 pixels).
class GrowPixels {
public:
    GrowPixels(const TileMap& composite, const MaskTiles& selection, const ColourRange& range)
        : composite_(composite), selection_(selection), range_(range) {}

    // The half-selected limit must agree with the one used when gathering the range and when
    // starting the flood.
    bool seed(int32_t x, int32_t y) { return select(x, y)[index(x, y)] >= 0.5f; }
    // A seed or a pixel of matching colour.
    bool passable(int32_t x, int32_t y) {
        // Selected pixels pass whatever their colour, so one with a NaN channel stays in the
        // result too.
        if (seed(x, y)) return true;
        const float* c = colour(x, y);
        return range_.matches(c ? c + index(x, y) * 4 : kTransparent);
    }

private:
    static size_t index(int32_t x, int32_t y) { return size_t(in_tile(y)) * kTileSize + size_t(in_tile(x)); }
    // Returns null for a tile the composite lacks; the caller reads such pixels as transparent
    // black. The lookup changes the remembered tile, so one object must not be shared between
    // threads.
    const float* colour(int32_t x, int32_t y) {
        const TileCoord c{tile_of(x), tile_of(y)};
        if (!(c == colour_at_)) {
            colour_at_ = c;
            colour_ = composite_.tile(c.tx, c.ty);
        }
        return colour_;
    }
    const float* select(int32_t x, int32_t y) {
        const TileCoord c{tile_of(x), tile_of(y)};
        if (!(c == select_at_)) {
            select_at_ = c;
            select_ = selection_.tile(c.tx, c.ty);
            // A missing selection tile is replaced by a shared tile of zeros, so the pixel test
            // needs no null check.
            if (select_ == nullptr) select_ = zeros_.data();
        }
        return select_;
    }

    const TileMap& composite_;
    const MaskTiles& selection_;
    const ColourRange& range_;
    // Starts at a coordinate that no canvas tile has, so the first lookup always goes to the map.
    TileCoord colour_at_{INT32_MIN, INT32_MIN}, select_at_{INT32_MIN, INT32_MIN};
    const float* colour_ = nullptr;
    const float* select_ = nullptr;
    inline static const std::array<float, kMaskTileFloats> zeros_{};
};

// The canvas size in pixels and in tiles, rounded up: with 256-pixel tiles a width of 256 gives
// one column and 257 gives two. Width and height must stay declared before columns and rows, which
// are computed from them.
struct CanvasGrid {
    int32_t width, height, columns, rows;
    explicit CanvasGrid(const Document& doc)
        : width(int32_t(doc.width)),
          height(int32_t(doc.height)),
          columns(width > 0 ? (width - 1) / kTileSize + 1 : 0),
          rows(height > 0 ? (height - 1) / kTileSize + 1 : 0) {}
    size_t tiles() const { return size_t(columns) * size_t(rows); }
};

ColourRange selected_colour_range(const TileMap& composite, const MaskTiles& selection, const CanvasGrid& grid) {
    ColourRange range;
    for (const TileCoord& c : selection.sorted_coords()) {
        // A selection may hold tiles beyond the canvas; they're skipped, and edge tiles are cut to
        // the canvas below, so outside pixels can't widen the range.
        if (c.tx < 0 || c.ty < 0 || c.tx >= grid.columns || c.ty >= grid.rows) continue;
        const float* s = selection.tile(c.tx, c.ty);
        const float* colour = composite.tile(c.tx, c.ty);
        const int32_t w = std::min(kTileSize, grid.width - c.tx * kTileSize);
        const int32_t h = std::min(kTileSize, grid.height - c.ty * kTileSize);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = size_t(y) * kTileSize + size_t(x);
                // Selected pixels without a composite tile count as transparent black, so
                // selecting an empty area makes empty areas match.
                if (s[i] >= 0.5f) range.include(colour ? colour + i * 4 : kTransparent);
            }
    }
    return range;
}

// Similar: every canvas tile on its own, on the pool.
MaskTiles similar_pixels(const TileMap& composite, const MaskTiles& selection, const ColourRange& range,
                         const CanvasGrid& grid) {
    std::vector<MaskTileRef> made = parallel_collect(grid.tiles(), [&](size_t t) -> MaskTileRef {
        // Tiles are numbered row by row: with 3 columns, t = 5 is column 2, row 1. An empty canvas
        // has no tiles, so the division by columns isn't reached.
        const int32_t tx = int32_t(t % size_t(grid.columns)), ty = int32_t(t / size_t(grid.columns));
        // One reader per tile, because its remembered lookups can't be shared between the pool's
        // threads.
        GrowPixels pixels(composite, selection, range);
        const int32_t x0 = tx * kTileSize, y0 = ty * kTileSize;
        const int32_t w = std::min(kTileSize, grid.width - x0), h = std::min(kTileSize, grid.height - y0);
        MaskTileRef tile;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                if (!pixels.passable(x0 + x, y0 + y)) continue;
                // Created at the first match, so a tile without any stays null and is left out of
                // the result.
                if (!tile) tile = make_zero_tile<kMaskTileFloats>();
                tile->floats()[size_t(y) * kTileSize + size_t(x)] = 1.f;
            }
        return tile;
    });
    MaskTiles out;
    for (size_t t = 0; t < made.size(); ++t)
        if (made[t]) out.put_tile(int32_t(t % size_t(grid.columns)), int32_t(t / size_t(grid.columns)), std::move(made[t]));
    return out;
}

// Grow: the passable pixels (seeds and matching colours) joined to a seed, filled span by
// span from an explicit stack. The region is the same whatever order spans are taken in.
MaskTiles grown_pixels(const TileMap& composite, const MaskTiles& selection, const ColourRange& range,
                       const CanvasGrid& grid) {
    GrowPixels pixels(composite, selection, range);
    MaskTiles out;
    // The output mask doubles as the record of visited pixels, which is what makes the flood end.
    const auto filled = [&](int32_t x, int32_t y) {
        const float* t = out.tile(tile_of(x), tile_of(y));
        return t != nullptr && t[size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))] != 0.f;
    };
    std::vector<std::pair<int32_t, int32_t>> stack;
    const auto fill_from = [&](int32_t sx, int32_t sy) {
        stack.push_back({sx, sy});
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            // A pixel can be pushed from the row above and the row below before it's taken; the
            // later copy is dropped here.
            if (filled(x, y)) continue;
            int32_t left = x, right = x;
            while (left > 0 && !filled(left - 1, y) && pixels.passable(left - 1, y)) --left;
            while (right + 1 < grid.width && !filled(right + 1, y) && pixels.passable(right + 1, y)) ++right;
            for (int32_t px = left; px <= right; ++px)
                out.tile_mut(tile_of(px), tile_of(y))[size_t(in_tile(y)) * kTileSize + size_t(in_tile(px))] = 1.f;
            // Only the pixels directly above and below the span are looked at, so regions touching
            // just at a corner aren't joined.
            for (const int32_t ny : {y - 1, y + 1}) {
                if (ny < 0 || ny >= grid.height) continue;
                bool in_run = false;
                for (int32_t px = left; px <= right; ++px) {
                    const bool open = !filled(px, ny) && pixels.passable(px, ny);
                    // One entry per open run is enough, since a popped pixel spreads both ways.
                    // For a span 2 … 7 with 2, 3 and 6 open in the next row, only 2 and 6 are
                    // pushed.
                    if (open && !in_run) stack.push_back({px, ny});
                    in_run = open;
                }
            }
        }
    };
    // Each selected pixel not yet reached starts its own flood, so separate parts of a selection
    // all grow.
    for (const TileCoord& c : selection.sorted_coords()) {
        if (c.tx < 0 || c.ty < 0 || c.tx >= grid.columns || c.ty >= grid.rows) continue;
        const float* s = selection.tile(c.tx, c.ty);
        const int32_t x0 = c.tx * kTileSize, y0 = c.ty * kTileSize;
        const int32_t w = std::min(kTileSize, grid.width - x0), h = std::min(kTileSize, grid.height - y0);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (s[size_t(y) * kTileSize + size_t(x)] >= 0.5f && !filled(x0 + x, y0 + y)) fill_from(x0 + x, y0 + y);
    }
    return out;
}

}  // namespace

Status grow_selection_by_color(EditSession& session, bool contiguous, float tolerance) {
    const Document& doc = session.document;
    if (!doc.selection) return CoreError::message("nothing selected");
    const CanvasGrid grid(doc);
    const TileMap composite = flatten_document_to_dense_tiles(doc);
    // A reference into the document, so the new mask is built apart from it and handed over only
    // at the end.
    const MaskTiles& selection = *doc.selection;
    ColourRange range = selected_colour_range(composite, selection, grid);
    range.widen(tolerance);
    MaskTiles grown = contiguous ? grown_pixels(composite, selection, range, grid)
                                 : similar_pixels(composite, selection, range, grid);
    return session.set_selection(std::move(grown));
}

}  // namespace orvane
