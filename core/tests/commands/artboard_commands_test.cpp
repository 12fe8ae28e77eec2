/*
 * Runs the artboard commands on small in-memory documents and checks the layer tree, pixels,
 * canvas size and undo list they leave. Most tests start from a session holding a full-canvas
 * layer and a one-pixel marker, call one command, then look layers up again by id or name. Refused
 * input is checked through the error text, and undo must take back a whole command in one step.
 */
#include "commands/artboard_commands.h"

#include <gtest/gtest.h>

#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::group_of;
using test::id_of;
using test::named;
using test::names_of;
using test::solid_layer;
using test::undo_names;
using Names = std::vector<std::string>;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};

EditSession picture(uint32_t w, uint32_t h) {
    Document doc = canvas(w, h);
    doc.layers.push_back(solid_layer(doc, "Background", kRed, {0, 0, int32_t(w), int32_t(h)}));
    // One pixel at (10, 10) acts as a position marker: reading it back at another place shows
    // exactly how far the layers were moved.
    doc.layers.push_back(solid_layer(doc, "dot", kRed, {10, 10, 1, 1}));
    return EditSession(std::move(doc));
}

TEST(Artboards, ARectangleInsideKeepsTheCanvasAndPutsAWhiteBackgroundUnderIt) {
    EditSession s = picture(200, 100);
    // A name of nothing but spaces counts as no name, so the board gets the numbered default
    // "Artboard 1".
    Result<LayerId> board = new_artboard(s, {20, 10, 50, 40}, std::string("   "));
    ASSERT_TRUE(board) << board.error().text();
    EXPECT_EQ(undo_names(s), Names{"New Artboard"});
    EXPECT_EQ(s.document.width, 200u);
    const Layer& group = *s.document.find_layer(*board);
    EXPECT_EQ(group.props.name, "Artboard 1");
    EXPECT_EQ(s.active_layer, *board);
    ASSERT_EQ(group.children()->size(), 1u);
    const Layer& background = (*group.children())[0];
    EXPECT_EQ(background.props.name, "Background");
    EXPECT_EQ(background.tiles()->read_pixel(20, 10).a, 1.f);
    // The right and bottom edges are exclusive: x runs from 20 to 20 + 50 - 1 = 69 and y from 10
    // to 49, so (69, 49) is the last filled pixel and x = 70 is already empty.
    EXPECT_EQ(background.tiles()->read_pixel(69, 49).r, 1.f);
    EXPECT_EQ(background.tiles()->read_pixel(70, 49).a, 0.f);
}

TEST(Artboards, ARectangleUpAndLeftGrowsTheCanvasAndMovesTheLayersAndOneUndoRestores) {
    EditSession s = picture(200, 100);
    // The canvas grows only by the overhang: 200 + 50 = 250 wide and 100 + 20 = 120 high, because
    // the right and bottom edges (50 and 80) already lie inside.
    ASSERT_TRUE(new_artboard(s, {-50, -20, 100, 100}, std::nullopt));
    EXPECT_EQ(s.document.width, 250u);
    EXPECT_EQ(s.document.height, 120u);
    // The marker shifts by the same overhang, from (10, 10) to (60, 30), so the picture keeps its
    // place relative to the board.
    EXPECT_EQ(named(s.document, "dot")->tiles()->read_pixel(60, 30).a, 1.f);
    EXPECT_EQ(s.document.layer_bounds(id_of(s.document, "Background")), (Rect{50, 20, 200, 100}));
    EXPECT_EQ(undo_names(s), Names{"New Artboard"});
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(s.document.width, 200u);
    EXPECT_EQ(names_of(s.document.layers), (Names{"Background", "dot"}));
    EXPECT_EQ(named(s.document, "dot")->tiles()->read_pixel(10, 10).a, 1.f);
}

TEST(Artboards, SizesAreChecked) {
    EditSession s = picture(200, 100);
    EXPECT_EQ(new_artboard(s, {0, 0, 0, 10}, std::nullopt).error().text(), "the artboard has no size");
    // The rectangle itself is small enough; it is the grown canvas, 29900 + 200 = 30100 px wide,
    // that breaks the limit.
    EXPECT_EQ(new_artboard(s, {-29900, 0, 200, 10}, std::nullopt).error().text(), "size must be 1..30000 px");
    // A refused command must leave no undo entry behind.
    EXPECT_TRUE(undo_names(s).empty());
}

TEST(Artboards, TheDefaultNameCountsArtboardPrefixesAnywhereCaseSensitively) {
    Document doc = canvas(8, 8);
    Layer inner = solid_layer(doc, "Artboard x", kRed, {0, 0, 1, 1});
    Layer other = solid_layer(doc, "artboard", kRed, {0, 0, 1, 1});
    Layer top = solid_layer(doc, "Artboard", kRed, {0, 0, 1, 1});
    doc.layers = {group_of(doc, "G", {std::move(inner)}), std::move(other), std::move(top)};
    // The nested "Artboard x" and the top-level "Artboard" count, lower-case "artboard" does not,
    // so two are found and the next number is 3.
    EXPECT_EQ(default_artboard_name(doc), "Artboard 3");
}

TEST(Artboards, FromAGroupCoversItsContentInsideTheCanvasAndNeedsAGroup) {
    EditSession s = picture(200, 100);
    s.active_layer = id_of(s.document, "dot");
    EXPECT_EQ(artboard_from_group(s, std::nullopt).error().text(), "select a group first");
    // The layer spans x 150..250 and y 50..150 on a 200 x 100 canvas, so only the 50 x 50 part at
    // (150, 50) is left to cover.
    Layer partly = solid_layer(s.document, "partly", kRed, {150, 50, 100, 100});
    Layer group = group_of(s.document, "G", {std::move(partly)});
    // The id is read before the group is moved into the document; it still finds the board later
    // because the command keeps the group's id.
    const LayerId gid = group.id;
    s.document.layers.push_back(std::move(group));
    s.active_layer = gid;
    ASSERT_TRUE(artboard_from_group(s, std::string(" Board ")));
    EXPECT_EQ(undo_names(s), Names{"Artboard from Group"});
    const Layer& board = *s.document.find_layer(gid);
    EXPECT_EQ(board.props.name, "Board");
    EXPECT_EQ(s.document.layer_bounds((*board.children())[0].id), (Rect{150, 50, 50, 50}));
}

TEST(Artboards, FromLayersGroupsTheSelectionAsOneEntry) {
    EditSession s = picture(200, 100);
    s.selected_layers = {id_of(s.document, "Background"), id_of(s.document, "dot")};
    Result<LayerId> board = artboard_from_layers(s, std::nullopt);
    ASSERT_TRUE(board);
    EXPECT_EQ(undo_names(s), Names{"Artboard from Layers"});
    // The new background goes in first, under the grouped layers, which is why the name
    // "Background" appears twice.
    EXPECT_EQ(names_of(*s.document.find_layer(*board)->children()), (Names{"Background", "Background", "dot"}));
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(names_of(s.document.layers), (Names{"Background", "dot"}));
}

}  // namespace
}  // namespace orvane
