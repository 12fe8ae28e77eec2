#pragma once
// The crop tool's row of the options bar: the ratio (preset, custom width and height,
// swap, Clear), the two options, the fill, and Cancel and OK, which push "crop.cancel"
// and "crop.commit".
#include "app/app.h"

namespace orvane {

void draw_crop_options(App& app);

}  // namespace orvane
