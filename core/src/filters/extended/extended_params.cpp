/*
 * Converts float parameters to integers; the negated comparison sends NaN to 0 along with the
 * negatives.
 */
#include "filters/extended/extended_params.h"

#include <string>

#include "base/numeric.h"

namespace orvane {

uint32_t truncated_count(float v) {
    if (!(v > 0.f)) return 0;
    return saturate_cast<uint32_t>(double(v));
}

int32_t truncated_i32(float v) { return to_i32(v); }

}  // namespace orvane
