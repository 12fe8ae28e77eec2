/*
 * Checks the conversions between 32-bit floats and 16-bit half codes, one value at a time and in
 * batches, against fixed tables and against each other. The table tests pin rounding, NaN handling
 * and decoding, then the exhaustive and strided sweeps hold the F16c path to the bits of the
 * Portable one. Tests that need F16c ask first whether it is available and leave it out if not, so
 * a run on another processor covers only the Portable path.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "io/native/half_float.h"

namespace orvane {
namespace {

std::vector<HalfConversionPath> available_paths() {
    std::vector<HalfConversionPath> paths{HalfConversionPath::Portable};
    if (half_conversion_path_available(HalfConversionPath::F16c)) paths.push_back(HalfConversionPath::F16c);
    return paths;
}

// Sends one value through the batch function as spans of length one, so the tables below also
// cover the shortest batch on each path.
uint16_t to_half(float v, HalfConversionPath path) {
    uint16_t out = 0;
    floats_to_half_bits(std::span<const float>(&v, 1), std::span<uint16_t>(&out, 1), path);
    return out;
}

TEST(HalfFloat, EncodesByRoundingToNearestEven) {
    struct Case {
        float v;
        uint16_t want;
    };
    // Halves near the top of the range are 32 apart, so 65520 is the midpoint between 65504 and
    // 65536. 65519.996 lies below it and stays 0x7BFF; 65520 is a tie, and since 0x7BFF is odd it
    // goes up. For 0.1, 1.6 × 2^-4 gives the exponent field 11 and the fraction 614.4, cut to 614:
    // 0x2C00 + 0x266 = 0x2E66.
    const Case cases[] = {
        {1.0f, 0x3C00},
        {0.5f, 0x3800},
        {-0.0f, 0x8000},
        {0.0f, 0x0000},
        {65504.f, 0x7BFF},
        {65519.996f, 0x7BFF},
        {65520.f, 0x7C00},  // the rounding carry runs into the exponent: infinity
        {1.0e9f, 0x7C00},
        {-1.0e9f, 0xFC00},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
        {0.1f, 0x2E66},
        {std::ldexp(1.f, -14), 0x0400},  // smallest normal
        {std::ldexp(1.f, -24), 0x0001},  // smallest subnormal
        {std::ldexp(1.f, -25), 0x0000},  // a tie, rounded to even
        {std::nextafter(std::ldexp(1.f, -25), 1.f), 0x0001},
        {std::ldexp(3.f, -25), 0x0002},  // 1.5 × 2^-24: tie to even
        {std::ldexp(1.f, -26), 0x0000},
        {-std::ldexp(1.f, -26), 0x8000},
        {1.f + std::ldexp(1.f, -11), 0x3C00},                   // tie, kept part even
        {1.f + std::ldexp(3.f, -11), 0x3C02},                   // tie, kept part odd: up
        {std::nextafter(1.f + std::ldexp(1.f, -11), 2.f), 0x3C01},
        {std::numeric_limits<float>::denorm_min(), 0x0000},
    };
    for (HalfConversionPath path : available_paths()) {
        for (const auto& c : cases) {
            EXPECT_EQ(float_to_half_bits(c.v), c.want) << c.v;
            EXPECT_EQ(to_half(c.v, path), c.want) << c.v << " path " << int(path);
        }
    }
}

TEST(HalfFloat, NanStaysNan) {
    // The payload of 0x7F800001 sits in the lowest bit, which is lost when the fraction shrinks
    // from 23 to 10 bits. Without the quiet bit the result would have a zero fraction, which means
    // infinity.
    const uint32_t nans[] = {0x7FC00000u, 0x7F800001u, 0xFFFFFFFFu, 0x7FA00000u};
    for (HalfConversionPath path : available_paths()) {
        for (uint32_t bits : nans) {
            const float v = std::bit_cast<float>(bits);
            const uint16_t h = to_half(v, path);
            EXPECT_EQ(h & 0x7C00, 0x7C00);
            EXPECT_NE(h & 0x03FF, 0);
            EXPECT_EQ(h & 0x0200, 0x0200);  // quiet
            EXPECT_EQ(h >> 15, bits >> 31);
            float back = 0;
            half_bits_to_floats(std::span<const uint16_t>(&h, 1), std::span<float>(&back, 1), path);
            EXPECT_TRUE(std::isnan(back));
        }
    }
    // A signalling half NaN decodes to the quiet binary32 NaN with the same payload.
    EXPECT_EQ(std::bit_cast<uint32_t>(half_bits_to_float(0x7C01)), 0x7FC02000u);
    // This NaN is already quiet: the sign stays, and the fraction bit 0x0200 shifted left by 13
    // becomes 0x00400000.
    EXPECT_EQ(std::bit_cast<uint32_t>(half_bits_to_float(0xFE00)), 0xFFC00000u);
}

TEST(HalfFloat, DecodesExactly) {
    EXPECT_EQ(half_bits_to_float(0x3C00), 1.f);
    // The fraction field is 0x266 = 614, so the value is (1024 + 614) / 16384.
    EXPECT_EQ(half_bits_to_float(0x2E66), 0.0999755859375f);
    EXPECT_EQ(half_bits_to_float(0x0001), std::ldexp(1.f, -24));
    // The largest subnormal: with a zero exponent field there is no implied leading one, so the
    // value is just 1023 steps of 2^-24.
    EXPECT_EQ(half_bits_to_float(0x03FF), std::ldexp(1023.f, -24));
    EXPECT_EQ(half_bits_to_float(0x7BFF), 65504.f);
    EXPECT_EQ(half_bits_to_float(0xFC00), -std::numeric_limits<float>::infinity());
    // Compared as bits because -0.f == 0.f would hold even if the sign were lost.
    EXPECT_EQ(std::bit_cast<uint32_t>(half_bits_to_float(0x8000)), 0x80000000u);
    // Every non-NaN code survives the round trip; a NaN comes back quiet.
    for (uint32_t h = 0; h < 65536; ++h) {
        // The counter is wider than the code: a uint16_t would wrap to 0 after 65535 and the loop
        // would not end.
        const uint16_t code = uint16_t(h);
        const bool nan = (code & 0x7C00) == 0x7C00 && (code & 0x3FF) != 0;
        // For example 0x7C01 comes back as 0x7E01, while infinity, 0x7C00, has a zero fraction and
        // must return unchanged.
        const uint16_t want = nan ? uint16_t(code | 0x0200) : code;
        ASSERT_EQ(float_to_half_bits(half_bits_to_float(code)), want) << h;
    }
}

// The fast path (chosen at run time) and the portable path give the same bits.
TEST(HalfFloat, F16cAgreesWithPortable) {
    if (!half_conversion_path_available(HalfConversionPath::F16c)) GTEST_SKIP() << "no F16C on this processor";
    std::vector<uint16_t> codes(65536);
    for (size_t i = 0; i < codes.size(); ++i) codes[i] = uint16_t(i);
    // The results are compared as bits below, since a NaN never equals itself as a float.
    std::vector<float> fast(codes.size()), portable(codes.size());
    half_bits_to_floats(codes, fast, HalfConversionPath::F16c);
    half_bits_to_floats(codes, portable, HalfConversionPath::Portable);
    for (size_t i = 0; i < codes.size(); ++i)
        ASSERT_EQ(std::bit_cast<uint32_t>(fast[i]), std::bit_cast<uint32_t>(portable[i])) << i;

    // Floats: every fraction of the exponents around each rounding boundary (both signs
    // for some), NaNs, and a stride through all bit patterns. Odd lengths test the tails.
    std::vector<float> in;
    // Converts the collected floats on both paths, then empties the list so that the next batch
    // starts fresh and memory holds one batch at a time.
    auto compare = [&]() {
        std::vector<uint16_t> a(in.size()), b(in.size());
        floats_to_half_bits(in, a, HalfConversionPath::F16c);
        floats_to_half_bits(in, b, HalfConversionPath::Portable);
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ(a[i], b[i]) << std::hex << std::bit_cast<uint32_t>(in[i]);
        in.clear();
    };
    // Biased exponents: 102 starts at 2^-25, the tie between zero and the smallest subnormal; 113
    // starts at 2^-14, the smallest normal; 142 holds the last finite halves and the overflow at
    // 65520; 255 holds infinity and the NaNs.
    for (uint32_t exponent : {0u, 101u, 102u, 103u, 112u, 113u, 114u, 142u, 143u, 255u}) {
        for (uint32_t sign : {0u, 1u}) {
            if (sign == 1 && exponent != 102 && exponent != 142) continue;
            for (uint32_t m = 0; m < (1u << 23); ++m) in.push_back(std::bit_cast<float>((sign << 31) | (exponent << 23) | m));
            in.push_back(0.f);  // odd length
            compare();
        }
    }
    // The stride is odd, so the low bits vary too, over some 17 million patterns. The 64-bit
    // counter can pass 2^32 and end the loop.
    for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 251) in.push_back(std::bit_cast<float>(uint32_t(bits)));
    compare();
}

// Tile entries store the codes as two byte planes; both paths split them alike, tails
// (lengths that are not a multiple of the vector width) included.
TEST(HalfFloat, BytePlanesHoldTheCodesHighAndLowBytes) {
    std::vector<float> in;
    for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 65521) in.push_back(std::bit_cast<float>(uint32_t(bits)));
    // The stride gives 65,552 values and these nine make 65,561. In blocks of 16 that leaves a
    // tail of exactly these nine.
    for (float v : {0.f, -0.f, 1.f, 65504.f, 65520.f, 1e-8f, -2.5f, std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()})
        in.push_back(v);
    for (size_t length : {in.size(), size_t(15), size_t(16), size_t(17), size_t(1)}) {
        const std::span<const float> part(in.data(), length);
        std::vector<uint16_t> codes(length);
        // The Portable codes are the reference for the planes of both paths.
        floats_to_half_bits(part, codes, HalfConversionPath::Portable);
        for (HalfConversionPath path : {HalfConversionPath::Portable, HalfConversionPath::F16c}) {
            if (!half_conversion_path_available(path)) continue;
            std::vector<uint8_t> high(length), low(length);
            floats_to_half_planes(part, high, low, path);
            for (size_t i = 0; i < length; ++i) {
                // For 1.f, 0x3C00, the high plane holds 0x3C and the low plane 0x00.
                ASSERT_EQ(high[i], codes[i] >> 8) << i << " of " << length;
                ASSERT_EQ(low[i], codes[i] & 0xFF) << i << " of " << length;
            }
        }
    }
}

TEST(HalfFloat, PreferredPathIsAvailable) {
    EXPECT_TRUE(half_conversion_path_available(preferred_half_conversion_path()));
    // available_paths lists Portable without asking, which relies on this.
    EXPECT_TRUE(half_conversion_path_available(HalfConversionPath::Portable));
}

}  // namespace
}  // namespace orvane
