/*
 * Runs the tree, flame and picture frame renderers over generated pictures and checks which pixels
 * they change. A table of cases feeds one shared test for repeatability, dependence on the seed
 * and staying inside the context rectangle. The later tests pin what each renderer leaves alone,
 * and the colours of one flame ramp. The renderers share one kernel signature, so another one
 * joins the shared checks by adding a row to the table.
 */
#include <gtest/gtest.h>

#include "filters/extended/extended_test_support.h"
#include "filters/extended/flame_op.h"
#include "filters/extended/picture_frame_op.h"
#include "filters/extended/tree_op.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// The kernel runs with params as given and again with just the seed replaced, so a case needs
// settings under which the seed alters the picture.
struct RenderCase {
    const char* name;
    TileMapKernel kernel;
    ParamMap params;
};

std::vector<RenderCase> render_cases() {
    return {
        {"tree", tree_tiles,
         {{"x", 50.f}, {"y", 95.f}, {"height", 45.f}, {"thickness", 40.f}, {"angle", 28.f}, {"levels", 6.f},
          {"leaves", 60.f}, {"leaf_color", 0.f}, {"seed", 1.f}}},
        {"flame", flame_tiles,
         {{"length", 40.f}, {"width", 20.f}, {"turbulence", 50.f}, {"base", 100.f}, {"color", 0.f}, {"seed", 1.f}}},
        {"picture frame", picture_frame_tiles, {{"style", 1.f}, {"size", 12.f}, {"bevel", 60.f}, {"seed", 1.f}}},
    };
}

TEST(RenderFrameTest, SameTwiceAnotherSeedAnotherPictureAndOnlyTheRectangleTouched) {
    // A layer reaching beyond the context rectangle on every side, across tile edges.
    const TileMap tiles = testing::layer_of(testing::test_picture(340, 300, 2), -20, -10);
    OpContext ctx = testing::canvas_context(280, 260, 5, 3);
    ctx.foreground = Rgb{0.2f, 0.7f, 0.1f};
    for (const RenderCase& c : render_cases()) {
        SCOPED_TRACE(c.name);
        ApplyOpResult a = c.kernel(tiles, nullptr, c.params, ctx);
        ApplyOpResult b = c.kernel(tiles, nullptr, c.params, ctx);
        ParamMap other = c.params;
        other["seed"] = 7.f;
        ApplyOpResult d = c.kernel(tiles, nullptr, other, ctx);
        ASSERT_TRUE(a.ok() && b.ok() && d.ok());
        EXPECT_TRUE(testing::same_pixels(a.value(), b.value()));
        // Guards against a renderer that draws nothing, which would pass both the repeat check and
        // the check outside the rectangle.
        EXPECT_FALSE(testing::same_pixels(a.value(), tiles));
        EXPECT_FALSE(testing::same_pixels(a.value(), d.value()));
        // The loops cover the whole layer: it starts at (−20, −10) and is 340 × 300, so x ends at
        // 319 and y at 289.
        for (int32_t y = -10; y < 290; ++y)
            for (int32_t x = -20; x < 320; ++x)
                if (!ctx.rect.contains(x, y)) {
                    ASSERT_EQ(a.value().read_pixel(x, y), tiles.read_pixel(x, y)) << x << "," << y;
                }
    }
}

TEST(RenderFrameTest, UncoveredPixelsKeepTheirValues) {
    const TileMap tiles = testing::layer_of(testing::test_picture(120, 100, 3));
    const OpContext ctx = testing::canvas_context(120, 100);
    // The flame stands on the bottom edge and reaches 20 px up; the frame is 10 px wide.
    ApplyOpResult flame = flame_tiles(tiles, nullptr, {{"length", 20.f}, {"width", 20.f}, {"base", 100.f}}, ctx);
    ApplyOpResult frame = picture_frame_tiles(tiles, nullptr, {{"style", 2.f}, {"size", 10.f}, {"bevel", 0.f}}, ctx);
    ASSERT_TRUE(flame.ok() && frame.ok());
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 120; ++x) {
            // Base 100 and length 20 on 100 rows leave rows 0 to 79 out of the flame's reach, and
            // they must match exactly.
            if (y < 80) {
                ASSERT_EQ(flame.value().read_pixel(x, y), tiles.read_pixel(x, y)) << x << "," << y;
            }
            // On 120 × 100 pixels the band is columns 0–9 and 110–119 and rows 0–9 and 90–99. It
            // must be fully opaque, whatever alpha the picture had there.
            const bool band = x < 10 || y < 10 || x >= 110 || y >= 90;
            if (band) {
                ASSERT_EQ(frame.value().read_pixel(x, y).a, 1.f);
            } else {
                ASSERT_EQ(frame.value().read_pixel(x, y), tiles.read_pixel(x, y)) << x << "," << y;
            }
        }
    // Bare branches without leaves; a tree keeps everything away from its branches.
    const TreeShape bare = build_tree({{"x", 50.f}, {"y", 95.f}, {"height", 45.f}, {"thickness", 40.f}, {"angle", 28.f},
                                       {"levels", 5.f}, {"leaves", 60.f}, {"leaf_color", 3.f}, {"seed", 2.f}},
                                      ctx.rect);
    // leaf_color 3 switches the leaves off although leaves is 60; the branch segments are still
    // built.
    EXPECT_TRUE(bare.leaves.empty());
    EXPECT_FALSE(bare.segments.empty());
    ApplyOpResult tree = tree_tiles(tiles, nullptr, {{"x", 50.f}, {"y", 95.f}, {"height", 45.f}, {"levels", 3.f}}, ctx);
    ASSERT_TRUE(tree.ok());
    EXPECT_EQ(tree.value().read_pixel(2, 2), tiles.read_pixel(2, 2));
}

TEST(RenderFrameTest, ForegroundFlameRampRunsFromBlackThroughGreyToWhite) {
    const Rgb black{0.f, 0.f, 0.f};
    EXPECT_EQ(flame_ramp(2, black, 0.f), (std::array<float, 3>{0.f, 0.f, 0.f}));
    // The ramp is not linear in its position: grey 0.5 is reached at 0.66, and the other half of
    // the brightness falls in the last 0.34.
    EXPECT_NEAR(flame_ramp(2, black, 0.66f)[0], 0.5f, 1e-6f);
    EXPECT_NEAR(flame_ramp(2, black, 1.f)[1], 1.f, 1e-6f);
}

}  // namespace
}  // namespace orvane
