#pragma once
// The crop tools' rows of the options bar. The crop tool's: the ratio (preset, custom width and height,
// swap, Clear), the two options, the fill, and Cancel and OK, which push "crop.cancel"
// and "crop.commit".
#include "app/app.h"

namespace orvane {

void draw_crop_options(App& app);
// The perspective crop's row: its hint, Cancel (the quadrilateral goes) and OK, enabled
// while a quadrilateral exists, which pushes "pcrop.commit".
void draw_perspective_crop_options(App& app);

}  // namespace orvane
