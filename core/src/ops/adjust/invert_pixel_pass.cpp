/*
 * Flips colour in place with no clamp, so 1.25 becomes -0.25 and a second pass undoes the first
 * apart from rounding.
 */
#include "ops/adjust/invert_pixel_pass.h"

namespace orvane {

void invert_pixel_pass(float* rgba, size_t count) {
    for (size_t p = 0; p < count * 4; p += 4) {
        rgba[p] = 1.f - rgba[p];
        rgba[p + 1] = 1.f - rgba[p + 1];
        rgba[p + 2] = 1.f - rgba[p + 2];
    }
}

}  // namespace orvane
