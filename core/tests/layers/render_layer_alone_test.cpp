/*
 * Renders one layer of a document into a new one-layer document and checks its size, pixels and
 * errors, both cropped to the content and at the full canvas. with_layer() puts the layer under
 * test above an opaque blue background, so any background that leaked in would show. The layer
 * makers cover a plain square, a drop shadow, a layer hanging over the canvas edge and one with no
 * alpha. Expected sizes follow from those rectangles after cutting to the 100 × 60 canvas.
 */
#include "layers/render_layer_alone.h"

#include <gtest/gtest.h>

#include "base/parallel.h"
#include "model/layer_style.h"
#include "support/layer_commands_fixture.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using test::canvas;
using test::solid_layer;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};

// A 100 × 60 canvas: a blue background and the layer under test above it.
EditSession with_layer(Layer (*make)(Document&)) {
    // The background is pushed first, so the layer under test is the last one, which top_id() and
    // the layers.back() edits rely on.
    Document doc = canvas(100, 60);
    doc.layers.push_back(solid_layer(doc, "Background", Rgba{0.f, 0.f, 1.f, 1.f}, {0, 0, 100, 60}));
    doc.layers.push_back(make(doc));
    return EditSession(std::move(doc));
}

LayerId top_id(const EditSession& s) { return s.document.layers.back().id; }

Layer square(Document& doc) { return solid_layer(doc, "Square", kRed, {10, 20, 30, 15}); }

TEST(RenderLayerAlone, GivesAOneLayerDocumentCroppedToTheContent) {
    EditSession s = with_layer(square);
    Result<Document> alone = render_layer_alone(s, top_id(s));
    ASSERT_TRUE(alone) << alone.error().fmt();
    EXPECT_EQ(alone->name, "Square");
    EXPECT_EQ(alone->width, 30u);
    EXPECT_EQ(alone->height, 15u);
    EXPECT_EQ(alone->bit_depth, 8);
    // Numbering starts afresh in the new document: its one layer has id 1, so the next free id is
    // 2 whatever the source had reached.
    EXPECT_EQ(alone->next_id, 2u);
    ASSERT_EQ(alone->layers.size(), 1u);
    const Layer& layer = alone->layers[0];
    EXPECT_EQ(layer.id, LayerId{1});
    EXPECT_EQ(layer.props.name, "Square");
    EXPECT_EQ(layer.tiles()->alpha_bounds(), (Rect{0, 0, 30, 15}));
    EXPECT_EQ(layer.tiles()->read_pixel(0, 0), kRed);
    // (29, 14) is the last pixel of the 30 × 15 crop, so together with (0, 0) it shows that the
    // content starts and ends at the edges.
    EXPECT_EQ(layer.tiles()->read_pixel(29, 14), kRed);
    // The source keeps its layers and pixels.
    EXPECT_EQ(s.document.layers.size(), 2u);
    EXPECT_EQ(s.document.layers[1].tiles()->alpha_bounds(), (Rect{10, 20, 30, 15}));
}

TEST(RenderLayerAlone, HiddenAndClippedLayersRenderAsIfShownOnTheirOwn) {
    EditSession plain = with_layer(square);
    const Result<Document> reference = render_layer_alone(plain, top_id(plain));
    ASSERT_TRUE(reference);
    EditSession s = with_layer(square);
    s.document.layers.back().props.visible = false;
    // Clipped to a base that covers only its corner: alone it is not cut by it.
    s.document.layers[0] = solid_layer(s.document, "Base", kRed, {0, 0, 12, 22});
    // The base covers x 0 to 11 and y 0 to 21, the square starts at (10, 20), so clipping would
    // leave just a 2 × 2 corner. The full 30 × 15 size shows that it was ignored.
    s.document.layers.back().props.clipped = true;
    Result<Document> alone = render_layer_alone(s, top_id(s));
    ASSERT_TRUE(alone) << alone.error().fmt();
    EXPECT_EQ(alone->width, 30u);
    EXPECT_EQ(alone->height, 15u);
    // Nine points, the corners, edge middles and centre, are compared with the render of the same
    // square left visible and unclipped.
    for (int32_t y : {0, 7, 14})
        for (int32_t x : {0, 15, 29})
            EXPECT_EQ(alone->layers[0].tiles()->read_pixel(x, y), reference->layers[0].tiles()->read_pixel(x, y));
}

TEST(RenderLayerAlone, HalfOpacityHalvesTheAlpha) {
    EditSession s = with_layer(square);
    s.document.layers.back().props.opacity = 0.5f;
    Result<Document> alone = render_layer_alone(s, top_id(s));
    ASSERT_TRUE(alone);
    const Rgba p = alone->layers[0].tiles()->read_pixel(5, 5);
    // The tolerance is one step of an 8-bit channel, since the alone document has a bit depth of
    // 8.
    EXPECT_NEAR(p.a, 0.5f, 1.f / 255.f);
    // Red stays at full strength while alpha halves, so the colour read back is not multiplied by
    // alpha.
    EXPECT_NEAR(p.r, 1.f, 1.f / 255.f);
}

Layer shadowed(Document& doc) {
    Layer layer = square(doc);
    // The style has to exist before drop_shadow can be set through it below.
    layer.style = LayerStyle{};
    Shadow shadow;
    shadow.opacity = 1.f;
    shadow.angle = 90.f;  // light from above: the shadow falls below
    shadow.distance = 6.f;
    // With no blur the shadow keeps hard edges, so it reaches exactly its distance of 6 pixels
    // below the square and no further.
    shadow.size = 0.f;
    shadow.use_global = false;
    layer.style->drop_shadow = shadow;
    return layer;
}

TEST(RenderLayerAlone, ADropShadowGrowsTheDocumentByItsExtent) {
    EditSession s = with_layer(shadowed);
    Result<Document> alone = render_layer_alone(s, top_id(s));
    ASSERT_TRUE(alone) << alone.error().fmt();
    EXPECT_EQ(alone->width, 30u);
    // The square's 15 rows plus the 6 rows of shadow below it make 21. The width stays at 30
    // because the shadow falls straight down.
    EXPECT_EQ(alone->height, 21u);
    // The bottom row is shadow only.
    const Rgba below = alone->layers[0].tiles()->read_pixel(15, 20);
    // The square fills rows 0 to 14, so row 20 is the last of the shadow's own rows: nearly opaque
    // and dark instead of red.
    EXPECT_GT(below.a, 0.9f);
    EXPECT_LT(below.r, 0.1f);
}

// It spans x -10 to 19 and y 50 to 79. The canvas keeps x 0 to 19 and y 50 to 59, which is 20 ×
// 10.
Layer half_off_canvas(Document& doc) { return solid_layer(doc, "Edge", kRed, {-10, 50, 30, 30}); }
// The pixels are written with a red colour but zero alpha, so the layer counts as empty by its
// alpha and not by whether it was painted.
Layer transparent(Document& doc) { return solid_layer(doc, "Clear", Rgba{1.f, 0.f, 0.f, 0.f}, {5, 5, 20, 20}); }

TEST(RenderLayerAlone, OnlyThePartOnTheCanvasIsKept) {
    EditSession s = with_layer(half_off_canvas);
    Result<Document> alone = render_layer_alone(s, top_id(s));
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->width, 20u);
    EXPECT_EQ(alone->height, 10u);
    EXPECT_EQ(alone->layers[0].tiles()->alpha_bounds(), (Rect{0, 0, 20, 10}));
}

TEST(RenderLayerAlone, EmptyAndUnknownLayersFail) {
    EditSession s = with_layer(transparent);
    Result<Document> empty = render_layer_alone(s, top_id(s));
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error(), CoreError::message("the layer is empty"));
    // An id that no layer has gets its own error, which names the id, and is not confused with an
    // empty layer.
    Result<Document> missing = render_layer_alone(s, LayerId{99});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), CoreError::layer_not_found(LayerId{99}));
}

TEST(RenderLayerAlone, IsTheSameOnOneThreadAndOnAll) {
    EditSession s = with_layer(shadowed);
    std::optional<Document> one;
    {
        // The pool has one thread until this block closes, so the result is moved out to be
        // compared with the second render, made after it.
        ScopedPoolSize single(1);
        Result<Document> r = render_layer_alone(s, top_id(s));
        ASSERT_TRUE(r);
        one = std::move(*r);
    }
    Result<Document> all = render_layer_alone(s, top_id(s));
    ASSERT_TRUE(all);
    // The shadowed layer is used here so that the style's rendering is compared as well as the
    // plain pixels.
    EXPECT_TRUE(testing::same_pixels(*one->layers[0].tiles(), *all->layers[0].tiles()));
}


// At the canvas: the source's size, the content where it lies, the same errors.
TEST(RenderLayerAloneAtCanvas, KeepsTheCanvasAndThePlace) {
    EditSession s = with_layer(square);
    Result<Document> alone = render_layer_alone_at_canvas(s, top_id(s));
    ASSERT_TRUE(alone) << alone.error().fmt();
    EXPECT_EQ(alone->width, 100u);
    EXPECT_EQ(alone->height, 60u);
    ASSERT_EQ(alone->layers.size(), 1u);
    EXPECT_EQ(alone->layers[0].props.name, "Square");
    // The bounds are the square's own in canvas coordinates, where the cropped form gives (0, 0,
    // 30, 15).
    EXPECT_EQ(alone->layers[0].tiles()->alpha_bounds(), (Rect{10, 20, 30, 15}));
    EXPECT_EQ(alone->layers[0].tiles()->read_pixel(10, 20), kRed);
    // The blue background below it is not part of the picture.
    EXPECT_EQ(alone->layers[0].tiles()->read_pixel(9, 20).a, 0.f);

    EditSession edge = with_layer(half_off_canvas);
    Result<Document> cut = render_layer_alone_at_canvas(edge, top_id(edge));
    ASSERT_TRUE(cut);
    // The visible 20 × 10 part stays at y = 50, while the cropped form moves it to (0, 0).
    EXPECT_EQ(cut->layers[0].tiles()->alpha_bounds(), (Rect{0, 50, 20, 10}));

    EditSession clear = with_layer(transparent);
    Result<Document> empty = render_layer_alone_at_canvas(clear, top_id(clear));
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error(), CoreError::message("the layer is empty"));
    EXPECT_EQ(render_layer_alone_at_canvas(clear, LayerId{99}).error(), CoreError::layer_not_found(LayerId{99}));
}

}  // namespace
}  // namespace orvane
