// Numbers typed into text fields, read leniently; numbers shown with fixed decimals.
#include "ui/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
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

// A value that shows as zero shows no sign; one that rounds away from zero keeps it.
TEST(NumberText, FixedDecimalsDropTheSignOfAShownZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {-0.0, 1, "0.0"},       {-0.04, 1, "0.0"},  {-0.05, 1, "-0.1"},   {-0.049, 0, "0"},
        {-0.5, 0, "0"},         {-0.51, 0, "-1"},   {-0.004, 2, "0.00"},  {-0.006, 2, "-0.01"},
        {-180.0, 1, "-180.0"},  {0.04, 1, "0.0"},   {12.345, 2, "12.35"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unsigned_zero_number_text(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    // The widest double is written whole, not cut short.
    EXPECT_EQ(unsigned_zero_number_text(-1e300, 0).size(), 302u);
}

// printf's own form: a negative value that shows as zero keeps its sign.
TEST(NumberText, FixedDecimalsKeepTheSignOfANegativeZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {-0.0, 1, "-0.0"},     {-0.04, 1, "-0.0"}, {-0.05, 1, "-0.1"},  {-0.049, 0, "-0"},
        {-0.004, 2, "-0.00"},  {0.0, 1, "0.0"},    {0.04, 1, "0.0"},    {-180.0, 1, "-180.0"},
        {12.345, 2, "12.35"},
    };
    for (const Case& c : cases) EXPECT_EQ(fixed_number_text(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    EXPECT_EQ(fixed_number_text(-1e300, 0).size(), 302u);
}

TEST(NumberText, AFieldDrawsAShownZeroWithoutItsSign) {
    EXPECT_FALSE(std::signbit(shown_number(-0.f, 2)));
    EXPECT_FALSE(std::signbit(shown_number(-0.004f, 2)));
    EXPECT_EQ(shown_number(-0.006f, 2), -0.006f);
    EXPECT_EQ(shown_number(-0.3f, 0), 0.f);
    EXPECT_EQ(shown_number(0.25f, 0), 0.25f);
}

}  // namespace
}  // namespace orvane
