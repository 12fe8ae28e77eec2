/*
 * Checks lower-casing of whole texts, where one character may become two and sigma depends on its
 * place, and samples the white space and alphabetic classes on both sides of their borders.
 */
#include "base/text/unicode_lower.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(UnicodeLower, FullMappingsAndTheFinalSigma) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"ABC xyz 09", "abc xyz 09"}, Case{"ÀÉÎÕÜ Ÿ", "àéîõü ÿ"},
                          Case{"İ", "i\u0307"},                                // one to two characters
                          Case{"ΟΔΟΣ", "οδος"}, Case{"ΟΔΟΣ.", "οδος."}, Case{"Σ", "σ"},  // final sigma only after a letter
                          Case{"ΣΑ", "σα"}, Case{"ẞ Ω Ǆ", "ß ω ǆ"}, Case{"ДЖ", "дж"},
                          Case{"\xFF", "\uFFFD"}}) {
        EXPECT_EQ(unicode_lowercase(c.in), c.out) << c.in;
    }
    // The first three Greek letters take two bytes each, so the last one starts at byte 6. It must
    // be final sigma U+03C2, easily mistaken for U+03C3 by eye.
    EXPECT_EQ(unicode_lowercase("ΟΔΟΣ").substr(6), "\u03c2");
}

TEST(UnicodeLower, WhiteSpaceAndAlphabetic) {
    for (char32_t ws : {U' ', U'\t', U'\n', char32_t(0x85), char32_t(0xA0), char32_t(0x2007), char32_t(0x3000)})
        EXPECT_TRUE(is_unicode_white_space(ws)) << uint32_t(ws);
    for (char32_t no : {U'a', U'_', char32_t(0x200B), char32_t(0xFEFF)}) EXPECT_FALSE(is_unicode_white_space(no)) << uint32_t(no);
    for (char32_t a : {U'a', U'Z', char32_t(0xAA), char32_t(0xE9), char32_t(0x3B1), char32_t(0x4E00), char32_t(0x2160)})
        EXPECT_TRUE(is_unicode_alphabetic(a)) << uint32_t(a);
    // Digits are not alphabetic in any script, U+0660 included, although the Roman numeral U+2160
    // above is.
    for (char32_t n : {U'1', U'-', U'/', char32_t(0xB0), char32_t(0x660)}) EXPECT_FALSE(is_unicode_alphabetic(n)) << uint32_t(n);
}

}  // namespace
}  // namespace orvane
