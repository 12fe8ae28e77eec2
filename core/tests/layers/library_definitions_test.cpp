// Define Pattern and Define Brush: the area they take, the names they give, their
// refusals, and that the document and its history stay as they were.
#include "layers/library_definitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layers/brush_library.h"
#include "model/pattern_library.h"
#include "selection/mask_shapes.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::solid_layer;

// The pattern and brush libraries are shared by the whole test program and reached through free
// functions. Each test in this fixture therefore begins with both empty; otherwise the expected
// indices, counts and numbered names would depend on which tests ran before.
class LibraryDefinitions : public ::testing::Test {
protected:
    void SetUp() override {
        replace_library_patterns({});
        replace_brush_library({});
    }
    // Empties the libraries again so that entries do not reach tests outside this fixture.
    void TearDown() override { SetUp(); }
};

// Takes a plain function pointer, so only lambdas without captures can be passed. The layers are
// created from the same document that receives them, because it is the document that makes them.
EditSession session_of(uint32_t w, uint32_t h, std::vector<Layer> (*layers)(Document&)) {
    Document doc = canvas(w, h);
    for (Layer& l : layers(doc)) doc.layers.push_back(std::move(l));
    return EditSession(std::move(doc));
}

// Writes 1 for each pixel of the rectangle, with the right and bottom edges left out: {2, 1, 3, 2}
// covers x 2 to 4 and y 1 to 2.
MaskTiles rect_mask(const Rect& r) {
    MaskTiles m;
    for (int32_t y = r.y; y < int32_t(r.bottom()); ++y)
        for (int32_t x = r.x; x < int32_t(r.right()); ++x) m.write_value(x, y, 1.f);
    return m;
}

TEST_F(LibraryDefinitions, PatternTakesTheSelectionBoundsAndNamesBlankByCount) {
    EditSession s = session_of(8, 6, [](Document& d) {
        return std::vector<Layer>{solid_layer(d, "Layer 1", {0.2f, 0.4f, 0.6f, 1.f}, {0, 0, 8, 6})};
    });
    // Three entries are in place first, so the new pattern gets the zero-based index 3 but the
    // name "Pattern 4".
    replace_library_patterns({Pattern{"a", 1, 1, {0, 0, 0, 1}}, Pattern{"b", 1, 1, {0, 0, 0, 1}},
                              Pattern{"c", 1, 1, {0, 0, 0, 1}}});
    s.document.selection = rect_mask({2, 1, 3, 2});
    // A name made only of spaces counts as blank and is replaced by a numbered one.
    auto at = define_pattern_from_selection(s, "   ");
    ASSERT_TRUE(at.ok());
    EXPECT_EQ(*at, 3u);
    const auto made = find_library_pattern("Pattern 4");
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->width, 3u);
    EXPECT_EQ(made->height, 2u);
    // Pixels are stored as four floats each, red first, so index 1 is the green of the first
    // pixel.
    EXPECT_EQ(made->pixels[1], 0.4f);
    // Defining a pattern changes the library and not the document, so there is nothing to undo or
    // to save.
    EXPECT_TRUE(s.history.undo_list().empty());
    EXPECT_FALSE(s.changed);
    // A name with content is kept as typed.
    ASSERT_TRUE(define_pattern_from_selection(s, " Tiles ").ok());
    EXPECT_EQ(library_pattern_names().back(), " Tiles ");
}

TEST_F(LibraryDefinitions, PatternRefusals) {
    // Without a selection the whole canvas is taken, and its width is one pixel over the limit.
    EditSession wide = session_of(4001, 1, [](Document&) { return std::vector<Layer>{}; });
    auto refused = define_pattern_from_selection(wide, "x");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text(), "patterns can be at most 4000 × 4000 px");
    // A selection that is present but has no tiles differs from no selection: it must be reported
    // as empty and not fall back to the whole canvas.
    wide.document.selection = MaskTiles{};
    auto empty = define_pattern_from_selection(wide, "x");
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().text(), "selection is empty");
    EXPECT_TRUE(library_pattern_names().empty());
}

TEST_F(LibraryDefinitions, PatternOfExactly4000Passes) {
    EditSession big = session_of(4001, 4001, [](Document&) { return std::vector<Layer>{}; });
    // The canvas is over the limit but the selection is exactly at it, so the limit applies to the
    // area taken and includes 4000 itself.
    big.document.selection = mask_from_rect({1, 1, 4000, 4000});
    auto at = define_pattern_from_selection(big, "Big");
    ASSERT_TRUE(at.ok()) << at.error().text();
    EXPECT_EQ(find_library_pattern("Big")->width, 4000u);
}

TEST_F(LibraryDefinitions, BrushTipIsInkTimesAlphaTimesSelection) {
    EditSession s = session_of(3, 1, [](Document& d) {
        Layer l = d.new_raster_layer("Layer 1");
        // White gives no ink, black gives full ink, and black at half alpha gives 0.5. The white
        // pixel still counts towards the area because it is opaque, so the tip has three values
        // and starts with 0.
        l.tiles()->write_pixel(0, 0, {1, 1, 1, 1});
        l.tiles()->write_pixel(1, 0, {0, 0, 0, 1});
        l.tiles()->write_pixel(2, 0, {0, 0, 0, 0.5f});
        return std::vector<Layer>{std::move(l)};
    });
    brush_library_add(SampledBrush{"a", {1.f}, 1, 1});
    brush_library_add(SampledBrush{"b", {1.f}, 1, 1});
    auto at = define_brush_from_layer(s, " ");
    ASSERT_TRUE(at.ok());
    EXPECT_EQ(*at, 2u);
    const auto brush = brush_library_get(2);
    EXPECT_EQ(brush->name, "Sampled Brush 3");
    EXPECT_EQ(brush->tip, (std::vector<float>{0.f, 1.f, 0.5f}));
    EXPECT_TRUE(s.history.undo_list().empty());
}

TEST_F(LibraryDefinitions, LargeAreasAreSampledDownToTheLongestSide) {
    struct Case {
        int32_t w, h;
        uint32_t tip_w, tip_h;
    };
    // The longest side is limited to 2500, so 5000 × 1000 is halved on both sides to 2500 × 500.
    // The smaller area keeps its size and is not scaled up.
    for (const Case c : {Case{5000, 1000, 2500, 500}, Case{100, 40, 100, 40}}) {
        Document doc = canvas(uint32_t(c.w), uint32_t(c.h));
        doc.layers.push_back(doc.new_raster_layer("Layer 1"));
        // One painted pixel is enough, as the area comes from the selection and not from the
        // extent of the pixels.
        doc.layers.back().tiles()->write_pixel(0, 0, {0, 0, 0, 1});
        doc.selection = mask_from_rect({0, 0, c.w, c.h});
        EditSession s(std::move(doc));
        auto at = define_brush_from_layer(s, "tip");
        ASSERT_TRUE(at.ok());
        const auto brush = brush_library_get(*at);
        EXPECT_EQ(brush->width, c.tip_w);
        EXPECT_EQ(brush->height, c.tip_h);
    }
}

TEST_F(LibraryDefinitions, NothingToDefineABrushFrom) {
    // A layer without visible pixels, and one whose pixels all lie off the canvas.
    for (const Rect off : {Rect{0, 0, 0, 0}, Rect{10, 10, 2, 2}}) {
        Document doc = canvas(4, 4);
        doc.layers.push_back(solid_layer(doc, "Layer 1", {0, 0, 0, 1}, off));
        EditSession s(std::move(doc));
        auto refused = define_brush_from_layer(s, "x");
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text(), "nothing to define a brush from");
    }
    EXPECT_TRUE(brush_library_names().empty());
    // With a selection over an empty layer the tip is all 0.
    Document doc = canvas(4, 4);
    doc.layers.push_back(doc.new_raster_layer("Layer 1"));
    doc.selection = mask_from_rect({0, 0, 2, 2});
    EditSession s(std::move(doc));
    auto at = define_brush_from_layer(s, "x");
    ASSERT_TRUE(at.ok());
    // The selection fixes the area at 2 × 2, which gives four values even though the layer has no
    // pixels.
    EXPECT_EQ(brush_library_get(*at)->tip, std::vector<float>(4, 0.f));
}

TEST(SampledBrushTip, CentreIsTheMeanAndBeyondTheEdgeIsNothing) {
    const SampledBrush b{"t", {0.f, 1.f, 0.5f, 0.25f}, 2, 2};
    // The centre lies between the four tip pixels, each weighing a quarter: 1.75 / 4 = 0.4375.
    // These values are exact in binary, so an exact comparison holds.
    EXPECT_EQ(sample_brush_tip(b, 0.f, 0.f), (0.f + 1.f + 0.5f + 0.25f) / 4.f);
    // A position past the edge gives 0 and does not repeat the nearest edge value.
    EXPECT_EQ(sample_brush_tip(b, 0.6f, 0.f), 0.f);
}

}  // namespace
}  // namespace orvane
