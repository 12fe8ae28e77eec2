/*
 * Formats a zoom as a percentage and joins it to a document title for the tab.
 */
#include "canvas/tab_label.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace orvane {

std::string zoom_percent_text(float zoom) {
    const double z = double(zoom) * 100.0;
    const double r = std::round(z);
    // Infinities come this way too and end at the 64-bit limits.
    if (!std::isfinite(z) || std::fabs(z - r) < 0.005) {
        // Whole percentages as a saturated 64-bit integer; NaN shows 0.
        int64_t whole = 0;
        if (!std::isnan(r))
            whole = r >= 9.2e18 ? std::numeric_limits<int64_t>::max()
                    : r <= -9.2e18 ? std::numeric_limits<int64_t>::min()
                                   : int64_t(r);
        return std::to_string(whole) + "%";
    }
    // Only values with a fraction get here, which a double cannot hold beyond 2^53, so 64
    // characters are enough.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%%", z);
    return text;
}

std::string document_tab_text(const std::string& title, float zoom) {
    return title + " @ " + zoom_percent_text(zoom);
}

}  // namespace orvane
