// The opener's vector widening against the per-sample form on every compiled instruction
// set, the portable one included: every sample value, every channel count and run lengths
// around the vector lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "io/flat/widen_rows.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

// Checks the widening of 8-bit and 16-bit samples to floats twice: against the scalar form on the
// same input, and against fixed values. The harness selects a target, and both forms then fill
// equally sized buffers. These are compared with memcmp, so even 0 and -0 differ; comparing the
// sizes first keeps memcmp inside both buffers.
bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(WidenRowsTest, EveryTargetGivesThePerSampleBits) {
    EXPECT_TRUE(test::has_portable_target(widen_rows_compiled_targets()));
    std::vector<uint8_t> bytes(4 * 300);
    std::vector<uint16_t> words(4 * 300);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // 7 is odd, so 256 consecutive indices reach every byte value; i / 256 shifts the next
        // block, making bytes[256] 1 where bytes[0] is 0.
        bytes[i] = uint8_t(i * 7 + i / 256);
        words[i] = uint16_t(i * 2731 + (i % 3 == 0 ? 65535 : 0));
    }
    test::for_each_vector_target(widen_rows_compiled_targets(), [&](int64_t target) {
        // Confirms that the harness's selection took effect before anything is compared.
        ASSERT_EQ(widen_rows_vector_target(), target);
        for (uint32_t channels = 1; channels <= 4; ++channels)
            for (size_t count : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 65, 256, 300}) {
                SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(count) + " pixels");
                // Widened samples lie in 0 to 1, so a remaining -7 marks an untouched float. The
                // four spare floats expose a write past the last pixel.
                std::vector<float> a(4 * count + 4, -7.f), b(4 * count + 4, -7.f);
                widen_u8_pixels_scalar(bytes.data(), count, channels, a.data());
                widen_u8_pixels(bytes.data(), count, channels, b.data());
                EXPECT_TRUE(same_bits(a, b));
                std::fill(a.begin(), a.end(), -7.f);
                std::fill(b.begin(), b.end(), -7.f);
                widen_u16_pixels_scalar(words.data(), count, channels, a.data());
                widen_u16_pixels(words.data(), count, channels, b.data());
                EXPECT_TRUE(same_bits(a, b));
            }
    });
}

TEST(WidenRowsTest, GreyFillsTheColoursAndMissingAlphaIsOne) {
    const uint8_t grey_alpha[4] = {0, 255, 51, 102};
    float out[8];
    widen_u8_pixels(grey_alpha, 2, 2, out);
    EXPECT_EQ(out[0], 0.f);
    EXPECT_EQ(out[2], 0.f);
    EXPECT_EQ(out[3], 1.f);
    EXPECT_EQ(out[4], 51.f / 255.f);
    EXPECT_EQ(out[6], 51.f / 255.f);
    EXPECT_EQ(out[7], 102.f / 255.f);
    const uint16_t rgb[3] = {65535, 0, 32768};
    widen_u16_pixels(rgb, 1, 3, out);
    EXPECT_EQ(out[0], 1.f);
    EXPECT_EQ(out[1], 0.f);
    EXPECT_EQ(out[2], 32768.f / 65535.f);
    EXPECT_EQ(out[3], 1.f);
}

}  // namespace
}  // namespace orvane
