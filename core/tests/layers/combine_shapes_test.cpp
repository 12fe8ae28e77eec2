/*
 * Combines two overlapping squares under each keyword and reads one pixel from each region: back
 * only, overlap and front only. Further tests cover partial alpha, the refusals for too few or
 * empty layers, and equal bytes from one thread and from the whole pool. Each run builds its own
 * session, because combining replaces the layers it works on.
 */
#include "layers/combine_shapes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/parallel.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::group_of;
using test::id_of;
using test::solid_layer;
using test::undo_names;
using Names = std::vector<std::string>;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};
const Rgba kBlue{0.f, 0.f, 1.f, 1.f};

// back (red) over (0, 0, 300, 20) and front (blue) over (200, 0, 200, 20), alphas given;
// both selected.
EditSession two_squares(float alpha) {
    // Back covers x 0 to 299 and front x 200 to 399, so they share x 200 to 299. The samples at x
    // 10, 250 and 350 fall in back only, overlap and front only.
    Document doc = canvas(500, 20);
    Layer back = solid_layer(doc, "back", Rgba{1.f, 0.f, 0.f, alpha}, {0, 0, 300, 20});
    Layer front = solid_layer(doc, "front", Rgba{0.f, 0.f, 1.f, alpha}, {200, 0, 200, 20});
    doc.layers = {std::move(back), std::move(front)};
    EditSession s(std::move(doc));
    // The document has been moved into the session, so the ids are read from s.document and no
    // longer from doc.
    s.selected_layers = {id_of(s.document, "back"), id_of(s.document, "front")};
    return s;
}

TEST(CombineShapes, EachKeywordCombinesCoverageAndTakesItsColour) {
    struct Case {
        const char* keyword;
        const char* label;
        float only_back, overlap, only_front;  // alphas
    };
    // "merge" is a second keyword for "unite", down to the undo label.
    for (const Case& c : {Case{"unite", "Unite Shapes", 1, 1, 1}, Case{"merge", "Unite Shapes", 1, 1, 1},
                          Case{"subtract", "Subtract Front Shape", 1, 0, 0},
                          Case{"intersect", "Intersect Shape Areas", 0, 1, 0},
                          Case{"exclude", "Exclude Overlapping Shapes", 1, 0, 1}}) {
        EditSession s = two_squares(1.f);
        ASSERT_TRUE(combine_shapes(s, c.keyword).ok()) << c.keyword;
        EXPECT_EQ(undo_names(s), Names{c.label});
        ASSERT_EQ(s.document.layers.size(), 1u);
        // This reference points into the live document, so the pixel reads come before the undo
        // below, which swaps the layers back.
        const TileMap& t = *s.document.layers[0].tiles();
        EXPECT_EQ(t.read_pixel(10, 5).a, c.only_back) << c.keyword;
        EXPECT_EQ(t.read_pixel(250, 5).a, c.overlap) << c.keyword;
        EXPECT_EQ(t.read_pixel(350, 5).a, c.only_front) << c.keyword;
        if (c.overlap > 0.f) {
            EXPECT_EQ(t.read_pixel(250, 5).b, 1.f) << c.keyword;  // the front's colour
        }
        // Colour is checked only where coverage is left; intersect leaves none at x 10.
        if (c.only_back > 0.f) {
            EXPECT_EQ(t.read_pixel(10, 5).r, 1.f) << c.keyword;
        }
        // The id is looked up by name after the command, so this also shows that the combined
        // layer is called "back" and is active.
        EXPECT_EQ(s.active_layer, id_of(s.document, "back"));
        ASSERT_TRUE(*s.undo());
        EXPECT_EQ(s.document.layers.size(), 2u);
    }
}

TEST(CombineShapes, HalfTransparentSquaresIntersectToAQuarter) {
    EditSession s = two_squares(0.5f);
    ASSERT_TRUE(combine_shapes(s, "intersect").ok());
    const TileMap& t = *s.document.layers[0].tiles();
    // Intersecting multiplies the alphas: 0.5 × 0.5 = 0.25, which a float holds exactly, so no
    // tolerance is needed.
    EXPECT_EQ(t.read_pixel(250, 5).a, 0.25f);
    EXPECT_EQ(t.read_pixel(10, 5).a, 0.f);
}

TEST(CombineShapes, NeedsTwoPixelLayersWithPixels) {
    Document doc = canvas(8, 8);
    Layer inner = solid_layer(doc, "inner", kRed, {0, 0, 2, 2});
    Layer plain = solid_layer(doc, "plain", kBlue, {0, 0, 2, 2});
    Layer e1 = doc.new_raster_layer("e1");
    Layer e2 = doc.new_raster_layer("e2");
    doc.layers = {group_of(doc, "G", {std::move(inner)}), std::move(plain), std::move(e1), std::move(e2)};
    EditSession s(std::move(doc));
    // The selected group does not count as a pixel layer, nor does the layer inside it, so only
    // the active "plain" is left, one short of two.
    s.selected_layers = {id_of(s.document, "G")};
    s.active_layer = id_of(s.document, "plain");
    EXPECT_EQ(combine_shapes(s, "unite").error().text(), "select two or more shape layers");
    // One selected layer plus a different active one make two, which passes the count check and
    // reaches the check for pixels.
    s.selected_layers = {id_of(s.document, "e1")};
    s.active_layer = id_of(s.document, "e2");
    EXPECT_EQ(combine_shapes(s, "unite").error().text(), "the layers are empty");
    EXPECT_TRUE(undo_names(s).empty());
}

TEST(CombineShapes, TheSameOnOneThreadAndOnAll) {
    const auto combined = [] {
        EditSession s = two_squares(0.5f);
        EXPECT_TRUE(combine_shapes(s, "exclude").ok());
        return *s.document.layers[0].tiles();
    };
    TileMap one;
    {
        ScopedPoolSize single(1);
        one = combined();
    }
    const TileMap all = combined();
    ASSERT_EQ(one.sorted_coords(), all.sorted_coords());
    // The coordinate lists are equal by now, so both maps have each tile, and memcmp then demands
    // the same bits, not just close values.
    for (const TileCoord& c : one.sorted_coords())
        EXPECT_EQ(0, std::memcmp(one.tile(c.tx, c.ty), all.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)));
}

}  // namespace
}  // namespace orvane
