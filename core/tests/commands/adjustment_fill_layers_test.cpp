// New adjustment and fill layers: names, parameters, masks from the selection, one
// history entry each, and the fill renderer's gradient, dither and pattern rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "commands/adjustment_layers.h"
#include "commands/core_startup.h"
#include "commands/document_commands.h"
#include "commands/fill_layers.h"
#include "layers/fill_source_render.h"
#include "model/gradient_record.h"
#include "model/pattern_library.h"
#include "ops/dialog_command_runner.h"
#include "support/filter_session.h"

namespace orvane {
namespace {

using testing::session_with_layer;

// The newest entry comes last, so tests read the latest step with back(). The size serves as the
// number of recorded steps, which shows when a command recorded nothing.
std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

// Writes full coverage inside the rectangle and nothing outside it. The right and bottom edges are
// exclusive: {2, 2, 4, 4} covers 2 to 5 on both axes.
MaskTiles rect_mask(const Rect& r) {
    MaskTiles m;
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) m.write_value(x, y, 1.f);
    return m;
}

// Compares bit for bit with no tolerance. The coordinates are compared first, so every tile looked
// up in the loop exists in both maps, and a blank tile present in only one of them already counts
// as a difference.
bool identical(const TileMap& a, const TileMap& b) {
    if (a.sorted_coords() != b.sorted_coords()) return false;
    for (const TileCoord& c : a.sorted_coords())
        if (std::memcmp(a.tile(c.tx, c.ty), b.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)) != 0) return false;
    return true;
}

// Starts the core with default services before each test, as these bodies run commands and
// adjustments by their ids. The FillRender tests call the renderer directly and do without it.
class NewLayers : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }
};

TEST_F(NewLayers, LevelsTwiceNumbersTheLayersAndMakesTheirMasksActive) {
    EditSession s = session_with_layer(20, 10, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(run_document_command(s, "layer.adjust.levels", {}).kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"New Levels Layer", "New Levels Layer"}));
    const std::vector<Layer>& root = s.document.layers;
    // The session's own layer is at index 0, so the two new ones stand above it at 1 and 2.
    ASSERT_EQ(root.size(), 3u);
    EXPECT_EQ(root[1].props.name, "Levels 1");
    EXPECT_EQ(root[2].props.name, "Levels 2");
    // Asserted, not expected, because the lines below dereference both.
    ASSERT_TRUE(root[2].adjustment && root[2].mask);
    EXPECT_EQ(root[2].adjustment->op, "image.adjust.levels");
    // The command was given no parameters, yet the layer must carry the operation's own set.
    EXPECT_FALSE(root[2].adjustment->params.empty());
    // Without a selection the mask's default is 1, so the adjustment applies everywhere. The
    // adjustment layer itself holds no pixels.
    EXPECT_EQ(root[2].mask->default_value, 1.f);
    EXPECT_TRUE(root[2].tiles()->empty());
    // The mask is kept as a layer with its own id, and that id becomes the active one, not the id
    // of the adjustment layer.
    EXPECT_EQ(*s.active_layer, root[2].mask->layer->id);
    EXPECT_EQ(root[2].mask->layer->props.name, "Layer Mask");
}

TEST_F(NewLayers, SelectionMakesTheMaskAndUnknownAdjustmentsRecordNothing) {
    EditSession s = session_with_layer(20, 10, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    s.document.selection = rect_mask({2, 2, 4, 4});
    Result<LayerId> id = new_adjustment_layer(s, "image.adjust.invert");
    ASSERT_TRUE(id.ok());
    const Layer* layer = s.document.find_layer(*id);
    EXPECT_EQ(layer->props.name, "Invert 1");
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"New Invert Layer"});
    // With a selection the default outside the mask's tiles drops to 0. Of the two pixels read, x
    // 3 lies inside the selected 2 to 5 and is white, while x 10 lies outside and is opaque black.
    EXPECT_EQ(layer->mask->default_value, 0.f);
    EXPECT_EQ(layer->mask->layer->tiles()->read_pixel(3, 3), (Rgba{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(layer->mask->layer->tiles()->read_pixel(10, 3), (Rgba{0.f, 0.f, 0.f, 1.f}));

    // Taken before the failing call: a refused adjustment must neither use up a layer id nor leave
    // a history entry.
    const uint64_t next = s.document.next_id;
    EXPECT_EQ(new_adjustment_layer(s, "image.adjust.nope").error(),
              CoreError::message("unknown adjustment image.adjust.nope"));
    EXPECT_EQ(s.document.next_id, next);
    EXPECT_EQ(undo_names(s).size(), 1u);
}

TEST_F(NewLayers, SolidColorFillIsTheForegroundAndCopiesCountTowardTheNumber) {
    EditSession s = session_with_layer(300, 10, Rgba{1.f, 1.f, 1.f, 1.f});
    ASSERT_EQ(run_document_command(s, "layer.fill.solid", {}).kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"New Color Fill Layer"});
    const Layer& fill = s.document.layers.back();
    EXPECT_EQ(fill.props.name, "Color Fill 1");
    ASSERT_TRUE(fill.fill);
    EXPECT_EQ(fill.fill->kind, "solid");
    EXPECT_EQ(fill.tiles()->read_pixel(299, 9), (Rgba{0.f, 0.f, 0.f, 1.f}));
    // The canvas is 300 wide, so column 299 is the last one filled and column 300 has to stay
    // transparent.
    EXPECT_EQ(fill.tiles()->read_pixel(300, 9).a, 0.f);  // only the canvas
    EXPECT_EQ(*s.active_layer, fill.mask->layer->id);

    // The number is taken from the layer names, not from the kind of fill: this layer is a solid
    // colour, yet its new name makes the next gradient fill number 2. It is reached through the
    // document again, and `fill` is not used after the next layer is added, since growing the
    // vector may move its elements.
    s.document.layers.back().props.name = "Gradient Fill 1 copy";
    Result<LayerId> id = new_gradient_fill_layer(s, builtin_basic_gradient(0), {});
    ASSERT_TRUE(id.ok());
    EXPECT_EQ(s.document.find_layer(*id)->props.name, "Gradient Fill 2");
    EXPECT_EQ(undo_names(s).back(), "New Gradient Fill Layer");
}

TEST_F(NewLayers, ContentOptionsChangeTheFillOnceOrNotAtAll) {
    EditSession s = session_with_layer(40, 10, Rgba{1.f, 1.f, 1.f, 1.f});
    ASSERT_EQ(run_document_command(s, "layer.fill.solid", {}).kind, CommandOutcome::Kind::Done);
    const ParamMap black{{"color_r", 0.f}, {"color_g", 0.f}, {"color_b", 0.f}};
    // The first run stores the dialog's parameters; the same values again change nothing.
    ASSERT_TRUE(run_dialog_command(s, "layer.content_options.solid", black).ok());
    ASSERT_TRUE(run_dialog_command(s, "layer.content_options.solid", black).ok());
    // One entry for creating the layer and one for the first run of the dialog; the repeated run
    // adds none.
    EXPECT_EQ(undo_names(s).size(), 2u);
    // Only red is passed, and green and blue keep the 0 stored before, so the result is pure red.
    ASSERT_TRUE(run_dialog_command(s, "layer.content_options.solid", {{"color_r", 1.f}}).ok());
    EXPECT_EQ(undo_names(s).back(), "Modify Color Fill Layer");
    EXPECT_EQ(undo_names(s).size(), 3u);
    const Layer& fill = s.document.layers.back();
    EXPECT_EQ(fill.tiles()->read_pixel(3, 3), (Rgba{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(fill.fill->color, (Rgb{1.f, 0.f, 0.f}));
    // One undo must bring back the rendered pixels and the stored colour together. The layer is
    // fetched anew for these checks instead of through `fill`.
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(s.document.layers.back().tiles()->read_pixel(3, 3), (Rgba{0.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(s.document.layers.back().fill->color, (Rgb{0.f, 0.f, 0.f}));
    // The bottom layer is an ordinary one without a fill, so the command has to refuse it with an
    // error.
    s.active_layer = s.document.layers.front().id;
    EXPECT_EQ(run_dialog_command(s, "layer.content_options.solid", black).error().text(), "not a fill layer");
}

// Builds a gradient fill that runs from black to white by its own foreground and background, so a
// red value read back shows directly how far along the gradient a pixel lies.
FillSource gradient_source(ParamMap params) {
    FillSource fill;
    fill.kind = "gradient";
    fill.params = std::move(params);
    fill.foreground = Rgb{0.f, 0.f, 0.f};
    fill.background = Rgb{1.f, 1.f, 1.f};
    return fill;
}

TEST(FillRender, LinearAt90DegreesRunsFromTheBottomUp) {
    // Classic, no dither: black (t 0) at the bottom edge, white (t 1) at the top.
    Result<TileMap> out = render_fill_source(gradient_source({{"angle", 90.f}, {"scale", 100.f}, {"method", 2.f}}), 8, 100);
    ASSERT_TRUE(out.ok());
    // Row 99 is the bottom one. The margin of 0.02 allows for edge pixels that are not exactly at
    // t 0 or 1.
    EXPECT_LT(out->read_pixel(4, 99).r, 0.02f);
    EXPECT_GT(out->read_pixel(4, 0).r, 0.98f);
    EXPECT_LT(out->read_pixel(4, 80).r, out->read_pixel(4, 20).r);
    // Without a gradient the source's own colours are used, not the session's.
    FillSource red = gradient_source({{"method", 2.f}});
    // Red and white both have a red channel of 1, so the pixel must read 1 wherever it lies on the
    // gradient. A black start would pull it below 1.
    red.foreground = Rgb{1.f, 0.f, 0.f};
    EXPECT_EQ(render_fill_source(red, 8, 8)->read_pixel(0, 4).r, 1.f);
}

TEST(FillRender, DitherIsRepeatableAndWithinHalfALevel) {
    const ParamMap params{{"angle", 30.f}, {"method", 2.f}};
    ParamMap dithered = params;
    dithered["dither"] = 1.f;
    const TileMap plain = *render_fill_source(gradient_source(params), 300, 40);
    const TileMap first = *render_fill_source(gradient_source(dithered), 300, 40);
    const TileMap second = *render_fill_source(gradient_source(dithered), 300, 40);
    EXPECT_TRUE(identical(first, second));
    bool any_moved = false;
    for (int32_t y = 0; y < 40; y += 3)
        for (int32_t x = 0; x < 300; x += 7) {
            const Rgba a = plain.read_pixel(x, y), b = first.read_pixel(x, y);
            // Half a level of an 8-bit channel is 0.5 / 255, about 0.00196; the extra 1e-7 absorbs
            // float rounding.
            EXPECT_LE(std::fabs(a.r - b.r), 0.5f / 255.f + 1e-7f);
            EXPECT_EQ(a.a, b.a);  // alpha is never dithered
            any_moved = any_moved || a.r != b.r;
        }
    // Without this a dither that changed nothing would meet the limits above.
    EXPECT_TRUE(any_moved);
}

TEST(FillRender, PatternWithoutScaleRendersAtOnePercentAndStartsAtTheOrigin) {
    FillSource fill;
    fill.kind = "pattern";
    fill.params = {{"scale", 100.f}};
    const Pattern bubbles = default_pattern();
    const TileMap full = *render_fill_source(fill, 40, 40);
    // At 100 % the pattern's pixel (0, 0) is the canvas's and it repeats every 32 px.
    const Rgba p00 = pattern_pixel_wrapped(bubbles, bubbles.width, bubbles.height, 0, 0);
    EXPECT_EQ(full.read_pixel(0, 0).r, p00.r);
    // One period further on, the pixel must be the same: x 37 is 32 + 5, so it equals x 5 in the
    // same row.
    EXPECT_EQ(full.read_pixel(32, 32), full.read_pixel(0, 0));
    EXPECT_EQ(full.read_pixel(37, 3), full.read_pixel(5, 3));
    // A missing scale does not mean full size: with no parameters the tiles must equal those drawn
    // at scale 1.
    fill.params.clear();
    const TileMap tiny = *render_fill_source(fill, 40, 40);
    fill.params = {{"scale", 1.f}};
    EXPECT_TRUE(identical(tiny, *render_fill_source(fill, 40, 40)));
}

TEST(FillRender, SamePixelsAtOneThreadAndAll) {
    for (const char* kind : {"gradient", "pattern", "solid"}) {
        // All kinds get the gradient's parameters, and only the kind is changed. Dither is on, so
        // its noise may not depend on how the work is split between threads.
        FillSource fill = gradient_source({{"style", 1.f}, {"dither", 1.f}, {"angle", 15.f}, {"scale", 50.f}});
        fill.kind = kind;
        TileMap one;
        {
            // The single-thread limit ends with this block, so the render compared below runs with
            // the usual pool size.
            const ScopedPoolSize single(1);
            one = *render_fill_source(fill, 700, 300);
        }
        EXPECT_TRUE(identical(one, *render_fill_source(fill, 700, 300))) << kind;
    }
}

}  // namespace
}  // namespace orvane
