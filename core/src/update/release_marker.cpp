#include "update/release_marker.h"

#include <algorithm>
#include <functional>
#include <string>

namespace orvane {

bool holds_release_marker(std::span<const uint8_t> program) {
    const std::string marker(kReleaseMarkerReversed.rbegin(), kReleaseMarkerReversed.rend());
    const std::boyer_moore_horspool_searcher searcher(marker.begin(), marker.end());
    const char* begin = reinterpret_cast<const char*>(program.data());
    const char* end = begin + program.size();
    return std::search(begin, end, searcher) != end;
}

}  // namespace orvane
