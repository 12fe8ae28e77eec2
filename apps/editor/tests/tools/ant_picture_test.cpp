// The ants of a step drawn into one picture: lines a pixel wide through pixel centres,
// a point wide, later lines over earlier ones, cut to the clip, the scale of the framebuffer applied.
#include "tools/ant_picture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

// The straight RGBA of picture pixel (x, y) of the framebuffer, as 0xAABBGGRR; 0 outside.
uint32_t texel(const AntPicture& p, int x, int y) {
    x -= p.x, y -= p.y;
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
    const uint8_t* t = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
    return uint32_t(t[3]) << 24 | uint32_t(t[2]) << 16 | uint32_t(t[1]) << 8 | t[0];
}

TEST(AntPicture, ALineCoversThePixelsItsCentreRunsThrough) {
    const auto p = draw_ant_picture({{{10, 10}, {20, 10}, kWhite}}, 1.f, 0, 0, 100, 100);
    ASSERT_TRUE(p);
    for (int x = 11; x < 20; ++x) {
        EXPECT_EQ(texel(*p, x, 10), kWhite) << x;
        EXPECT_EQ(texel(*p, x, 9) >> 24, 0u) << x;
        EXPECT_EQ(texel(*p, x, 11) >> 24, 0u) << x;
    }
    // The ends are cut half a pixel out from the points.
    EXPECT_EQ(texel(*p, 10, 10) >> 24, 128u);
    EXPECT_EQ(texel(*p, 21, 10) >> 24, 0u);
}

TEST(AntPicture, ALaterLineIsDrawnOverAnEarlierOne) {
    const auto p = draw_ant_picture({{{10, 10}, {30, 10}, kWhite}, {{14, 10}, {18, 10}, kBlack}}, 1.f, 0, 0, 100, 100);
    ASSERT_TRUE(p);
    EXPECT_EQ(texel(*p, 16, 10), kBlack);
    EXPECT_EQ(texel(*p, 25, 10), kWhite);
    // Half a black pixel over a white one: grey, opaque.
    const uint32_t edge = texel(*p, 14, 10);
    EXPECT_EQ(edge >> 24, 255u);
    EXPECT_NEAR(double(edge & 0xFF), 127.5, 1.0);
}

TEST(AntPicture, TheClipAndTheScaleDecideWhereItLies) {
    // Twice as many pixels as points: the line, a point wide, covers pixel rows 20 and 21.
    const auto scaled = draw_ant_picture({{{10, 10}, {20, 10}, kWhite}}, 2.f, 0, 0, 100, 100);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(texel(*scaled, 30, 20), kWhite);
    EXPECT_EQ(texel(*scaled, 30, 21), kWhite);
    EXPECT_EQ(texel(*scaled, 30, 22) >> 24, 0u);
    EXPECT_EQ(texel(*scaled, 30, 10) >> 24, 0u);
    // Cut to the clip, nothing of it lies beyond.
    const auto cut = draw_ant_picture({{{10, 10}, {60, 10}, kWhite}}, 1.f, 0, 0, 30, 100);
    ASSERT_TRUE(cut);
    EXPECT_LE(cut->x + cut->width, 30);
    EXPECT_EQ(texel(*cut, 25, 10), kWhite);
    // Wholly outside it, or without a line of length, there is no picture.
    EXPECT_FALSE(draw_ant_picture({{{10, 10}, {60, 10}, kWhite}}, 1.f, 200, 200, 300, 300));
    EXPECT_FALSE(draw_ant_picture({{{10, 10}, {10, 10}, kWhite}}, 1.f, 0, 0, 100, 100));
    EXPECT_FALSE(draw_ant_picture({{{NAN, 10}, {10, NAN}, kWhite}}, 1.f, 0, 0, 100, 100));
    EXPECT_FALSE(draw_ant_picture({}, 1.f, 0, 0, 100, 100));
}

}  // namespace
}  // namespace orvane
