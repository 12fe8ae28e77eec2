/*
 * Checks how type layers get their pixels, are found under a point, are turned into plain pixels,
 * and are added or edited. The first tests feed byte buffers to the conversion into tiles,
 * covering sizes, offsets and the memory budget, because adding and updating a type layer take the
 * same kind of buffer. The later ones run commands on small sessions and compare the layers with
 * the undo list, so that a refused call is seen to record nothing and a successful one exactly one
 * step. Text and smart contents are mere data beside a layer's pixels here; no glyphs are drawn.
 */
#include "commands/type_layers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "support/case_name.h"
#include "commands/document_commands.h"
#include "commands/document_command_rows.h"
#include "io/flat/raster_open.h"
#include "model/smart_object.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::group_of;
using test::solid_layer;
using test::undo_names;
using Names = std::vector<std::string>;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};

// The byte count is separate from the size so that the two can disagree. An image needs w × h × 4
// bytes: 16 for 2 × 2.
struct BufferCase {
    const char* what;
    uint32_t w, h;
    size_t bytes;
    bool ok;
};

class RasterFromRgba8 : public ::testing::TestWithParam<BufferCase> {};

TEST_P(RasterFromRgba8, AcceptsBuffersOfAtLeastTheImagesBytes) {
    const BufferCase& c = GetParam();
    const std::vector<uint8_t> bytes(c.bytes, 200);
    // The last two arguments are where the picture's top left corner goes. They lie away from the
    // origin so that the bounds also prove the offset.
    Result<TileMap> tiles = raster_from_rgba8(c.w, c.h, bytes, 300, -5);
    ASSERT_EQ(tiles.ok(), c.ok);
    if (!c.ok) {
        EXPECT_EQ(tiles.error(), CoreError::message("bad pixel buffer"));
        return;
    }
    // An image with no width is valid and gives no tiles, so there are no bounds or pixels to
    // check.
    if (c.w * c.h == 0) {
        EXPECT_TRUE(tiles->empty());
        return;
    }
    EXPECT_EQ(tiles->alpha_bounds(), (Rect{300, -5, int32_t(c.w), int32_t(c.h)}));
    // Alpha is 200 as well, so a red of 200 / 255, about 0.78, shows that colour is not multiplied
    // by alpha; otherwise it would read about 0.62.
    EXPECT_FLOAT_EQ(tiles->read_pixel(300, -5).r, 200.f / 255.f);
}

INSTANTIATE_TEST_SUITE_P(Buffers, RasterFromRgba8,
                         ::testing::Values(BufferCase{"one byte short", 2, 2, 15, false},
                                           BufferCase{"exact", 2, 2, 16, true},
                                           BufferCase{"one byte over", 2, 2, 17, true},
                                           BufferCase{"empty image empty buffer", 0, 3, 0, true},
                                           BufferCase{"huge image empty buffer", 70000, 70000, 0, false}),
                         test::NameFromWhat());

TEST(RasterFromRgba8Pixels, TransparentImagesGiveNoTiles) {
    // 300 pixels are wider than one 256-pixel tile, so more than one tile has to be left out.
    std::vector<uint8_t> bytes(300 * 2 * 4, 0);
    Result<TileMap> tiles = raster_from_rgba8(300, 2, bytes, 0, 0);
    ASSERT_TRUE(tiles);
    EXPECT_TRUE(tiles->empty());
}

// A type picture's shape: 700 × 40, transparent zero but for two runs of ink across
// several tiles and one lone pixel, with a whole tile's width of nothing between them.
std::vector<uint8_t> sparse_type_picture() {
    constexpr uint32_t w = 700, h = 40;
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
    // Colour values wrap at 256, for instance x = 50 gives 350 − 256 = 94 in red. Neighbouring
    // pixels therefore differ, and a shift by one pixel or row would show.
    const auto ink = [&](uint32_t x, uint32_t y, uint8_t a) {
        uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
        p[0] = uint8_t(x * 7), p[1] = uint8_t(y * 13), p[2] = 200, p[3] = a;
    };
    // Alpha is 1 + (x × y) % 255, which stays between 1 and 255, so no pixel of this run is fully
    // transparent.
    for (uint32_t y = 3; y < 30; ++y)
        for (uint32_t x = 10; x < 60; ++x) ink(x, y, uint8_t(1 + (x * y) % 255));
    for (uint32_t y = 0; y < 40; ++y)
        for (uint32_t x = 600; x < 700; ++x) ink(x, y, 255);
    // The faintest possible ink, alone in the last row: its tile must not be mistaken for an empty
    // one.
    ink(350, 39, 1);
    return rgba;
}

bool same_tiles(const TileMap& a, const TileMap& b) {
    // Comparing the sorted positions first guarantees that both maps have the tile at each
    // position read below.
    if (a.sorted_coords() != b.sorted_coords()) return false;
    // Compares raw bytes, so even a rounding difference in the last bit counts as unequal.
    for (const TileCoord c : a.sorted_coords())
        if (std::memcmp(a.tile(c.tx, c.ty), b.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)) != 0) return false;
    return true;
}

struct PlacementCase {
    const char* what;
    int32_t x, y;
};

class RasterFromRgba8Placement : public ::testing::TestWithParam<PlacementCase> {};

// The tiles are made in place, yet hold exactly what the whole picture put in tiles and
// moved there holds.
TEST_P(RasterFromRgba8Placement, HoldsThePixelsOfThePictureMovedThere) {
    const PlacementCase& c = GetParam();
    const std::vector<uint8_t> rgba = sparse_type_picture();
    TileMap moved = tiles_from_rgba8(700, 40, rgba);
    // Empty tiles have to go from the reference, since the function under test does not make them
    // and the tile positions would otherwise differ.
    moved.prune_empty_tiles();
    const TileMap expected = moved.shifted(c.x, c.y);
    Result<TileMap> placed = raster_from_rgba8(700, 40, rgba, c.x, c.y);
    ASSERT_TRUE(placed) << placed.error().fmt();
    EXPECT_TRUE(same_tiles(*placed, expected));
    EXPECT_EQ(placed->tile_count(), expected.tile_count());
}

// With an offset of max − 699 the picture's last column, 699, lands exactly on the largest 32-bit
// value; one more would overflow. The offset 256, −512 moves by whole tiles, while the others cut
// the picture at new tile borders.
INSTANTIATE_TEST_SUITE_P(
    Offsets, RasterFromRgba8Placement,
    ::testing::Values(PlacementCase{"origin", 0, 0}, PlacementCase{"whole tiles", 256, -512},
                      PlacementCase{"inside a tile", 300, -5}, PlacementCase{"across tile rows", -3, 250},
                      PlacementCase{"up to the last column", std::numeric_limits<int32_t>::max() - 699, 7},
                      PlacementCase{"at the first column", std::numeric_limits<int32_t>::min(), -7}),
    test::NameFromWhat());

// Three tiles of ink, one mebibyte each: refused below that, with nothing made.
TEST(RasterFromRgba8Budget, TilesPastTheBudgetAreRefused) {
    std::vector<uint8_t> rgba(size_t(3 * 256) * 4, 0);
    // Pixels 0 and 255 share the first tile, 511 ends the second and 767 the third. Moved right by
    // one they become 1, 256, 512 and 768, which lie in four different tiles.
    for (const size_t x : {0, 255, 511, 767}) rgba[x * 4 + 3] = 9;
    const uint64_t three_tiles = 3 * sizeof(ColorTile);
    // The last argument is the budget in bytes. A need equal to the budget still fits, and one
    // byte less is refused.
    Result<TileMap> fits = raster_from_rgba8(3 * 256, 1, rgba, 0, 0, three_tiles);
    ASSERT_TRUE(fits) << fits.error().fmt();
    EXPECT_EQ(fits->tile_count(), 3u);
    Result<TileMap> refused = raster_from_rgba8(3 * 256, 1, rgba, 0, 0, three_tiles - 1);
    ASSERT_FALSE(refused);
    // The message is built from the need and the limit, so the caller learns both figures.
    EXPECT_EQ(refused.error().text(), edit_memory_refusal(three_tiles, three_tiles - 1));
    EXPECT_EQ(edit_memory_refusal(three_tiles, 2 * sizeof(ColorTile)),
              "not enough memory for this edit: its contents need 3.0 MiB, and at most 2.0 MiB may be used for them");
    // Moved by one pixel the same ink spans four tiles.
    EXPECT_FALSE(raster_from_rgba8(3 * 256, 1, rgba, 1, 0, three_tiles));
}

// A solid rectangle stands in for the drawn text, and the size is set only because the hit margin
// depends on it.
Layer type_layer(Document& doc, const char* name, float size, Rect area) {
    Layer layer = solid_layer(doc, name, kRed, area);
    layer.text = TextMeta{};
    layer.text->text = name;
    layer.text->size = size;
    return layer;
}

TEST(TypeLayerAtPoint, HitsWithinTheMarginTopmostFirst) {
    Document doc = canvas(400, 400);
    doc.layers.push_back(type_layer(doc, "small", 10.f, {100, 100, 20, 10}));  // margin 4
    doc.layers.push_back(type_layer(doc, "big", 100.f, {200, 200, 20, 10}));  // margin 30
    const LayerId small = doc.layers[0].id, big = doc.layers[1].id;
    struct Case {
        int32_t x, y;
        std::optional<LayerId> hit;
    };
    // "small" covers x 100 to 119 and y 100 to 109; with margin 4 it is hit from 96 to 123 and
    // from 96 to 113, both ends included. "big" reaches from 170 to 249 and from 170 to 239. Sizes
    // 10 and 100 give margins 4 and 30, so the margin is not simply proportional to the size.
    const Case cases[] = {
        {96, 96, small}, {95, 100, std::nullopt}, {123, 113, small}, {124, 100, std::nullopt},
        {170, 170, big}, {249, 239, big},         {250, 200, std::nullopt}, {0, 0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(type_layer_at_point(doc, c.x, c.y), c.hit) << c.x << "," << c.y;
    // Overlapping: the upper layer wins; hidden ones are never hit.
    doc.layers.push_back(type_layer(doc, "over", 10.f, {100, 100, 20, 10}));
    // The point lies inside both "small" and "over". Hiding the upper one lets the search go on to
    // the layer below instead of ending without a hit.
    EXPECT_EQ(type_layer_at_point(doc, 110, 105), doc.layers[2].id);
    doc.layers[2].props.visible = false;
    EXPECT_EQ(type_layer_at_point(doc, 110, 105), small);
}

// Background, a group holding a type layer, a smart object on top (active).
EditSession typed_document() {
    // The tests run these commands by id, so they have to be registered first.
    register_smart_object_commands();
    Document doc = canvas(32, 32);
    doc.layers.push_back(solid_layer(doc, "Background", kRed, {0, 0, 32, 32}));
    Layer typed = type_layer(doc, "Hello", 12.f, {2, 2, 8, 4});
    doc.layers.push_back(group_of(doc, "Group", {}));
    // The type layer sits inside a group so that the commands must search nested layers, not just
    // the top level.
    doc.layers.back().children()->push_back(std::move(typed));
    Layer smart = solid_layer(doc, "Smart", kRed, {4, 4, 4, 4});
    // Empty contents are enough: rasterizing looks at whether a smart object is there and keeps
    // the pixels the layer already has.
    smart.smart = std::make_unique<SmartObject>();
    doc.layers.push_back(std::move(smart));
    return EditSession(std::move(doc));
}

TEST(RasterizeLayers, TheTargetKeepsItsPixelsAndLosesItsTextOrContents) {
    EditSession s = typed_document();
    const LayerId typed = s.document.layers[1].children()->at(0).id;
    // A copy of the tile map taken before the command. Sharing all tiles with it afterwards proves
    // that the pixels were kept as they are, not drawn anew.
    const TileMap before = *s.document.find_layer(typed)->tiles();
    s.active_layer = typed;
    ASSERT_EQ(run_document_command(s, "layer.rasterize.type", {}).kind, CommandOutcome::Kind::Done);
    const Layer& after = *s.document.find_layer(typed);
    EXPECT_FALSE(after.text);
    EXPECT_TRUE(after.tiles()->shares_all_tiles_with(before));
    EXPECT_EQ(undo_names(s), Names{"Rasterize Type"});

    s.active_layer = s.document.layers[2].id;
    // This command id also accepts a smart object, and its step is then called "Rasterize Layer".
    ASSERT_EQ(run_document_command(s, "type.rasterize", {}).kind, CommandOutcome::Kind::Done);
    EXPECT_FALSE(s.document.layers[2].smart);
    EXPECT_EQ(s.document.layers[2].tiles()->alpha_bounds(), (Rect{4, 4, 4, 4}));
    EXPECT_EQ(undo_names(s), (Names{"Rasterize Type", "Rasterize Layer"}));

    // The star reads the value inside the result, so a call that merely did not fail is not
    // enough. Two undos must bring back first the contents and then the text.
    ASSERT_TRUE(*s.undo());
    ASSERT_TRUE(*s.undo());
    EXPECT_TRUE(s.document.layers[2].smart);
    EXPECT_TRUE(s.document.find_layer(typed)->text);
}

TEST(RasterizeLayers, AllTakesEveryTypeLayerAndSmartObjectInOneEntry) {
    EditSession s = typed_document();
    // The active layer is plain pixels, which would be refused on its own; the "all" command does
    // not depend on it and leaves it active.
    s.active_layer = s.document.layers[0].id;
    ASSERT_EQ(run_document_command(s, "layer.rasterize.all", {}).kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(undo_names(s), Names{"Rasterize All Layers"});
    // The collected list includes the layers inside groups, so the nested type layer is checked as
    // well.
    for (const LayerAtDepth& entry : s.document.collect_layers()) {
        EXPECT_FALSE(entry.layer->text);
        EXPECT_FALSE(entry.layer->smart);
    }
    EXPECT_EQ(s.active_layer, s.document.layers[0].id);
}

TEST(RasterizeLayers, RefusesPlainPixelsAndDocumentsWithoutAnyRecording) {
    EditSession s = typed_document();
    s.active_layer = s.document.layers[0].id;
    Result<void> pixels = rasterize_layers(s, false);
    ASSERT_FALSE(pixels);
    EXPECT_EQ(pixels.error(), CoreError::message("the layer is already pixels"));
    // The first run over all layers uses up everything there was to convert, so the second finds
    // nothing and fails. The single undo entry at the end belongs to this call.
    ASSERT_TRUE(rasterize_layers(s, true));
    Result<void> none = rasterize_layers(s, true);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), CoreError::message("no type layers or smart objects"));
    // Only the form that works on one layer needs an active layer.
    s.active_layer.reset();
    EXPECT_EQ(rasterize_layers(s, false).error(), CoreError::message("no active layer"));
    EXPECT_EQ(undo_names(s), Names{"Rasterize All Layers"});
}

TEST(TypeLayerName, LineBreaksBecomeSpacesAndThirtyCharactersStay) {
    EXPECT_EQ(type_layer_name("two\nlines"), "two lines");
    EXPECT_EQ(type_layer_name(std::string(40, 'a')), std::string(30, 'a'));
    std::string accented;
    for (int i = 0; i < 40; ++i) accented += "\xC3\xA9";  // é, two bytes each
    // The limit counts characters, not bytes: 30 of them at two bytes each are 60 bytes. Cutting
    // at 30 bytes would keep only 15.
    EXPECT_EQ(type_layer_name(accented), accented.substr(0, 60));
}

TEST(AddTypeLayer, InsertsAboveTheActiveLayerAndUpdatingIsOneUndo) {
    Document doc = canvas(64, 48);
    doc.layers.push_back(solid_layer(doc, "Bottom", kRed, {0, 0, 4, 4}));
    doc.layers.push_back(solid_layer(doc, "Top", kRed, {0, 0, 4, 4}));
    EditSession s(std::move(doc));
    // The lower layer is active, so the new one must land between the two and not simply on top.
    s.active_layer = s.document.layers[0].id;
    TextMeta text;
    text.text = "Hello\nworld";
    text.size = 12.f;
    const std::vector<uint8_t> white(2 * 2 * 4, 255);
    // One byte short of the 16 that 2 × 2 pixels need. The buffer is checked before the layer is
    // inserted, so no step is recorded.
    EXPECT_EQ(add_type_layer(s, text, 0, 0, 2, 2, std::span(white).first(15)).error().text(), "bad pixel buffer");
    EXPECT_TRUE(undo_names(s).empty());
    Result<LayerId> id = add_type_layer(s, text, 10, 5, 2, 2, white);
    ASSERT_TRUE(id) << id.error().fmt();
    EXPECT_EQ(undo_names(s), Names{"Add Hello world"});
    // The layer's name has a space where the text has a line break; the text itself keeps the
    // break, as the check after the undo shows.
    EXPECT_EQ(test::names_of(s.document.layers), (Names{"Bottom", "Hello world", "Top"}));
    EXPECT_EQ(s.active_layer, *id);
    EXPECT_EQ(s.document.find_layer(*id)->tiles()->alpha_bounds(), (Rect{10, 5, 2, 2}));

    text.text = "Bye";
    // The bottom layer has no text, so the update is refused rather than turning plain pixels into
    // type.
    EXPECT_EQ(update_type_layer(s, s.document.layers[0].id, text, 0, 0, 2, 2, white).error().text(), "not a text layer");
    // The position is that of the new picture on the canvas, not a move from the old one: the
    // bounds go from (10, 5) to (20, 20).
    ASSERT_TRUE(update_type_layer(s, *id, text, 20, 20, 2, 2, white).ok());
    EXPECT_EQ(undo_names(s).back(), "Edit Type");
    const Layer* edited = s.document.find_layer(*id);
    EXPECT_EQ(edited->props.name, "Bye");
    EXPECT_EQ(edited->text->text, "Bye");
    EXPECT_EQ(edited->tiles()->alpha_bounds(), (Rect{20, 20, 2, 2}));
    ASSERT_TRUE(s.undo().ok());
    // Looked up again by id, since the undo may have put another layer object in place of the one
    // the earlier pointer refers to. Name, text and pixels must all return with the one undo.
    const Layer* back = s.document.find_layer(*id);
    EXPECT_EQ(back->props.name, "Hello world");
    EXPECT_EQ(back->text->text, "Hello\nworld");
    EXPECT_EQ(back->tiles()->alpha_bounds(), (Rect{10, 5, 2, 2}));
}

}  // namespace
}  // namespace orvane
