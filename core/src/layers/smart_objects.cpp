/*
 * Creates, changes and dissolves smart objects, recording each change as a single undoable step. A
 * change starts from the copy that active_smart_object hands out, which is edited freely and then
 * rendered and committed, so the document stays as it was until the step runs. Conversion takes
 * one of two routes: a lone pixel layer keeps its id and swaps its record and pixels, while other
 * targets are cloned, composited for their bounds and replaced by a new layer. The second route is
 * split into gathering, building and recording, and only the gathering and recording parts need
 * the session.
 */
#include "layers/smart_objects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "composite/flatten_documents.h"
#include "layers/smart_filter_render.h"
#include "layers/smart_object_render.h"
#include "model/undo_steps.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

Rect host_canvas(const Document& doc) { return Rect{0, 0, int32_t(doc.width), int32_t(doc.height)}; }

// Uses the corner order whole_pixel_origin expects, so a fresh object is placed by a plain move.
// Bounds at 10, 20 of size 30 × 40 give (10,20), (40,20), (40,60), (10,60).
Quad quad_of(const Rect& r) {
    const float x = float(r.x), y = float(r.y), right = float(r.right()), bottom = float(r.bottom());
    return Quad{Point2f{x, y}, Point2f{right, y}, Point2f{right, bottom}, Point2f{x, bottom}};
}

// A fresh contents document of the bounds' size.
Document new_contents(std::string name, const Rect& bounds) {
    Document contents;
    contents.name = std::move(name);
    contents.width = uint32_t(bounds.width);
    contents.height = uint32_t(bounds.height);
    contents.bit_depth = 8;
    return contents;
}

// The contents must have the size of `bounds`, otherwise the quad would scale them.
SmartObject fresh_smart_object(Document contents, const Rect& bounds) {
    SmartObject smart;
    smart.document = std::move(contents);
    smart.quad = quad_of(bounds);
    return smart;
}

const char* const kConvertLabel = kConvertToSmartObjectLabel;

// A single pixel layer: its tiles move into the contents without compositing.
Result<LayerId> convert_in_place(EditSession& session, const Layer& layer) {
    Result<ConvertedLayer> converted = convert_layer_pixels(*layer.tiles(), layer.props.name, host_canvas(session.document));
    ORVANE_TRY(converted);
    // The id is copied first because `layer` refers into the document that the step is about to
    // change.
    const LayerId id = layer.id;
    ORVANE_TRY(session.execute(std::make_unique<PixelStep>(id, std::make_unique<SmartObject>(std::move(converted->smart)),
                                                           std::move(converted->rendered), kConvertLabel)));
    return id;
}

// The targets in tree order, a layer inside a taken group left to its group.
std::vector<const Layer*> take_selected_layers(const Document& doc, const std::vector<LayerId>& ids) {
    std::vector<const Layer*> taken;
    std::optional<size_t> inside_depth;  // depth of the taken group being walked
    for (const LayerAtDepth& entry : doc.collect_layers()) {
        // Everything deeper than a taken group belongs to it. With a group taken at depth 1,
        // entries at depth 2 and 3 are passed over, and the next entry at depth 1 ends the
        // skipping.
        if (inside_depth && entry.depth > *inside_depth) continue;
        inside_depth.reset();
        if (std::find(ids.begin(), ids.end(), entry.layer->id) == ids.end()) continue;
        taken.push_back(entry.layer);
        if (entry.layer->is_group()) inside_depth = entry.depth;
    }
    return taken;
}

// `targets` must not be empty, since its last entry decides the place. The result holds clones and
// ids only, so it does not point into the host.
std::optional<SmartObjectFromLayers> from_targets(const Document& host, const std::vector<LayerId>& targets) {
    const std::vector<const Layer*> taken = take_selected_layers(host, targets);
    SmartObjectFromLayers from;
    from.width = host.width;
    from.height = host.height;
    for (const Layer* layer : taken) from.taken.push_back(layer->clone());
    // The end of the root list is the fallback when the last target cannot be located.
    from.place = LayerPlace{std::nullopt, host.layers.size()};
    if (const std::optional<LayerPlace> last = host.locate_layer(targets.back())) from.place = {last->parent, last->index + 1};
    // Keeps the targets that were taken, each once. For group 5, its child 6 and 5 again, only 5
    // is listed, and the child leaves with its group.
    for (const LayerId id : targets)
        if (std::any_of(taken.begin(), taken.end(), [&](const Layer* t) { return t->id == id; }) &&
            std::find(from.removed.begin(), from.removed.end(), id) == from.removed.end())
            from.removed.push_back(id);
    return from;
}

Result<LayerId> convert_several(EditSession& session, const std::vector<LayerId>& targets) {
    const std::optional<SmartObjectFromLayers> from = from_targets(session.document, targets);
    Result<Layer> layer = make_smart_object_layer(*from);
    ORVANE_TRY(layer);
    return add_smart_object_layer(session, *from, std::move(layer).value());
}

}  // namespace

// The id returned is the owner's when a side layer is active, so callers must use it rather than
// the session's active layer. The object is a clone, and editing it has no effect until it is
// committed.
Result<std::pair<LayerId, SmartObject>> active_smart_object(const EditSession& session) {
    Result<LayerId> active = session.active_layer_id();
    if (!active) return std::move(active).error();
    LayerId id = *active;
    const Layer* layer = session.document.find_layer(id);
    if (!layer) return CoreError::message("no active layer");
    if (layer->is_group()) return CoreError::is_group(id);
    if (const std::optional<LayerId> owner = session.document.side_layer_owner(id)) {
        id = *owner;
        layer = session.document.find_layer(id);
    }
    if (!layer || !layer->smart) return CoreError::message("the layer is not a smart object");
    return std::pair{id, layer->smart->clone()};
}

Status ensure_not_smart_object(const EditSession& session, LayerId id) {
    const Layer* layer = session.document.find_layer(id);
    if (layer && layer->smart) return CoreError::message("smart object: rasterize the layer before editing its pixels");
    return {};
}

Result<Document> smart_object_contents(const EditSession& session, LayerId id) {
    const Layer* layer = session.document.find_layer(id);
    if (!layer || !layer->smart) return CoreError::message("the layer is not a smart object");
    Document contents = layer->smart->document.clone();
    contents.name = layer->props.name + ".psb";
    return contents;
}

UndoCommandPtr make_smart_object_change(const EditSession& session, LayerId id, SmartObject smart, std::string label) {
    // Rendered in a statement of its own, because the next one moves `smart` into the step. The
    // filtered pixels and the record that made them thus travel together.
    TileMap tiles = render_smart_object_filtered(smart, host_canvas(session.document));
    return std::make_unique<PixelStep>(id, std::make_unique<SmartObject>(std::move(smart)), std::move(tiles),
                                       std::move(label));
}

Status commit_smart_object_change(EditSession& session, LayerId id, SmartObject smart, std::string label) {
    return session.execute(make_smart_object_change(session, id, std::move(smart), std::move(label)));
}

Status commit_smart_objects_batch(EditSession& session, std::vector<std::pair<LayerId, SmartObject>> batch,
                                  std::string label) {
    std::vector<UndoCommandPtr> steps;
    // The label is copied into each step here and moved only into the enclosing one below, once
    // the loop has finished with it.
    for (auto& [id, smart] : batch) steps.push_back(make_smart_object_change(session, id, std::move(smart), label));
    return session.execute(std::make_unique<CompoundStep>(std::move(label), std::move(steps)));
}

// Two or more selected layers take precedence over the active one. The test for the in-place route
// must agree with converts_in_place, which smart_object_from_layers relies on to make the same
// choice.
Result<LayerId> convert_to_smart_object(EditSession& session) {
    if (session.selected_layers.size() >= 2) return convert_several(session, session.selected_layers);
    Result<LayerId> active = session.active_layer_id();
    if (!active) return std::move(active).error();
    const Layer* layer = session.document.find_layer(*active);
    if (!layer) return CoreError::message("no active layer");
    if (layer->smart) return *active;
    // A type or fill layer goes the other way even if it has tiles, so that the layer itself is
    // kept in the contents and not just its pixels.
    if (layer->tiles() && !layer->text && !layer->fill) return convert_in_place(session, *layer);
    return convert_several(session, {*active});
}

std::optional<SmartObjectFromLayers> smart_object_from_layers(const EditSession& session) {
    if (session.selected_layers.size() >= 2) return from_targets(session.document, session.selected_layers);
    if (!session.active_layer) return std::nullopt;
    const Layer* layer = session.document.find_layer(*session.active_layer);
    if (!layer || layer->smart || converts_in_place(session)) return std::nullopt;
    return from_targets(session.document, {layer->id});
}

Result<Layer> make_smart_object_layer(const SmartObjectFromLayers& from) {
    Document scratch;
    scratch.name = "tmp";
    scratch.width = from.width;
    scratch.height = from.height;
    // Cloned because the loop below renumbers, shifts and moves the layers, while `from` must stay
    // intact for add_smart_object_layer.
    for (const Layer& layer : from.taken) scratch.layers.push_back(layer.clone());
    // Banded over the canvas: only pixels with alpha above 0 are stored.
    const TileMap composite = flatten_document_to_tile_map(scratch);
    const std::optional<Rect> bounds = composite.alpha_bounds();
    if (!bounds) return CoreError::message("nothing to convert");
    const std::string name = from.taken.empty() ? std::string("Smart Object") : from.taken.back().props.name;

    Document contents = new_contents(name, *bounds);
    // Shifts the layers so that the bounds' top-left becomes the contents' origin. With bounds at
    // 100, 50, a pixel at 120, 70 lands on 20, 20, and the quad puts it back when rendered.
    for (Layer& copy : scratch.layers) {
        copy.renumber_ids(contents);
        copy.offset_by(-bounds->x, -bounds->y);
        contents.layers.push_back(std::move(copy));
    }
    auto smart = std::make_unique<SmartObject>(fresh_smart_object(std::move(contents), *bounds));
    // The layers of `scratch` have been moved out by now; only its width and height are still
    // read.
    Layer layer(LayerProps::default_props(), LayerId{}, render_smart_object(*smart, host_canvas(scratch)));
    layer.props.name = name;
    layer.smart = std::move(smart);
    return layer;
}

Result<LayerId> add_smart_object_layer(EditSession& session, const SmartObjectFromLayers& from, Layer layer) {
    // The id is taken last, once every check has passed.
    layer.id = session.document.take_next_id();
    const LayerId id = layer.id;
    const std::string name = layer.props.name;
    std::vector<UndoCommandPtr> steps;
    // The add comes before the removals because from.place was counted with the targets still in
    // the list. For targets at 2 and 3 the place is 4, which would be two too far once they were
    // gone.
    steps.push_back(std::make_unique<AddLayer>("Add " + name, from.place, std::move(layer)));
    for (const LayerId target : from.removed) steps.push_back(std::make_unique<RemoveLayer>(target));
    ORVANE_TRY(session.execute(std::make_unique<CompoundStep>(kConvertLabel, std::move(steps))));
    // Reached only when the step succeeded. The selection is cleared because it may name layers
    // that were just removed.
    session.active_layer = id;
    session.selected_layers.clear();
    return id;
}

bool converts_in_place(const EditSession& session) {
    if (session.selected_layers.size() >= 2 || !session.active_layer) return false;
    const Layer* layer = session.document.find_layer(*session.active_layer);
    return layer && !layer->smart && layer->tiles() && !layer->text && !layer->fill;
}

Result<ConvertedLayer> convert_layer_pixels(const TileMap& tiles, const std::string& name, const Rect& canvas) {
    // The bounds come from the tiles alone, so pixels beyond the canvas are kept in the contents;
    // `canvas` limits only the rendering.
    const std::optional<Rect> bounds = tiles.alpha_bounds();
    if (!bounds) return CoreError::message("layer is empty");
    Document contents = new_contents(name, *bounds);
    Layer inner = contents.new_raster_layer(name);
    *inner.tiles() = tiles.shifted(-bounds->x, -bounds->y);
    contents.layers.push_back(std::move(inner));
    SmartObject smart = fresh_smart_object(std::move(contents), *bounds);
    TileMap rendered = render_smart_object_filtered(smart, canvas);
    return ConvertedLayer{std::move(smart), std::move(rendered)};
}

// A word's position in the table is its mode, so the order must match the numbers stack_contents
// expects: "median" is at position 2.
uint8_t stack_mode_from_word(std::string_view word) {
    constexpr std::string_view kWords[] = {"none", "mean", "median", "maximum", "minimum"};
    for (uint8_t i = 0; i < 5; ++i)
        if (word == kWords[i]) return i;
    return 0;
}

Status set_smart_object_stack_mode(EditSession& session, uint8_t mode) {
    auto target = active_smart_object(session);
    if (!target) return std::move(target).error();
    auto& [id, smart] = *target;
    smart.set_stack_mode(mode);
    return commit_smart_object_change(session, id, std::move(smart), "Stack Mode");
}

Status rasterize_smart_object(EditSession& session) {
    auto target = active_smart_object(session);
    if (!target) return std::move(target).error();
    const LayerId id = target->first;
    const Layer* layer = session.document.find_layer(id);
    if (!layer) return CoreError::layer_not_found(id);
    if (!layer->tiles()) return CoreError::is_group(id);
    // The null record ends the smart object, while the tiles passed are the layer's current ones,
    // so nothing is rendered again.
    return session.execute(std::make_unique<PixelStep>(id, nullptr, *layer->tiles(), "Rasterize Layer"));
}

Result<LayerId> convert_smart_object_to_layers(EditSession& session) {
    auto target = active_smart_object(session);
    if (!target) return std::move(target).error();
    const auto& [id, smart] = *target;
    Document& host = session.document;
    const std::optional<LayerPlace> place = host.locate_layer(id);
    if (!place) return CoreError::layer_not_found(id);
    const Layer* layer = host.find_layer(id);
    Layer group = host.new_group_layer(layer ? layer->props.name : std::string());
    const Document& contents = smart.document;
    const float w = float(contents.width), h = float(contents.height);
    const std::optional<std::pair<int32_t, int32_t>> shift = whole_pixel_origin(smart.quad, w, h);
    for (const Layer& root : contents.layers) {
        Layer copy = root.clone();
        // The copies get ids of the host, since ids from the contents could already be in use
        // there.
        copy.renumber_ids(host);
        // The same test as in rendering picks a whole-pixel shift or a warp, here applied to each
        // root layer instead of the flattened result.
        if (shift) copy.offset_by(shift->first, shift->second);
        else copy.warp_by_quad(Rect{0, 0, int32_t(contents.width), int32_t(contents.height)}, smart.quad);
        group.children()->push_back(std::move(copy));
    }
    // Id and name are copied before the group is moved into its step.
    const LayerId group_id = group.id;
    const std::string name = group.props.name;
    std::vector<UndoCommandPtr> steps;
    // The removal comes first here, unlike in add_smart_object_layer, because the group takes over
    // the layer's own index. With the object at 1 between two layers, removing it and inserting at
    // 1 puts the group between the same two.
    steps.push_back(std::make_unique<RemoveLayer>(id));
    steps.push_back(std::make_unique<AddLayer>("Add " + name, *place, std::move(group)));
    ORVANE_TRY(session.execute(std::make_unique<CompoundStep>("Convert to Layers", std::move(steps))));
    session.active_layer = group_id;
    return group_id;
}

}  // namespace orvane
