#pragma once
// The steps that move a whole canvas's content one way (a flip, a quarter turn, a crop's
// shift): every raster layer and layer mask, and the records drawn in the same
// coordinates (smart-object placement, the quick-mask layer, alpha channels, vector
// masks), so that nothing re-rendered or loaded later lands in the old place.
#include <functional>
#include <span>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "model/document.h"
#include "model/undo_command.h"
#include "model/vec_path.h"
#include "pixels/tile_map.h"

namespace orvane {

// How the content moves; every member maps one kind of record the same way.
struct CanvasMove {
    std::function<TileMap(const TileMap&)> pixels;
    std::function<MaskTiles(const MaskTiles&)> mask;
    std::function<Point2f(Point2f)> point;
    std::function<Rect(const Rect&)> rect;
};

// The ids of all raster layers of the list, in pre-order (a layer, then a group's
// children from the bottom); mask layers are not part of the walk.
std::vector<LayerId> collect_raster_layer_ids(std::span<const Layer> layers);

// One step per raster layer, then per layer mask (tree order), labelled `label`: a
// smart-object layer gets its moved placement with its moved pixels (PixelStep), any
// other layer its moved pixels (ReplaceLayerTiles). Layer not found or is a group when a
// listed layer cannot be moved. Between layers it stops when the thread's stop flag is
// raised and reports the share moved (canvas_change.h).
Result<std::vector<UndoCommandPtr>> move_layer_pixel_steps(const Document& doc, const CanvasMove& move,
                                                           const std::string& label);
// The step moving one raster layer's pixels (and a smart object's placement); is a group
// for a group.
Result<UndoCommandPtr> move_one_layer_step(const Layer& layer, const CanvasMove& move, const std::string& label);
// The step moving the layer's vector mask (path, coverage, bounds); null without one.
UndoCommandPtr move_vector_mask_step(const Layer& layer, const CanvasMove& move, const std::string& label);

// The steps moving the quick-mask layer, the alpha channels and every vector mask (path,
// coverage and bounds); none for records the document lacks.
std::vector<UndoCommandPtr> move_following_record_steps(const Document& doc, const CanvasMove& move,
                                                        const std::string& label);

// The step noting where `move` puts the pixels of a `width` × `height` canvas, for a window's
// picture kept over the change (every change of the canvas's geometry records one).
UndoCommandPtr canvas_map_step(const CanvasMove& move, uint32_t width, uint32_t height, const std::string& label);

// A move by whole pixels; with `keep` only what lies inside it (in new coordinates)
// stays of the pixels and masks.
CanvasMove shift_move(int32_t dx, int32_t dy, std::optional<Rect> keep);

}  // namespace orvane
