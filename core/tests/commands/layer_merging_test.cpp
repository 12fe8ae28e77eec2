/*
 * Checks the commands that turn several layers into one: merge down, merge visible, stamp visible
 * and flatten, with the raster rendering beneath them. Most cases composite the document before
 * the command, run it, and require the result to look the same within float rounding. They also
 * check which layer survives, which one becomes active, and that a command with nothing to do or
 * one that fails leaves the undo list empty. The last case repeats three of the commands with
 * different worker counts and compares the pixels.
 */
#include "commands/layer_merging.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "base/parallel.h"
#include "support/layer_commands_fixture.h"
#include "composite/compositor.h"
#include "io/raster_export.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using test::canvas;
using test::group_of;
using test::id_of;
using test::names_of;
using test::solid_layer;
using test::undo_names;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};
const Rgba kBlue{0.f, 0.2f, 1.f, 1.f};
const Rgba kHalfGreen{0.f, 1.f, 0.f, 0.5f};

// Returns the greatest absolute difference in a single channel, alpha included, so one wrong pixel
// is enough to fail a check. The loop runs over a's pixels, so both buffers must come from
// rectangles of the same size.
float largest_difference(const DenseBuffer& a, const DenseBuffer& b) {
    float worst = 0.f;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const Rgba& p = a.pixels[i];
        const Rgba& q = b.pixels[i];
        worst = std::max({worst, std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b), std::fabs(p.a - q.a)});
    }
    return worst;
}

TEST(MergeDown, FiftyPercentOntoMultiplyFortyKeepsTheLookAtFullOpacityNormal) {
    Document doc = canvas(300, 200);
    Layer below = solid_layer(doc, "below", Rgba{0.9f, 0.6f, 0.3f, 1.f}, {0, 0, 200, 150});
    below.props.opacity = 0.4f;
    below.props.blend_mode = BlendMode::Multiply;
    below.props.fill = 0.8f;
    Layer above = solid_layer(doc, "above", Rgba{0.2f, 0.4f, 1.f, 0.75f}, {100, 50, 200, 150});
    above.props.opacity = 0.5f;
    above.props.visible = false;  // the merged copy is made visible
    doc.layers = {std::move(below), std::move(above)};
    // Taken before doc is moved into the session. The merged layer must keep this id, the lower
    // layer's.
    const LayerId target = doc.layers[0].id;
    EditSession s(std::move(doc));
    // The reference picture has to include the upper layer, so it is shown for this composite and
    // hidden again before the command. These direct edits bypass the history, which is why the
    // undo list holds just the merge later.
    s.document.layers[1].props.visible = true;
    const DenseBuffer before = composite_visible_layers(s.document, {0, 0, 300, 200});
    s.document.layers[1].props.visible = false;
    s.active_layer = s.document.layers[1].id;

    ASSERT_TRUE(merge_down(s).ok());
    ASSERT_EQ(s.document.layers.size(), 1u);
    const Layer& merged = s.document.layers[0];
    EXPECT_EQ(merged.id, target);
    EXPECT_EQ(merged.props.opacity, 1.f);
    EXPECT_EQ(merged.props.blend_mode, BlendMode::Normal);
    // Opacity and blend mode are worked into the pixels and reset, but the fill value stays on the
    // layer.
    EXPECT_EQ(merged.props.fill, 0.8f);
    EXPECT_EQ(merged.props.name, "below");
    EXPECT_EQ(s.active_layer, target);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Merge Down"});
    // The merged pixels already include the 0.8 that was in force for the reference picture.
    // Leaving it on the layer would apply it a second time.
    s.document.layers[0].props.fill = 1.f;  // the fill stays, the look is compared without it
    EXPECT_LE(largest_difference(composite_visible_layers(s.document, {0, 0, 300, 200}), before), 1e-6f);

    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"below", "above"}));
    EXPECT_EQ(s.document.layers[0].props.blend_mode, BlendMode::Multiply);
}

TEST(MergeDown, AtTheBottomRecordsNothingAndOntoAGroupFails) {
    Document doc = canvas(16, 16);
    Layer inner = solid_layer(doc, "inner", kRed, {0, 0, 4, 4});
    Layer group = group_of(doc, "Group", {std::move(inner)});
    Layer top = solid_layer(doc, "top", kRed, {0, 0, 4, 4});
    doc.layers = {std::move(group), std::move(top)};
    EditSession s(std::move(doc));
    s.active_layer = id_of(s.document, "inner");
    // Only siblings count as the layer below. "inner" is the lowest in its group and "Group" the
    // lowest in the root, so both calls succeed without doing anything.
    EXPECT_TRUE(merge_down(s).ok());
    s.active_layer = id_of(s.document, "Group");
    EXPECT_TRUE(merge_down(s).ok());
    s.active_layer = id_of(s.document, "top");
    // The layer beneath "top" is a group, which has no pixels to merge into, so this is an error
    // and not a silent success.
    EXPECT_EQ(merge_down(s).error(), CoreError::message("cannot merge into a group yet"));
    s.active_layer.reset();
    EXPECT_EQ(merge_down(s).error(), CoreError::message("no active layer"));
    EXPECT_TRUE(s.history.undo_list().empty());
    EXPECT_EQ(s.document.layers.size(), 2u);
}

TEST(MergeVisible, MergesTheVisibleRootLayersIntoTheBottomOneAndLeavesHiddenOnes) {
    Document doc = canvas(32, 32);
    Layer a = solid_layer(doc, "a", kRed, {0, 0, 8, 8});
    a.props.opacity = 0.5f;
    Layer hidden = solid_layer(doc, "hidden", kBlue, {0, 0, 32, 32});
    hidden.props.visible = false;
    Layer b = solid_layer(doc, "b", kHalfGreen, {4, 4, 8, 8});
    doc.layers = {std::move(a), std::move(hidden), std::move(b)};
    EditSession s(std::move(doc));
    const DenseBuffer before = composite_visible_layers(s.document, {0, 0, 32, 32});
    ASSERT_TRUE(merge_visible(s).ok());
    // "b" is merged into "a" across the hidden layer between them. "hidden" keeps its place and
    // its pixels and now lies above the merged content.
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"a", "hidden"}));
    // The 0.5 is now in the pixels, so the layer must go back to full opacity or its content would
    // fade twice.
    EXPECT_EQ(s.document.layers[0].props.opacity, 1.f);
    EXPECT_EQ(s.active_layer, s.document.layers[0].id);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Merge Visible"});
    EXPECT_LE(largest_difference(composite_visible_layers(s.document, {0, 0, 32, 32}), before), 1e-6f);
}

TEST(MergeVisible, OneVisibleLayerRecordsNothingAndAGroupAtTheBottomFails) {
    Document doc = canvas(16, 16);
    Layer inner = solid_layer(doc, "inner", kRed, {0, 0, 4, 4});
    Layer group = group_of(doc, "Group", {std::move(inner)});
    Layer top = solid_layer(doc, "top", kRed, {0, 0, 4, 4});
    top.props.visible = false;
    doc.layers = {std::move(group), std::move(top)};
    EditSession s(std::move(doc));
    // With "top" hidden only the group is visible, so there is nothing to merge and the call
    // succeeds. The refusal of a group at the bottom applies once a second layer is visible, as
    // the next lines show.
    EXPECT_TRUE(merge_visible(s).ok());
    s.document.layers[1].props.visible = true;
    EXPECT_EQ(merge_visible(s).error(), CoreError::message("bottom layer is a group; flatten instead"));
    EXPECT_TRUE(s.history.undo_list().empty());
}

TEST(StampVisible, NamesTheLayerAfterTheWholeTreeAndPutsItAboveTheActiveOne) {
    Document doc = canvas(16, 16);
    Layer bottom = solid_layer(doc, "bottom", kRed, {0, 0, 16, 16});
    Layer c1 = solid_layer(doc, "c1", kBlue, {0, 0, 4, 4});
    Layer c2 = solid_layer(doc, "c2", kHalfGreen, {2, 2, 4, 4});
    Layer group = group_of(doc, "Group", {std::move(c1), std::move(c2)});
    Layer top = solid_layer(doc, "top", kHalfGreen, {8, 8, 4, 4});
    doc.layers = {std::move(bottom), std::move(group), std::move(top)};
    EditSession s(std::move(doc));
    s.active_layer = id_of(s.document, "bottom");
    const DenseBuffer before = composite_visible_layers(s.document, {0, 0, 16, 16});
    Result<LayerId> id = stamp_visible(s);
    ASSERT_TRUE(id) << id.error().fmt();
    // The tree holds five layers: bottom, Group, c1, c2 and top. The stamp is therefore number 6,
    // although the root list has just three entries.
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"bottom", "Layer 6", "Group", "top"}));
    EXPECT_EQ(s.active_layer, *id);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Stamp Visible"});
    Document alone = s.document.clone();
    // The braces copy the layer before the list it came from is replaced. Working on a clone
    // leaves the session as the command left it.
    alone.layers = {alone.layers[1]};
    // The stamp sits just above "bottom" but must hold the whole picture, including the layers
    // that lie over it.
    EXPECT_LE(largest_difference(composite_visible_layers(alone, {0, 0, 16, 16}), before), 1e-6f);
}

TEST(StampVisible, NothingVisibleFails) {
    Document doc = canvas(16, 16);
    Layer hidden = solid_layer(doc, "hidden", kRed, {0, 0, 4, 4});
    hidden.props.visible = false;
    doc.layers = {std::move(hidden)};
    EditSession s(std::move(doc));
    // With nothing visible a stamp is an error, whereas flattening the same kind of document gives
    // a white background.
    EXPECT_EQ(stamp_visible(s).error(), CoreError::message("nothing is visible"));
    EXPECT_TRUE(s.history.undo_list().empty());
}

TEST(FlattenImage, EveryLayerHiddenGivesOneWhiteBackgroundOverTheCanvasTiles) {
    Document doc = canvas(300, 200);
    Layer a = solid_layer(doc, "a", kRed, {0, 0, 300, 200});
    a.props.visible = false;
    Layer b = solid_layer(doc, "b", kBlue, {10, 10, 20, 20});
    b.props.visible = false;
    doc.layers = {std::move(a), std::move(b)};
    EditSession s(std::move(doc));
    ASSERT_TRUE(flatten_image(s).ok());
    ASSERT_EQ(s.document.layers.size(), 1u);
    const Layer& background = s.document.layers[0];
    EXPECT_EQ(background.props.name, "Background");
    // Comparing the whole property set with the defaults shows that nothing is carried over from
    // the old layers, such as their hidden state.
    EXPECT_EQ(background.props, [] {
        LayerProps p;
        p.name = "Background";
        return p;
    }());
    EXPECT_EQ(s.active_layer, background.id);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Flatten Image"});
    EXPECT_EQ(background.tiles()->sorted_coords(), (std::vector<TileCoord>{{0, 0}, {1, 0}}));
    // (299, 199) is the last pixel of the canvas. The tiles reach beyond it, and the pixels at x =
    // 300 and y = 200 must stay transparent, so the white is cut at the canvas edge and not at the
    // tile edge.
    EXPECT_EQ(background.tiles()->read_pixel(299, 199), (Rgba{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(background.tiles()->read_pixel(300, 0), (Rgba{}));
    EXPECT_EQ(background.tiles()->read_pixel(0, 200), (Rgba{}));

    ORVANE_REQUIRE_PEER(test::tool_present("compare", "imagemagick"));
    test::TempDir dir;
    ASSERT_TRUE(write_flat_export(s.document, ExportFormat::Png, dir.file("flat.png"), {}).ok());
    ASSERT_TRUE(test::succeeded(test::run_tool({"convert", "-size", "300x200", "xc:white", dir.file("white.png").string()}),
                                "convert"));
    test::ToolOptions merged;
    // ImageMagick's compare prints its metric on the error stream, so that stream has to be merged
    // into the output that is read.
    merged.merge_err = true;
    const test::ToolRun ae = test::run_tool(
        {"compare", "-metric", "AE", dir.file("flat.png").string(), dir.file("white.png").string(), "null:"}, merged);
    // AE counts the pixels that differ, so "0" means all 60,000 pixels of the 300 by 200 export
    // match the white image.
    EXPECT_EQ(ae.out, "0");

    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"a", "b"}));
}

TEST(FlattenImage, VisibleContentComesOverWhiteAndAnEmptyDocumentRecordsNothing) {
    Document doc = canvas(20, 10);
    Layer half = solid_layer(doc, "half", Rgba{0.f, 0.f, 1.f, 0.5f}, {0, 0, 10, 10});
    doc.layers = {std::move(half)};
    EditSession s(std::move(doc));
    ASSERT_TRUE(flatten_image(s).ok());
    const TileMap& pixels = *s.document.layers[0].tiles();
    // Blue at half alpha over white: red and green are 0 × 0.5 + 1 × 0.5 = 0.5, and blue is 0.5 +
    // 0.5 = 1. These values are exact in float, so no tolerance is needed.
    EXPECT_EQ(pixels.read_pixel(0, 0), (Rgba{0.5f, 0.5f, 1.f, 1.f}));
    // x = 15 lies outside the layer, which ends at x = 10, so only the white shows.
    EXPECT_EQ(pixels.read_pixel(15, 5), (Rgba{1.f, 1.f, 1.f, 1.f}));

    // A document without layers is left alone, unlike one whose layers are all hidden, which does
    // get a white background.
    EditSession empty(canvas(20, 10));
    EXPECT_TRUE(flatten_image(empty).ok());
    EXPECT_TRUE(empty.history.undo_list().empty());
}

TEST(RenderLayersToRaster, KeepsATileOnlyWhereAnAlphaSurvivesEightBits) {
    Document doc = canvas(600, 300);
    Layer faint = doc.new_raster_layer("faint");
    // The limit is half an eight-bit step. 0.002 × 255 = 0.51 rounds to 1 and keeps the tile,
    // while 0.0019 × 255 = 0.48 rounds to 0, so the tile holding x = 300 is dropped.
    faint.tiles()->write_pixel(10, 10, Rgba{1.f, 1.f, 1.f, 0.002f});
    faint.tiles()->write_pixel(300, 10, Rgba{1.f, 1.f, 1.f, 0.0019f});
    faint.tiles()->write_pixel(520, 280, Rgba{1.f, 1.f, 1.f, 1.f});
    // Layers are chosen by id, so a hidden one is still rendered when it is asked for.
    faint.props.visible = false;
    doc.layers = {std::move(faint)};
    const TileMap raster = render_layers_to_raster(doc, {doc.layers[0].id});
    EXPECT_EQ(raster.sorted_coords(), (std::vector<TileCoord>{{0, 0}, {2, 1}}));
    // Rounding only decides whether a tile is kept. The stored alpha remains the original float.
    EXPECT_EQ(raster.read_pixel(10, 10).a, 0.002f);
    EXPECT_EQ(raster.read_pixel(520, 280), (Rgba{1.f, 1.f, 1.f, 1.f}));
    EXPECT_TRUE(render_layers_to_raster(doc, {}).empty());
}

// A document of several modes and opacities over more than one band of rows.
Document busy_document() {
    Document doc = canvas(700, 600);
    Layer base = doc.new_raster_layer("base");
    for (int32_t tx = 0; tx < 3; ++tx)
        for (int32_t ty = 0; ty < 3; ++ty) testing::fill_tile_pattern(*base.tiles(), tx, ty);
    Layer screen = solid_layer(doc, "screen", Rgba{0.3f, 0.7f, 0.2f, 0.6f}, {50, 40, 500, 500});
    screen.props.blend_mode = BlendMode::Screen;
    screen.props.opacity = 0.7f;
    // Overlaps the screen layer from (200, 100) to (550, 540), so that area mixes all three
    // layers, while others hold one or two.
    Layer multiply = solid_layer(doc, "multiply", Rgba{0.8f, 0.1f, 0.5f, 0.9f}, {200, 100, 480, 480});
    multiply.props.blend_mode = BlendMode::Multiply;
    multiply.props.fill = 0.6f;
    doc.layers = {std::move(base), std::move(screen), std::move(multiply)};
    return doc;
}

TEST(LayerMerging, MergeStampAndFlattenGiveTheSameBytesOnOneWorkerAndOnAll) {
    const auto run_all = [](size_t workers) {
        // Has to stay alive until the last command has run, because the worker count is meant to
        // hold for all three.
        ScopedPoolSize pool(workers);
        std::vector<TileMap> results;
        // Each command changes its document, so each gets a new one. No layer is made active here:
        // the case counts on a new session starting at the top, so that "multiply" goes into
        // "screen" at index 1.
        EditSession merged(busy_document());
        EXPECT_TRUE(merge_down(merged).ok());
        results.push_back(*merged.document.layers[1].tiles());
        EditSession stamped(busy_document());
        EXPECT_TRUE(stamp_visible(stamped).ok());
        results.push_back(*stamped.document.layers.back().tiles());
        EditSession flat(busy_document());
        EXPECT_TRUE(flatten_image(flat).ok());
        results.push_back(*flat.document.layers[0].tiles());
        return results;
    };
    const std::vector<TileMap> one = run_all(1);
    // hardware_concurrency may return 0 or 1. The lower bound of 2 keeps this run different from
    // the one-worker run.
    const std::vector<TileMap> all = run_all(std::max(2u, std::thread::hardware_concurrency()));
    ASSERT_EQ(one.size(), all.size());
    for (size_t i = 0; i < one.size(); ++i) {
        SCOPED_TRACE(i);
        // Two empty maps would also compare equal, so the results must be shown to hold pixels
        // first.
        EXPECT_FALSE(one[i].empty());
        EXPECT_TRUE(testing::same_pixels(one[i], all[i]));
    }
}

}  // namespace
}  // namespace orvane
