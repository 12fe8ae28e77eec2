#include "update/release_marker.h"

#include <algorithm>
#include <functional>
#include <string>

namespace orvane {

bool holds_release_marker(std::span<const uint8_t> program) {
    // Reversed in place: under clang 14's address and undefined checks together, a string
    // built from reverse iterators came out with a huge length when the tests' unoptimised
    // copy of that constructor was the one linked.
    std::string marker(kReleaseMarkerReversed);
    std::reverse(marker.begin(), marker.end());
    const std::boyer_moore_horspool_searcher searcher(marker.begin(), marker.end());
    const char* begin = reinterpret_cast<const char*>(program.data());
    const char* end = begin + program.size();
    return std::search(begin, end, searcher) != end;
}

}  // namespace orvane
