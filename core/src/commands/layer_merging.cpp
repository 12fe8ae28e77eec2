/*
 * Composites several layers into one raster layer, in two stages. A work object renders from a
 * copy of the document and checks for a stop request; the change it returns carries a callback
 * that later builds and executes the undo steps on the live session. Pixels pass from one stage to
 * the other through a shared pointer, while new ids, names and layer lookups wait for the second
 * stage. The plain commands create the work and run it at once.
 */
#include "commands/layer_merging.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "commands/layer_collection.h"
#include "base/cancel_flag.h"
#include "commands/layer_insertion.h"
#include "layers/layers_flattened.h"
#include "model/undo_steps.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {
namespace {

// The layer merged into keeps its other properties; the opacity and mode it had are
// already in the composite.
UndoCommandPtr reset_opacity_and_mode(const Layer& target) {
    // Starts from all current properties, so the name, locks, link and the rest survive. Leaving
    // the old opacity in place would apply it twice: a layer at 0.5 would show its composite at
    // half strength.
    LayerProps props = target.props;
    props.opacity = 1.f;
    props.blend_mode = BlendMode::Normal;
    return std::make_unique<SetLayerProps>(target.id, std::move(props));
}

// Every pixel over opaque white.
void composite_over_white(float* rgba, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        float* p = rgba + i * 4;
        // Alpha is read before it is overwritten. A channel of 0.2 at alpha 0.5 gives 0.2 * 0.5 +
        // 0.5 = 0.6, and a fully transparent pixel becomes pure white.
        const float a = p[3];
        for (int c = 0; c < 3; ++c) p[c] = p[c] * a + (1.f - a);
        p[3] = 1.f;
    }
}

// Opaque white over every tile of the canvas grid, zeros beyond the canvas. Tiles of the
// same coverage share one buffer (written ones are copied first), so a large canvas
// costs a few tiles until it is painted.
TileMap white_canvas_tiles(uint32_t width, uint32_t height) {
    TileMap base;
    // An empty canvas has no tiles; the check also keeps the unsigned width - 1 and height - 1
    // below from wrapping.
    if (width == 0 || height == 0) return base;
    // Rounds up: a width of kTileSize gives one column, kTileSize + 1 gives two.
    const int32_t columns = int32_t((width - 1) / kTileSize) + 1;
    const int32_t rows = int32_t((height - 1) / kTileSize) + 1;
    std::map<std::pair<int64_t, int64_t>, ColorTileRef> by_coverage;
    for (int32_t ty = 0; ty < rows; ++ty)
        for (int32_t tx = 0; tx < columns; ++tx) {
            // The part of this tile inside the canvas. Only the last column or row can be smaller:
            // at a width of kTileSize + 10, the second column covers 10 pixels.
            const int64_t w = std::min<int64_t>(kTileSize, int64_t(width) - int64_t(tx) * kTileSize);
            const int64_t h = std::min<int64_t>(kTileSize, int64_t(height) - int64_t(ty) * kTileSize);
            // Width and height each take at most two values, so at most four buffers are made:
            // full, right edge, bottom edge and corner.
            ColorTileRef& tile = by_coverage[{w, h}];
            if (!tile) {
                tile = make_zero_tile<kColorTileFloats>();
                // Filled row by row, since a row's stride is the whole tile while only its first w
                // pixels lie on the canvas.
                for (int64_t y = 0; y < h; ++y)
                    std::fill_n(tile->floats() + size_t(y) * kTileSize * 4, size_t(w) * 4, 1.f);
            }
            base.put_tile(tx, ty, tile);
        }
    return base;
}

}  // namespace

namespace {

// Succeeds with a change that has a label and nothing else, so having nothing to merge is not an
// error. The label is captured as a pointer and must outlive the work; the callers pass string
// literals.
CanvasChangeWork nothing_to_merge(const char* label) {
    return CanvasChangeWork([label] { return Result<CanvasChange>(CanvasChange{label, nullptr, nullptr}); });
}

// The work of merging `layers` (bottom first) into the first of them, which keeps its other
// properties: their composite from a copy of the document (so beside the frames), the rest
// removed, one step `label`.
CanvasChangeWork merge_into_first_work(const EditSession& session, std::vector<LayerId> layers, const char* label) {
    return CanvasChangeWork([doc = canvas_change_copy(session), layers = std::move(layers), label]() -> Result<CanvasChange> {
        // Held by a shared pointer because the callback below captures it as const, yet still has
        // to move the tiles out. That move means the callback can deliver the pixels only once.
        auto merged = std::make_shared<TileMap>(render_layers_to_raster(*doc, layers));
        // A stopped render may be incomplete, so it ends in an error before any change exists.
        if (stop_raised()) return CoreError::stopped();
        CanvasChange change{label, nullptr, nullptr};
        change.after = [merged, layers, label](EditSession& s) -> Status {
            const LayerId into = layers.front();
            // Looked up again in the live session, as the composite came from a copy and the layer
            // may be gone by now.
            const Layer* target = s.document.find_layer(into);
            if (!target) return CoreError::layer_not_found(into);
            std::vector<UndoCommandPtr> steps;
            // Starts at 1 because entry 0 receives the composite. For Merge Down the list is
            // {below, active}, so only the active layer is removed.
            for (size_t i = 1; i < layers.size(); ++i) steps.push_back(std::make_unique<RemoveLayer>(layers[i]));
            steps.push_back(reset_opacity_and_mode(*target));
            steps.push_back(std::make_unique<ReplaceLayerTiles>(into, std::move(*merged), label));
            // All steps go in as one compound, so a single undo brings back the removed layers,
            // the old properties and the old pixels.
            ORVANE_TRY(s.execute(std::make_unique<CompoundStep>(label, std::move(steps))));
            s.active_layer = into;
            return {};
        };
        return change;
    });
}

}  // namespace

Result<CanvasChangeWork> merge_down_work(const EditSession& session) {
    Result<LayerId> active = session.active_layer_id();
    if (!active) return active.error();
    const std::optional<LayerPlace> place = session.document.locate_layer(*active);
    if (!place) return CoreError::layer_not_found(*active);
    // The lowest layer of a group also stops here: it is not merged with anything outside its
    // group.
    if (place->index == 0) return nothing_to_merge("Merge Down");
    const Layer* parent = place->parent ? session.document.find_layer(*place->parent) : nullptr;
    const LayerChildren& list = parent ? *parent->children() : session.document.layers;
    // Lists run from bottom to top, so the neighbour below has the next lower index: a layer at 2
    // merges into the one at 1.
    const Layer& below = list[place->index - 1];
    // The result is stored as the lower layer's tiles, so a group cannot receive it. The active
    // layer itself may be a group.
    if (below.is_group()) return CoreError::message("cannot merge into a group yet");
    return merge_into_first_work(session, {below.id, *active}, "Merge Down");
}

Status merge_down(EditSession& session) { return run_canvas_change(session, merge_down_work(session)); }

Result<CanvasChangeWork> merge_visible_work(const EditSession& session) {
    std::vector<LayerId> visible = collect_visible_layer_ids(session.document.layers);
    if (visible.size() < 2) return nothing_to_merge("Merge Visible");
    // The front entry is the bottom visible layer and the one that would receive the tiles; groups
    // higher up are allowed.
    if (session.document.find_layer(visible.front())->is_group())
        return CoreError::message("bottom layer is a group; flatten instead");
    return merge_into_first_work(session, std::move(visible), "Merge Visible");
}

Status merge_visible(EditSession& session) { return run_canvas_change(session, merge_visible_work(session)); }

Result<CanvasChangeWork> stamp_visible_work(const EditSession& session) {
    // Checked before the document is copied, so the error comes back without any rendering.
    if (collect_visible_layer_ids(session.document.layers).empty()) return CoreError::message("nothing is visible");
    return CanvasChangeWork([doc = canvas_change_copy(session)]() -> Result<CanvasChange> {
        auto stamped = std::make_shared<TileMap>(render_layers_to_raster(*doc, collect_visible_layer_ids(doc->layers)));
        if (stop_raised()) return CoreError::stopped();
        CanvasChange change{"Stamp Visible", nullptr, nullptr};
        // The new layer's id and name are the session's own: taken when the step is made.
        change.after = [stamped](EditSession& s) -> Status {
            Layer layer = s.document.new_raster_layer("Layer " + std::to_string(s.document.layer_count() + 1));
            layer.content = std::move(*stamped);
            Result<LayerId> id = insert_layer_above_active(s, std::move(layer));
            if (!id) return id.error();
            // The insertion recorded its step as "Add Layer N"; this gives that one step the
            // command's label.
            s.merge_last_steps(1, "Stamp Visible");
            return {};
        };
        return change;
    });
}

Result<LayerId> stamp_visible(EditSession& session) {
    ORVANE_TRY(run_canvas_change(session, stamp_visible_work(session)));
    // The insertion made the stamped layer active, so the active id is the new layer's.
    return session.active_layer_id();
}

Result<CanvasChangeWork> flatten_image_work(const EditSession& session) {
    if (session.document.layers.empty())
        return CanvasChangeWork([] { return Result<CanvasChange>(CanvasChange{"Flatten Image", nullptr, nullptr}); });
    return CanvasChangeWork([doc = canvas_change_copy(session)]() -> Result<CanvasChange> {
        const TileMap visible = render_layers_to_raster(*doc, collect_visible_layer_ids(doc->layers));
        if (stop_raised()) return CoreError::stopped();
        // Starts from a white canvas so that tiles the composite does not have still end up opaque
        // white.
        auto pixels = std::make_shared<TileMap>(white_canvas_tiles(doc->width, doc->height));
        const TileMap over_white = map_layer_pixels_in_selection(visible, nullptr, composite_over_white);
        // Puts whole tiles in place of the white ones rather than painting into them, so the
        // buffers shared by the other white tiles stay unchanged.
        for (const TileCoord& c : over_white.sorted_coords()) pixels->put_tile(c.tx, c.ty, over_white.shared_tile(c.tx, c.ty));
        CanvasChange change{"Flatten Image", nullptr, nullptr};
        // The new layer's id is the session's own next one: taken when the step is made.
        change.after = [pixels](EditSession& s) -> Status {
            Document& d = s.document;
            // Taken from the live session, hidden layers included: every root is removed, though
            // only the visible ones contributed pixels.
            const std::vector<LayerId> roots = collect_layer_list_ids(d.layers);
            Layer background = d.new_raster_layer("Background");
            background.content = std::move(*pixels);
            const LayerId id = background.id;
            std::vector<UndoCommandPtr> steps;
            for (LayerId root : roots) steps.push_back(std::make_unique<RemoveLayer>(root));
            std::string label = add_layer_label("Background");
            // Comes after the removals, when the root list is empty, so index 0 is its only valid
            // place.
            steps.push_back(std::make_unique<AddLayer>(std::move(label), LayerPlace{std::nullopt, 0}, std::move(background)));
            ORVANE_TRY(s.execute(std::make_unique<CompoundStep>("Flatten Image", std::move(steps))));
            s.active_layer = id;
            return {};
        };
        return change;
    });
}

Status flatten_image(EditSession& session) { return run_canvas_change(session, flatten_image_work(session)); }

}  // namespace orvane
