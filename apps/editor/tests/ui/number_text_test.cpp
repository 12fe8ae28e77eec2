// Numbers typed into text fields, read leniently.
#include "ui/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvane {
namespace {

TEST(NumberText, KeepsOnlyDigitsPointsAndMinusSigns) {
    EXPECT_EQ(keep_number_chars("a1b,2.3-x 4 px"), "12.3-4");
    EXPECT_EQ(keep_number_chars(""), "");
}

TEST(NumberText, LenientParsing) {
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"1,5", 1.5f},
        {"1.5 px", 1.5f},
        {" 20 px", 20.f},
        {"1e3", 13.f},  // the letter is dropped
        {".5", 0.5f},
        {"5.", 5.f},
        {"-2.25", -2.25f},
        {"-.5", -0.5f},
        {"007", 7.f},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"-.", std::nullopt},
        {"px", std::nullopt},
        {"1.000,5", std::nullopt},  // two points
        {"--1", std::nullopt},
        {"1-2", std::nullopt},
        {"5-", std::nullopt},
        // Beyond a float: infinity, never a failure or a wrapped value.
        {"1000000000000000000000000000000000000000000000000", inf},
        {"-1000000000000000000000000000000000000000000000000", -inf},
        {"0.00000000000000000000000000000000000000000000000000001", 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_number_lenient(c.text), c.expected);
    }
}

}  // namespace
}  // namespace orvane
