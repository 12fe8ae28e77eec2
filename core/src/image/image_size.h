#pragma once
// Image Size and Canvas Size: the whole document resampled to a new pixel size, or its
// canvas changed around an anchor, each as one undo step.
#include <cstdint>
#include <optional>
#include <string>

#include "base/rect.h"
#include "base/result.h"
#include "image/canvas_change.h"
#include "pixels/rgb.h"
#include "pixels/tile_map.h"

namespace orvane {

class EditSession;
class Document;

// The cell of the 3 × 3 anchor grid, row by row (0 top left, 4 centre, 8 bottom right);
// values above 8 act as bottom-row anchors.
using CanvasAnchor = uint32_t;

// The document's resolution in pixels per inch: its "resolution" entry, else 72 (also
// when the entry does not read as a number).
float document_resolution(const Document& doc);

// The smallest rectangle holding every pixel whose alpha is above 0; none without one.
std::optional<Rect> raster_content_bounds(const TileMap& tiles);

// Resamples every raster layer and layer mask by `method` (a ResampleMethod) to
// width × height, with the smart-object placements, text positions and sizes, the
// quick-mask layer, alpha channels, vector masks and guides; drops the selection. One step
// "Image Size". Fails with "size must be 1..30000 px", "the area is too large to process"
// or a layer lookup error, recording nothing.
Status resize_image(EditSession& session, uint32_t width, uint32_t height, uint32_t method);
// Its work apart from its recording (canvas_change.h); resize_image is the two in a row.
Result<CanvasChangeWork> resize_image_work(const EditSession& session, uint32_t width, uint32_t height, uint32_t method);
Result<CanvasChange> resized_image_change(const Document& doc, uint32_t width, uint32_t height, uint32_t method);

// Makes the canvas width × height, every raster layer, layer mask and the records drawn
// in the same coordinates moved by (dx, dy) with all their pixels kept, guides moved too,
// the selection dropped: one step `label`. On failure nothing changes.
Status set_canvas_bounds(EditSession& session, int32_t dx, int32_t dy, uint32_t width, uint32_t height,
                         const std::string& label);
// Its one step made from `doc`, not yet recorded.
Result<UndoCommandPtr> canvas_bounds_step(const Document& doc, int32_t dx, int32_t dy, uint32_t width,
                                          uint32_t height, const std::string& label);

// Changes the canvas to width × height placing the old content by `anchor`; with an
// extension colour, new area of an opaque bottom layer is painted in it. One step
// "Canvas Size"; the current size does nothing. "size must be 1..30000 px".
Status resize_canvas(EditSession& session, uint32_t width, uint32_t height, CanvasAnchor anchor,
                     std::optional<Rgb> extension);
Result<CanvasChangeWork> resize_canvas_work(const EditSession& session, uint32_t width, uint32_t height,
                                            CanvasAnchor anchor, std::optional<Rgb> extension);

// The dialog rows "image.size" and "image.canvas_size" (start_core calls this once).
void register_image_size_commands();

}  // namespace orvane
