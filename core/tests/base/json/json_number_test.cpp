/*
 * Pins how JSON numbers are written and read, down to the digits, the bits and the error texts.
 * Floats are written by separate 32-bit and 64-bit formatters and integers by to_json_text, while
 * parse_json reads them all back for a requested type. The round-trip test ties the two directions
 * together.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "base/json/json_number.h"
#include "base/json/json_record.h"

namespace orvane {
namespace {

// Each value gets the fewest digits that still identify it, and a whole number keeps ".0" to
// remain a float. Plain notation covers 0.00001 up to 1e15 in this table; 1e-6 and 1e16 already
// take an exponent, written without a plus sign or padding.
TEST(JsonNumber, Float64Forms) {
    struct Case {
        double v;
        const char* want;
    };
    const Case cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {100.0, "100.0"},
        {1.0, "1.0"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {123456.789, "123456.789"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e16"},
        {1.2345e20, "1.2345e20"},
        {0.0001, "0.0001"},
        {0.00001, "0.00001"},
        {1e-6, "1e-6"},
        {1.5e-7, "1.5e-7"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {double(0.1f), "0.10000000149011612"},  // a 32-bit float widened to 64 bits
        {double(16777217.0f), "16777216.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_json_f64(c.v), c.want) << c.want;
}

// The 32-bit form changes notation at other points than the 64-bit one: 1e12 and 1e-6 are still
// plain, 1e13 and 1e-7 are not. Digits are chosen for float precision, so 0.1f gives "0.1", not
// the long text of its widened value.
TEST(JsonNumber, Float32Forms) {
    struct Case {
        float v;
        const char* want;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {-0.0f, "-0.0"},
        {100.f, "100.0"},
        {16777216.f, "16777216.0"},
        {1e12f, "1000000000000.0"},
        {1e13f, "1e13"},
        {1e16f, "1e16"},
        {1e-6f, "0.000001"},
        {1e-7f, "1e-7"},
        {1.5e-7f, "1.5e-7"},
        {65504.f, "65504.0"},
        {std::numeric_limits<float>::max(), "3.4028235e38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_json_f32(c.v), c.want) << c.want;
}

// Every written float reads back with the same bits, through the reader's own path.
TEST(JsonNumber, WrittenFloatsReadBackBitForBit) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 rng(7);
    // The counter is 64 bits wide because a 32-bit one would wrap before reaching 2^32 and never
    // end the loop. Steps of 4099 give about a million samples.
    for (uint64_t step = 0; step < (uint64_t(1) << 32); step += 4099) {
        const uint32_t bits = uint32_t(step) ^ uint32_t(rng());
        const float v = std::bit_cast<float>(bits);
        // JSON has no number for infinity or NaN, so those patterns are skipped.
        if (!std::isfinite(v)) continue;
        auto back = parse_json<float>(format_json_f32(v));
        ASSERT_TRUE(back.ok()) << format_json_f32(v);
        // Bits are compared because == would accept 0.0 for -0.0.
        ASSERT_EQ(std::bit_cast<uint32_t>(*back), bits) << format_json_f32(v);
    }
    for (int i = 0; i < 300000; ++i) {
        const uint64_t bits = rng();
        const double v = std::bit_cast<double>(bits);
        if (!std::isfinite(v)) continue;
        auto back = parse_json<double>(format_json_f64(v));
        ASSERT_TRUE(back.ok()) << format_json_f64(v);
        ASSERT_EQ(std::bit_cast<uint64_t>(*back), bits) << format_json_f64(v);
    }
}

TEST(JsonNumber, ReadingFloats) {
    EXPECT_EQ(*parse_json<float>("1"), 1.f);
    EXPECT_EQ(*parse_json<float>("-7"), -7.f);
    EXPECT_EQ(*parse_json<float>("16777217"), 16777216.f);  // nearest, ties to even
    EXPECT_EQ(*parse_json<float>("2.5E+2"), 250.f);
    EXPECT_EQ(*parse_json<float>("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(*parse_json<float>("1e-50"), 0.f);
    // Underflow keeps the sign, which == cannot show.
    EXPECT_TRUE(std::signbit(*parse_json<float>("-1e-50")));
    // Too large for a float but within a double's range, this becomes infinity; beyond a double's
    // range, as with 1e400 below, reading fails even for a float.
    EXPECT_EQ(*parse_json<float>("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(*parse_json<float>("18446744073709551616"), 18446744073709551616.f);
    // Rounded once, from the decimal text: via a double this would land on the midpoint
    // between 1 and the next float and round to 1.
    EXPECT_EQ(*parse_json<float>("1.00000005960464478"), std::nextafter(1.f, 2.f));
    EXPECT_EQ(*parse_json<double>("1e-400"), 0.0);
    EXPECT_EQ(parse_json<double>("1e400").error().text(), "number out of range at line 1 column 5");
    EXPECT_EQ(parse_json<float>("-1e99999999999999999999").error().text(), "number out of range at line 1 column 23");
}

// Two errors are kept apart. An integer outside the target's range is an "invalid value", as -1 is
// for u64. Text that is read as floating point is an "invalid type": 1e2 despite being whole, -0
// because an integer has no negative zero, and 2^64 because it exceeds the widest integer. The
// column equals the length of the text, sign included.
TEST(JsonNumber, ReadingIntegers) {
    EXPECT_EQ(*parse_json<uint64_t>("18446744073709551615"), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(*parse_json<int64_t>("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(*parse_json<int32_t>("-2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(*parse_json<uint8_t>("255"), 255);
    struct Case {
        Result<uint64_t> got;
        const char* want;
    };
    const Case cases[] = {
        {parse_json<uint64_t>("18446744073709551616"),
         "invalid type: floating point `1.8446744073709552e19`, expected u64 at line 1 column 20"},
        {parse_json<uint64_t>("-0"), "invalid type: floating point `-0.0`, expected u64 at line 1 column 2"},
        {parse_json<uint64_t>("1e2"), "invalid type: floating point `100.0`, expected u64 at line 1 column 3"},
        {parse_json<uint64_t>("-1"), "invalid value: integer `-1`, expected u64 at line 1 column 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got.error().text(), c.want);
    EXPECT_EQ(parse_json<uint32_t>("4294967296").error().text(),
              "invalid value: integer `4294967296`, expected u32 at line 1 column 10");
    EXPECT_EQ(parse_json<int32_t>("2147483648").error().text(),
              "invalid value: integer `2147483648`, expected i32 at line 1 column 10");
    EXPECT_EQ(parse_json<int32_t>("-2147483649").error().text(),
              "invalid value: integer `-2147483649`, expected i32 at line 1 column 11");
}

TEST(JsonNumber, WritingIntegers) {
    EXPECT_EQ(*to_json_text(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(*to_json_text(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(*to_json_text(int32_t(-1)), "-1");
    // A uint8_t is often a character type in C++; it must come out as the number 7.
    EXPECT_EQ(*to_json_text(uint8_t(7)), "7");
}

}  // namespace
}  // namespace orvane
