/*
 * Follows the painted mask to its owner, checks that the session's cached renderings belong to
 * that owner, and rewrites the owner's tiles inside the rectangle. Each failed check returns
 * before a pixel is written.
 */
#include "paint/smart_filter_refresh.h"

#include <algorithm>
#include <optional>

#include "model/smart_object.h"
#include "pixels/tile_map_bounds.h"
#include "pixels/tile_region_ops.h"

namespace orvane {
namespace {

bool has_live_filters(const SmartObject& smart) {
    return smart.filters_enabled && smart.filter_mask_enabled &&
           std::any_of(smart.filters.begin(), smart.filters.end(), [](const SmartFilter& f) { return f.enabled; });
}

// The unfiltered pixel moved towards the filtered one by the mask's weight, as a mix of
// premultiplied colours stored straight.
Rgba remix(const Rgba& U, const Rgba& F, const Rgba& M) {
    // The mask's luminance times its alpha: an opaque mid grey of 0.5 gives 0.5, a fully
    // transparent white gives 0. A NaN weight fails the next test and yields the unfiltered pixel.
    const float k = std::clamp((0.299f * M.r + 0.587f * M.g + 0.114f * M.b) * M.a, 0.f, 1.f);
    if (!(k > 0.f)) return U;
    const float a = U.a + (F.a - U.a) * k;
    if (!(a > 0.f)) return Rgba{0.f, 0.f, 0.f, a};
    // Example: u 0.2 at alpha 1, f 1 at alpha 0.5 and k 0.5 give a = 0.75 and (0.2 + 0.5 × 0.3) /
    // 0.75, about 0.47.
    auto channel = [&](float u, float f) { return (u * U.a + k * (f * F.a - u * U.a)) / a; };
    return Rgba{channel(U.r, F.r), channel(U.g, F.g), channel(U.b, F.b), a};
}

}  // namespace

void refresh_smart_filter_rect(EditSession& session, LayerId painted, const Rect& rect) {
    Document& doc = session.document;
    const std::optional<LayerId> owner_id = doc.side_layer_owner(painted);
    if (!owner_id) return;
    const Layer* owner = doc.find_layer(*owner_id);
    if (!owner || !owner->smart || !has_live_filters(*owner->smart)) return;
    const std::optional<SmartRenderCache>& cache = session.smart_render_cache;
    if (!cache || cache->layer != *owner_id || !cache->unfiltered || !cache->filtered) return;
    // Holding the pointers by value keeps both renderings alive to the end, whatever happens to
    // the session's cache.
    const std::shared_ptr<const TileMap> unfiltered = cache->unfiltered, filtered = cache->filtered;

    // The two bounds are united because a filter may spread pixels past the unfiltered edge, or
    // remove some inside it.
    std::optional<Rect> grid = tile_map_bounds(*unfiltered);
    if (const auto g = tile_map_bounds(*filtered)) grid = grid ? Rect::bounding(*grid, *g) : *g;
    if (!grid) return;
    const Rect area = Rect::intersection(*grid, rect);
    if (area.empty()) return;

    // The owner's pixels from before the first remix, kept once per owner.
    if (!owner->tiles()) return;
    // Must precede the first write below, or the kept tiles would already contain a remix. A later
    // call for the same owner leaves them alone; a different owner replaces them.
    if (session.pending_owner_tiles.layer != *owner_id || !session.pending_owner_tiles.tiles)
        session.pending_owner_tiles = PendingOwnerTiles{*owner_id, *owner->tiles()};

    auto mask_found = doc.layer_tiles(painted);
    if (!mask_found.ok()) return;
    const TileMap mask = **mask_found;  // shares the tiles
    auto out_found = doc.layer_tiles_mut(*owner_id);
    if (!out_found.ok()) return;
    TileMap& out = **out_found;

    // Going tile by tile makes `c` the tile of each pixel in the inner loops, as the tile test
    // there requires.
    for (const TileCoord c : tile_coords_of_rect(area)) {
        const Rect part = tile_overlap(c, area);
        for (int32_t y = part.y; y < part.bottom(); ++y)
            for (int32_t x = part.x; x < part.right(); ++x) {
                // Mixes from the cached renderings and not from the current output, so refreshing
                // the same area repeatedly does not build up. A transparent result is still
                // written where a tile exists, to clear what was there.
                const Rgba p = remix(unfiltered->read_pixel(x, y), filtered->read_pixel(x, y), mask.read_pixel(x, y));
                // Transparent results create no tiles.
                if (p.a > 0.f || out.has_tile(c.tx, c.ty)) out.write_pixel(x, y, p);
            }
    }
}

}  // namespace orvane
