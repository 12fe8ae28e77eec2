/*
 * Checks fills and strokes on a layer, the reading of mode and opacity parameters, and the swap of
 * the eraser for a brush on some targets. A test builds a small EditSession, runs an operation on
 * its active layer, then reads back pixels, undo names and errors, because a refused call has to
 * leave the history empty. Expected stroke bands come from growing and shrinking the selection
 * mask, and are compared as row-by-row maps with the alpha that the stroke leaves on an empty
 * layer. Table cases that paint build a new session each time, so one result can't colour the
 * next.
 */
#include "paint/fill_and_stroke.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/pattern_library.h"
#include "ops/dialog_command_runner.h"
#include "paint/eraser_target.h"
#include "selection/mask_shapes.h"
#include "selection/selection_modifiers.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

// Red and blue share no channel, so one read is enough to tell them apart: b is 1 where blue was
// painted, r is 1 where the layer was left alone.
const Rgba kOpaqueRed{1.f, 0.f, 0.f, 1.f};
const Rgb kBlue{0.f, 0.f, 1.f};

// A 20 × 12 document with one layer "Layer 1" (opaque red over `area`), active.
EditSession one_layer(Rect area, std::optional<MaskTiles> selection = std::nullopt) {
    Document doc = test::canvas(20, 12);
    Layer layer = test::solid_layer(doc, "Layer 1", kOpaqueRed, area);
    // The id has to be read before the layer is moved into the document.
    const LayerId id = layer.id;
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    doc.selection = std::move(selection);
    EditSession s(std::move(doc));
    s.active_layer = id;
    return s;
}

// Needs an active layer that has tiles: both the optional id and the lookup result are
// dereferenced without a check, so a group or a reset active layer can't be passed here.
Rgba pixel(const EditSession& s, int32_t x, int32_t y) {
    return (*s.document.layer_tiles(*s.active_layer))->read_pixel(x, y);
}

// The layer covers columns 0 to 9, so x = 2 hits opaque red and x = 15 hits nothing. Clear scales
// alpha down by the opacity and leaves the colour: at half, 1 × (1 − 0.5) = 0.5 with red still 1.
// Behind at half stores full blue with alpha 0.5, so colours are held unmultiplied by alpha.
TEST(FillThroughMask, ModesOnOpaqueAndTransparentPixels) {
    struct Case {
        const char* what;
        FillMode mode;
        float opacity;
        Rgba on_opaque;       // at (2, 2), red before
        Rgba on_transparent;  // at (15, 2), nothing before
    };
    const Case cases[] = {
        {"Normal", 0, 1.f, {0.f, 0.f, 1.f, 1.f}, {0.f, 0.f, 1.f, 1.f}},
        {"Behind", kFillBehind, 1.f, kOpaqueRed, {0.f, 0.f, 1.f, 1.f}},
        {"Behind at half", kFillBehind, 0.5f, kOpaqueRed, {0.f, 0.f, 1.f, 0.5f}},
        {"Clear", kFillClear, 1.f, {1.f, 0.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f}},
        {"Clear at half", kFillClear, 0.5f, {1.f, 0.f, 0.f, 0.5f}, {0.f, 0.f, 0.f, 0.f}},
        {"code 30 acts as Clear", 30, 1.f, {1.f, 0.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        // A new session per case keeps the undo list at one entry and the starting pixels at red
        // and nothing.
        EditSession s = one_layer(Rect{0, 0, 10, 12});
        ASSERT_TRUE(fill_selection_with_color(s, kBlue, c.opacity, c.mode, false, "Fill").ok()) << c.what;
        const Rgba a = pixel(s, 2, 2), b = pixel(s, 15, 2);
        for (const auto& [got, want] : {std::pair{a, c.on_opaque}, std::pair{b, c.on_transparent}}) {
            EXPECT_NEAR(got.r, want.r, 1e-6f) << c.what;
            EXPECT_NEAR(got.g, want.g, 1e-6f) << c.what;
            EXPECT_NEAR(got.b, want.b, 1e-6f) << c.what;
            EXPECT_NEAR(got.a, want.a, 1e-6f) << c.what;
        }
        EXPECT_EQ(test::undo_names(s), std::vector<std::string>{"Fill"});
    }
}

// The layer spans columns −5 to 24 and the canvas 0 to 19, so columns −1 and 20 exist in the layer
// but must stay red. With no selection the fill is bounded by the canvas, not by the layer's own
// extent.
TEST(FillThroughMask, WithoutASelectionCoversExactlyTheCanvas) {
    EditSession s = one_layer(Rect{-5, 0, 30, 12});  // the layer reaches past both sides
    ASSERT_TRUE(fill_selection_with_color(s, kBlue, 1.f, 0, false, "Fill").ok());
    EXPECT_EQ(pixel(s, 0, 0).b, 1.f);
    EXPECT_EQ(pixel(s, 19, 11).b, 1.f);
    EXPECT_EQ(pixel(s, -1, 5).r, 1.f);  // outside the canvas: untouched
    EXPECT_EQ(pixel(s, 20, 5).r, 1.f);
}

// With transparency preserved there is no pixel to colour, yet the call succeeds and adds its undo
// step. The layer must also gain no tiles, which a fill writing transparent pixels could cause.
TEST(FillThroughMask, PreserveTransparencyOnAnEmptyLayerRecordsAndChangesNothing) {
    EditSession s = one_layer(Rect{0, 0, 0, 0});
    ASSERT_TRUE(fill_selection_with_color(s, kBlue, 1.f, 0, true, "Fill").ok());
    EXPECT_EQ(test::undo_names(s), std::vector<std::string>{"Fill"});
    EXPECT_TRUE((*s.document.layer_tiles(*s.active_layer))->empty());
}

// Covers both refusals that depend on the target: no active layer at all, and a group, which has
// no pixels of its own. The group's error carries its id, so the whole error value is compared and
// not just its text.
TEST(FillThroughMask, FailuresRecordNothing) {
    Document doc = test::canvas(10, 10);
    Layer group = test::group_of(doc, "Group 1", {});
    const LayerId gid = group.id;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(group)).ok());
    EditSession s(std::move(doc));
    s.active_layer.reset();
    EXPECT_EQ(fill_selection_with_color(s, kBlue, 1.f, 0, false, "Fill").error().text(), "no active layer");
    s.active_layer = gid;
    EXPECT_EQ(fill_selection_with_color(s, kBlue, 1.f, 0, false, "Fill").error(), CoreError::is_group(gid));
    EXPECT_EQ(stroke_selection(s, 3.f, 1, 1.f, 0, false).error(), CoreError::is_group(gid));
    EXPECT_TRUE(s.history.undo_list().empty());
}

// The stroke's painted pixels as a 0/1 map over the canvas.
std::vector<int> painted(const EditSession& s) {
    // Alpha above 0 means "stroked" only because the callers start from an empty layer. Rows go
    // outside and columns inside, the same order as in minus, so the two vectors can be compared
    // directly.
    std::vector<int> out;
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 20; ++x) out.push_back(pixel(s, x, y).a > 0.f ? 1 : 0);
    return out;
}

// Gives 1 where a has some coverage and b has none, so a band is the larger mask minus the smaller
// one.
std::vector<int> minus(const MaskTiles& a, const MaskTiles& b) {
    std::vector<int> out;
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 20; ++x) out.push_back(a.read_value(x, y) > 0.f && b.read_value(x, y) <= 0.f);
    return out;
}

// The base covers columns 5 to 12 and rows 3 to 8, which leaves room on the canvas to grow by 2 on
// each side. For Center 3, a row through the middle is painted at columns 4, 5 and 6 on the left:
// one pixel outside the edge and two inside. An odd width puts its extra pixel inside, which is
// why Center 1 equals a one-pixel inner band.
TEST(Stroke, BandsOfTheThreeLocations) {
    const Rect canvas{0, 0, 20, 12};
    const MaskTiles base = mask_from_rect(Rect{5, 3, 8, 6});
    // The fourth argument picks the direction, true to grow and false to shrink. Deriving the
    // wanted masks this way lets the corners follow the mask operation instead of a hand-drawn
    // shape.
    auto grow = [&](int32_t r) { return *grow_or_shrink_mask(base, canvas, r, true, false); };
    auto shrink = [&](int32_t r) { return *grow_or_shrink_mask(base, canvas, r, false, false); };
    struct Case {
        const char* what;
        float width;
        int32_t location;
        std::vector<int> want;
    };
    const Case cases[] = {
        {"Center 1: base minus base shrunk by 1", 1.f, 1, minus(base, shrink(1))},
        {"width 0.4 is raised to 1", 0.4f, 1, minus(base, shrink(1))},
        {"Center 3: one out, two in", 3.f, 1, minus(grow(1), shrink(2))},
        {"Inside 2", 2.f, 0, minus(base, shrink(2))},
        {"Outside 2", 2.f, 2, minus(grow(2), base)},
        {"location 7 is Center", 1.f, 7, minus(base, shrink(1))},
    };
    for (const Case& c : cases) {
        EditSession s = one_layer(Rect{0, 0, 0, 0}, base);
        s.foreground = kBlue;
        ASSERT_TRUE(stroke_selection(s, c.width, c.location, 1.f, 0, false).ok()) << c.what;
        EXPECT_EQ(painted(s), c.want) << c.what;
        EXPECT_EQ(test::undo_names(s), std::vector<std::string>{"Stroke"}) << c.what;
    }
}

// The selection fills the canvas, so it has no unselected neighbour anywhere. The band appears
// only if the canvas border counts as an edge; width 2 then paints columns 0 and 1 and leaves
// column 2 empty.
TEST(Stroke, InsideAtTheCanvasEdgeDrawsAlongTheEdge) {
    EditSession s = one_layer(Rect{0, 0, 0, 0}, mask_from_rect(Rect{0, 0, 20, 12}));
    ASSERT_TRUE(stroke_selection(s, 2.f, 0, 1.f, 0, false).ok());
    EXPECT_GT(pixel(s, 0, 5).a, 0.f);
    EXPECT_GT(pixel(s, 1, 5).a, 0.f);
    EXPECT_EQ(pixel(s, 2, 5).a, 0.f);
}

TEST(Stroke, CanvasPastTheBufferLimitChangesNothing) {
    EditSession s = one_layer(Rect{0, 0, 5, 5}, mask_from_rect(Rect{0, 0, 5, 5}));
    // Set after the session is built, so no canvas of this size is ever created by the test. Each
    // side still fits a signed 32-bit coordinate, but the product is 4 × 10^18 pixels, and the
    // call must refuse before it touches the layer or the history.
    s.document.width = s.document.height = 2000000000u;
    EXPECT_EQ(stroke_selection(s, 3.f, 1, 1.f, 0, false).error(), CoreError::message("the area is too large to process"));
    EXPECT_TRUE(s.history.undo_list().empty());
    EXPECT_EQ(pixel(s, 2, 2).r, 1.f);
}

// A stroke in a blend mode must still count as one undo step and leave the selection as it was.
// Width 1 at Center paints the selection's outermost pixels, so column 2 is on the band and (5, 4)
// is well inside. Red 1 × grey 0.5 gives 0.5.
TEST(Stroke, MultiplyKeepsTheSelectionAndRecordsOneStroke) {
    const MaskTiles selection = mask_from_rect(Rect{2, 2, 10, 6});
    EditSession s = one_layer(Rect{0, 0, 20, 12}, selection);
    s.foreground = Rgb{0.5f, 0.5f, 0.5f};
    ASSERT_TRUE(stroke_selection(s, 1.f, 1, 1.f, FillMode(BlendMode::Multiply), false).ok());
    EXPECT_EQ(test::undo_names(s), std::vector<std::string>{"Stroke"});
    ASSERT_TRUE(s.document.selection.has_value());
    // Looks at the tiles themselves and not at their values, so a selection rebuilt with equal
    // contents would fail here.
    EXPECT_TRUE(s.document.selection->shares_all_tiles_with(selection));
    EXPECT_NEAR(pixel(s, 2, 4).r, 0.5f, 1e-6f);  // on the band: red × grey
    EXPECT_EQ(pixel(s, 5, 4).r, 1.f);            // inside the band: untouched
}

// Runs both locks with and without a selection, since the band comes from a different source in
// each case. Pixel (4, 4) is a corner of the red content and (2, 2) a corner of the selection,
// both places where a stroke of width 2 would show.
TEST(Stroke, ALockedLayerIsRefusedAndKeepsItsPixels) {
    for (const bool pixels_only : {false, true}) {
        for (const bool selected : {false, true}) {
            EditSession s = one_layer(Rect{4, 4, 6, 4},
                                      selected ? std::optional<MaskTiles>(mask_from_rect(Rect{2, 2, 10, 6})) : std::nullopt);
            LayerProps& props = s.document.find_layer_mut(*s.active_layer)->props;
            (pixels_only ? props.lock_pixels : props.locked) = true;
            s.foreground = kBlue;
            EXPECT_EQ(stroke_selection(s, 2.f, 1, 1.f, 0, false).error(), CoreError::message("layer is locked"))
                << pixels_only << selected;
            EXPECT_TRUE(s.history.undo_list().empty());
            EXPECT_EQ(pixel(s, 4, 4), kOpaqueRed);
            EXPECT_EQ(pixel(s, 2, 2).a, 0.f);
        }
    }
}

// Without a selection the band is taken from the layer's content, here columns 4 to 9. Outside 1
// therefore paints column 3 and leaves column 4 red. An empty layer gives no outline to follow and
// is an error, not a silent success.
TEST(Stroke, WithoutASelectionFollowsTheLayerContent) {
    EditSession s = one_layer(Rect{4, 4, 6, 4});
    s.foreground = kBlue;
    ASSERT_TRUE(stroke_selection(s, 1.f, 2, 1.f, 0, false).ok());  // Outside 1
    EXPECT_EQ(pixel(s, 3, 5).b, 1.f);
    EXPECT_EQ(pixel(s, 4, 5).r, 1.f);

    EditSession empty = one_layer(Rect{0, 0, 0, 0});
    EXPECT_EQ(stroke_selection(empty, 1.f, 1, 1.f, 0, false).error(), CoreError::message("the layer is empty"));
    EditSession text = one_layer(Rect{0, 0, 5, 5});
    // A default TextMeta is enough to make this a text layer, and it is refused even though it has
    // pixels.
    text.document.find_layer_mut(*text.active_layer)->text = TextMeta{};
    EXPECT_EQ(stroke_selection(text, 1.f, 1, 1.f, 0, false).error(),
              CoreError::message("the layer must be rasterized before it is stroked"));
    EXPECT_TRUE(text.history.undo_list().empty() && empty.history.undo_list().empty());
}

// Missing parameters mean Normal at full opacity. Opacity is clamped, so 150 becomes 1 and −5
// becomes 0, and a mode index past the blend modes, such as 27, falls back to Normal.
TEST(ReadOpacityAndMode, ListIndicesAndPercentages) {
    struct Case {
        ParamMap params;
        BlendMode mode;
        float opacity;
    };
    const Case cases[] = {
        {{}, BlendMode::Normal, 1.f},
        {{{"mode", 27}}, BlendMode::Normal, 1.f},  // Behind is not reachable here
        {{{"mode", 3}, {"opacity", 150}}, BlendMode::Multiply, 1.f},
        {{{"mode", 1}, {"opacity", 40}}, BlendMode::Dissolve, 0.4f},
        {{{"mode", 26}, {"opacity", -5}}, BlendMode::Luminosity, 0.f},
    };
    for (const Case& c : cases) {
        const auto [mode, opacity] = read_opacity_and_mode(c.params);
        EXPECT_EQ(mode, c.mode);
        EXPECT_FLOAT_EQ(opacity, c.opacity);
    }
    // This lookup does accept the two entries after the blend modes; index 29 is past the list and
    // falls back to 0, the Normal mode.
    EXPECT_EQ(fill_mode_from_list_index(27), kFillBehind);
    EXPECT_EQ(fill_mode_from_list_index(28), kFillClear);
    EXPECT_EQ(fill_mode_from_list_index(29), 0);
    // Opacity moves in steps of 1/255: 50 % of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(opacity_from_percent(50.f), 128.f / 255.f);
}

// Erasing on the bottom layer or on a mask has to lay down the background colour, so the eraser is
// turned into a brush there. The other parameters, such as the size of 17, must come through
// unchanged. The second layer has the same name to show that the position decides, not the name.
TEST(EraserTarget, BackgroundAndMasksPaintTheBackgroundColour) {
    Document doc = test::canvas(10, 10);
    Layer background = test::solid_layer(doc, "Background", kOpaqueRed, Rect{0, 0, 10, 10});
    Layer upper = test::solid_layer(doc, "Background", kOpaqueRed, Rect{0, 0, 10, 10});  // same name, not bottom
    upper.mask = LayerMask(doc.new_raster_layer("Layer Mask"), 1.f);
    // All three ids are taken before the moves below empty these two layers.
    const LayerId bottom_id = background.id, upper_id = upper.id, mask_id = upper.mask->layer->id;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(background)).ok());
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(upper)).ok());
    EditSession s(std::move(doc));
    s.background = Rgb{0.2f, 0.3f, 0.4f};
    BrushParams eraser;
    eraser.kind = BrushToolKind::Eraser;
    eraser.size = 17.f;
    for (const LayerId target : {bottom_id, mask_id}) {
        const BrushParams b = brush_for_target_layer(s, target, eraser);
        EXPECT_EQ(b.kind, BrushToolKind::Brush);
        EXPECT_EQ(b.foreground, (std::array<float, 3>{0.2f, 0.3f, 0.4f}));
        EXPECT_EQ(b.size, 17.f);
    }
    EXPECT_EQ(brush_for_target_layer(s, upper_id, eraser).kind, BrushToolKind::Eraser);
    // Default parameters aren't an eraser, so even on the bottom layer they keep their own white
    // foreground.
    BrushParams brush;
    brush.foreground = {1.f, 1.f, 1.f};
    EXPECT_EQ(brush_for_target_layer(s, bottom_id, brush).foreground, brush.foreground);
}

}  // namespace
}  // namespace orvane
