/*
 * Adds, applies, removes and edits a layer's mask through undo steps, making new pixels tile by
 * tile in parallel. Adding and applying run in three stages: a check on the session, pixels made
 * from a document, and the result recorded, with the id from the check passed through the other
 * two. Inverting and toggling copy the mask, change the copy and hand it over in a SetMask step. A
 * density or feather drag instead writes to the document's mask directly and keeps the starting
 * values in the session until the commit.
 */
#include "layers/layer_masks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/parallel.h"
#include "layers/layer_tree_commands.h"
#include "model/undo_steps.h"
#include "model/undo_steps_document.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"
#include "pixels/mask_layer_tiles.h"

namespace orvane {
namespace {

// The pointer leads into the session's document and is null when the id is not found there, so it
// is read before a step changes the document.
struct MaskedLayer {
    LayerId id;
    const Layer* layer = nullptr;
};

// The target layer and whether it was found.
Result<MaskedLayer> resolve_target(const EditSession& session) {
    Result<LayerId> target = active_target_layer_id(session);
    if (!target) return target.error();
    return MaskedLayer{*target, session.document.find_layer(*target)};
}

// The target, which must carry a mask: "layer has no mask" otherwise (a missing layer too).
Result<MaskedLayer> resolve_masked_target(const EditSession& session) {
    Result<MaskedLayer> target = resolve_target(session);
    if (!target) return target.error();
    if (target->layer == nullptr || !target->layer->mask) return CoreError::message("layer has no mask");
    return *target;
}

Rect canvas_rect(const Document& doc) { return Rect{0, 0, int32_t(doc.width), int32_t(doc.height)}; }

// One opaque grey pixel (v, v, v, 1) per alpha of the layer, tile for tile.
TileMap grey_from_alpha(const TileMap& tiles) {
    const std::vector<TileCoord> coords = tiles.sorted_coords();
    std::vector<ColorTileRef> made = parallel_collect(coords.size(), [&](size_t i) {
        const float* src = tiles.tile(coords[i].tx, coords[i].ty);
        ColorTileRef tile = make_zero_tile<kColorTileFloats>();
        float* dst = tile->floats();
        for (size_t p = 0; p < kMaskTileFloats; ++p) {
            // The fourth float of a pixel is its alpha: an alpha of 0.25 gives (0.25, 0.25, 0.25,
            // 1).
            const float v = src[p * 4 + 3];
            dst[p * 4] = dst[p * 4 + 1] = dst[p * 4 + 2] = v;
            dst[p * 4 + 3] = 1.f;
        }
        return tile;
    });
    TileMap grey;
    for (size_t i = 0; i < coords.size(); ++i) grey.put_tile(coords[i].tx, coords[i].ty, std::move(made[i]));
    return grey;
}

// The weights add up to 1, so a grey (v, v, v) gives back v.
float luma(const float* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

Status commit_mask_copy(EditSession& session, const MaskedLayer& target, LayerMask mask, std::string label) {
    return session.execute(std::make_unique<SetMask>(std::move(label), target.id, std::move(mask)));
}

}  // namespace

CoreError nothing_selected_error() { return CoreError::message("nothing selected"); }

// Reads the session without changing it. With a mask layer active the target is its owner, which
// already has a mask, so the call is refused.
Result<LayerId> check_mask_addition(const EditSession& session, std::string_view keyword) {
    Result<MaskedLayer> target = resolve_target(session);
    if (!target) return target.error();
    if (target->layer == nullptr) return CoreError::layer_not_found(target->id);
    if (target->layer->mask) return CoreError::message("layer already has a mask");
    if (adds_mask_by_selection(keyword) && !session.document.selection) return nothing_selected_error();
    if (keyword == "from_transparency" && target->layer->is_group()) return CoreError::is_group(target->id);
    return target->id;
}

bool adds_mask_by_selection(std::string_view keyword) {
    return keyword == "reveal_selection" || keyword == "hide_selection";
}

// A mask with the same value everywhere needs no tiles, just a default: hide_all sets 0, while
// reveal_all and unknown words match no branch and keep 1.
Result<NewMaskTiles> new_mask_tiles(const Document& doc, LayerId target, std::string_view keyword) {
    NewMaskTiles made;
    if (keyword == "hide_all") {
        made.default_value = 0.f;
    } else if (adds_mask_by_selection(keyword)) {
        if (!doc.selection) return nothing_selected_error();
        const bool reveal = keyword == "reveal_selection";
        // Revealing passes 1 and then 0, hiding 0 and then 1. The second number is also the
        // default, so the area without tiles agrees with the outside of the selection.
        made.tiles = mask_layer_tiles_from_selection(*doc.selection, reveal ? 1.f : 0.f, reveal ? 0.f : 1.f,
                                                     canvas_rect(doc));
        made.default_value = reveal ? 0.f : 1.f;
    } else if (keyword == "from_transparency") {
        const Layer* layer = doc.find_layer(target);
        // Looked up and checked again, since the document may be a copy of the one the check ran
        // on, and the tiles are dereferenced below.
        if (!layer) return CoreError::layer_not_found(target);
        if (layer->is_group()) return CoreError::is_group(target);
        made.tiles = grey_from_alpha(*layer->tiles());
        // Where the layer has no tile it is transparent, and an alpha of 0 means hidden.
        made.default_value = 0.f;
    }
    return made;
}

Result<LayerId> record_mask_addition(EditSession& session, LayerId target, std::string_view keyword,
                                     NewMaskTiles made) {
    Document& doc = session.document;
    Layer mask_layer = doc.new_raster_layer("Layer Mask");
    mask_layer.content = std::move(made.tiles);
    // Taken now because the layer is moved into the mask below.
    const LayerId mask_id = mask_layer.id;

    std::vector<UndoCommandPtr> steps;
    steps.push_back(
        std::make_unique<SetMask>("Add Layer Mask", target, LayerMask(std::move(mask_layer), made.default_value)));
    if (adds_mask_by_selection(keyword)) steps.push_back(std::make_unique<SetSelection>("Deselect", std::nullopt));
    ORVANE_TRY(session.execute(std::make_unique<CompoundStep>("Add Layer Mask", std::move(steps))));
    session.active_layer = mask_id;
    return mask_id;
}

Result<LayerId> add_layer_mask(EditSession& session, std::string_view keyword) {
    Result<LayerId> target = check_mask_addition(session, keyword);
    ORVANE_TRY(target);
    Result<NewMaskTiles> made = new_mask_tiles(session.document, *target, keyword);
    ORVANE_TRY(made);
    return record_mask_addition(session, *target, keyword, std::move(made).value());
}

// Tells a missing layer from a missing mask, which resolve_masked_target does not.
Result<LayerId> check_mask_application(const EditSession& session) {
    Result<MaskedLayer> target = resolve_target(session);
    if (!target) return target.error();
    if (target->layer == nullptr) return CoreError::layer_not_found(target->id);
    if (!target->layer->mask) return CoreError::message("layer has no mask");
    if (target->layer->is_group()) return CoreError::is_group(target->id);
    return target->id;
}

Result<TileMap> pixels_through_mask(const Document& doc, LayerId target) {
    const Layer* layer = doc.find_layer(target);
    if (!layer) return CoreError::layer_not_found(target);
    if (!layer->mask) return CoreError::message("layer has no mask");
    if (layer->is_group()) return CoreError::is_group(target);
    const LayerMask& mask = *layer->mask;
    const TileMap& source = *layer->tiles();
    // Fetched once and shared by the tile jobs below, which only read it.
    const std::shared_ptr<const TileMap> coverage = mask.feathered_coverage();
    const std::vector<TileCoord> coords = source.sorted_coords();
    std::vector<ColorTileRef> masked = parallel_collect(coords.size(), [&](size_t i) {
        const TileCoord c = coords[i];
        // A copy, because the source tile belongs to the document and must stay as it is.
        ColorTileRef tile = copy_tile(*source.shared_tile(c.tx, c.ty));
        float* px = tile->floats();
        const int32_t x0 = c.tx * kTileSize, y0 = c.ty * kTileSize;
        // Scales alpha alone and leaves the colour: alpha 0.8 under a mask value of 0.5 becomes
        // 0.4.
        for (int32_t y = 0; y < kTileSize; ++y)
            for (int32_t x = 0; x < kTileSize; ++x)
                px[(size_t(y) * kTileSize + size_t(x)) * 4 + 3] *= mask.sample_with(coverage.get(), x0 + x, y0 + y);
        return tile;
    });
    TileMap result;
    for (size_t i = 0; i < coords.size(); ++i) result.put_tile(coords[i].tx, coords[i].ty, std::move(masked[i]));
    result.prune_empty_tiles();
    return result;
}

// Both steps belong in one entry: with the new pixels in place and the mask still there, a mask
// value of 0.5 would count twice and show 0.25 of the pixel.
Status record_mask_application(EditSession& session, LayerId target, TileMap pixels) {
    std::vector<UndoCommandPtr> steps;
    steps.push_back(std::make_unique<ReplaceLayerTiles>(target, std::move(pixels), "Apply Layer Mask"));
    steps.push_back(std::make_unique<SetMask>("Apply Layer Mask", target, std::nullopt));
    ORVANE_TRY(session.execute(std::make_unique<CompoundStep>("Apply Layer Mask", std::move(steps))));
    // The active layer may have been the mask layer, which has gone with the mask.
    session.active_layer = target;
    return {};
}

Status apply_layer_mask(EditSession& session) {
    Result<LayerId> target = check_mask_application(session);
    ORVANE_TRY(target);
    Result<TileMap> pixels = pixels_through_mask(session.document, *target);
    ORVANE_TRY(pixels);
    return record_mask_application(session, *target, std::move(pixels).value());
}

Status delete_layer_mask(EditSession& session) {
    Result<MaskedLayer> target = resolve_masked_target(session);
    if (!target) return target.error();
    ORVANE_TRY(session.execute(std::make_unique<SetMask>("Delete Layer Mask", target->id, std::nullopt)));
    session.active_layer = target->id;
    return {};
}

Status invert_layer_mask(EditSession& session) {
    Result<MaskedLayer> target = resolve_masked_target(session);
    if (!target) return target.error();
    LayerMask mask = *target->layer->mask;
    const float old_default = mask.default_value;
    if (mask.layer && mask.layer->is_raster()) {
        const TileMap& source = *mask.layer->tiles();
        const std::vector<TileCoord> coords = source.sorted_coords();
        std::vector<ColorTileRef> inverted = parallel_collect(coords.size(), [&](size_t i) {
            const float* src = source.tile(coords[i].tx, coords[i].ty);
            ColorTileRef tile = make_zero_tile<kColorTileFloats>();
            float* dst = tile->floats();
            for (size_t p = 0; p < kMaskTileFloats; ++p) {
                const float* s = src + p * 4;
                // A transparent part of the mask layer counts as the default value, so the two are
                // mixed by alpha: black at alpha 0.25 with a default of 1 gives 0 * 0.25 + 1 *
                // 0.75 = 0.75, stored inverted as 0.25.
                const float v = luma(s) * s[3] + old_default * (1.f - s[3]);
                dst[p * 4] = dst[p * 4 + 1] = dst[p * 4 + 2] = 1.f - v;
                // Opaque, because the default is already mixed in; with the old alpha the new
                // default would be mixed in a second time.
                dst[p * 4 + 3] = 1.f;
            }
            return tile;
        });
        TileMap tiles;
        for (size_t i = 0; i < coords.size(); ++i) tiles.put_tile(coords[i].tx, coords[i].ty, std::move(inverted[i]));
        mask.layer->content = std::move(tiles);
    }
    // Covers the area without tiles, which the loop above does not reach.
    mask.default_value = 1.f - old_default;
    // Coverage worked out from the old values must not be reused. A new cache object, rather than
    // a cleared one, leaves alone any cache shared with the mask in the document.
    mask.cache = std::make_shared<MaskCoverageCache>();
    return commit_mask_copy(session, *target, std::move(mask), "Invert");
}

Status toggle_layer_mask(EditSession& session) {
    Result<MaskedLayer> target = resolve_masked_target(session);
    if (!target) return target.error();
    LayerMask mask = *target->layer->mask;
    std::string label = mask.enabled ? "Disable Layer Mask" : "Enable Layer Mask";
    mask.enabled = !mask.enabled;
    return commit_mask_copy(session, *target, std::move(mask), std::move(label));
}

Status toggle_layer_mask_link(EditSession& session) {
    Result<MaskedLayer> target = resolve_masked_target(session);
    if (!target) return target.error();
    LayerMask mask = *target->layer->mask;
    std::string label = mask.linked ? "Unlink Layer Mask" : "Link Layer Mask";
    mask.linked = !mask.linked;
    return commit_mask_copy(session, *target, std::move(mask), std::move(label));
}

// The first call of a drag saves the mask's values in the tool state, and later calls for the same
// layer keep those instead of the already altered ones. Say feather starts at 10, is dragged to 15
// and 20 and is committed at 20: the saved value stays 10, the mask is put back to 10, and the
// step goes from 10 to 20, so undo returns 10.
Status set_mask_density_feather(EditSession& session, float density, float feather, bool commit) {
    Result<LayerId> target = active_target_layer_id(session);
    if (!target) return target.error();
    Layer* layer = session.document.find_layer_mut(*target);
    if (layer == nullptr) return CoreError::layer_not_found(*target);
    if (!layer->mask) return CoreError::message("layer has no mask");
    density = std::clamp(density, 0.f, 1.f);
    feather = std::clamp(feather, 0.f, 1000.f);

    std::optional<MaskPropertyEdit>& pending = session.tool_state<MaskPropertyEdit>();
    MaskPropertyEdit start{*target, layer->mask->density, layer->mask->feather};
    // A pending drag of another layer is not used; the start is then this layer's present values.
    if (pending && pending->layer == *target) start = *pending;
    // Cleared on every path past the checks, so a commit ends the drag even when it records
    // nothing.
    pending.reset();
    LayerMask& mask = *layer->mask;
    if (!commit) {
        pending = start;
        mask.density = density;
        mask.feather = feather;
        mask.clear_cache();
        return {};
    }
    // Back to the values from before the drag, so that the step below finds them as the old state.
    // When nothing changed, this alone restores the mask.
    mask.density = start.density;
    mask.feather = start.feather;
    mask.clear_cache();
    // Differences below 0.0001 in feather or 0.00001 in density count as no change. When both
    // changed, the entry is named for the feather.
    const bool feather_changed = std::fabs(start.feather - feather) >= 0.0001f;
    if (std::fabs(start.density - density) < 0.00001f && !feather_changed) return {};
    LayerMask changed = mask;
    changed.density = density;
    changed.feather = feather;
    changed.cache = std::make_shared<MaskCoverageCache>();
    return session.execute(
        std::make_unique<SetMask>(feather_changed ? "Mask Feather" : "Mask Density", *target, std::move(changed)));
}

std::optional<MaskTiles> mask_values_as_selection(const LayerMask& mask, uint32_t width, uint32_t height) {
    // Also guards the unsigned subtractions below, which would wrap round at 0.
    if (width == 0 || height == 0) return std::nullopt;
    const std::shared_ptr<const TileMap> coverage = mask.feathered_coverage();
    // Rounds up to whole tiles: a width of kTileSize gives 1 column, kTileSize + 1 gives 2.
    const int32_t columns = int32_t((width - 1) / kTileSize) + 1;
    const int32_t rows = int32_t((height - 1) / kTileSize) + 1;
    const size_t count = size_t(columns) * size_t(rows);
    std::vector<MaskTileRef> made = parallel_collect(count, [&](size_t i) -> MaskTileRef {
        // Tiles are numbered row by row: with 3 columns, i = 4 is tile (1, 1).
        const int32_t tx = int32_t(i % size_t(columns)), ty = int32_t(i / size_t(columns));
        const int32_t x0 = tx * kTileSize, y0 = ty * kTileSize;
        // The last column and row may reach past the canvas; pixels there stay out of the
        // selection.
        const int32_t w = std::min<int32_t>(kTileSize, int32_t(width) - x0);
        const int32_t h = std::min<int32_t>(kTileSize, int32_t(height) - y0);
        MaskTileRef tile;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const float v = mask.sample_with(coverage.get(), x0 + x, y0 + y);
                // A tile is made at its first value above 0, so one without any stays null and is
                // left out of the map below. The negated test also skips NaN.
                if (!(v > 0.f)) continue;
                if (!tile) tile = make_zero_tile<kMaskTileFloats>();
                tile->floats()[size_t(y) * kTileSize + size_t(x)] = v;
            }
        return tile;
    });
    MaskTiles selection;
    for (size_t i = 0; i < count; ++i)
        if (made[i]) selection.put_tile(int32_t(i % size_t(columns)), int32_t(i / size_t(columns)), std::move(made[i]));
    if (selection.empty()) return std::nullopt;
    return selection;
}

Status mask_to_selection(EditSession& session) {
    Result<MaskedLayer> target = resolve_masked_target(session);
    if (!target) return target.error();
    return session.set_selection(
        mask_values_as_selection(*target->layer->mask, session.document.width, session.document.height));
}

}  // namespace orvane
