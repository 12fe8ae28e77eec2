/*
 * Changes one layer's pixels and undoes it, holding as little as each kind of edit allows.
 * Whole-map steps move maps between a pending and a stored slot, one of which is filled between
 * successful calls. Stroke steps either put listed tiles or trade tiles and rows with the layer,
 * tracked by a flag. Shift steps recompute the pixels in either direction, unless a map prepared
 * beforehand still fits the layer. Most of the work moves tile maps or shares tile references
 * rather than copying pixels.
 */
#include "model/undo_steps_pixels.h"

#include <limits>
#include <utility>

#include "model/document.h"
#include "model/layer.h"
#include "model/smart_object.h"
#include "model/undo_steps.h"

namespace orvane {

// These members are defined here because the header only declares SmartObject, and destroying a
// unique_ptr to it needs the complete type.
LayerPixels::LayerPixels() = default;
LayerPixels::LayerPixels(std::unique_ptr<SmartObject> s, TileMap t) : smart(std::move(s)), tiles(std::move(t)) {}
LayerPixels::LayerPixels(LayerPixels&&) noexcept = default;
LayerPixels& LayerPixels::operator=(LayerPixels&&) noexcept = default;
LayerPixels::~LayerPixels() = default;

namespace {

// The layer for writing when it holds a tile map; the lookup's error otherwise.
Result<Layer*> raster_layer_mut(Document& doc, LayerId id) {
    Layer* layer = doc.find_layer_mut(id);
    if (layer == nullptr) return CoreError::layer_not_found(id);
    // A layer without a tile map is reported as a group, so callers may dereference tiles() after
    // this check.
    if (layer->tiles() == nullptr) return CoreError::is_group(id);
    return layer;
}

uint64_t pixels_memory(const std::optional<LayerPixels>& p) {
    if (!p) return 0;
    uint64_t total = tile_map_memory(p->tiles);
    if (p->smart) total = saturating_add(total, smart_object_memory(*p->smart));
    return total;
}

// Negating INT32_MIN overflows int32_t, which is undefined. It becomes -2147483647, whose opposite
// 2147483647 fits.
int32_t reversible(int32_t v) { return v == std::numeric_limits<int32_t>::min() ? -std::numeric_limits<int32_t>::max() : v; }

}  // namespace

Result<LayerPixels> swap_layer_pixels_for_undo(Document& doc, LayerId id, std::unique_ptr<SmartObject> smart,
                                               TileMap tiles) {
    Result<Layer*> found = raster_layer_mut(doc, id);
    if (!found.ok()) return std::move(found).error();
    Layer& layer = **found;
    // Both old parts are moved out before the new ones go in; the lookup above has already passed,
    // so no error can leave the layer half changed.
    LayerPixels previous(std::move(layer.smart), std::move(*layer.tiles()));
    layer.smart = std::move(smart);
    *layer.tiles() = std::move(tiles);
    return previous;
}

// A new step starts with the pair in pending_ and stored_ empty, so only apply can succeed first.
PixelStep::PixelStep(LayerId id, std::unique_ptr<SmartObject> smart, TileMap tiles, std::string name)
    : name_(std::move(name)), id_(id), pending_(LayerPixels(std::move(smart), std::move(tiles))) {}

PixelStep::~PixelStep() = default;

Status PixelStep::exchange(Document& doc, std::optional<LayerPixels>& from, std::optional<LayerPixels>& to,
                           const char* twice_text) {
    // The filled slot tells the state. Apply empties pending_ and puts the layer's old pair in
    // stored_; revert does the opposite. Calling the same one twice finds `from` empty and changes
    // nothing.
    if (!from) return CoreError::message(twice_text);
    // The layer is checked before the value is taken, so a failed call keeps it.
    Result<Layer*> found = raster_layer_mut(doc, id_);
    if (!found.ok()) return std::move(found).error();
    LayerPixels value = std::move(*from);
    from.reset();
    Result<LayerPixels> previous = swap_layer_pixels_for_undo(doc, id_, std::move(value.smart), std::move(value.tiles));
    if (!previous.ok()) return std::move(previous).error();
    to = std::move(*previous);
    // Reached only once the pixels have changed, so a failed call leaves the caches alone.
    doc.clear_mask_caches();
    return {};
}

Status PixelStep::apply(Document& doc) { return exchange(doc, pending_, stored_, "applied twice"); }

Status PixelStep::revert(Document& doc) { return exchange(doc, stored_, pending_, "reverted twice"); }

uint64_t PixelStep::memory() const { return saturating_add(pixels_memory(pending_), pixels_memory(stored_)); }

ReplaceLayerTiles::ReplaceLayerTiles(LayerId id, TileMap tiles, std::string name)
    : name_(std::move(name)), id_(id), pending_(std::move(tiles)) {}

Status ReplaceLayerTiles::exchange(Document& doc, std::optional<TileMap>& from, std::optional<TileMap>& to,
                                   const char* twice_text) {
    if (!from) return CoreError::message(twice_text);
    // Looked up before `from` is moved, so on an error the step keeps its map and can be tried
    // again. Unlike PixelStep, this leaves the layer's smart-object slot untouched.
    Result<TileMap*> target = doc.layer_tiles_mut(id_);
    if (!target.ok()) return std::move(target).error();
    TileMap previous = std::move(**target);
    **target = std::move(*from);
    from.reset();
    to = std::move(previous);
    return {};
}

Status ReplaceLayerTiles::apply(Document& doc) { return exchange(doc, pending_, stored_, "applied twice"); }

Status ReplaceLayerTiles::revert(Document& doc) { return exchange(doc, stored_, pending_, "reverted twice"); }

uint64_t ReplaceLayerTiles::memory() const {
    uint64_t total = 0;
    if (pending_) total = saturating_add(total, tile_map_memory(*pending_));
    if (stored_) total = saturating_add(total, tile_map_memory(*stored_));
    return total;
}

// Here exchanges_ stays false: both lists remain in the step, and apply and revert can be repeated
// without a state check.
StrokeTiles::StrokeTiles(std::string label, LayerId id, std::vector<StrokeTileEntry> before,
                         std::vector<StrokeTileEntry> after)
    : label_(std::move(label)), id_(id), before_(std::move(before)), after_(std::move(after)) {}

// The dabs are already in the layer, so in_layer_ starts true and there is no after list; the
// first revert collects those tiles from the layer.
StrokeTiles::StrokeTiles(InLayer, std::string label, LayerId id, std::vector<StrokeTileEntry> before,
                         std::vector<StrokeBandEntry> banded)
    : label_(std::move(label)),
      id_(id),
      before_(std::move(before)),
      banded_(std::move(banded)),
      exchanges_(true),
      in_layer_(true) {}

namespace {
Status put_stroke_entries(Document& doc, LayerId id, const std::vector<StrokeTileEntry>& entries) {
    Result<TileMap*> target = doc.layer_tiles_mut(id);
    if (!target.ok()) return std::move(target).error();
    // The layer and the step share each tile afterwards. A null entry leaves the position without
    // a tile.
    for (const StrokeTileEntry& e : entries) (*target)->put_tile(e.tx, e.ty, e.tile);
    return {};
}

uint64_t stroke_entries_memory(const std::vector<StrokeTileEntry>& entries) {
    uint64_t total = 0;
    for (const StrokeTileEntry& e : entries) {
        // A held tile counts in full even when the document shares it; null entries cost nothing.
        if (e.tile) total = saturating_add(total, kColorTileBytes);
    }
    return total;
}
}  // namespace

Status StrokeTiles::exchange(Document& doc) {
    Result<TileMap*> target = doc.layer_tiles_mut(id_);
    if (!target.ok()) return std::move(target).error();
    TileMap& tiles = **target;
    // Each position may stand only once in before_ and banded_ together. With T in the layer and
    // entries A and B for the same position, undo would leave B, but redo would leave A instead of
    // T.
    for (StrokeTileEntry& e : before_) {
        ColorTileRef was = tiles.shared_tile(e.tx, e.ty);
        // The entry's reference is moved, not copied, so the step does not stay a second holder of
        // the tile now in the layer. Example: where the stroke made tile T on an empty position,
        // undo removes T and keeps it here, and redo puts T back and keeps null.
        tiles.put_tile(e.tx, e.ty, std::move(e.tile));
        e.tile = std::move(was);
    }
    // The layer's tile is copied first when anything else holds it, so no other holder's
    // bytes change.
    for (StrokeBandEntry& e : banded_) e.bands->swap_with(tiles.tile_mut(e.tx, e.ty));
    return {};
}

Status StrokeTiles::apply(Document& doc) {
    if (!exchanges_) return put_stroke_entries(doc, id_, after_);
    // Besides the first apply, this stops a repeated one from exchanging, which would take the
    // stroke out again.
    if (in_layer_) return {};
    ORVANE_TRY(exchange(doc));
    // Set only after the exchange succeeded, so a failed lookup leaves flag and layer in
    // agreement.
    in_layer_ = true;
    return {};
}

Status StrokeTiles::revert(Document& doc) {
    if (!exchanges_) return put_stroke_entries(doc, id_, before_);
    // Without this check a second revert would exchange again and bring the stroke back.
    if (!in_layer_) return CoreError::message("reverted twice");
    ORVANE_TRY(exchange(doc));
    in_layer_ = false;
    return {};
}

uint64_t StrokeTiles::memory() const {
    uint64_t total = saturating_add(stroke_entries_memory(before_), stroke_entries_memory(after_));
    for (const StrokeBandEntry& e : banded_) total = saturating_add(total, e.bands->bytes());
    return total;
}

Result<TileMap> StrokeTiles::pixels_before(const Document& doc) const {
    Result<const TileMap*> now = doc.layer_tiles(id_);
    ORVANE_TRY(now);
    // Copies the map as it stands now, so tiles outside the stroke show the layer's present state.
    // The result is the map before the stroke only if nothing later changed the layer.
    TileMap out = **now;
    // Once an exchanging step is reverted, its entries hold the stroke's own tiles and rows, so
    // they cannot rebuild the earlier pixels.
    if (exchanges_ && !in_layer_) return CoreError::message("the stroke is not applied");
    for (const StrokeTileEntry& e : before_) out.put_tile(e.tx, e.ty, e.tile);
    for (const StrokeBandEntry& e : banded_) {
        const ColorTileRef tile = out.shared_tile(e.tx, e.ty);
        // The tile in `out` is shared with the layer, so the old rows are written into a private
        // copy. Where no tile exists, they go onto a zeroed one.
        ColorTileRef old = tile ? copy_tile(*tile) : make_zero_tile<kColorTileFloats>();
        e.bands->write_into(old->floats());
        out.put_tile(e.tx, e.ty, std::move(old));
    }
    return out;
}

ShiftLayerStep::ShiftLayerStep(std::string name, LayerId id, int32_t dx, int32_t dy, std::optional<TileMap> made)
    : name_(std::move(name)), id_(id), dx_(reversible(dx)), dy_(reversible(dy)) {
    // Example: with dx = INT32_MIN, dx_ is one pixel off from dx, so the given map would not match
    // what revert undoes, and it is dropped.
    if (dx_ == dx && dy_ == dy) made_ = std::move(made);  // else made at another offset
}

Status ShiftLayerStep::shift(Document& doc, bool undoing, int32_t dx, int32_t dy) {
    // Taken out whatever happens next, so a prepared map gets one chance and a stale one does not
    // linger.
    std::optional<Remade> remade = std::exchange(remade_, std::nullopt);
    Result<TileMap*> target = doc.layer_tiles_mut(id_);
    if (!target.ok()) return std::move(target).error();
    TileMap& tiles = **target;
    // The map must be for this direction and made from the very tiles the layer holds. If it was
    // made from revision 7 and the layer is now at 8, it is dropped and the shift runs below.
    if (remade && remade->undoing == undoing && remade->from == tiles.revision()) {
        tiles = std::move(remade->tiles);
        return {};
    }
    tiles = tiles.shifted(dx, dy);
    return {};
}

Status ShiftLayerStep::apply(Document& doc) {
    if (made_) {
        Result<TileMap*> target = doc.layer_tiles_mut(id_);
        if (!target.ok()) return std::move(target).error();
        **target = std::move(*made_);
        // The prepared map serves the first apply only; a later redo shifts whatever the layer
        // then holds.
        made_.reset();
        remade_.reset();
        return {};
    }
    return shift(doc, false, dx_, dy_);
}

// Neither negation can overflow, because the constructor passed both offsets through reversible().
Status ShiftLayerStep::revert(Document& doc) { return shift(doc, true, -dx_, -dy_); }

std::vector<LayerRemake> ShiftLayerStep::remakes(bool undoing) const {
    const int32_t dx = undoing ? -dx_ : dx_, dy = undoing ? -dy_ : dy_;
    // With kTileSize a power of two, the low bits are zero exactly for multiples of it, negative
    // ones and zero included. Both axes must pass: (kTileSize, 1) still needs a remake.
    if ((dx & (kTileSize - 1)) == 0 && (dy & (kTileSize - 1)) == 0) return {};
    if (!undoing && made_) return {};  // the commit's pixels are taken as they are
    // The offsets are captured by value, so the function does not refer back to the step.
    return {LayerRemake{id_, [dx, dy](const TileMap& tiles) { return tiles.shifted(dx, dy); }}};
}

void ShiftLayerStep::take_remade(bool undoing, size_t index, uint64_t from, TileMap made) {
    // remakes() gives at most one entry, so index 0 is the only one that can match. Direction and
    // source revision are stored along with the map for shift() to check.
    if (index == 0) remade_ = Remade{undoing, from, std::move(made)};
}

}  // namespace orvane
