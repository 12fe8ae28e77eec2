#include <gtest/gtest.h>

#include "base/utf8.h"

namespace orvane {
namespace {

TEST(Utf8, EncodesAndDecodesEveryLength) {
    for (char32_t cp : {char32_t(0x41), char32_t(0xE9), char32_t(0x1EA0), char32_t(0x20AC), char32_t(0x1F600),
                        char32_t(0x10FFFF)}) {
        std::string s;
        append_utf8(s, cp);
        char32_t back = 0;
        EXPECT_EQ(decode_utf8(s, back), s.size());
        EXPECT_EQ(back, cp);
        EXPECT_TRUE(is_valid_utf8(s));
    }
}

TEST(Utf8, RefusesMalformedSequences) {
    const char* bad[] = {
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\xAF",      // overlong
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xC3",              // cut short
        "\x80",              // lone continuation
        "\xFF",
        "a\xC3(",
    };
    for (const char* s : bad) EXPECT_FALSE(is_valid_utf8(s)) << s;
    char32_t cp = 0;
    EXPECT_EQ(decode_utf8("", cp), 0u);
}

}  // namespace
}  // namespace orvane
