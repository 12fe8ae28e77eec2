/*
 * Compares a document flattened into sparse tiles with one dense composite of the whole canvas,
 * pixel by pixel, then checks that a list of documents gives its maps in list order. Both tests
 * use the same sparse two-layer document, tall enough to need several bands.
 */
#include <gtest/gtest.h>

#include "composite/compositor.h"
#include "composite/flatten_documents.h"

namespace orvane {
namespace {

Document two_band_document() {
    Document doc;
    doc.width = 300;
    doc.height = 600;  // three bands: 256 + 256 + 88 rows
    doc.bit_depth = 32;
    Layer bottom = doc.new_raster_layer("Background");
    Layer top = doc.new_raster_layer("top");
    for (int32_t y = 0; y < 600; y += 7)
        for (int32_t x = 0; x < 300; x += 5) {
            // Red changes with the column and green with the row, so a band put down at the wrong
            // offset changes the values compared.
            bottom.tiles()->write_pixel(x, y, Rgba{float(x) / 300.f, float(y) / 600.f, 0.3f, 1.f});
            top.tiles()->write_pixel(x + 1, y, Rgba{0.9f, 0.1f, 0.2f, 0.5f});
        }
    top.props.blend_mode = BlendMode::Multiply;
    doc.layers.push_back(std::move(bottom));
    doc.layers.push_back(std::move(top));
    return doc;
}

TEST(FlattenDocuments, BandsGiveTheSamePixelsAsOneComposite) {
    const Document doc = two_band_document();
    const TileMap banded = flatten_document_to_tile_map(doc);
    const DenseBuffer whole = composite_visible_layers(doc, Rect{0, 0, 300, 600});
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            const Rgba want = whole.pixel_at(x, y);
            const Rgba got = banded.read_pixel(x, y);
            // Colour that the composite keeps under a zero alpha is not compared; the map must
            // read back an empty pixel there.
            if (want.a > 0.f)
                ASSERT_EQ(got, want) << x << "," << y;
            else
                ASSERT_EQ(got, Rgba{}) << x << "," << y;
        }
    // Nothing outside the canvas, and transparent pixels make no tiles.
    EXPECT_EQ(banded.alpha_bounds(), (Rect{0, 0, 297, 596}));
}

TEST(FlattenDocuments, OneMapPerDocumentInOrder) {
    const Document a = two_band_document();
    // Without layers its map must be empty, so swapped results would fail both expectations below.
    Document b;
    b.width = 3;
    b.height = 2;
    const auto maps = flatten_documents_to_tile_maps({&a, &b});
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_FALSE(maps[0].empty());
    EXPECT_TRUE(maps[1].empty());
}

}  // namespace
}  // namespace orvane
