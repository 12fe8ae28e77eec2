/*
 * Builds one mask per chosen pixel layer and attaches them in a single undo step. The target
 * layers are first filtered into two parallel lists, ids and tiles, and either mask builder
 * returns a list in that same order, so one index ties layer, tiles and mask together. The
 * panorama builder looks at content rectangles alone, the stack builder compares focus values
 * pixel by pixel. An empty entry means that the layer gets no mask.
 */
#include "image/auto_blend_layers.h"

#include <algorithm>
#include <memory>

#include "base/parallel.h"
#include "image/image_sources.h"
#include "layers/auto_blend_maps.h"
#include "model/undo_steps.h"
#include "model/undo_steps_layers.h"

namespace orvane {
namespace {

// Distance in pixels from (x, y) to the edge of r (1 on the border), 0 outside it.
int64_t inset(const Rect& r, int32_t x, int32_t y) {
    // The right and bottom edges are exclusive, so both outermost columns give 1. For x from 0 and
    // width 10, looking at x alone, x = 0 gives min(1, 10) = 1, x = 4 gives 5 and x = 9 gives 1.
    if (!r.contains(x, y)) return 0;
    return std::min({int64_t(x) - r.x + 1, r.right() - x, int64_t(y) - r.y + 1, r.bottom() - y});
}

// Computes the mask tile by tile in parallel, then decides whether it is worth keeping. Only
// rectangles with a smaller index are consulted, so the order of rects decides which layer fades
// over which.
std::optional<TileMap> panorama_mask(const std::vector<Rect>& rects, size_t i) {
    const Rect& r = rects[i];
    // An empty rectangle has no last row or column, which the tile range below relies on.
    if (r.empty()) return std::nullopt;
    std::vector<TileCoord> coords;
    for (int32_t ty = tile_of(r.y); ty <= tile_of(int32_t(r.bottom() - 1)); ++ty)
        for (int32_t tx = tile_of(r.x); tx <= tile_of(int32_t(r.right() - 1)); ++tx) coords.push_back({tx, ty});
    struct Tile {
        // The flag is kept per tile so that the parallel tasks don't write to a shared one; the
        // flags are combined once the tasks are done.
        ColorTileRef tile;
        bool blends = false;
    };
    auto tiles = parallel_collect(coords.size(), [&](size_t k) {
        const TileCoord c = coords[k];
        Tile out{make_zero_tile<kColorTileFloats>(), false};
        const int32_t x0 = c.tx * kTileSize, y0 = c.ty * kTileSize;
        for (int32_t y = std::max(y0, r.y); y < std::min<int64_t>(y0 + kTileSize, r.bottom()); ++y)
            for (int32_t x = std::max(x0, r.x); x < std::min<int64_t>(x0 + kTileSize, r.right()); ++x) {
                int64_t prev = 0;
                // Takes the deepest earlier rectangle at this pixel; 0 means that none holds it,
                // and w then stays 1.
                for (size_t j = 0; j < i; ++j) prev = std::max(prev, inset(rects[j], x, y));
                float w = 1.f;
                if (prev > 0) {
                    const int64_t own = inset(r, x, y);
                    // The loops stay inside r, so own is at least 1 and the divisor is positive.
                    // With tall rectangles spanning x 0 … 99 and 60 … 159, the upper layer's
                    // weight rises from 1 / 41 at x = 60 through 20 / 41 at x = 79 to 40 / 41 at x
                    // = 99.
                    w = float(double(own) / double(own + prev));
                    out.blends = out.blends || w != 1.f;
                }
                float* p = out.tile->floats() + 4 * (size_t(y - y0) * kTileSize + size_t(x - x0));
                // Alpha is set for pixels inside the rectangle; the rest of the tile keeps the
                // zeros it was made with.
                p[0] = p[1] = p[2] = w, p[3] = 1.f;
            }
        return out;
    });
    // Without a blended pixel the mask would be plain white over the rectangle, so no mask is
    // returned and the layer stays as it is.
    if (std::none_of(tiles.begin(), tiles.end(), [](const Tile& t) { return t.blends; })) return std::nullopt;
    TileMap mask;
    for (size_t k = 0; k < coords.size(); ++k) mask.put_tile(coords[k].tx, coords[k].ty, std::move(tiles[k].tile));
    return mask;
}

// Every layer's mask from the winners of the unblurred focus measure.
Result<std::vector<std::optional<TileMap>>> stack_masks(const std::vector<const TileMap*>& layers, int32_t w,
                                                        int32_t h) {
    // The labels and the running best come before the helpers' own guard: check it first.
    if (!auto_blend_buffer_floats(w, h)) return CoreError::message("the area is too large to process");
    const size_t n = size_t(std::max(w, 0)) * size_t(std::max(h, 0));
    std::vector<size_t> labels(n, 0);
    std::vector<float> best;
    for (size_t li = 0; li < layers.size(); ++li) {
        // One focus map is held at a time next to the running best, so memory for the maps does
        // not grow with the number of layers.
        Result<std::vector<float>> focus = auto_blend_focus_map(*layers[li], w, h);
        if (!focus) return focus.error();
        // The lowest layer's map becomes the starting best; the labels already name layer 0 for
        // each pixel.
        if (li == 0) {
            best = std::move(*focus);
            continue;
        }
        // Only a strictly greater focus wins: ties keep the lower layer.
        for (size_t i = 0; i < n; ++i)
            if ((*focus)[i] > best[i]) best[i] = (*focus)[i], labels[i] = li;
    }
    // The labels are positions in layers, not layer ids, and the masks are expected back in the
    // same order.
    Result<std::vector<TileMap>> masks = auto_blend_masks(layers.size(), labels, w, h);
    if (!masks) return masks.error();
    std::vector<std::optional<TileMap>> out;
    for (TileMap& m : *masks) out.emplace_back(std::move(m));
    return out;
}

}  // namespace

std::vector<std::optional<TileMap>> panorama_blend_masks(const std::vector<Rect>& rects) {
    std::vector<std::optional<TileMap>> out;
    out.reserve(rects.size());
    for (size_t i = 0; i < rects.size(); ++i) out.push_back(i == 0 ? std::nullopt : panorama_mask(rects, i));
    return out;
}

Status auto_blend_layers(EditSession& session, bool stack) {
    Document& doc = session.document;
    std::vector<LayerId> ids;
    std::vector<const TileMap*> tiles;
    // Ids that no longer resolve and layers that hold no pixels are dropped here, before the count
    // is tested: two groups and one pixel layer among the targets still fail. Both lists must grow
    // together, since masks are matched to ids by index.
    for (const LayerId id : session.target_layer_ids()) {
        const Layer* layer = doc.find_layer(id);
        if (!layer || !is_pixel_layer(*layer) || !doc.locate_layer(id)) continue;
        ids.push_back(id);
        tiles.push_back(layer->tiles());
    }
    if (ids.size() < 2) return CoreError::message("select two or more layers to blend");
    const int32_t w = int32_t(doc.width), h = int32_t(doc.height);
    std::vector<std::optional<TileMap>> masks;
    if (stack) {
        auto made = stack_masks(tiles, w, h);
        if (!made) return made.error();
        masks = std::move(*made);
    } else {
        std::vector<Rect> rects;
        // A layer without content stands in with the whole canvas as its rectangle.
        for (const TileMap* t : tiles) rects.push_back(t->alpha_bounds().value_or(Rect{0, 0, w, h}));
        masks = panorama_blend_masks(rects);
    }
    std::vector<UndoCommandPtr> steps;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!masks[i]) continue;
        Layer mask_layer = doc.new_raster_layer("Layer Mask");
        mask_layer.content = std::move(*masks[i]);
        steps.push_back(std::make_unique<SetMask>("Auto-Blend Layers", ids[i], LayerMask(std::move(mask_layer), 0.f)));
    }
    // Nothing to mask counts as success, and returning here avoids an empty entry in the history.
    if (steps.empty()) return {};
    return session.execute(std::make_unique<CompoundStep>("Auto-Blend Layers", std::move(steps)));
}

}  // namespace orvane
