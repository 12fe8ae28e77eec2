// A document of one plain layer is read row by row from the layer's tiles (by the export and
// the display): the rows must hold the composite's bits whatever the pixels hold, on every
// instruction set, and any other document must be left to the stack.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "composite/compositor.h"
#include "composite/lone_layer_rows.h"
#include "pixels/blend/blend_rows_kernel.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

// Not a whole number of tiles either way; the layer leaves its last tile column and a
// corner absent, so rows also cross absent tiles.
constexpr int32_t kWidth = 600, kHeight = 300;

// Values where a shortcut and real blending easily part: colour under a zero, negative-zero or
// negative alpha, an alpha above 1, NaN and infinite channels, and the smallest denormal alpha,
// which is above zero but is lost if denormals are flushed.
std::vector<Rgba> odd_pixels() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    return {{0.25f, 0.5f, 0.75f, 1.f}, {0.2f, 0.4f, 0.6f, 0.5f},   {0.9f, 0.1f, 0.3f, 0.f},
            {0.1f, 0.2f, 0.3f, -0.f},  {0.4f, 0.5f, 0.6f, -0.25f}, {0.7f, 0.8f, 0.9f, 1.5f},
            {0.3f, 0.3f, 0.3f, nan},   {nan, 0.5f, -2.f, 1.f},     {inf, nan, 0.5f, 0.f},
            {0.6f, 0.2f, 0.1f, std::numeric_limits<float>::denorm_min()}};
}

Document one_layer_document() {
    Document doc;
    doc.name = "lone";
    doc.width = kWidth;
    doc.height = kHeight;
    doc.bit_depth = 8;
    Layer layer = doc.new_raster_layer("Background");
    const std::vector<Rgba> px = odd_pixels();
    // The step of 7 shares no factor with the ten pixels, so any ten neighbours in a full run hold
    // each of them once: row 0 takes 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, and the next row starts at 1.
    // Columns from 520 on, and the corner from (256, 256), are never written.
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < 520; ++x)
            if (!(x >= 256 && y >= 256)) layer.tiles()->write_pixel(x, y, px[size_t(x * 7 + y) % px.size()]);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns a Document.
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    return doc;
}

TEST(LoneLayerRows, RowsHoldTheCompositesBits) {
    const Document doc = one_layer_document();
    const TileMap* tiles = lone_placed_layer_tiles(doc);
    ASSERT_NE(tiles, nullptr);
    // The whole canvas; a part ending exactly at the last written column, 3 + 517 = 520; two
    // columns and twelve rows around the corner at (256, 256); and a single row with 8 written
    // pixels followed by 80 that were never written.
    const Rect rects[] = {{0, 0, kWidth, kHeight}, {3, 5, 517, 260}, {255, 250, 2, 12}, {512, 0, 88, 1}};
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
        for (const Rect& r : rects) {
            SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " " << r.width << "x" << r.height);
            const DenseBuffer composite = composite_visible_layers(doc, r);
            // The buffer is reused for all rows of the rectangle, so a call that skipped pixels
            // without a tile would leave the previous row's values there and fail the comparison.
            std::vector<Rgba> row(size_t(r.width));
            for (int32_t y = 0; y < r.height; ++y) {
                lone_layer_row(*tiles, r.x, r.y + y, r.width, row.data());
                // Compares bytes, since == finds NaN unequal to itself and takes -0 and 0 as
                // equal. The row call takes document coordinates, while the composite's rows count
                // from the top of the rectangle.
                ASSERT_EQ(std::memcmp(row.data(), composite.row(y).data(), row.size() * sizeof(Rgba)), 0)
                    << "row " << r.y + y;
            }
        }
    });
}

TEST(LoneLayerRows, OtherDocumentsAreLeftToTheStack) {
    using Change = std::function<void(Document&)>;
    // The returned lambda holds the flag by value because it runs long after this call has ended.
    // A fatal assertion inside it leaves only the lambda, not the test.
    const auto second_layer = [](bool visible) {
        return [visible](Document& doc) {
            Layer top = doc.new_raster_layer("top");
            top.props.visible = visible;
            top.tiles()->write_pixel(1, 1, Rgba{0.5f, 0.5f, 0.5f, 1.f});
            ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(top)).ok());
        };
    };
    struct Case {
        const char* name;
        Change change;
        bool lone;
    };
    // A layer that is not visible does not count against the lone one, but the lone layer itself
    // must be visible. The mask case writes no mask pixels: having a mask is enough to send the
    // document to the stack.
    const std::vector<Case> cases = {
        {"as opened", [](Document&) {}, true},
        {"a hidden second layer", second_layer(false), true},
        {"a visible second layer", second_layer(true), false},
        {"hidden", [](Document& d) { d.layers[0].props.visible = false; }, false},
        {"half opacity", [](Document& d) { d.layers[0].props.opacity = 0.5f; }, false},
        {"opacity that rounds to full", [](Document& d) { d.layers[0].props.opacity = 0.9999f; }, true},
        {"fill below full", [](Document& d) { d.layers[0].props.fill = 0.5f; }, false},
        {"multiply", [](Document& d) { d.layers[0].props.blend_mode = BlendMode::Multiply; }, false},
        {"dissolve", [](Document& d) { d.layers[0].props.blend_mode = BlendMode::Dissolve; }, false},
        {"red and green only", [](Document& d) { d.layers[0].props.channels = 3; }, false},
        {"knockout", [](Document& d) { d.layers[0].props.knockout = 1; }, false},
        {"blend-if", [](Document& d) { d.layers[0].props.blend_if = BlendIf{{0.2f, 0.3f, 1.f, 1.f}, {0.f, 0.f, 1.f, 1.f}, 1}; },
         false},
        {"a mask",
         [](Document& d) { d.layers[0].mask = LayerMask(d.new_raster_layer("mask"), 1.f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes a fresh document, so one case's settings cannot decide the next.
        Document doc = one_layer_document();
        c.change(doc);
        EXPECT_EQ(lone_placed_layer_tiles(doc) != nullptr, c.lone);
    }
}

}  // namespace
}  // namespace orvane
