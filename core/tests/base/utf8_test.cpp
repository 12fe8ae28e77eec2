#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

// Each maximal subpart of an ill-formed sequence becomes one U+FFFD, the practice the
// Unicode Standard recommends; the long rows are its own examples of that practice.
TEST(Utf8, LossyReplacesEachMaximalSubpartOnce) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},  // kept as they are
        {"\xEF\xBF\xBD", R},                                   // a replacement character stays one
        {"\xF0\x9F\x98" "A", R + "A"},                         // cut short by a byte that starts anew
        {"\xF0\x9F\x98", R},                                   // cut short by the end
        {"\xC3", R},
        {"\xC0\xAF", R + R},                                   // overlong: no lead byte
        {"\xE0\x80\xAF", R + R + R},                           // overlong: second byte out of range
        {"\xED\xA0\x80", R + R + R},                           // surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},                   // past U+10FFFF
        {"\xF5\x80", R + R},
        {"\x80\xBF", R + R},                                   // lone continuation bytes
        {"\xFE\xFF", R + R},
        {"a\xC3(", "a" + R + "("},
        {"\xE2\x82\xE2\x82\xAC", R + "\xE2\x82\xAC"},          // a new lead byte ends the cut-short one
        {"a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d", "a" + R + R + R + "b" + R + "c" + R + R + "d"},
        {"\xC0\xAF\xE0\x80\xBF\xF0\x81\x82" "A", R + R + R + R + R + R + R + R + "A"},
        {"\xED\xA0\x80\xED\xBF\xBF\xED\xAF" "A", R + R + R + R + R + R + R + R + "A"},
        {"\xF4\x91\x92\x93\xFF" "A\x80\xBF" "B", R + R + R + R + R + "A" + R + R + "B"},
        {"\xE1\x80\xE2\xF0\x91\x92\xF1\xBF" "A", R + R + R + R + "A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lossy_utf8(c.in), c.out) << testing::PrintToString(c.in);
        EXPECT_TRUE(is_valid_utf8(lossy_utf8(c.in)));
    }
}

TEST(Utf8, LossyStepsOverTheSubpartItReplaces) {
    struct Case {
        std::string in;
        size_t len;
        char32_t cp;
    };
    const Case cases[] = {
        {"A", 1, 0x41},           {"\xC3\xA9", 2, 0xE9},    {"\xF0\x9F\x98\x80", 4, 0x1F600},
        {"\xF0\x9F\x98" "A", 3, 0xFFFD}, {"\xE0\x80", 1, 0xFFFD}, {"\xED\xA0", 1, 0xFFFD},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF}, {"\xC2", 1, 0xFFFD},    {"\xFF", 1, 0xFFFD},
    };
    for (const Case& c : cases) {
        char32_t cp = 0;
        EXPECT_EQ(decode_utf8_lossy(c.in, cp), c.len) << testing::PrintToString(c.in);
        EXPECT_EQ(cp, c.cp) << testing::PrintToString(c.in);
    }
    char32_t cp = 0;
    EXPECT_EQ(decode_utf8_lossy("", cp), 0u);
}

TEST(Utf8, PathTextIsTheLossyTextOfItsBytes) {
    EXPECT_EQ(lossy_path_text(std::filesystem::path("/tmp/bad-\xFF\xF0\x9F.png")),
              "/tmp/bad-\xEF\xBF\xBD\xEF\xBF\xBD.png");
}

}  // namespace
}  // namespace orvane
