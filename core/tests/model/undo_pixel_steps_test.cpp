/*
 * Runs the pixel-changing undo steps against a small document and checks which tiles the layer
 * holds, what the step holds and which error comes back. The replacing steps keep the side that
 * the layer lacks and trade it on apply and revert, so those calls have to alternate, starting
 * with apply. A stroke given before and after entries holds both sides, and a shift is undone by
 * moving back. Tile references are taken before a map is moved or a step runs; finding the same
 * reference later shows that the tile was handed over, not rebuilt.
 */
#include "model/undo_steps_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "model/document.h"
#include "model/smart_object.h"

namespace orvane {
namespace {

// One colour tile in bytes: 256 × 256 pixels × 4 floats × 4 bytes = 1,048,576, so an expected
// memory figure reads as a count of tiles.
constexpr uint64_t kMiB = 1048576;

// A document with a painted raster layer, an empty group and a quick-mask layer.
struct PixelFixture {
    Document doc;
    LayerId raster;
    LayerId group;
    LayerId quick;

    PixelFixture() {
        doc.width = 600;
        doc.height = 400;
        Layer r = doc.new_raster_layer("Paint");
        // x = 10 falls in tile (0, 0) and x = 300 in tile (1, 0), so this layer starts with
        // exactly two tiles; the memory and erase checks count on that.
        r.tiles()->write_pixel(10, 10, Rgba{1, 0, 0, 1});
        r.tiles()->write_pixel(300, 10, Rgba{0, 1, 0, 1});
        // The id is read before the layer is moved into the document.
        raster = r.id;
        EXPECT_TRUE(doc.insert_layer(LayerPlace{}, std::move(r)).ok());
        Layer g = doc.new_group_layer("Group");
        group = g.id;
        EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(g)).ok());
        Layer q = doc.new_raster_layer("Quick Mask");
        quick = q.id;
        // The quick mask sits in its own member, not in the layer stack, so a step finds it only
        // if the lookup by id covers that member too.
        doc.quick_mask = std::move(q);
    }

    // Takes value() without checking for an error, so pass only the id of a layer that has tiles:
    // raster or quick, not group.
    TileMap& tiles(LayerId id) { return *doc.layer_tiles_mut(id).value(); }
};

TileMap map_with_tile(int32_t tx, int32_t ty, float red) {
    TileMap m;
    // One pixel at the tile's top-left corner creates the whole tile: (2, 2) writes pixel (512,
    // 512) and the map then holds one tile.
    m.write_pixel(tx * kTileSize, ty * kTileSize, Rgba{red, 0, 0, 1});
    return m;
}

TEST(ReplaceLayerTiles, UndoAndRedoExchangeTheVeryTiles) {
    PixelFixture f;
    const ColorTileRef before = f.tiles(f.raster).shared_tile(0, 0);
    TileMap replacement = map_with_tile(0, 0, 0.5f);
    const ColorTileRef after = replacement.shared_tile(0, 0);
    ReplaceLayerTiles step(f.raster, std::move(replacement), "Fill");
    EXPECT_EQ(step.name(), "Fill");

    ASSERT_TRUE(step.apply(f.doc).ok());
    EXPECT_EQ(f.tiles(f.raster).shared_tile(0, 0), after);
    // The whole map is exchanged, not merged: the replacement has no tile at (1, 0), so the one
    // painted at x = 300 leaves the layer with the old map.
    EXPECT_FALSE(f.tiles(f.raster).has_tile(1, 0));
    EXPECT_EQ(step.memory(), 2 * kMiB);  // the stored map's two tiles
    ASSERT_TRUE(step.revert(f.doc).ok());
    EXPECT_EQ(f.tiles(f.raster).shared_tile(0, 0), before);
    EXPECT_TRUE(f.tiles(f.raster).has_tile(1, 0));
    EXPECT_EQ(step.memory(), 1 * kMiB);  // the pending map's one tile
    ASSERT_TRUE(step.apply(f.doc).ok());
    EXPECT_EQ(f.tiles(f.raster).shared_tile(0, 0), after);
}

TEST(ReplaceLayerTiles, WrongStateAndWrongTargetFail) {
    PixelFixture f;
    ReplaceLayerTiles step(f.raster, TileMap{}, "Clear");
    // A step that was never applied holds no previous pixels to give back, and it answers with the
    // same error as a second revert.
    Status early = step.revert(f.doc);
    ASSERT_FALSE(early.ok());
    EXPECT_EQ(early.error(), CoreError::message("reverted twice"));
    ASSERT_TRUE(step.apply(f.doc).ok());
    Status twice = step.apply(f.doc);
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error(), CoreError::message("applied twice"));

    ReplaceLayerTiles on_group(f.group, TileMap{}, "Clear");
    Status group = on_group.apply(f.doc);
    ASSERT_FALSE(group.ok());
    EXPECT_EQ(group.error(), CoreError::is_group(f.group));
    // The id belongs to none of the fixture's layers; building the step succeeds, and the bad
    // target shows only on apply.
    ReplaceLayerTiles on_missing(LayerId{999}, TileMap{}, "Clear");
    Status missing = on_missing.apply(f.doc);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), CoreError::layer_not_found(LayerId{999}));
}

TEST(ReplaceLayerTiles, FindsTheQuickMaskLayer) {
    PixelFixture f;
    TileMap m = map_with_tile(2, 2, 1.f);
    const ColorTileRef tile = m.shared_tile(2, 2);
    ReplaceLayerTiles step(f.quick, std::move(m), "Paint");
    ASSERT_TRUE(step.apply(f.doc).ok());
    EXPECT_EQ(f.doc.quick_mask->tiles()->shared_tile(2, 2), tile);
}

TEST(PixelStep, ExchangesSmartObjectAndTilesAndClearsMaskCaches) {
    PixelFixture f;
    // Give the raster layer a mask whose coverage cache holds something.
    Layer* layer = f.doc.find_layer_mut(f.raster);
    Layer mask_layer = f.doc.new_raster_layer("Mask");
    layer->mask = LayerMask(std::move(mask_layer), 1.f);
    layer->mask->cache->store(2.f, 1.f, TileMap{}, std::make_shared<const TileMap>());
    // Without an entry here, finding the cache empty after apply would prove nothing.
    ASSERT_FALSE(layer->mask->cache->empty());

    Document inner;
    inner.width = 512;
    inner.height = 512;
    Layer inner_layer = inner.new_raster_layer("Content");
    inner_layer.tiles()->write_pixel(0, 0, Rgba{1, 1, 1, 1});
    // Pixel (300, 300) lies in tile (1, 1), so the embedded document has two tiles, which the
    // step's memory must include.
    inner_layer.tiles()->write_pixel(300, 300, Rgba{1, 1, 1, 1});
    ASSERT_TRUE(inner.insert_layer(LayerPlace{}, std::move(inner_layer)).ok());
    auto smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(inner)));
    // Ownership moves into the step and then into the layer; the raw pointer is kept only to
    // recognise the object afterwards.
    const SmartObject* smart_ptr = smart.get();

    const ColorTileRef before = f.tiles(f.raster).shared_tile(0, 0);
    TileMap rendered = map_with_tile(0, 0, 0.25f);
    const ColorTileRef after = rendered.shared_tile(0, 0);
    PixelStep step(f.raster, std::move(smart), std::move(rendered), "Smart Filter");
    // Pending: one rendered tile and the embedded document's two tiles.
    EXPECT_EQ(step.memory(), 3 * kMiB);

    ASSERT_TRUE(step.apply(f.doc).ok());
    layer = f.doc.find_layer_mut(f.raster);
    EXPECT_EQ(layer->smart.get(), smart_ptr);
    EXPECT_EQ(layer->tiles()->shared_tile(0, 0), after);
    EXPECT_TRUE(layer->mask->cache->empty());
    EXPECT_EQ(step.memory(), 2 * kMiB);  // the layer's previous two tiles, no smart object

    Status twice = step.apply(f.doc);
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error(), CoreError::message("applied twice"));

    ASSERT_TRUE(step.revert(f.doc).ok());
    layer = f.doc.find_layer_mut(f.raster);
    // The layer had no smart object at first, so the exchange gives it null back and the step owns
    // the object again.
    EXPECT_EQ(layer->smart, nullptr);
    EXPECT_EQ(layer->tiles()->shared_tile(0, 0), before);
    Status again = step.revert(f.doc);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), CoreError::message("reverted twice"));
}

TEST(PixelStep, FailedApplyKeepsItsPixels) {
    PixelFixture f;
    PixelStep step(LayerId{999}, nullptr, map_with_tile(0, 0, 1.f), "Paint");
    Status missing = step.apply(f.doc);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), CoreError::layer_not_found(LayerId{999}));
    // The failed lookup has not used up the pending map: its one tile is still in the step.
    EXPECT_EQ(step.memory(), kMiB);
    Status group_fail = PixelStep(f.group, nullptr, TileMap{}, "Paint").apply(f.doc);
    ASSERT_FALSE(group_fail.ok());
    EXPECT_EQ(group_fail.error(), CoreError::is_group(f.group));
}

TEST(SwapLayerPixels, ReturnsThePreviousPairOrLeavesTheLayerAlone) {
    PixelFixture f;
    const ColorTileRef before = f.tiles(f.raster).shared_tile(0, 0);
    // A null smart object and an empty map are valid input: the layer ends with no tiles, and its
    // old pair comes back to the caller, who then owns it.
    Result<LayerPixels> swapped = swap_layer_pixels_for_undo(f.doc, f.raster, nullptr, TileMap{});
    ASSERT_TRUE(swapped.ok());
    EXPECT_EQ(swapped->tiles.shared_tile(0, 0), before);
    EXPECT_EQ(swapped->smart, nullptr);
    EXPECT_EQ(f.tiles(f.raster).tile_count(), 0u);

    Result<LayerPixels> group = swap_layer_pixels_for_undo(f.doc, f.group, nullptr, map_with_tile(0, 0, 1.f));
    ASSERT_FALSE(group.ok());
    EXPECT_EQ(group.error(), CoreError::is_group(f.group));
    // The refused call must not have given the group any pixels, which would have turned it into
    // another kind of layer.
    EXPECT_TRUE(f.doc.find_layer(f.group)->is_group());
}

TEST(StrokeTiles, PutsBeforeAndAfterEntriesByIdentity) {
    PixelFixture f;
    const ColorTileRef old00 = f.tiles(f.raster).shared_tile(0, 0);
    // Both new tiles are all zeros, so only their identity can tell whether each one landed at its
    // own coordinate.
    const ColorTileRef new00 = make_zero_tile<kColorTileFloats>();
    const ColorTileRef new55 = make_zero_tile<kColorTileFloats>();
    // (0,0) repainted, (1,0) erased, (5,5) newly painted.
    const ColorTileRef old10 = f.tiles(f.raster).shared_tile(1, 0);
    // A null tile stands for no tile at that coordinate: null in the first list means the stroke
    // created it, null in the second that the stroke removed it.
    StrokeTiles step("Brush", f.raster, {{0, 0, old00}, {1, 0, old10}, {5, 5, nullptr}},
                     {{0, 0, new00}, {1, 0, nullptr}, {5, 5, new55}});
    EXPECT_EQ(step.name(), "Brush");
    // Four tiles are held: two old and two new. The two null entries cost nothing.
    EXPECT_EQ(step.memory(), 4 * kMiB);

    ASSERT_TRUE(step.apply(f.doc).ok());
    EXPECT_EQ(f.tiles(f.raster).shared_tile(0, 0), new00);
    EXPECT_FALSE(f.tiles(f.raster).has_tile(1, 0));
    EXPECT_EQ(f.tiles(f.raster).shared_tile(5, 5), new55);
    ASSERT_TRUE(step.revert(f.doc).ok());
    EXPECT_EQ(f.tiles(f.raster).shared_tile(0, 0), old00);
    EXPECT_EQ(f.tiles(f.raster).shared_tile(1, 0), old10);
    EXPECT_FALSE(f.tiles(f.raster).has_tile(5, 5));

    // Even with nothing to put, the target is looked up, so a group is still refused.
    Status on_group = StrokeTiles("Brush", f.group, {}, {}).apply(f.doc);
    ASSERT_FALSE(on_group.ok());
    EXPECT_EQ(on_group.error(), CoreError::is_group(f.group));
}

// A step made after its dabs are in the layer: the first apply leaves the layer as it is,
// revert and apply exchange the kept side (whole tiles and old rows) with the layer's, and a
// tile something else holds at that moment is copied first, so the holder keeps its bytes.
TEST(StrokeTiles, InLayerStepsExchangeTheirSideWithTheLayer) {
    PixelFixture f;
    // This reference is used through every apply and revert below, so it relies on the steps
    // changing the layer's map in place.
    TileMap& tiles = f.tiles(f.raster);
    const ColorTileRef old10 = tiles.shared_tile(1, 0);
    // (0, 0) written in place in rows 0–31: its old rows kept first.
    auto bands = std::make_shared<TileRowBands>();
    // The old rows have to be saved before the two writes that follow, because those change the
    // tile's own floats. Row 31 is the last row kept, and the second write touches it.
    bands->keep(TileRowBands::bands_of_rows(0, 32), tiles.tile(0, 0));
    tiles.write_pixel(10, 10, Rgba{0, 0, 1, 1});
    tiles.write_pixel(20, 31, Rgba{0, 0, 1, 0.5f});
    // (1, 0) replaced by a new tile, (5, 5) painted into existence.
    tiles.put_tile(1, 0, make_zero_tile<kColorTileFloats>());
    tiles.write_pixel(5 * 256, 5 * 256, Rgba{1, 1, 1, 1});
    const TileMap after = [&] {
        TileMap out;
        // Tiles are copied rather than shared, so the step's later in-place exchanges cannot
        // change this record of the painted state.
        for (const TileCoord c : tiles.sorted_coords()) out.put_tile(c.tx, c.ty, copy_tile(*tiles.shared_tile(c.tx, c.ty)));
        return out;
    }();
    StrokeTiles step(StrokeTiles::InLayer{}, "Brush", f.raster, {{1, 0, old10}, {5, 5, nullptr}}, {{0, 0, bands}});
    // One whole old tile, (1, 0), plus two bands for rows 0–31; the null entry for (5, 5) adds
    // nothing.
    EXPECT_EQ(step.memory(), kMiB + 2 * kTileBandFloats * sizeof(float));

    ASSERT_TRUE(step.apply(f.doc).ok());
    EXPECT_EQ(tiles.read_pixel(10, 10), (Rgba{0, 0, 1, 1}));
    // Builds the old pixels from the kept side and the layer's current tiles without changing the
    // layer. It therefore works only while the step is applied, and fails after the revert.
    const Result<TileMap> before = step.pixels_before(f.doc);
    ASSERT_TRUE(before.ok());
    EXPECT_EQ(before->read_pixel(10, 10), (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(before->shared_tile(1, 0), old10);
    EXPECT_FALSE(before->has_tile(5, 5));

    const TileMap holder = tiles;  // shares the painted tiles
    ASSERT_TRUE(step.revert(f.doc).ok());
    EXPECT_EQ(tiles.read_pixel(10, 10), (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(tiles.read_pixel(20, 31), Rgba{});
    EXPECT_EQ(tiles.shared_tile(1, 0), old10);
    EXPECT_FALSE(tiles.has_tile(5, 5));
    EXPECT_EQ(holder.read_pixel(10, 10), (Rgba{0, 0, 1, 1}));
    EXPECT_EQ(holder.read_pixel(20, 31), (Rgba{0, 0, 1, 0.5f}));
    Status twice = step.revert(f.doc);
    EXPECT_FALSE(twice.ok());
    EXPECT_FALSE(step.pixels_before(f.doc).ok());

    ASSERT_TRUE(step.apply(f.doc).ok());
    // The coordinates are compared first, so that the byte comparison reads only tiles present in
    // both maps.
    ASSERT_EQ(tiles.sorted_coords(), after.sorted_coords());
    for (const TileCoord c : after.sorted_coords())
        EXPECT_EQ(std::memcmp(tiles.tile(c.tx, c.ty), after.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)), 0);
}

TEST(ShiftLayerStep, WholeTileShiftRenamesTilesAndRevertMovesBack) {
    PixelFixture f;
    const ColorTileRef t00 = f.tiles(f.raster).shared_tile(0, 0);
    // 256 is one tile to the right and −512 two tiles up, so tile (0, 0) becomes (1, −2) with its
    // contents untouched.
    ShiftLayerStep step("Nudge", f.raster, 256, -512);
    ASSERT_TRUE(step.apply(f.doc).ok());
    EXPECT_EQ(f.tiles(f.raster).shared_tile(1, -2), t00);
    EXPECT_EQ(f.tiles(f.raster).read_pixel(10 + 256, 10 - 512), (Rgba{1, 0, 0, 1}));
    ASSERT_TRUE(step.revert(f.doc).ok());
    EXPECT_EQ(f.tiles(f.raster).shared_tile(0, 0), t00);

    // 3 is not a multiple of 256, so pixels change place inside their tiles; values are compared
    // here, not tile identity.
    ShiftLayerStep partial("Nudge", f.raster, 3, 0);
    ASSERT_TRUE(partial.apply(f.doc).ok());
    EXPECT_EQ(f.tiles(f.raster).read_pixel(13, 10), (Rgba{1, 0, 0, 1}));
    ASSERT_TRUE(partial.revert(f.doc).ok());
    EXPECT_EQ(f.tiles(f.raster).read_pixel(10, 10), (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(f.tiles(f.raster).read_pixel(13, 10), Rgba{});
}

}  // namespace
}  // namespace orvane
