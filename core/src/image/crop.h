#pragma once
// Crop: a rectangle of the canvas becomes the new canvas, as one undo step "Crop".
#include <cstddef>
#include <cstdint>

#include <string>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "image/canvas_change.h"
#include "model/undo_command.h"
#include "pixels/tile_map.h"

namespace orvane {

class EditSession;
class Document;

// How new canvas area (a crop reaching beyond the old canvas) is covered.
struct CropFill {
    enum class Kind : uint32_t { None = 0, Color = 1, ContentAware = 2 };
    Kind kind = Kind::None;
    float red = 0.f, green = 0.f, blue = 0.f;  // for Color, 0 … 1
};

// `tiles` with every pixel of `canvas` outside `old_canvas` set to the opaque colour of
// `fill` (its kind is not read); tiles wholly in the new area share one solid tile.
TileMap painted_new_area(const TileMap& tiles, const Rect& canvas, const Rect& old_canvas, const CropFill& fill);

// The crop rectangle: x, y anywhere (may lie off the canvas), width and height in pixels.
struct CropRect {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Moves every raster layer and layer mask so that the rectangle's corner becomes (0, 0)
// (with `delete_cropped` only the pixels inside the new canvas stay), with the
// smart-object placement, the quick-mask layer, alpha channels, vector masks and guides;
// takes the rectangle's size and drops the selection; then covers new area as `fill`
// says. One step "Crop" on success. "crop area is empty" for a width or height of 0,
// "size must be 1..30000 px" above 30000. When covering new area fails, every step the
// crop recorded is taken back before its error is returned.
Status crop_document(EditSession& session, const CropRect& rect, bool delete_cropped, const CropFill& fill);
// Its work apart from its recording (canvas_change.h); crop_document is the two in a row.
Result<CanvasChangeWork> crop_document_work(const EditSession& session, const CropRect& rect, bool delete_cropped,
                                            const CropFill& fill);

// The steps, each named `label`, that make the rectangle the canvas: every raster layer
// and layer mask moved so that its corner becomes (0, 0) (with `delete_outside` only what
// lies inside stays), the smart-object placement, quick mask, alpha channels, vector masks
// and guides with them, the new size, and "Deselect" when there is a selection.
Result<std::vector<UndoCommandPtr>> reframe_canvas_steps(const Document& doc, const CropRect& rect,
                                                         bool delete_outside, const std::string& label);

// Image > Crop: crops to the bounds of the selection's values above 0 inside the canvas,
// keeping the pixels outside. "nothing selected", "selection is empty".
Status crop_to_selection(EditSession& session);
Result<CanvasChangeWork> crop_to_selection_work(const EditSession& session);

// The crop tool's rectangle clamped to the canvas ((0, 0, 0, 0) when nothing is left),
// cropped with no fill.
Status crop_to_rect(EditSession& session, const Rect& rect, bool delete_cropped);
Result<CanvasChangeWork> crop_to_rect_work(const EditSession& session, const Rect& rect, bool delete_cropped);

}  // namespace orvane
