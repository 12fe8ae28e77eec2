#pragma once
// The ten built-in Color Lookup looks, each a fixed formula of the colour (their names are
// builtin_look_names(), ops/registry/look_names.h, in the same order).
#include <cstddef>

#include "pixels/rgb.h"

namespace orvane {

// The look's colour for `c`, every channel held to 0 … 1; a look index above 9 gives `c`
// held to 0 … 1.
Rgb builtin_look_color(size_t look, const Rgb& c);

}  // namespace orvane
