// Trap and the matting commands on single layers: the formulas at their edges and the
// pixels and tiles that must stay as they were.
#include "image/trap_and_matting.h"

#include <gtest/gtest.h>

#include "support/layer_commands_fixture.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

EditSession one_layer(uint32_t w, uint32_t h, void (*paint)(TileMap&)) {
    Document doc = test::canvas(w, h);
    Layer layer = doc.new_raster_layer("Layer 1");
    paint(*layer.tiles());
    doc.layers.push_back(std::move(layer));
    return EditSession(std::move(doc));
}

const TileMap& tiles_of(const EditSession& s) { return *s.document.layers.front().tiles(); }

TEST(Matting, MattesAreDividedOutWithAFloorOnAlpha) {
    EditSession s = one_layer(3, 1, [](TileMap& t) {
        t.write_pixel(0, 0, {0.25f, 0.25f, 0.25f, 0.5f});
        t.write_pixel(1, 0, {0.001f, 0.002f, 0.0f, 0.001f});
        t.write_pixel(2, 0, {0.7f, 0.1f, 0.2f, 0.f});
    });
    ASSERT_TRUE(apply_matting(s, "remove_black", 2).ok());
    EXPECT_EQ(tiles_of(s).read_pixel(0, 0), (Rgba{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(tiles_of(s).read_pixel(1, 0), (Rgba{0.001f / 0.01f, 0.002f / 0.01f, 0.f, 0.001f}));
    // A transparent pixel is never written, whatever its colour.
    EXPECT_EQ(tiles_of(s).read_pixel(2, 0), (Rgba{0.7f, 0.1f, 0.2f, 0.f}));

    EditSession w = one_layer(1, 1, [](TileMap& t) { t.write_pixel(0, 0, {0.75f, 0.75f, 0.75f, 0.5f}); });
    ASSERT_TRUE(apply_matting(w, "remove_white", 2).ok());
    EXPECT_EQ(tiles_of(w).read_pixel(0, 0), (Rgba{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(Matting, DecontaminateTakesTheNearestSolidColourWithinTheWidth) {
    EditSession s = one_layer(8, 1, [](TileMap& t) {
        t.write_pixel(0, 0, {1, 0, 0, 1});
        t.write_pixel(1, 0, {0, 0, 1, 0.5f});
        t.write_pixel(2, 0, {0, 0, 1, 0.5f});
        t.write_pixel(3, 0, {0, 0, 1, 0.5f});
        t.write_pixel(7, 0, {0, 1, 0, 1});
    });
    ASSERT_TRUE(apply_matting(s, "decontaminate", 2).ok());
    EXPECT_EQ(tiles_of(s).read_pixel(1, 0), (Rgba{1, 0, 0, 0.5f}));
    EXPECT_EQ(tiles_of(s).read_pixel(2, 0), (Rgba{1, 0, 0, 0.5f}));
    // Three pixels from the red one and four from the green: nothing within 2 px.
    EXPECT_EQ(tiles_of(s).read_pixel(3, 0), (Rgba{0, 0, 1, 0.5f}));
    EXPECT_EQ(s.history.undo_list().back().step->name(), "Color Decontaminate");
    // Defringe with a larger width reaches it; solid pixels keep their own colour.
    ASSERT_TRUE(apply_matting(s, "defringe", 3.4f).ok());
    EXPECT_EQ(tiles_of(s).read_pixel(3, 0), (Rgba{1, 0, 0, 0.5f}));
    EXPECT_EQ(tiles_of(s).read_pixel(7, 0), (Rgba{0, 1, 0, 1}));
    EXPECT_EQ(s.history.undo_list().back().step->name(), "Defringe");
}

TEST(Matting, ASoftStrokeWithoutSolidPixelsStaysAsItWas) {
    EditSession s = one_layer(300, 40, [](TileMap& t) {
        for (int32_t x = 0; x < 300; ++x) t.write_pixel(x, 20, {0.2f, 0.3f, 0.4f, float(x % 10) / 10.f});
    });
    const TileMap before = tiles_of(s);
    ASSERT_TRUE(apply_matting(s, "decontaminate", 2).ok());
    EXPECT_TRUE(testing::same_pixels(tiles_of(s), before));
}

TEST(Trap, NoActiveLayerAndGroupsAreRefused) {
    EditSession s(test::canvas(2, 2));
    ASSERT_FALSE(apply_trap(s, 1).ok());
    EXPECT_EQ(apply_trap(s, 1).error().text(), "no active layer");
    Document doc = test::canvas(2, 2);
    doc.layers.push_back(test::group_of(doc, "Group", {}));
    EditSession g(std::move(doc));
    EXPECT_EQ(apply_trap(g, 1).error().kind(), CoreError::Kind::IsGroup);
    EXPECT_EQ(apply_matting(g, "remove_black", 2).error().kind(), CoreError::Kind::IsGroup);
}

TEST(Trap, WidthZeroWorksAsOneAndSmallStepsChangeNothing) {
    EditSession s = one_layer(3, 1, [](TileMap& t) {
        t.write_pixel(0, 0, {0, 0, 0, 1});
        t.write_pixel(1, 0, {0.08f, 0.08f, 0.08f, 1});
        t.write_pixel(2, 0, {1, 1, 1, 1});
    });
    ASSERT_TRUE(apply_trap(s, 0).ok());
    // Luma 0.08 is not more than 0.08 above black; the middle one meets white.
    EXPECT_EQ(tiles_of(s).read_pixel(0, 0), (Rgba{0, 0, 0, 1}));
    EXPECT_EQ(tiles_of(s).read_pixel(1, 0), (Rgba{0.54f, 0.54f, 0.54f, 1}));
}

}  // namespace
}  // namespace orvane
