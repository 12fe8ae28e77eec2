/*
 * Pins the exact strings that the text helpers return for names, slugs, relative times, markup,
 * Base64, colours, numbers and environment values. Most tests send a table of inputs through one
 * call and compare the results, edge cases included. Three reach outside themselves: the relative
 * times switch the shared interface language and put English back, the Base64 test fills a scratch
 * folder and runs an outside encoder, and the environment test sets variables for its own scope.
 */
#include "ui/text_utilities.h"
#include "ui/number_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "base/text/text_lookup.h"
#include "peer_required.h"
#include "run_tool.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(TextUtilities, FileNamesGetUnderscoresForTheNineForbiddenCharacters) {
    // Each forbidden character becomes one underscore, so nine give nine. Control characters, tabs
    // and spaces or dots at the edges pass through, and an empty name stays empty.
    const std::pair<std::string, std::string> cases[] = {
        {"a:b/c", "a_b_c"}, {"Bob's layer", "Bob's layer"}, {"/\\:*?\"<>|", "_________"},
        {" .dots. ", " .dots. "}, {"Ảnh \x01 tab\t", "Ảnh \x01 tab\t"}, {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(ui::sanitize_file_name(in), out) << in;
}

TEST(TextUtilities, NumberCharactersDropCommasAndSpaces) {
    // The comma is dropped, not read as a decimal point: "1,5" becomes fifteen.
    EXPECT_EQ(keep_number_chars("1,5 px"), "15");
    EXPECT_EQ(keep_number_chars("−3"), "3");  // U+2212 is not the ASCII minus
}

TEST(TextUtilities, SlugsKeepLettersAndDigitsAndDashTheRest) {
    // Dashes are neither merged nor trimmed: the space and the # in "Ébauche #2" give two. Only
    // ASCII capitals are lowered, so É stays, and a byte that is not valid UTF-8 gives one dash.
    const std::pair<std::string, std::string> cases[] = {
        {"Layer 1", "layer-1"}, {"Ébauche #2", "Ébauche--2"}, {"  x", "--x"}, {"A_B-C", "a-b-c"},
        {"٣ ½", "٣-½"}, {"\xFF", "-"}, {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(ui::keep_alphanumeric_chars(in), out) << in;
}

TEST(TextUtilities, TakeCharsCountsCharactersNotBytes) {
    EXPECT_EQ(ui::take_chars("Ảnh đẹp", 3), "Ảnh");
    EXPECT_EQ(ui::take_chars("abc", 5), "abc");
    EXPECT_EQ(ui::take_chars("abc", 0), "");
    EXPECT_EQ(ui::take_chars("a\xE1\x80", 2), "a\xEF\xBF\xBD");  // a cut-short sequence is one character
}

TEST(TextUtilities, RelativeTimesPickTheFirstUnitThatFits) {
    // The rows sit on both sides of each limit. A year is 365.25 days and a month a twelfth of
    // that, 2,629,800 seconds, so one second less still counts in weeks: 2,629,799 / 604,800 =
    // 4.3, shown as 4.
    const struct {
        uint64_t elapsed;
        const char* english;
        // Null where the Vietnamese wording is not pinned; such a row still has to differ from the
        // English and hold no unfilled %d.
        const char* vietnamese;
    } cases[] = {
        {0, "just now", "vừa xong"},           {59, "just now", "vừa xong"},
        {60, "1 minute ago", nullptr},         {3599, "59 minutes ago", "59 phút trước"},
        {3600, "1 hour ago", nullptr},         {86399, "23 hours ago", nullptr},
        {86400, "1 day ago", nullptr},         {604800, "1 week ago", nullptr},
        {2629799, "4 weeks ago", nullptr},     {2629800, "1 month ago", "1 tháng trước"},
        {31557599, "11 months ago", nullptr},  {31557600, "1 year ago", nullptr},
        {31557600ull * 30, "30 years ago", nullptr},
    };
    // Larger than the longest elapsed time, about 947 million seconds, so the unsigned subtraction
    // below cannot wrap.
    const uint64_t now = 1'800'000'000;
    for (bool vi : {false, true}) {
        set_ui_language(vi ? UiLanguage::Vietnamese : UiLanguage::English);
        for (const auto& c : cases) {
            const std::string text = ui::format_relative_time(now - c.elapsed, now);
            if (!vi) {
                EXPECT_EQ(text, c.english) << c.elapsed;
            } else {
                if (c.vietnamese) {
                    EXPECT_EQ(text, c.vietnamese) << c.elapsed;
                }
                EXPECT_EQ(text.find("%d"), std::string::npos) << text;
                EXPECT_NE(text, c.english) << "untranslated";
            }
        }
        // A time after now reads as now.
        EXPECT_EQ(ui::format_relative_time(now + 500, now), vi ? "vừa xong" : "just now");
    }
    // The language outlives this test, and later tests in the same process would otherwise read
    // Vietnamese.
    set_ui_language(UiLanguage::English);
}

TEST(TextUtilities, XmlEscapeTakesTheAmpersandFirst) {
    EXPECT_EQ(ui::xml_escape("a&lt;"), "a&amp;lt;");
    // Were the ampersand replaced last, the fresh &lt; would turn into &amp;lt;. The apostrophe is
    // left as it is.
    EXPECT_EQ(ui::xml_escape("<b class=\"x\">Tom's</b>"), "&lt;b class=&quot;x&quot;&gt;Tom's&lt;/b&gt;");
}

TEST(TextUtilities, Base64MatchesTheSystemsEncoder) {
    EXPECT_EQ(ui::base64_encode("abc"), "YWJj");
    EXPECT_EQ(ui::base64_encode("a"), "YQ==");
    EXPECT_EQ(ui::base64_encode("ab"), "YWI=");
    EXPECT_EQ(ui::base64_encode(""), "");
    ORVANE_REQUIRE_PEER(test::tool_present("base64", "coreutils"));
    const auto dir = test::scratch_folder("base64");
    // The fixed seed gives the same inputs on every run, so a failing number can be looked up
    // again. Lengths run from 0 to 199 bytes.
    std::mt19937 random(20261228);
    std::vector<std::string> inputs;
    for (int k = 0; k < 1000; ++k) {
        std::string bytes(random() % 200, '\0');
        for (char& c : bytes) c = char(random() & 0xFF);
        inputs.push_back(bytes);
        test::write_text(dir / std::to_string(k), bytes);
    }
    // One line per input, in order, from coreutils' encoder.
    const test::ToolRun peer = test::run_tool({"sh", "-c", "for k in $(seq 0 999); do base64 -w0 \"$1/$k\"; echo; done", "sh",
                                   dir.string()});
    ASSERT_EQ(peer.exit_code, 0) << peer.err;
    std::istringstream lines(peer.out);
    std::string line;
    for (int k = 0; k < 1000; ++k) {
        // The encoder's -w0 stops it wrapping and the echo ends each answer, so line k belongs to
        // input k and an empty input still has its own empty line.
        ASSERT_TRUE(std::getline(lines, line)) << k;
        EXPECT_EQ(ui::base64_encode(inputs[size_t(k)]), line) << "input " << k << " of " << inputs[size_t(k)].size() << " bytes";
        // Four characters for every started group of three bytes: 199 bytes give 67 groups, 268
        // characters.
        EXPECT_EQ(line.size(), (inputs[size_t(k)].size() + 2) / 3 * 4);
    }
    std::filesystem::remove_all(dir);
}

TEST(TextUtilities, ColourTextsEachWithTheirOwnByteRule) {
    EXPECT_EQ(ui::color_hex_lower(1.f, 0.5f, 0.f), "#ff8000");
    // Both round to the nearest byte: 0.5 × 255 = 127.5 gives 80 and 0.498 × 255 = 126.99 gives
    // 7F, where cutting off would give 7F and 7E.
    EXPECT_EQ(ui::swatch_hex_texts({{1.f, 0.5f, 0.f}, {-1.f, 2.f, 0.498f}}), (std::vector<std::string>{"#FF8000", "#00FF7F"}));
    // 0.499 × 255 = 127.2 rounds to 7F; channels out of range are clamped first.
    EXPECT_EQ(ui::color_hex_lower(0.499f, 2.f, -3.f), "#7fff00");
    // NaN passes through ordinary comparisons and has no defined conversion to an integer, so it
    // needs an answer of its own: 00.
    EXPECT_EQ(ui::color_hex_lower(std::nanf(""), 0.f, 0.f), "#000000");
    EXPECT_EQ(ui::rgb_hex_text(0xFF8000), "#FF8000");
    EXPECT_EQ(ui::rgb_hex_text(0x0000AB), "#0000AB");
    // Six digits are the least written, not a mask: a seventh digit is kept.
    EXPECT_EQ(ui::rgb_hex_text(0x1234567), "#1234567");
}

TEST(TextUtilities, ZeroShowsAsAnEmptyField) {
    // Negative zero equals zero and is blank too. Very large and very small values are written out
    // in full, without an exponent.
    const std::pair<double, const char*> cases[] = {{0.0, ""}, {-0.0, ""}, {1.5, "1.5"}, {300.0, "300"},
                                                    {1e16, "10000000000000000"}, {1.5e-7, "0.00000015"}, {-2.25, "-2.25"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(ui::blank_zero_number_text(v), text) << v;
}

TEST(TextUtilities, EnvironmentReadsAsTextEmptyWhenUnset) {
    test::ScopedEnv set("ORVANE_TEXT_UTILITY_PROBE", std::string("ÉCOLE \xFF"));
    EXPECT_EQ(ui::env_text("ORVANE_TEXT_UTILITY_PROBE"), "ÉCOLE \xEF\xBF\xBD");
    // Lowercasing here goes beyond ASCII, unlike in the slugs: É becomes é.
    EXPECT_EQ(ui::env_text_lowercase("ORVANE_TEXT_UTILITY_PROBE"), "école \xEF\xBF\xBD");
    test::ScopedEnv unset("ORVANE_TEXT_UTILITY_UNSET", std::nullopt);
    EXPECT_EQ(ui::env_text("ORVANE_TEXT_UTILITY_UNSET"), "");
}

}  // namespace
}  // namespace orvane
