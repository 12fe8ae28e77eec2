#include "dialogs/jpeg_size_text.h"

#include <cmath>
#include <cstdio>

namespace orvane {

std::string jpeg_size_text(uint64_t bytes) {
    constexpr uint64_t kMegabyte = 1048576;
    char text[48];
    if (bytes < kMegabyte) {
        // nearbyint in the default rounding mode: an exact half goes to the even neighbour.
        std::snprintf(text, sizeof text, "%.0f KB", std::nearbyint(double(bytes) / 1024.0));
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / double(kMegabyte));
    }
    return text;
}

}  // namespace orvane
