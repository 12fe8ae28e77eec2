// The pixels copy-like commands take: the active layer itself (a mask when the mask is
// active), or the flattened picture, weighted by the selection, with their bounds.
#include <gtest/gtest.h>

#include <utility>

#include "model/edit_session.h"
#include "selection/copy_source_pixels.h"

namespace orvane {
namespace {

constexpr Rgba kRed{1.f, 0.f, 0.f, 1.f};

MaskTiles rect_mask(const Rect& r, float value) {
    MaskTiles m;
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) m.write_value(x, y, value);
    return m;
}

// 300 × 40 with one layer holding a red rectangle (10, 5, 20, 10), active.
EditSession red_rect_session() {
    Document doc;
    doc.width = 300, doc.height = 40, doc.bit_depth = 32;
    Layer layer = doc.new_raster_layer("Layer 1");
    for (int32_t y = 5; y < 15; ++y)
        for (int32_t x = 10; x < 30; ++x) layer.tiles()->write_pixel(x, y, kRed);
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    return EditSession(std::move(doc));
}

TEST(CopySourcePixels, WithoutSelectionTakesTheLayerAndItsContentBounds) {
    EditSession s = red_rect_session();
    Result<CopiedPixels> copy = copy_source_pixels(s, false);
    ASSERT_TRUE(copy.ok());
    EXPECT_EQ(copy->bounds, (Rect{10, 5, 20, 10}));
    EXPECT_EQ(copy->tiles.read_pixel(12, 6), kRed);
    // Merged: the same picture through the compositor.
    Result<CopiedPixels> merged = copy_source_pixels(s, true);
    ASSERT_TRUE(merged.ok());
    EXPECT_EQ(merged->bounds, (Rect{10, 5, 20, 10}));
    EXPECT_EQ(merged->tiles.read_pixel(12, 6), kRed);
    EXPECT_EQ(merged->tiles.read_pixel(40, 6).a, 0.f);
}

TEST(CopySourcePixels, FeatheredSelectionWeighsAlphaAndDropsUnreachedTiles) {
    EditSession s = red_rect_session();
    // Another layer pixel in a tile the selection does not reach.
    (*s.document.layer_tiles_mut(*s.active_layer))->write_pixel(280, 30, kRed);
    s.document.selection = rect_mask({0, 0, 20, 40}, 0.25f);
    Result<CopiedPixels> copy = copy_source_pixels(s, false);
    ASSERT_TRUE(copy.ok());
    EXPECT_EQ(copy->bounds, (Rect{0, 0, 20, 40}));
    const Rgba p = copy->tiles.read_pixel(12, 6);
    EXPECT_EQ(p.a, 0.25f);
    EXPECT_EQ(p.r, 1.f);  // colour untouched
    EXPECT_EQ(copy->tiles.read_pixel(25, 6).a, 0.f);  // inside the tile, outside the selection
    EXPECT_EQ(copy->tiles.tile(1, 0), nullptr);       // no selection tile there
    // The layer is not changed by the copy.
    EXPECT_EQ((*s.document.layer_tiles(*s.active_layer))->read_pixel(12, 6), kRed);
}

TEST(CopySourcePixels, ActiveMaskCopiesTheMaskItself) {
    EditSession s = red_rect_session();
    Layer* owner = s.document.find_layer_mut(*s.active_layer);
    Layer mask_layer = s.document.new_raster_layer("Layer Mask");
    const LayerId mask_id = mask_layer.id;
    mask_layer.tiles()->write_pixel(50, 20, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    owner->mask = LayerMask(std::move(mask_layer), 1.f);
    s.active_layer = mask_id;
    Result<CopiedPixels> copy = copy_source_pixels(s, false);
    ASSERT_TRUE(copy.ok());
    EXPECT_EQ(copy->bounds, (Rect{50, 20, 1, 1}));
    EXPECT_EQ(copy->tiles.read_pixel(50, 20).r, 0.5f);
    EXPECT_EQ(copy->tiles.read_pixel(12, 6).a, 0.f);  // not the owner's pixels
}

TEST(CopySourcePixels, Failures) {
    const CoreError nothing = CoreError::message("nothing to copy");
    {
        EditSession s = red_rect_session();
        s.document.selection = rect_mask({400, 0, 10, 10}, 1.f);  // outside the canvas
        EXPECT_EQ(copy_source_pixels(s, false).error(), nothing);
    }
    {
        EditSession s = red_rect_session();
        **s.document.layer_tiles_mut(*s.active_layer) = TileMap{};
        EXPECT_EQ(copy_source_pixels(s, false).error(), nothing);
        EXPECT_EQ(copy_source_pixels(s, true).error(), nothing);
    }
    {
        EditSession s = red_rect_session();
        s.active_layer.reset();
        EXPECT_EQ(copy_source_pixels(s, false).error(), CoreError::message("no active layer"));
    }
}

}  // namespace
}  // namespace orvane
