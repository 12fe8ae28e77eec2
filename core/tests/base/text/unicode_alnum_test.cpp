// Letters and digits by the generated range table.
#include <gtest/gtest.h>

#include "base/text/unicode_alnum.h"

namespace orvane {
namespace {

TEST(UnicodeAlnum, LettersAndDigitsOfEveryScript) {
    for (char32_t yes : {U'a', U'Z', U'0', U'9', U'Đ', U'ư', U'ß', U'Ω', U'ж', U'中', U'½', U'٣', U'Ⅻ', U'\U00010400'})
        EXPECT_TRUE(is_unicode_alphanumeric(yes)) << uint32_t(yes);
    for (char32_t no : {U' ', U'#', U'!', U'_', U'-', U'=', U'\u0300', U'€', U'\U0001F600', char32_t(0x10FFFF)})
        EXPECT_FALSE(is_unicode_alphanumeric(no)) << uint32_t(no);
}

}  // namespace
}  // namespace orvane
