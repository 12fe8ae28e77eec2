// The family search's rules: which names a search lists and which one Enter picks.
#include "ui/font_family_list.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(FontFamilyList, EnterPicksExactThenPlainThenPrefixThenShortest) {
    const std::vector<std::string> names = {"Arial", "Arial Black", "Ariana", "Marial", "Symbol Arial"};
    const struct {
        const char* search;
        std::optional<std::string> best;
        size_t matches;
    } cases[] = {{"ari", "Arial", 5},
                 {"arial black", "Arial Black", 1},
                 {"  ARIAL ", "Arial", 4},
                 {"rial", "Arial", 4},
                 {"", "Arial", 5},
                 {"zzz", std::nullopt, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(best_font_family_match(names, c.search), c.best) << c.search;
        EXPECT_EQ(font_family_matches(names, c.search).size(), c.matches) << c.search;
    }
}

}  // namespace
}  // namespace orvane
