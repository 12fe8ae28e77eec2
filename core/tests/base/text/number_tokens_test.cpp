/*
 * Feeds text to parse_number_tokens and compares the floats it returns, in order; a token that is
 * not wholly a number is dropped and the rest still count.
 */
#include "base/text/number_tokens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace orvane {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(NumberTokens, SplitsAtUnicodeWhiteSpaceAndSkipsWords) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<float> numbers;
    };
    // Some literals are split because a hex escape would otherwise take the following digit as its
    // own. Both 1e50, too large for a float, and -1e400, too large even for a double, become
    // infinities rather than being skipped.
    const Case cases[] = {
        // A space, a tab and a no-break space (U+00A0) between the tokens; the x is skipped.
        {"space, tab, no-break space", "0.5 x\t1e3\xC2\xA0-inf", {0.5f, 1000.f, -kInf}},
        {"line breaks and ideographic space", "1\r\n2\xE3\x80\x80" "3\xE2\x80\xA8" "4", {1.f, 2.f, 3.f, 4.f}},
        {"en quad and narrow no-break space", "5\xE2\x80\x80" "6\xE2\x80\xAF" "7", {5.f, 6.f, 7.f}},
        {"signs, fractions, exponents", "+2 .5 5. -1E-2 1e50 -1e400", {2.f, 0.5f, 5.f, -0.01f, kInf, -kInf}},
        {"words in any case", "INF Infinity -iNfInItY", {kInf, kInf, -kInf}},
        {"not numbers", "0x10 1,5 -- +-1 1e 12abc nan(1) \xC2\xA1", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_number_tokens(c.text), c.numbers);
    }
    // Tested apart from the table because NaN compares unequal to itself.
    const std::vector<float> nan = parse_number_tokens("NaN");
    ASSERT_EQ(nan.size(), 1u);
    EXPECT_TRUE(std::isnan(nan[0]));
}

}  // namespace
}  // namespace orvane
