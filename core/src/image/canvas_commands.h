#pragma once
// Image > Reveal All, Trim, Rotate Canvas by an angle and the rotated crop: each changes
// the canvas of the whole document as one undo step.
#include <cstdint>

#include "base/result.h"
#include "image/canvas_change.h"
#include "pixels/rgb.h"

namespace orvane {

class EditSession;

// "Reveal All": the canvas grows to hold every raster layer's pixels (hidden ones too);
// nothing is recorded when they already fit. "size must be 1..30000 px" past that size.
Status reveal_all(EditSession& session);
// Each command's work apart from its recording (canvas_change.h): the command is the two in
// a row; the work's change of a copy `doc` as its own call.
Result<CanvasChangeWork> reveal_all_work(const EditSession& session);
Result<CanvasChange> reveal_all_change(const Document& doc);

// What Trim cuts away: transparent pixels, or pixels of the top-left or bottom-right
// pixel's colour (within 1/255 on every channel).
enum class TrimBasis : uint32_t { Transparent = 0, TopLeftColour = 1, BottomRightColour = 2 };
struct TrimSides {
    bool top = true, bottom = true, left = true, right = true;
};

// "Trim": the canvas shrinks to the visible composite's kept pixels on the given sides;
// "nothing to keep" when none is kept.
Status trim_canvas(EditSession& session, TrimBasis basis, TrimSides sides);
Result<CanvasChangeWork> trim_canvas_work(const EditSession& session, TrimBasis basis, TrimSides sides);
Result<CanvasChange> trim_change(const Document& doc, TrimBasis basis, TrimSides sides);

// "Rotate Canvas": every raster layer and layer mask turned by the angle (degrees,
// clockwise on screen) on a canvas grown to hold the turned picture. An opaque bottom
// layer gets the new corners in the background colour. "size must be 1..30000 px" when
// the new canvas would be larger.
Status rotate_canvas_by_angle(EditSession& session, float angle);
// The session's background colour is read when the work is made.
Result<CanvasChangeWork> rotate_canvas_by_angle_work(const EditSession& session, float angle);
Result<CanvasChange> rotate_by_angle_change(const Document& doc, float angle, const Rgb& background);

// Whether and with which opaque colour the rotated crop covers the new transparent parts
// of the "Background" layer.
struct RotatedCropFill {
    bool fill_background = false;
    float red = 0.f, green = 0.f, blue = 0.f;
};

// "Crop" of a rotated box (centre, size, angle in degrees): the box becomes the upright
// canvas. "size must be 1..30000 px" for a side outside 1 … 30000.
Status crop_canvas(EditSession& session, float centre_x, float centre_y, int32_t width, int32_t height, float angle,
                   const RotatedCropFill& fill);
Result<CanvasChangeWork> crop_canvas_work(const EditSession& session, float centre_x, float centre_y, int32_t width,
                                          int32_t height, float angle, const RotatedCropFill& fill);
Result<CanvasChange> turned_crop_change(const Document& doc, float centre_x, float centre_y, int32_t width,
                                        int32_t height, float angle, const RotatedCropFill& fill);

}  // namespace orvane
