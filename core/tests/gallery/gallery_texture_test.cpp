// The gallery textures: sizes, mortar, seams, the pattern texture and the resampling.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "gallery/gallery_texture.h"
#include "model/pattern_library.h"

namespace orvane {
namespace {

float at(const GalleryTexture& t, uint32_t x, uint32_t y) { return t.values[size_t(y) * t.width + x]; }

TEST(GalleryTexture, ProceduralSizesAndBrickMortar) {
    const GalleryTexture brick = generate_gallery_texture({});
    EXPECT_EQ(brick.width, 128u);
    EXPECT_EQ(brick.height, 64u);
    EXPECT_EQ(at(brick, 10, 0), 200.f);  // on the mortar line
    EXPECT_EQ(at(brick, 10, 1), 160.f);  // next to it
    EXPECT_EQ(at(brick, 0, 10), 200.f);
    EXPECT_EQ(at(brick, 1, 10), 160.f);
    for (uint32_t y = 2; y < 30; ++y)
        for (uint32_t x = 2; x < 62; ++x) {
            const float v = at(brick, x, y);
            ASSERT_TRUE(v != 200.f && v != 160.f) << x << "," << y;
        }
    const struct {
        float type;
        uint32_t side;
    } square[] = {{1.f, 96}, {2.f, 64}, {3.f, 128}};
    for (const auto& s : square) {
        const GalleryTexture t = generate_gallery_texture({{"texture", s.type}});
        EXPECT_EQ(t.width, s.side);
        EXPECT_EQ(t.height, s.side);
    }
}

// Tiled side by side, neighbours across the seam differ no more than inside the texture.
TEST(GalleryTexture, ProceduralTexturesAreSeamless) {
    for (float type : {0.f, 1.f, 2.f, 3.f}) {
        const GalleryTexture t = generate_gallery_texture({{"texture", type}});
        float inside = 0.f, seam = 0.f;
        for (uint32_t y = 0; y < t.height; ++y) {
            for (uint32_t x = 0; x + 1 < t.width; ++x) inside = std::max(inside, std::fabs(at(t, x + 1, y) - at(t, x, y)));
            seam = std::max(seam, std::fabs(at(t, 0, y) - at(t, t.width - 1, y)));
        }
        for (uint32_t x = 0; x < t.width; ++x) seam = std::max(seam, std::fabs(at(t, x, 0) - at(t, x, t.height - 1)));
        EXPECT_LE(seam, inside) << type;
        for (float v : t.values) ASSERT_TRUE(v >= 0.f && v <= 255.f && v == std::round(v));
    }
}

TEST(GalleryTexture, PatternTextureAndItsGrey) {
    ASSERT_TRUE(replace_library_patterns({}));
    const GalleryTexture bubbles = generate_gallery_texture({{"texture", 7.f}});
    const Pattern fallback = default_pattern();
    EXPECT_EQ(bubbles.width, fallback.width);
    EXPECT_EQ(bubbles.values, pattern_grey_plane(fallback));

    Pattern pat{"two", 2, 1, {1.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.3f}};
    ASSERT_TRUE(replace_library_patterns({pat}));
    const GalleryTexture grey = generate_gallery_texture({{"texture", 4.f}, {"texture_pattern", 0.f}});
    EXPECT_EQ(grey.values, (std::vector<float>{255.f, 77.f}));
    // A pattern without pixels gives the default pattern's texture.
    ASSERT_TRUE(replace_library_patterns({Pattern{"empty", 0, 0, {}}}));
    EXPECT_EQ(generate_gallery_texture({{"texture", 4.f}}).values, pattern_grey_plane(fallback));
    ASSERT_TRUE(replace_library_patterns({}));
}

TEST(GalleryTexture, Scaling) {
    const GalleryTexture canvas = generate_gallery_texture({{"texture", 2.f}});
    const GalleryTexture same = scale_gallery_texture(canvas, 1.00005f);
    EXPECT_EQ(same.values, canvas.values);
    const GalleryTexture half = scale_gallery_texture(canvas, 0.5f);
    ASSERT_EQ(half.width, 32u);
    ASSERT_EQ(half.height, 32u);
    // Columns first reduced to rounded means of pairs, then rows the same.
    std::vector<float> rows(size_t(32) * 64);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            rows[y * 32 + x] = std::floor((at(canvas, 2 * x, y) + at(canvas, 2 * x + 1, y)) / 2.f + 0.5f);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            ASSERT_EQ(at(half, x, y), std::floor((rows[2 * y * 32 + x] + rows[(2 * y + 1) * 32 + x]) / 2.f + 0.5f));
    const GalleryTexture big = scale_gallery_texture(canvas, 2.f);
    EXPECT_EQ(big.width, 128u);
    EXPECT_EQ(at(big, 0, 0), at(canvas, 0, 0));
    EXPECT_EQ(at(big, 127, 127), at(canvas, 63, 63));
}

TEST(GalleryTexture, ReliefFollowsTheLight) {
    GalleryTextureState state;
    state.texture = {3, 3, {0, 0, 0, 0, 0, 0, 9, 9, 9}};  // bottom row raised
    state.amount = 1.f;
    state.dx = 0;
    state.dy = -1;  // "Top": weight −sign(oy · dy), the row above −1, the row below +1
    EXPECT_EQ(texture_relief(state, 1, 1), 27);
    EXPECT_EQ(texture_relief(state, 1, 0), -27);  // wraps: the row above row 0 is row 2
    state.amount = 0.f;
    EXPECT_EQ(texture_relief(state, 1, 1), 0);
    const GalleryTextureState none = prepare_gallery_texture({});
    EXPECT_EQ(none.amount, 0.f);
    EXPECT_EQ(none.dy, 1);
    EXPECT_EQ(none.texture.width, 64u);  // Brick at the 50 % that a missing scaling reads as
    const GalleryTextureState inverted = prepare_gallery_texture({{"relief", 45.f}, {"invert", 1.f}, {"light", 6.f}});
    EXPECT_EQ(inverted.amount, -2.5f);
    EXPECT_EQ(inverted.dx, 1);
    EXPECT_EQ(inverted.dy, 0);
}

// The relief copied from one worked-out period is texture_relief at every pixel, for rows
// that start left of the origin or far from it and run over several periods, and for a
// texture wider than it is high.
TEST(GalleryTexture, ReliefPeriodRowsAreTheReliefAtEachPixel) {
    for (const ParamMap& params : {ParamMap{{"relief", 30.f}, {"light", 1.f}}, ParamMap{{"texture", 0.f}, {"relief", 50.f}, {"light", 6.f}}}) {
        const GalleryTextureState state = prepare_gallery_texture(params);
        const TextureReliefPeriod period(state);
        for (const auto& [x, y, count] : {std::array<int32_t, 3>{0, 0, 1}, {-70, -3, 300}, {5, 1000, 64}, {-1, 63, 2}, {12345, -999, 129}}) {
            std::vector<int32_t> row(size_t(count), -1);
            period.row(x, y, count, row.data());
            for (int32_t i = 0; i < count; ++i)
                ASSERT_EQ(row[size_t(i)], texture_relief(state, x + i, y)) << x << "," << y << " + " << i;
        }
    }
}

}  // namespace
}  // namespace orvane
