#pragma once
// The four-character PSD key of every blend mode, as layer records and section dividers
// carry it.
#include <string_view>

#include "pixels/blend/blend_mode.h"

namespace orvane {

// "norm", "pass", "mul ", …; a code outside the table is written as "norm".
std::string_view psd_blend_key(BlendMode mode);

}  // namespace orvane
