/*
 * Draws grey placeholder layers called frames and fits pictures into them. A frame has no type of
 * its own: it is recognised by its name and its painted area, so both creation and lookup depend
 * on the "Frame " prefix. Placing finds the frame from the active layer, removes the picture
 * already clipped to it, places the new one, scales it to cover the frame and clips it. Those
 * steps pass the active layer from one to the next, so their order matters, and they end as one
 * undo step.
 */
#include "commands/frames.h"

#include <algorithm>
#include <cstdint>

#include "commands/document_commands.h"
#include "commands/layer_insertion.h"
#include "commands/smart_object_placement.h"
#include "layers/layer_tree_commands.h"
#include "layers/smart_objects.h"

namespace orvane {
namespace {

constexpr float kBorderGrey = 0.45f;
constexpr float kInsideGrey = 0.72f;

// Counts frames at every depth of the tree by name, so a frame that was renamed no longer counts
// towards the next number.
size_t frame_layer_count(const Document& doc) {
    size_t n = 0;
    for (const LayerAtDepth& entry : doc.collect_layers())
        if (is_frame_name(entry.layer->props.name)) ++n;
    return n;
}

// The list a tree layer sits in: the root list, or its parent group's children.
const LayerChildren* parent_list(const Document& doc, const LayerPlace& place) {
    if (!place.parent) return &doc.layers;
    const Layer* parent = doc.find_layer(*place.parent);
    return parent ? parent->children() : nullptr;
}

}  // namespace

// The match is case-sensitive and needs the space: "Frame 1" and a bare "Frame " pass, "frame 1"
// and "Frame1" do not.
bool is_frame_name(std::string_view name) { return name.size() >= 6 && name.starts_with("Frame "); }

Result<LayerId> create_frame_layer(EditSession& session, const Rect& rect, bool elliptical) {
    Document& doc = session.document;
    // The rectangle is clipped to the canvas as half-open 64-bit ranges: one from -10 to 20 keeps
    // columns 0 to 19. One wholly outside, or without area, ends with x0 >= x1 or y0 >= y1.
    const int64_t x0 = std::max<int64_t>(rect.x, 0), x1 = std::min<int64_t>(doc.width, rect.right());
    const int64_t y0 = std::max<int64_t>(rect.y, 0), y1 = std::min<int64_t>(doc.height, rect.bottom());
    if (x0 >= x1 || y0 >= y1) return CoreError::message("frame is empty");

    Layer layer = doc.new_raster_layer("Frame " + std::to_string(frame_layer_count(doc) + 1));
    TileMap& tiles = *layer.tiles();
    // Centre and radii come from the clipped rectangle, so an ellipse that reaches past the canvas
    // is drawn to fit the part that remains. The check above keeps both radii above zero for the
    // divisions below.
    const float cx = float(x0) + float(x1 - x0) / 2.f, rx = float(x1 - x0) / 2.f;
    const float cy = float(y0) + float(y1 - y0) / 2.f, ry = float(y1 - y0) / 2.f;
    for (int64_t py = y0; py < y1; ++py)
        for (int64_t px = x0; px < x1; ++px) {
            if (elliptical) {
                // Tests the pixel's centre: in a frame 10 wide from 0, column 0 lies at (0.5 - 5)
                // / 5 = -0.9.
                const float ex = (float(px) + 0.5f - cx) / rx, ey = (float(py) + 0.5f - cy) / ry;
                if (!(ex * ex + ey * ey <= 1.f)) continue;
            }
            // The border band follows the rectangle, for an ellipse too.
            const bool inside = x0 + 2 <= px && px < x1 - 2 && y0 + 2 <= py && py < y1 - 2;
            // The band is two pixels wide on each side, so a frame up to 4 pixels wide or high is
            // all border, and one of 5 by 5 has a single inside pixel.
            const float g = inside ? kInsideGrey : kBorderGrey;
            tiles.write_pixel(int32_t(px), int32_t(py), Rgba{g, g, g, 1.f});
        }
    return insert_layer_above_active(session, std::move(layer));
}

std::optional<FrameTarget> active_frame_target(const EditSession& session) {
    const Document& doc = session.document;
    if (!session.active_layer) return std::nullopt;
    LayerId id = *session.active_layer;
    // A mask stands for the layer that owns it, so the frame is also found while its mask, or the
    // mask of its picture, is active.
    if (const auto owner = doc.find_mask_owner(id)) id = *owner;
    const Layer* layer = doc.find_layer(id);
    if (!layer) return std::nullopt;
    if (layer->props.clipped) {
        const auto place = doc.locate_layer(id);
        if (!place) return std::nullopt;
        const LayerChildren* list = parent_list(doc, *place);
        if (!list) return std::nullopt;
        const Layer* base = nullptr;
        // A clipped layer leads to its base, the nearest unclipped layer at a lower index in the
        // same list; several clipped layers in a row are passed over. Without such a layer there
        // is no target.
        for (size_t i = place->index; i-- > 0;)
            if (!(*list)[i].props.clipped) {
                base = &(*list)[i];
                break;
            }
        if (!base) return std::nullopt;
        layer = base;
    }
    if (!is_frame_name(layer->props.name) || !layer->tiles()) return std::nullopt;
    // The frame's area is read from its pixels and not stored anywhere, so painting on the layer
    // or erasing from it changes where pictures fit. A layer with no painted pixels is no target.
    const auto bounds = layer->tiles()->alpha_bounds();
    if (!bounds) return std::nullopt;
    return FrameTarget{layer->id, *bounds};
}

// Takes the larger of the two scales, so the picture covers the frame and the excess is centred.
// For a 200 by 100 frame at 0, 0 and a 100 by 100 picture the scale is 2, the size 200 by 200 and
// the origin 0, -50. A zero picture size counts as 1 to avoid dividing by zero.
FramePlacement frame_placement(const Rect& frame, uint32_t width, uint32_t height) {
    FramePlacement p;
    const float w = float(std::max<uint32_t>(width, 1)), h = float(std::max<uint32_t>(height, 1));
    p.scale = std::max(float(frame.width) / w, float(frame.height) / h);
    p.width = p.scale * w;
    p.height = p.scale * h;
    p.x = float(frame.x) + (float(frame.width) - p.width) / 2.f;
    p.y = float(frame.y) + (float(frame.height) - p.height) / 2.f;
    return p;
}

Result<LayerId> place_into_frame(EditSession& session, const std::string& file_name, Document placed) {
    const std::optional<FrameTarget> target = active_frame_target(session);
    if (!target) return CoreError::message("the active layer is not a frame");
    // Remembered before the first change, so that the merge at the end can tell how many steps
    // this call added.
    const size_t steps_before = session.history.undo_count();
    // The picture clipped to the frame (directly above it) makes way for the new one.
    if (const std::optional<LayerPlace> place = session.document.locate_layer(target->layer)) {
        const LayerChildren* list = parent_list(session.document, *place);
        if (list && place->index + 1 < list->size() && (*list)[place->index + 1].props.clipped) {
            // The delete command works on the active layer, so the old picture has to be made
            // active first.
            session.active_layer = (*list)[place->index + 1].id;
            const CommandOutcome deleted = run_document_command(session, "layer.delete.layer", ParamMap{});
            if (deleted.kind == CommandOutcome::Kind::Error) return CoreError::message(deleted.error_message);
        }
    }
    // The frame is made active again, because the deletion above worked with another active layer
    // and the new picture belongs directly above the frame.
    session.active_layer = target->layer;
    const FramePlacement fit = frame_placement(target->frame, placed.width, placed.height);
    const std::array<float, 2> centre{fit.x + fit.width * 0.5f, fit.y + fit.height * 0.5f};
    Result<LayerId> id = place_document_as_smart_object(session, file_name, std::move(placed), centre, std::nullopt);
    ORVANE_TRY(id);
    if (const Layer* layer = session.document.find_layer(*id); layer && layer->smart) {
        SmartObject smart = layer->smart->clone();
        // The corners run from the top left through the top right and bottom right to the bottom
        // left. They are set on a clone, and the commit records the change.
        smart.quad = Quad{Point2f{fit.x, fit.y}, Point2f{fit.x + fit.width, fit.y},
                          Point2f{fit.x + fit.width, fit.y + fit.height}, Point2f{fit.x, fit.y + fit.height}};
        ORVANE_TRY(commit_smart_object_change(session, *id, std::move(smart), "Place"));
    }
    // The clipping toggle takes no layer argument and works on the active one, so the placed
    // picture must be active here.
    session.active_layer = *id;
    ORVANE_TRY(toggle_clipping_mask(session));
    session.merge_last_steps(session.history.undo_count() - steps_before, "Place into Frame");
    return *id;
}

}  // namespace orvane
