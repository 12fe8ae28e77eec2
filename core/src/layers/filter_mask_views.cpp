/*
 * Keeps a smart object's filter mask and the side layer that displays it in step, in both
 * directions. Writing a mask to the side layer also stores a view: the tiles written and the mask
 * they came from. Because copies share tiles until one is changed, comparing the side layer with
 * its view later shows whether it was painted. Painted tiles become a new mask, the owner is
 * rendered again through an applied step, and the view is brought up to date.
 */
#include "layers/filter_mask_views.h"

#include <algorithm>

#include "layers/smart_filter_render.h"
#include "layers/smart_object_render.h"
#include "model/smart_object.h"
#include "model/undo_steps_pixels.h"
#include "pixels/tile_blend.h"
#include "selection/filter_mask_tiles.h"

namespace orvane {
namespace {

Rect host_canvas(const Document& doc) { return Rect{0, 0, int32_t(doc.width), int32_t(doc.height)}; }

// Both none, or the same coordinates holding the very same shared tiles.
bool same_mask(const std::optional<MaskTiles>& a, const std::optional<MaskTiles>& b) {
    // Compares tile identity, not values: equal masks held in separate tiles count as different,
    // which costs a redraw but no pixel comparison.
    if (!a || !b) return !a && !b;
    return a->shares_all_tiles_with(*b);
}

const SideLayer* side_layer_entry(const Document& doc, LayerId side) {
    for (const SideLayer& entry : doc.side_layers)
        if (entry.layer.id == side) return &entry;
    return nullptr;
}

FilterMaskView* view_of(EditSession& session, LayerId side) {
    for (FilterMaskView& view : session.filter_mask_views)
        if (view.mask_layer == side) return &view;
    return nullptr;
}

}  // namespace

std::optional<std::pair<std::shared_ptr<const TileMap>, std::shared_ptr<const TileMap>>> cached_smart_render(
    EditSession& session, LayerId layer_id) {
    // A hit is decided by the layer id alone, so a change to the object's content, its filters or
    // the canvas shows up here only once the cache has been dropped.
    if (const std::optional<SmartRenderCache>& cache = session.smart_render_cache;
        cache && cache->layer == layer_id && cache->unfiltered && cache->filtered)
        return std::pair{cache->unfiltered, cache->filtered};
    const Layer* layer = session.document.find_layer(layer_id);
    if (!layer || !layer->smart) return std::nullopt;
    SmartObject copy = layer->smart->clone();
    // The mask is removed from a clone, so the stored renderings don't depend on it and stay
    // usable while the mask is being painted.
    copy.filter_mask.reset();
    const Rect canvas = host_canvas(session.document);
    auto unfiltered = std::make_shared<const TileMap>(render_smart_object(copy, canvas));
    auto filtered = std::make_shared<const TileMap>(render_smart_object_filtered(copy, canvas));
    session.smart_render_cache = SmartRenderCache{unfiltered, layer_id, filtered};
    // The caller shares ownership of both renderings, so they outlive a later replacement of the
    // cache.
    return std::pair{std::move(unfiltered), std::move(filtered)};
}

void evaluate_filter_mask(EditSession& session, LayerId side, bool force) {
    Document& doc = session.document;
    const SideLayer* entry = side_layer_entry(doc, side);
    if (!entry) return;
    const Layer* owner = doc.find_layer(entry->owner);
    if (!owner || !owner->smart) return;
    const std::optional<MaskTiles> mask = owner->smart->filter_mask;
    FilterMaskView* view = view_of(session, side);
    if (view && !force && same_mask(view->mask, mask)) return;
    const TileMap tiles =
        mask_to_rgba_tiles(mask ? *mask : smart_content_bounds_mask(host_canvas(doc), *owner->smart));
    // The side layer and the view get copies of the same map and so share its tiles; that sharing
    // is what later marks the layer as unpainted.
    if (auto target = doc.layer_tiles_mut(side); target.ok()) **target = tiles;
    view = view_of(session, side);
    if (view) *view = FilterMaskView{tiles, side, mask};
    else session.filter_mask_views.push_back(FilterMaskView{tiles, side, mask});
}

void refresh_filter_mask_views(EditSession& session) {
    // The ids are gathered first, so the loop that changes the document doesn't walk its side
    // layer list at the same time.
    std::vector<LayerId> sides;
    for (const SideLayer& entry : session.document.side_layers) sides.push_back(entry.layer.id);
    for (const LayerId side : sides) evaluate_filter_mask(session, side, false);
}

Status follow_filter_masks(EditSession& session, const std::string& step_name, std::vector<UndoCommandPtr>& applied) {
    Document& doc = session.document;
    // A copy, because the loop rewrites entries of the session's own list.
    const std::vector<FilterMaskView> views = session.filter_mask_views;
    for (const FilterMaskView& view : views) {
        const SideLayer* entry = side_layer_entry(doc, view.mask_layer);
        if (!entry || !entry->layer.tiles()) continue;
        const TileMap& painted = *entry->layer.tiles();
        if (painted.shares_all_tiles_with(view.tiles)) continue;
        const LayerId owner_id = entry->owner;
        const Layer* owner = doc.find_layer(owner_id);
        // Painting counts only while the owner still has the mask this view was made from; if the
        // mask was changed some other way, the view is skipped.
        if (!owner || !owner->smart || !same_mask(owner->smart->filter_mask, view.mask)) continue;

        MaskTiles mask = rgba_tiles_to_mask(painted);
        SmartObject smart = owner->smart->clone();
        smart.filter_mask = mask;
        std::optional<TileMap> pixels;
        // With live filters and the mask switched on, only the blend between the two stored
        // renderings depends on the mask, so the filters needn't run again. Other cases take the
        // full render below.
        if (smart_filters_live(smart) && smart.filter_mask_enabled) {
            if (auto render = cached_smart_render(session, owner_id)) {
                // The filtered map is copied because the blend takes its own map while the cached
                // one must stay as it is.
                TileMap blended = blend_tiles_through_mask(*render->first, TileMap(*render->second), &mask);
                blended.prune_empty_tiles();
                pixels = std::move(blended);
            }
        }
        if (!pixels) pixels = render_smart_object_filtered(smart, host_canvas(doc));
        // The live previews' changes go back first, so the step holds the pixels from before.
        if (session.pending_owner_tiles.tiles) {
            if (auto target = doc.layer_tiles_mut(session.pending_owner_tiles.layer); target.ok())
                **target = std::move(*session.pending_owner_tiles.tiles);
            // Cleared after the restore, so a second view in this loop doesn't put the old pixels
            // back over the step just applied.
            session.pending_owner_tiles.tiles.reset();
        }
        auto step = std::make_unique<PixelStep>(owner_id, std::make_unique<SmartObject>(std::move(smart)),
                                                std::move(*pixels), step_name);
        // On failure this returns before the step is appended; steps from earlier views stay
        // applied and listed in `applied`.
        ORVANE_TRY(step->apply(doc));
        applied.push_back(std::move(step));
        // Looked up again, since applying the step changed the document. Recording the current
        // tiles with the new mask makes the next call see the layer as unpainted.
        const SideLayer* again = side_layer_entry(doc, view.mask_layer);
        if (FilterMaskView* record = view_of(session, view.mask_layer); record && again && again->layer.tiles())
            *record = FilterMaskView{*again->layer.tiles(), view.mask_layer, std::move(mask)};
    }
    return {};
}

}  // namespace orvane
