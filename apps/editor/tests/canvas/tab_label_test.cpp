/*
 * Checks that zoom text drops the decimals of whole percentages, and that a tab joins name and
 * zoom.
 */
#include "canvas/tab_label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane {
namespace {

TEST(TabLabel, ZoomShowsWholePercentagesOrTwoDecimals) {
    // 0.99996 rounds to 100.00 and so counts as whole; infinity stops at the largest signed 64-bit
    // integer.
    const std::pair<float, const char*> cases[] = {
        {1.f, "100%"},       {0.3333f, "33.33%"}, {0.99996f, "100%"}, {0.5f, "50%"}, {0.125f, "12.50%"},
        {32.f, "3200%"},     {0.f, "0%"},         {std::nanf(""), "0%"},
        {std::numeric_limits<float>::infinity(), "9223372036854775807%"},
    };
    for (const auto& [zoom, text] : cases) EXPECT_EQ(zoom_percent_text(zoom), text) << zoom;
    EXPECT_EQ(document_tab_text("Untitled-1", 0.5f), "Untitled-1 @ 50%");
}

}  // namespace
}  // namespace orvane
