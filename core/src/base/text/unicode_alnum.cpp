/*
 * Tests membership by binary search in a table of inclusive code point ranges.
 */
#include "base/text/unicode_alnum.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace orvane {

namespace {

struct Range {
    char32_t lo;
    char32_t hi;
};

constexpr Range kRanges[] = {
#include "base/text/unicode_alnum_ranges.inc"
};

}  // namespace

bool is_unicode_alphanumeric(char32_t cp) {
    // Finds the first range starting past cp, so only the one before it can hold cp; this needs
    // kRanges sorted by lo.
    const auto* it = std::upper_bound(std::begin(kRanges), std::end(kRanges), cp,
                                      [](char32_t v, const Range& r) { return v < r.lo; });
    return it != std::begin(kRanges) && cp <= std::prev(it)->hi;
}

}  // namespace orvane
