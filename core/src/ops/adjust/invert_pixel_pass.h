#pragma once
#include <cstddef>

namespace orvane {

// Every pixel's red, green and blue become 1 − value, alpha kept.
void invert_pixel_pass(float* rgba, size_t count);

}  // namespace orvane
