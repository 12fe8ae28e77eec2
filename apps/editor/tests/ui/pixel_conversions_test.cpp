/*
 * Pins the exact results of turning float colours into bytes, packed integers and overlay pixels
 * and back, and of the weights used to shrink an image. The conversions differ in small ways, some
 * rounding, some cutting off, some clamping and some not, so the inputs sit on or near the steps
 * where these choices show. A change of rounding in one helper should fail here by a single unit.
 */
#include "ui/pixel_conversions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

TEST(PixelConversions, PlusHalfAndRoundedBytesMeetAtTheHalfStep) {
    const float values[] = {0.5f, 0.498f, 0.f, 1.f, -0.2f, 1.7f, std::nanf("")};
    // 0.5 × 255 + 0.5 is 128 and 0.498 × 255 + 0.5 is about 127.49, cut to 127. Values outside 0
    // to 1 clamp, and NaN becomes 0.
    EXPECT_EQ(ui::floats_to_bytes(values), (std::vector<uint8_t>{128, 127, 0, 255, 0, 255, 0}));
    // Red goes in the lowest byte: 0.5 gives 0x80 at the bottom and blue's 0xFF ends on top.
    EXPECT_EQ(ui::rgb_to_u32(0.5f, 0.498f, 1.f), 0xFF7F80u);
    EXPECT_EQ(ui::rgb_to_u32_rounded(0.5f, 0.498f, 1.f), 0xFF7F80u);
    EXPECT_EQ(ui::rgba_to_u32({1.f, 0.f, 0.5f, 0.5f}), 0x808000FFu);
    // 0.0019 × 255 + 0.5 stays under 1, 0.002 × 255 + 0.5 passes it.
    EXPECT_EQ(ui::rgb_to_u32(0.0019f, 0.002f, 0.f) & 0xFFFF, 0x0100u);
}

TEST(PixelConversions, UnclampedRoundingsKeepTheirRange) {
    // There is no upper limit here: 1.2 × 255 = 306 is kept, while a negative value stops at 0.
    EXPECT_EQ(ui::rgb_to_ints_rounded(1.2f, -0.5f, 0.5f), (std::array<uint32_t, 3>{306, 0, 128}));
    const auto q = ui::quantize_rgb_255(0.5f, 1.2f, -0.1f);
    EXPECT_FLOAT_EQ(q[0], 128.f / 255.f);
    EXPECT_FLOAT_EQ(q[1], 306.f / 255.f);
    // Negative values survive here, and halves round away from zero: -0.1 × 255 = -25.5 becomes
    // -26.
    EXPECT_FLOAT_EQ(q[2], -26.f / 255.f);
    const auto t = ui::round_tenths({0.25f, -0.25f, 1.04f, 1.06f, 0.f, 12.35f});
    EXPECT_FLOAT_EQ(t[0], 0.3f);
    EXPECT_FLOAT_EQ(t[1], -0.3f);
    EXPECT_FLOAT_EQ(t[2], 1.0f);
    EXPECT_FLOAT_EQ(t[3], 1.1f);
}

TEST(PixelConversions, PremultipliedFlattenedAndOverlayPixels) {
    // Colour is divided by alpha before it is scaled: 0.25 / 0.5 = 0.5, which gives 128.
    EXPECT_EQ(ui::premultiplied_to_rgba8({0.25f, 0.f, 0.f, 0.5f}), (ui::BytePixel{128, 0, 0, 128}));
    // Zero alpha has nothing to divide by, so the whole pixel becomes 0.
    EXPECT_EQ(ui::premultiplied_to_rgba8({0.3f, 0.3f, 0.3f, 0.f}), (ui::BytePixel{0, 0, 0, 0}));
    EXPECT_EQ(ui::premultiplied_to_rgba8({0.9f, 0.f, 0.f, 0.5f}), (ui::BytePixel{255, 0, 0, 128}));  // clamped
    EXPECT_EQ(ui::flatten_rgba8_on_white({0, 0, 0, 0}), (std::array<uint8_t, 3>{255, 255, 255}));
    EXPECT_EQ(ui::flatten_rgba8_on_white({0, 0, 0, 255}), (std::array<uint8_t, 3>{0, 0, 0}));
    // White shows through by the remaining alpha, 127 of 255: 100 × 128 / 255 + 127 is about
    // 177.2, giving 177.
    EXPECT_EQ(ui::flatten_rgba8_on_white({0, 100, 200, 128}), (std::array<uint8_t, 3>{127, 177, 227}));
    EXPECT_EQ(ui::gray8_to_rgba8(7), (ui::BytePixel{7, 7, 7, 255}));
    // The mask value only drives alpha, and it is cut, not rounded: 0.999 × 255 = 254.7 gives 254,
    // so 255 is kept for a full mask.
    EXPECT_EQ(ui::mask_to_overlay_rgba8(0.999f), (ui::BytePixel{235, 235, 235, 254}));
    EXPECT_EQ(ui::mask_to_overlay_rgba8(1.f), (ui::BytePixel{235, 235, 235, 255}));
    EXPECT_EQ(ui::mask_to_overlay_rgba8(-1.f)[3], 0);
    const ui::BytePixel bytes[] = {{255, 0, 51, 102}};
    EXPECT_EQ(ui::rgba8_to_float(bytes)[0], (ui::FloatPixel{1.f, 0.f, 0.2f, 0.4f}));
    EXPECT_EQ(ui::alpha8_to_float(bytes), (std::vector<float>{0.4f}));
}

TEST(PixelConversions, FontAtlasCoverageGoesThroughTheGammaToPremultipliedWhite) {
    const float coverage[] = {0.f, 1.f, 0.25f};
    const auto texels = ui::font_atlas_texels(coverage, 0.55f);
    EXPECT_EQ(texels[0], (ui::FloatPixel{0, 0, 0, 0}));
    EXPECT_EQ(texels[1], (ui::FloatPixel{1, 1, 1, 1}));
    const float a = std::trunc(std::pow(0.25f, 0.55f) * 255.f + 0.5f) / 255.f;  // 119 / 255
    // The comparison is exact, so the expected value repeats the same float steps. All four
    // channels match because white premultiplied by alpha equals alpha.
    EXPECT_EQ(texels[2], (ui::FloatPixel{a, a, a, a}));
    EXPECT_FLOAT_EQ(a * 255.f, 119.f);
}

TEST(PixelConversions, AreaSpansAreABoxFilter) {
    // Two outputs from four sources at a scale of 2: output 0 covers sources 0 and 1 equally.
    const auto halves = ui::area_resample_spans(2, 4, 2.0);
    ASSERT_EQ(halves[0].size(), 2u);
    EXPECT_EQ(halves[0][0].source, 0u);
    EXPECT_FLOAT_EQ(halves[0][0].weight, 0.5f);
    EXPECT_EQ(halves[0][1].source, 1u);
    EXPECT_FLOAT_EQ(halves[0][1].weight, 0.5f);
    const auto thirds = ui::area_resample_spans(2, 3, 1.5);
    ASSERT_EQ(thirds[0].size(), 2u);
    // Output 0 covers 0 to 1.5, so source 0 counts whole and source 1 by half, each divided by 1.5
    // to make the weights add up to 1.
    EXPECT_FLOAT_EQ(thirds[0][0].weight, float(1.0 / 1.5));
    EXPECT_FLOAT_EQ(thirds[0][1].weight, float(0.5 / 1.5));
    ASSERT_EQ(thirds[1].size(), 2u);  // sources 1 (the other half) and 2
    EXPECT_EQ(thirds[1][0].source, 1u);
    float sum = 0.f;
    for (const auto& w : thirds[1]) sum += w.weight;
    EXPECT_FLOAT_EQ(sum, 1.f);
    // Past the end of the source the span stops; a scale that is no number gives nothing.
    EXPECT_EQ(ui::area_resample_spans(3, 4, 2.0)[2].size(), 0u);
    EXPECT_TRUE(ui::area_resample_spans(2, 4, std::nan(""))[0].empty());
}

}  // namespace
}  // namespace orvane
