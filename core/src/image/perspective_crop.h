#pragma once
// Perspective Crop: a four-cornered region of the canvas straightened into a rectangle,
// every raster layer and layer mask resampled through the projective map, smart-object
// placements carried along, then the canvas cropped; one undo step "Perspective Crop".
#include <cstdint>

#include "base/result.h"
#include "pixels/tile_transform.h"

namespace orvane {

class EditSession;

// The output size: the mean of the top and bottom sides by the mean of the left and
// right sides, rounded, at least 1 × 1.
struct PerspectiveCropSize {
    uint32_t width = 1;
    uint32_t height = 1;
};
PerspectiveCropSize perspective_crop_size(const QuadPoints& quad);

// The corners become the result's top-left, top-right, bottom-right and bottom-left, as
// given (never reordered). "the corners must form a quadrilateral" when no projective map
// exists; any failure leaves document and history as they were.
Status perspective_crop(EditSession& session, const QuadPoints& quad);

}  // namespace orvane
