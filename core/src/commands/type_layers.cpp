/*
 * Turns rendered RGBA bytes into layer tiles and wraps the edits of type layers as undoable steps.
 * Adding and updating both go through raster_from_rgba8 first, so a bad buffer or a refused size
 * returns before the document is changed. Updating and rasterizing collect their steps and run
 * them as one CompoundStep, which makes one undo entry. Hit testing reads the document and changes
 * nothing.
 */
#include "commands/type_layers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/memory_limits.h"
#include "base/utf8.h"
#include "commands/layer_insertion.h"
#include "io/flat/placed_rgba8_tiles.h"
#include "layers/layer_tree_commands.h"
#include "model/smart_object.h"
#include "model/undo_steps.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"

namespace orvane {

Result<TileMap> raster_from_rgba8(uint32_t width, uint32_t height, std::span<const uint8_t> rgba, int32_t x,
                                  int32_t y, uint64_t memory_budget) {
    const uint64_t pixels = uint64_t(width) * uint64_t(height);  // fits: both are 32-bit
    // Dividing the limit by 4 keeps pixels * 4 from wrapping around. A 2 × 2 picture needs 16
    // bytes, and a longer buffer passes.
    if (pixels > std::numeric_limits<uint64_t>::max() / 4 || rgba.size() < pixels * 4)
        return CoreError::message("bad pixel buffer");
    const PlacedRgba8 picture{width, height, rgba, x, y};
    // The same list is weighed below and then handed to the tile maker, so the estimate covers
    // exactly the tiles asked for.
    const std::vector<TileCoord> ink = placed_rgba8_ink_tiles(picture);
    // Every tile is weighed before the first one is made: a refusal leaves nothing behind.
    const uint64_t need = uint64_t(ink.size()) * sizeof(ColorTile);
    // A need equal to the budget is still accepted.
    if (need > memory_budget) return CoreError::message(edit_memory_refusal(need, memory_budget));
    try {
        return placed_rgba8_tiles(picture, ink);
    } catch (const std::bad_alloc&) {
        // The budget was there on paper but not in the process.
        return CoreError::message(edit_memory_refusal(need, memory_budget));
    }
}

namespace {

// The margin around a type layer's content that still hits it, in whole pixels.
int64_t hit_margin(float font_size) {
    // Size 10 gives 3, raised to 4; size 24 gives about 7.2, cut to 7 by the cast below.
    const double m = std::max(0.3 * double(font_size), 4.0);
    // The negated test also catches a NaN size, which std::max passes through here. Casting NaN or
    // a huge value to an integer would be undefined, so both end at the largest margin.
    if (!(m < double(std::numeric_limits<int32_t>::max()))) return std::numeric_limits<int32_t>::max();
    return int64_t(m);
}

bool is_rasterizable(const Layer& layer) { return layer.text || layer.smart; }

}  // namespace

std::string type_layer_name(std::string_view text) {
    std::string name;
    for (size_t count = 0; !text.empty() && count < 30; ++count) {
        char32_t cp = 0;
        // A decoder length of 0 is raised to 1, so an undecodable byte is used up instead of being
        // read again on the next turn.
        const size_t length = std::max<size_t>(decode_utf8(text, cp), 1);
        if (text.front() == '\n') name += ' ';
        else name.append(text.substr(0, length));
        // Removing more than is left would be undefined, hence the cap at the remaining size.
        text.remove_prefix(std::min(length, text.size()));
    }
    return name;
}

Result<LayerId> add_type_layer(EditSession& session, TextMeta text, int32_t x, int32_t y, uint32_t width,
                               uint32_t height, std::span<const uint8_t> rgba) {
    Result<TileMap> tiles = raster_from_rgba8(width, height, rgba, x, y);
    if (!tiles) return std::move(tiles).error();
    // The name has to be taken here, because the text is moved into the layer further down.
    Layer layer = session.document.new_raster_layer(type_layer_name(text.text));
    *layer.tiles() = std::move(tiles).value();
    layer.text = std::move(text);
    return insert_layer_above_active(session, std::move(layer));
}

Status update_type_layer(EditSession& session, LayerId id, TextMeta text, int32_t x, int32_t y, uint32_t width,
                         uint32_t height, std::span<const uint8_t> rgba) {
    const Layer* layer = session.document.find_layer(id);
    if (!layer || !layer->text) return CoreError::message("not a text layer");
    Result<TileMap> tiles = raster_from_rgba8(width, height, rgba, x, y);
    if (!tiles) return std::move(tiles).error();
    layer = session.document.find_layer(id);
    if (!layer) return CoreError::layer_not_found(id);
    // SetLayerProps receives a whole LayerProps, so the current ones are copied and just the name
    // is changed; the other settings carry over.
    LayerProps props = layer->props;
    // Reads the text before SetText takes it over by move.
    props.name = type_layer_name(text.text);
    std::vector<UndoCommandPtr> steps;
    steps.push_back(std::make_unique<ReplaceLayerTiles>(id, std::move(tiles).value(), "Edit Type"));
    steps.push_back(std::make_unique<SetText>(id, std::move(text)));
    steps.push_back(std::make_unique<SetLayerProps>(id, std::move(props)));
    return session.execute(std::make_unique<CompoundStep>("Edit Type", std::move(steps)));
}

std::optional<LayerId> type_layer_at_point(const Document& doc, int32_t x, int32_t y) {
    const std::vector<LayerAtDepth> order = doc.collect_layers();
    // Walks the collected order from its end, so of several overlapping type layers the last one
    // collected wins.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Layer& layer = *it->layer;
        if (!layer.props.visible || !layer.text || !layer.tiles()) continue;
        const std::optional<Rect> b = layer.tiles()->alpha_bounds();
        // A layer without any ink has no bounds and cannot be hit, margin or not.
        if (!b) continue;
        const int64_t m = hit_margin(layer.text->size);
        // The 64-bit sums cannot overflow near the ends of the int32 range. The right and bottom
        // edges are exclusive: x 10, width 20 and margin 4 hit from 6 to 33.
        if (int64_t(b->x) - m <= x && x < b->right() + m && int64_t(b->y) - m <= y && y < b->bottom() + m)
            return layer.id;
    }
    return std::nullopt;
}

Status rasterize_layers(EditSession& session, bool all) {
    // Targets are gathered before any step is built, so the "nothing to do" errors come back with
    // no edit started.
    std::vector<LayerId> ids;
    std::string label;
    if (all) {
        for (const LayerAtDepth& entry : session.document.collect_layers())
            if (is_rasterizable(*entry.layer)) ids.push_back(entry.layer->id);
        if (ids.empty()) return CoreError::message("no type layers or smart objects");
        label = "Rasterize All Layers";
    } else {
        Result<LayerId> target = active_target_layer_id(session);
        if (!target) return std::move(target).error();
        const Layer* layer = session.document.find_layer(*target);
        if (!layer || !is_rasterizable(*layer)) return CoreError::message("the layer is already pixels");
        ids.push_back(*target);
        label = "Rasterize Type";
    }
    std::vector<UndoCommandPtr> steps;
    for (const LayerId id : ids) {
        const Layer* layer = session.document.find_layer(id);
        if (!layer) return CoreError::layer_not_found(id);
        // Smart content is tested first, so a layer with both smart content and text takes this
        // branch.
        if (layer->smart) {
            // Without `all` there is a single target, so changing the label here reaches both its
            // PixelStep and the compound step.
            if (!all) label = "Rasterize Layer";
            if (!layer->tiles()) return CoreError::is_group(id);
            // The step is given the layer's current tiles, so the picture stays as it was shown.
            steps.push_back(std::make_unique<PixelStep>(id, nullptr, *layer->tiles(), label));
        } else {
            // Dropping the text is enough: the rendered tiles are already in the layer and are not
            // touched.
            steps.push_back(std::make_unique<SetText>(id, std::nullopt));
        }
    }
    return session.execute(std::make_unique<CompoundStep>(label, std::move(steps)));
}

}  // namespace orvane
