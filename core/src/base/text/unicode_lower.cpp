/*
 * Lower-cases UTF-8 text and tests code points against character classes. The text is decoded
 * whole before anything is written, because the form of a capital sigma depends on the letters on
 * both sides of it. Each code point is then mapped and encoded in turn. The class tests share one
 * binary search, which needs its ranges sorted and not overlapping.
 */
#include "base/text/unicode_lower.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "base/utf8.h"

namespace orvane {

namespace {

struct LowerMapping {
    char32_t from;
    // A zero place is skipped on output, so one code point can become one or two.
    char32_t to[2];
};

struct CodeRange {
    char32_t lo;
    char32_t hi;
};

#include "base/text/unicode_lower_tables.inc"

bool in_ranges(std::span<const CodeRange> ranges, char32_t cp) {
    const auto it = std::upper_bound(ranges.begin(), ranges.end(), cp,
                                     [](char32_t v, const CodeRange& r) { return v < r.lo; });
    return it != ranges.begin() && cp <= std::prev(it)->hi;
}

bool is_cased(char32_t cp) { return in_ranges(kCased, cp); }
bool is_case_ignorable(char32_t cp) { return in_ranges(kCaseIgnorable, cp); }

constexpr char32_t kCapitalSigma = 0x3A3;

// Final_Sigma: a cased letter before (past case-ignorable ones) and none after.
bool sigma_is_final(const std::vector<char32_t>& cps, size_t at) {
    size_t i = at;
    bool cased_before = false;
    while (i > 0) {
        const char32_t c = cps[--i];
        // Tested before is_cased, so a character in both tables is passed over instead of
        // deciding.
        if (is_case_ignorable(c)) continue;
        cased_before = is_cased(c);
        break;
    }
    if (!cased_before) return false;
    // The first character that is not ignorable decides. In "ΟΔΟΣ" nothing follows the sigma, so
    // it becomes ς (0x3C2); with another letter after it, it would be σ (0x3C3).
    for (size_t j = at + 1; j < cps.size(); ++j) {
        if (is_case_ignorable(cps[j])) continue;
        return !is_cased(cps[j]);
    }
    return true;
}

}  // namespace

std::string unicode_lowercase(std::string_view text) {
    std::vector<char32_t> cps;
    cps.reserve(text.size());
    while (!text.empty()) {
        char32_t cp = 0;
        text.remove_prefix(decode_utf8_lossy(text, cp));
        cps.push_back(cp);
    }
    std::string out;
    out.reserve(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t cp = cps[i];
        if (cp < 0x80) {
            out.push_back(char(cp >= 'A' && cp <= 'Z' ? cp + 32 : cp));
            continue;
        }
        if (cp == kCapitalSigma) {
            append_utf8(out, sigma_is_final(cps, i) ? char32_t(0x3C2) : char32_t(0x3C3));
            continue;
        }
        // Needs kLowerMappings sorted by from; a code point without an entry is written unchanged.
        const auto it = std::lower_bound(std::begin(kLowerMappings), std::end(kLowerMappings), cp,
                                         [](const LowerMapping& m, char32_t v) { return m.from < v; });
        if (it == std::end(kLowerMappings) || it->from != cp) {
            append_utf8(out, cp);
            continue;
        }
        for (char32_t to : it->to)
            if (to != 0) append_utf8(out, to);
    }
    return out;
}

bool is_unicode_white_space(char32_t cp) { return in_ranges(kWhiteSpace, cp); }
bool is_unicode_alphabetic(char32_t cp) { return in_ranges(kAlphabetic, cp); }

}  // namespace orvane
