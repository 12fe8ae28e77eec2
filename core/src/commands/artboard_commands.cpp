/*
 * Turns a rectangle, the selection, a group or the selected layers into an artboard by running
 * several undoable steps and merging them into one history entry. new_artboard grows the canvas
 * where needed, inserts a group and puts a white layer at its bottom; the two commands that start
 * from existing layers share make_artboard_from_group, which renames the group and adds the same
 * kind of background. A StepGroup is opened before the first step and merged after the last, and
 * then the group is made active.
 */
#include "commands/artboard_commands.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "commands/layer_arrangement.h"
#include "commands/layer_insertion.h"
#include "layers/layer_tree_commands.h"
#include "model/undo_steps.h"
#include "model/undo_steps_document.h"
#include "model/undo_steps_layers.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

constexpr int64_t kMaxCanvasSide = 30000;

// Moves every layer of the tree (children, masks, text and placements with them) by whole
// pixels; revert moves them back.
class OffsetLayersStep final : public UndoCommand {
public:
    OffsetLayersStep(int32_t dx, int32_t dy) : dx_(dx), dy_(dy) {}
    std::string name() const override { return "Move Layers"; }
    Status apply(Document& doc) override { return shift(doc, dx_, dy_); }
    Status revert(Document& doc) override { return shift(doc, -dx_, -dy_); }

private:
    static Status shift(Document& doc, int32_t dx, int32_t dy) {
        // Walks the top-level list alone, as a layer's own offset carries its children; visiting
        // them here too would move them twice.
        for (Layer& layer : doc.layers) layer.offset_by(dx, dy);
        return {};
    }
    int32_t dx_, dy_;
};

std::string trimmed(const std::string& text) {
    const auto space = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t begin = 0, end = text.size();
    while (begin < end && space(text[begin])) ++begin;
    while (end > begin && space(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string artboard_name(const Document& doc, const std::optional<std::string>& name) {
    // A missing name and one of nothing but blanks both end as empty text and so take the numbered
    // default.
    const std::string given = name ? trimmed(*name) : std::string();
    return given.empty() ? default_artboard_name(doc) : given;
}

// Tiles of the same covered part share one buffer (a written one is copied first), so a
// photo-sized background costs a few tiles, not a frame.
Layer white_background(Document& doc, const Rect& r) {
    Layer background = doc.new_raster_layer("Background");
    TileMap& tiles = *background.tiles();
    // The key is the covered part within a tile: its offset and its size. A rectangle has at most
    // a first, an inner and a last kind of column, and the same for rows, so at most nine buffers
    // are made however large it is.
    std::map<std::array<int32_t, 4>, ColorTileRef> by_part;
    for (int32_t ty = tile_of(r.y); ty <= tile_of(r.bottom() - 1); ++ty)
        for (int32_t tx = tile_of(r.x); tx <= tile_of(r.right() - 1); ++tx) {
            // Clips the tile to the rectangle, so an edge tile is white on the covered pixels and
            // stays zero, thus transparent, on the rest.
            const int32_t x0 = std::max(r.x, tx * kTileSize), x1 = std::min<int32_t>(r.right(), (tx + 1) * kTileSize);
            const int32_t y0 = std::max(r.y, ty * kTileSize), y1 = std::min<int32_t>(r.bottom(), (ty + 1) * kTileSize);
            ColorTileRef& tile = by_part[{in_tile(x0), in_tile(y0), x1 - x0, y1 - y0}];
            if (!tile) {
                tile = make_zero_tile<kColorTileFloats>();
                float* px = tile->floats();
                for (int32_t y = y0; y < y1; ++y)
                    std::fill_n(px + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(x0))) * 4, size_t(x1 - x0) * 4, 1.f);
            }
            tiles.put_tile(tx, ty, tile);
        }
    return background;
}

Status add_background(EditSession& session, LayerId group, const Rect& r) {
    Layer background = white_background(session.document, r);
    // The label is taken in its own statement because the call below moves the layer away, and the
    // order in which arguments are evaluated is not fixed.
    std::string label = add_layer_label(background.props.name);
    return session.execute(std::make_unique<AddLayer>(std::move(label), LayerPlace{group, 0}, std::move(background)));
}

Rect canvas_rect(const Document& doc) { return Rect{0, 0, int32_t(doc.width), int32_t(doc.height)}; }

// The group renamed and given its "Background"; the group's steps join `steps`.
Result<LayerId> make_artboard_from_group(EditSession& session, LayerId group_id, EditSession::StepGroup& steps,
                                         const std::string& label, const std::optional<std::string>& name) {
    const Document& doc = session.document;
    if (doc.find_layer(group_id) == nullptr) return CoreError::layer_not_found(group_id);
    // The canvas is the fallback, kept when the group has no bounds or they miss the canvas.
    // Otherwise the bounds are clipped: on an 800 x 600 canvas, bounds from (-50, 20) to (300,
    // 700) give x 0, y 20, width 300, height 580.
    Rect area = canvas_rect(doc);
    if (const std::optional<Rect> bounds = doc.layer_bounds(group_id)) {
        const int64_t x0 = std::max<int64_t>(bounds->x, 0), y0 = std::max<int64_t>(bounds->y, 0);
        const int64_t x1 = std::min<int64_t>(bounds->right(), doc.width);
        const int64_t y1 = std::min<int64_t>(bounds->bottom(), doc.height);
        if (x0 < x1 && y0 < y1) area = Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
    }
    const std::string group_name = artboard_name(doc, name);
    // rename_active_layer works on the active layer, so the group has to become active first.
    session.active_layer = group_id;
    ORVANE_TRY(rename_active_layer(session, group_name));
    ORVANE_TRY(add_background(session, group_id, area));
    steps.merge(label);
    session.active_layer = group_id;
    return group_id;
}

}  // namespace

std::string default_artboard_name(const Document& doc) {
    size_t count = 0;
    for (const LayerAtDepth& entry : doc.collect_layers())
        if (entry.layer->props.name.starts_with("Artboard")) ++count;
    return "Artboard " + std::to_string(count + 1);
}

Result<LayerId> new_artboard(EditSession& session, const Rect& rect, std::optional<std::string> name) {
    if (rect.width == 0 || rect.height == 0) return CoreError::message("the artboard has no size");
    Document& doc = session.document;
    const bool no_canvas = doc.width == 0 || doc.height == 0;
    // The union of canvas and rectangle, in 64 bits. A 1000 x 800 canvas and a 500 x 900 rectangle
    // at (-200, 100) span (-200, 0) to (1000, 1000), so the canvas becomes 1200 x 1000. A canvas
    // without area adds nothing, and the rectangle alone sets the size.
    const int64_t left = no_canvas ? rect.x : std::min<int64_t>(rect.x, 0);
    const int64_t top = no_canvas ? rect.y : std::min<int64_t>(rect.y, 0);
    const int64_t right = no_canvas ? rect.right() : std::max<int64_t>(rect.right(), doc.width);
    const int64_t bottom = no_canvas ? rect.bottom() : std::max<int64_t>(rect.bottom(), doc.height);
    const int64_t width = right - left, height = bottom - top;
    const bool grows = left != 0 || top != 0 || width != int64_t(doc.width) || height != int64_t(doc.height);
    // The limit is tested before any step runs, so a refusal leaves the document untouched; a
    // rectangle inside the present canvas skips the test.
    if (grows && (width > kMaxCanvasSide || height > kMaxCanvasSide || width < 1 || height < 1))
        return CoreError::message("size must be 1..30000 px");

    EditSession::StepGroup steps(session);
    Rect area = rect;
    if (grows) {
        std::vector<UndoCommandPtr> change;
        change.push_back(std::make_unique<CanvasSizeStep>(uint32_t(width), uint32_t(height)));
        // Room added before the old origin moves the layers: a left of -200 shifts them right by
        // 200. Growth to the right or bottom alone needs no move.
        if (left != 0 || top != 0) change.push_back(std::make_unique<OffsetLayersStep>(int32_t(-left), int32_t(-top)));
        ORVANE_TRY(session.execute(std::make_unique<CompoundStep>("New Artboard", std::move(change))));
        // The rectangle follows the shift into the new coordinates: in the example above x becomes
        // -200 + 200 = 0 and y stays 100.
        area.x = int32_t(rect.x - left);
        area.y = int32_t(rect.y - top);
    }
    // The name is made before the group is in the tree, so the group does not count itself.
    Layer group = doc.new_group_layer(artboard_name(doc, name));
    Result<LayerId> group_id = insert_layer_above_active(session, std::move(group));
    if (!group_id) return group_id.error();
    ORVANE_TRY(add_background(session, *group_id, area));
    steps.merge("New Artboard");
    session.active_layer = *group_id;
    return *group_id;
}

Result<LayerId> new_artboard_at_selection(EditSession& session) {
    const Document& doc = session.document;
    Rect area = canvas_rect(doc);
    // A selection without a nonzero pixel yields no bounds, and the whole canvas is used as if
    // there were none.
    if (doc.selection)
        if (const std::optional<Rect> bounds = mask_nonzero_bounds(*doc.selection, area)) area = *bounds;
    return new_artboard(session, area, std::nullopt);
}

Result<LayerId> artboard_from_group(EditSession& session, std::optional<std::string> name) {
    const Layer* active = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
    if (active == nullptr) return CoreError::message("no active layer");
    if (!active->is_group()) return CoreError::message("select a group first");
    EditSession::StepGroup steps(session);
    return make_artboard_from_group(session, active->id, steps, "Artboard from Group", name);
}

Result<LayerId> artboard_from_layers(EditSession& session, std::optional<std::string> name) {
    // Opened before the grouping so that its step falls into the same merged entry as the rename
    // and the background.
    EditSession::StepGroup steps(session);
    Result<LayerId> group = session.target_layer_ids().size() >= 2 ? group_layers(session) : group_active_layers(session);
    if (!group) return group.error();
    return make_artboard_from_group(session, *group, steps, "Artboard from Layers", name);
}

}  // namespace orvane
