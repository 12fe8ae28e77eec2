// Select and Mask (edge refinement, smoothing, contrast and shift, the preview and its
// end), Decontaminate Colors and the dialog-command rows that reach them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ops/dialog_command_runner.h"
#include "selection/decontaminate.h"
#include "selection/feather.h"
#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"
#include "selection/select_and_mask.h"
#include "selection/selection_dialog_commands.h"

namespace orvane {
namespace {

using PixelFn = std::function<Rgba(int32_t, int32_t)>;

// Pixels are written before the layer is inserted, so painting leaves no undo step. Several tests
// use the active layer without choosing one, so they depend on the new session starting with this
// layer active.
EditSession painted_session(uint32_t w, uint32_t h, const PixelFn& colour) {
    Document doc;
    doc.width = w;
    doc.height = h;
    Layer layer = doc.new_raster_layer("Layer 1");
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) layer.tiles()->write_pixel(int32_t(x), int32_t(y), colour(int32_t(x), int32_t(y)));
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    return EditSession(std::move(doc));
}

// Oldest first, so an expected list reads in the order the commands ran.
std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

// Red up to x = 40, a linear ramp to blue over 20 pixels, blue from x = 60.
Rgba red_blue_ramp(int32_t x, int32_t) {
    // The ramp is sampled at pixel centres: x = 49 gives (49.5 - 40) / 20 = 0.475. The clamp keeps
    // the pixels on both sides of the ramp pure red or pure blue.
    const float t = std::clamp((float(x) + 0.5f - 40.f) / 20.f, 0.f, 1.f);
    return Rgba{1.f - t, 0.f, t, 1.f};
}

TEST(SelectAndMask, AllZeroParametersCutTheSelectionToTheDocument) {
    EditSession s = painted_session(64, 48, [](int32_t, int32_t) { return Rgba{0.5f, 0.5f, 0.5f, 1}; });
    // The rectangle spans x from -300 to 30 and y from -10 to 30, so cutting it to the document
    // leaves 30 by 30 at the origin.
    s.document.selection = mask_from_rect(Rect{-300, -10, 330, 40});
    ASSERT_TRUE(commit_select_and_mask(s, SelectAndMaskParams{}).ok());
    ASSERT_TRUE(s.document.selection);
    // The bounds are searched in an area far larger than the document, since a smaller one would
    // hide pixels left outside.
    EXPECT_EQ(mask_nonzero_bounds(*s.document.selection, Rect{-1000, -1000, 3000, 3000}), (Rect{0, 0, 30, 30}));
    EXPECT_EQ(mask_value_at(*s.document.selection, 29, 29), 1.f);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Select and Mask"});

    // Wholly outside the document: nothing stays selected.
    s.document.selection = mask_from_rect(Rect{100, 100, 20, 20});
    ASSERT_TRUE(commit_select_and_mask(s, SelectAndMaskParams{}).ok());
    // The result is no selection at all, not a mask with nothing in it. Other code tests for
    // presence, so an empty mask would count as a selection.
    EXPECT_FALSE(s.document.selection);
}

TEST(SelectAndMask, SmoothStretchesTheBlurredMaskFourfold) {
    EditSession s = painted_session(96, 96, [](int32_t, int32_t) { return Rgba{0.5f, 0.5f, 0.5f, 1}; });
    const MaskTiles start = mask_from_rect(Rect{20, 30, 50, 9});
    s.document.selection = start;
    SelectAndMaskParams p;
    p.smooth = 10.f;
    auto out = refine_mask_edges(s, p);
    ASSERT_TRUE(out.ok());
    ASSERT_TRUE(*out);
    // The expected values are built from a separate blur of the same mask; a smooth of 10
    // corresponds to a feather of 5.
    auto blurred = feather_mask(start, 5.f);
    ASSERT_TRUE(blurred.ok());
    size_t low = 0, high = 0;
    for (int32_t y = 0; y < 96; ++y)
        for (int32_t x = 0; x < 96; ++x) {
            const float b = mask_value_at(*blurred, x, y), v = mask_value_at(**out, x, y);
            // The stretch (b - 0.5) * 4 + 0.5 reaches 0 at b = 0.375 and 1 at b = 0.625, so
            // anything beyond those limits is clamped. In between, 0.45 becomes 0.3.
            if (b < 0.375f) {
                EXPECT_EQ(v, 0.f) << x << "," << y;
                ++low;
            } else if (b > 0.625f) {
                EXPECT_EQ(v, 1.f) << x << "," << y;
                ++high;
            } else {
                EXPECT_NEAR(v, (b - 0.5f) * 4.f + 0.5f, 1e-5f);
            }
        }
    // Without these counts the loop could pass with no pixel ever reaching the clamped ends.
    EXPECT_GT(low, 0u);
    EXPECT_GT(high, 0u);
}

TEST(SelectAndMask, ShiftAndContrastLeaveZeroAndOneAlone) {
    EditSession s = painted_session(64, 64, [](int32_t, int32_t) { return Rgba{0.5f, 0.5f, 0.5f, 1}; });
    // A hard square whose right edge is a soft column of 0.45 and 0.55.
    MaskTiles m = mask_from_rect(Rect{10, 10, 20, 20});
    // Columns 30 and 31 carry values on either side of 0.5, which lets one mask show both the
    // direction and the clamping of each adjustment.
    for (int32_t y = 10; y < 30; ++y) m.write_value(30, y, 0.55f), m.write_value(31, y, 0.45f);
    struct Case {
        float contrast, shift, at55, at45;
    };
    // A shift of 100 adds 0.5, so 0.55 is clamped to 1 and 0.45 becomes 0.95; a shift of 50 adds
    // 0.25. Full contrast turns the values into 1 and 0. Where the 0.45 column drops to 0, the
    // expected bounds are one column narrower.
    for (const Case& c : {Case{0, 100, 1.f, 0.95f}, Case{0, -100, 0.05f, 0.f}, Case{100, 0, 1.f, 0.f},
                          Case{0, 50, 0.8f, 0.7f}}) {
        s.document.selection = m;
        SelectAndMaskParams p;
        p.contrast = c.contrast, p.shift = c.shift;
        auto out = refine_mask_edges(s, p);
        ASSERT_TRUE(out.ok());
        ASSERT_TRUE(*out);
        // The untouched background stays unselected and the interior fully selected.
        EXPECT_EQ(mask_nonzero_bounds(**out, Rect{0, 0, 64, 64}), (c.at45 > 0 ? Rect{10, 10, 22, 20} : Rect{10, 10, 21, 20}));
        EXPECT_EQ(mask_value_at(**out, 20, 20), 1.f);
        // Adding 0.5 to every pixel would half select the whole background, so exact zeros have to
        // be left out of the shift.
        EXPECT_EQ(mask_value_at(**out, 0, 0), 0.f);
        EXPECT_NEAR(mask_value_at(**out, 30, 15), c.at55, 1e-5f) << c.contrast << " " << c.shift;
        EXPECT_NEAR(mask_value_at(**out, 31, 15), c.at45, 1e-5f) << c.contrast << " " << c.shift;
    }
}

TEST(SelectAndMask, RadiusRecoversTheRampFractionAcrossAHardEdge) {
    EditSession s = painted_session(100, 40, red_blue_ramp);
    // The hard edge at x = 50 is in the middle of the colour ramp, so the refinement has to soften
    // it from the colours alone.
    s.document.selection = mask_from_rect(Rect{0, 0, 50, 40});
    SelectAndMaskParams p;
    p.radius = 12.f;
    auto out = refine_mask_edges(s, p);
    ASSERT_TRUE(out.ok());
    ASSERT_TRUE(*out);
    for (int32_t x = 36; x < 64; ++x) {
        const float t = std::clamp((float(x) + 0.5f - 40.f) / 20.f, 0.f, 1.f);
        // The mask should follow the share of red in each pixel: at x = 45 the ramp is at 0.275,
        // so the selection should be close to 0.725.
        EXPECT_NEAR(mask_value_at(**out, x, 20), 1.f - t, 0.05f) << x;
    }
    // Pixels far from the edge are outside the refined band and keep their exact values, hence no
    // tolerance here.
    EXPECT_EQ(mask_value_at(**out, 5, 5), 1.f);
    EXPECT_EQ(mask_value_at(**out, 95, 5), 0.f);

    // The same picture far inside a large document refines the same: only the band and
    // the averaging reach around it are read.
    EditSession big = painted_session(700, 600, [](int32_t x, int32_t y) {
        return x >= 300 && x < 400 && y >= 500 && y < 540 ? red_blue_ramp(x - 300, y) : Rgba{0, 0, 0, 0};
    });
    // The edge at x = 350 is the earlier edge at 50 moved by the picture's offset of 300.
    big.document.selection = mask_from_rect(Rect{0, 0, 350, 600});
    auto moved = refine_mask_edges(big, p);
    ASSERT_TRUE(moved.ok());
    // The comparison is exact and not approximate, so a refined value may not depend on where in
    // the document or on which tiles the band lies.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 100; ++x)
            ASSERT_EQ(mask_value_at(**moved, x + 300, y + 500), mask_value_at(**out, x, y)) << x << "," << y;
}

TEST(SelectAndMask, StrokeDiscsRefineOnlyUnderTheBrush) {
    EditSession s = painted_session(100, 40, red_blue_ramp);
    s.document.selection = mask_from_rect(Rect{0, 0, 50, 40});
    // No radius is given, so the disc is the only place where refinement may happen. Its keys
    // carry the index of the stroke point, here 0.
    ParamMap given{{"strokes", 1.f}, {"k0_x", 50.f}, {"k0_y", 20.f}, {"k0_r", 3.f}};
    const SelectAndMaskParams p = select_and_mask_params(given);
    ASSERT_EQ(p.strokes.size(), 1u);
    auto out = refine_mask_edges(s, p);
    ASSERT_TRUE(out.ok());
    // The start value at x = 49 is 1 and the ramp there would suggest about 0.525. The wide limits
    // check that the brush had an effect, not how exact it was.
    const float under = mask_value_at(**out, 49, 20);
    EXPECT_GT(under, 0.2f);
    EXPECT_LT(under, 0.8f);
    EXPECT_EQ(mask_value_at(**out, 49, 5), 1.f);  // outside the disc: kept
}

TEST(SelectAndMask, AHugeDocumentReadsOnlyAroundTheEdge) {
    // 70000 × 70000 pixels would exceed every dense buffer; the edge band of a small
    // selection and its averaging reach are all that is read.
    Document doc;
    doc.width = 70000;
    doc.height = 70000;
    Layer layer = doc.new_raster_layer("Layer 1");
    // Only a patch of 100 by 40 pixels is painted, so the layer itself stays small despite the
    // size of the document.
    for (int32_t y = 50000; y < 50040; ++y)
        for (int32_t x = 60000; x < 60100; ++x) layer.tiles()->write_pixel(x, y, red_blue_ramp(x - 60000, y));
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    EditSession s(std::move(doc));
    s.document.selection = mask_from_rect(Rect{60000, 50000, 50, 40});
    SelectAndMaskParams p;
    p.radius = 12.f;
    // Smoothing is switched on too, so that the blur is also held to the area around the
    // selection.
    p.smooth = 2.f;
    ASSERT_TRUE(commit_select_and_mask(s, p).ok());
    const auto bounds = mask_nonzero_bounds(*s.document.selection, Rect{0, 0, 70000, 70000});
    ASSERT_TRUE(bounds);
    // The intersection equals the bounds only if the whole selection is within the 300 pixel
    // window around the patch, so nothing may appear elsewhere in the document.
    EXPECT_TRUE(Rect::intersection(*bounds, Rect{59900, 49900, 300, 300}) == *bounds);
    // Decontaminate reads only the band of partly selected pixels and its reach as well.
    ASSERT_TRUE(decontaminate_colors(s, 1.f).ok());
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Select and Mask", "Decontaminate Colors"}));
}

TEST(SelectAndMaskParams, StrokeCountsAndMissingKeys) {
    // Counts come in as floats, so a negative, NaN or missing count has to become 0 before it is
    // used as a size.
    EXPECT_TRUE(select_and_mask_params({{"strokes", -3.f}}).strokes.empty());
    EXPECT_TRUE(select_and_mask_params({{"strokes", NAN}}).strokes.empty());
    EXPECT_TRUE(select_and_mask_params({}).strokes.empty());
    // The cap limits how much one parameter map can allocate, even if the points themselves are
    // absent.
    EXPECT_EQ(select_and_mask_params({{"strokes", 250000.f}}).strokes.size(), kMaxRefineStrokePoints);
    // The count 2.5 is cut to 2. Points are created for the whole count, and coordinates without a
    // key, such as those of point 0, are 0.
    const SelectAndMaskParams p = select_and_mask_params({{"strokes", 2.5f}, {"k1_y", 7.f}, {"radius", 900.f}, {"shift", -5.f}});
    ASSERT_EQ(p.strokes.size(), 2u);
    EXPECT_EQ(p.strokes[0].x, 0.f);
    EXPECT_EQ(p.strokes[1].y, 7.f);
    EXPECT_EQ(p.radius, 500.f);  // clamped by the description
    EXPECT_EQ(p.shift, -5.f);
    // The key is put together from "k", the index, an underscore and the field name, and the index
    // may have several digits.
    EXPECT_EQ(read_indexed_param({{"k12_r", 4.f}}, 12, "r"), 4.f);
}

TEST(SelectAndMask, Failures) {
    EditSession none = painted_session(20, 20, [](int32_t, int32_t) { return Rgba{0, 0, 0, 1}; });
    EXPECT_EQ(commit_select_and_mask(none, SelectAndMaskParams{}).error().text(), "nothing selected");
    none.document.selection = mask_from_rect(Rect{2, 2, 5, 5});
    // Refining reads the layer's colours, so a radius above 0 needs an active layer and fails
    // without one.
    none.active_layer.reset();
    SelectAndMaskParams p;
    p.radius = 4.f;
    EXPECT_EQ(commit_select_and_mask(none, p).error().text(), "no active layer");
    // Radii far past the dialog's range, or NaN, are held to the document instead of
    // overflowing the band's rectangle.
    none.active_layer = none.document.layers.front().id;
    for (float r : {1e9f, 3e38f, NAN}) {
        SelectAndMaskParams wide;
        wide.radius = r;
        wide.strokes = {{5.f, 5.f, r}};
        // Success is all that is checked, because the point is that the extreme values get through
        // the rectangle arithmetic, both as a radius and as a brush disc.
        EXPECT_TRUE(refine_mask_edges(none, wide).ok()) << r;
    }
    none.active_layer.reset();
    // Without refinement the layer is not needed.
    EXPECT_TRUE(commit_select_and_mask(none, SelectAndMaskParams{}).ok());
    // The single name also shows that the two failed commits above recorded nothing.
    EXPECT_EQ(undo_names(none), std::vector<std::string>{"Select and Mask"});
}

TEST(SelectAndMaskPreview, CancelRestoresTheSelectionAndOkRecordsOneStep) {
    register_selection_dialog_commands();
    EditSession s = painted_session(100, 40, red_blue_ramp);
    const MaskTiles start = mask_from_rect(Rect{0, 0, 50, 40});
    s.document.selection = start;
    // The radii go up and down on purpose. Each preview has to start from the selection kept at
    // the first one; building on the previous preview would refine an already refined mask.
    for (float r : {1.f, 5.f, 12.f, 3.f, 20.f}) {
        ASSERT_TRUE(preview_select_and_mask(s, {{"radius", r}, {"smooth", 4.f}}).ok());
        EXPECT_NE(mask_value_at(*s.document.selection, 49, 20), 1.f);  // the preview is shown
    }
    EXPECT_TRUE(s.history.undo_list().empty());
    ASSERT_TRUE(apply_select_and_mask_command(s, false, {}).ok());
    ASSERT_TRUE(s.document.selection);
    // Cancel gives back the original tiles themselves, not an equal copy. The tile count is
    // compared as well, so that no tile is missing or left over.
    EXPECT_TRUE(s.document.selection->shares_all_tiles_with(start));
    EXPECT_EQ(s.document.selection->tile_count(), start.tile_count());
    EXPECT_TRUE(s.history.undo_list().empty());
    // The kept selection has to go when the dialog ends, or the next one would restore an outdated
    // state.
    EXPECT_FALSE(s.find_tool_state<SelectAndMaskBase>());

    // No selection at all: previews fail and Cancel leaves none.
    EditSession bare = painted_session(20, 20, [](int32_t, int32_t) { return Rgba{0, 0, 0, 1}; });
    // Failed previews are repeated to show that they leave nothing behind that Cancel would then
    // bring back as a selection.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(preview_select_and_mask(bare, {}).error().text(), "nothing selected");
    ASSERT_TRUE(apply_select_and_mask_command(bare, false, {}).ok());
    EXPECT_FALSE(bare.document.selection);

    // OK after previews: one step from the kept selection, undone back to it.
    for (float r : {2.f, 8.f, 12.f}) ASSERT_TRUE(preview_select_and_mask(s, {{"radius", r}}).ok());
    // OK computes the result again from its own parameters and the kept selection, so the last
    // preview shown does not matter to the recorded step.
    ASSERT_TRUE(apply_select_and_mask_command(s, true, {{"radius", 12.f}}).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Select and Mask"});
    EXPECT_NEAR(mask_value_at(*s.document.selection, 45, 20), 1.f - 5.5f / 20.f, 0.05f);
    // Undo leads back to the selection from before the dialog and not to one of the previews.
    ASSERT_TRUE(s.undo().ok());
    EXPECT_TRUE(s.document.selection->shares_all_tiles_with(start));
}

TEST(DecontaminateColors, HalfBlendReturnsTheForeground) {
    // Red left, blue right, a 4-pixel seam of their half blend selected at 0.5.
    EditSession s = painted_session(60, 30, [](int32_t x, int32_t) {
        if (x < 28) return Rgba{1.f, 0.f, 0.f, 1.f};
        if (x < 32) return Rgba{0.5f, 0.f, 0.5f, 1.f};
        return Rgba{0.f, 0.f, 1.f, 1.f};
    });
    // The selection is 1 over the red, 0.5 over the seam in columns 28 to 31, and 0 over the blue,
    // so the seam is the only partly selected band.
    MaskTiles m = mask_from_rect(Rect{0, 0, 28, 30});
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 28; x < 32; ++x) m.write_value(x, y, 0.5f);
    s.document.selection = m;
    ASSERT_TRUE(decontaminate_colors(s, 1.f).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Decontaminate Colors"});
    const TileMap& t = **s.document.layer_tiles(*s.active_layer);
    for (int32_t x = 28; x < 32; ++x) {
        const Rgba p = t.read_pixel(x, 15);
        // At a coverage of 0.5 the seam colour is half foreground and half background. Taking out
        // the blue gives ((0.5, 0, 0.5) - 0.5 * (0, 0, 1)) / 0.5 = (1, 0, 0). The tolerance is two
        // steps of an 8-bit channel.
        EXPECT_NEAR(p.r, 1.f, 2.f / 255.f) << x;
        EXPECT_NEAR(p.b, 0.f, 2.f / 255.f) << x;
        EXPECT_EQ(p.a, 1.f);
    }
    EXPECT_EQ(t.read_pixel(40, 15), (Rgba{0.f, 0.f, 1.f, 1.f}));  // outside the band: untouched

    // Amount 0 rewrites nothing visible and still records the step; failures record nothing.
    ASSERT_TRUE(decontaminate_colors(s, 0.f).ok());
    EXPECT_EQ(s.history.undo_list().size(), 2u);
    s.document.selection.reset();
    EXPECT_EQ(decontaminate_colors(s, 1.f).error().text(), "nothing selected");
    s.document.selection = m;
    s.active_layer.reset();
    EXPECT_EQ(decontaminate_colors(s, 1.f).error().text(), "no active layer");
    // The count is still 2 after both refusals, so neither of them reached the history.
    EXPECT_EQ(s.history.undo_list().size(), 2u);
}

TEST(DialogCommandRunner, ResolvesParametersAndRefusesUnknownIds) {
    register_selection_dialog_commands();
    EditSession s = painted_session(40, 40, [](int32_t, int32_t) { return Rgba{0, 0, 0, 1}; });
    EXPECT_EQ(run_dialog_command(s, "select.nothing", {}).error().text(), "unknown command select.nothing");
    // A description without a row of its own.
    EXPECT_EQ(run_dialog_command(s, "layer.style.scale", {}).error().text(), "unknown command layer.style.scale");
    // This id is known, so the call gets as far as the command itself and returns the command's
    // own error.
    EXPECT_EQ(run_dialog_command(s, "select.transform", {}).error().text(), "nothing selected");
    s.document.selection = mask_from_rect(Rect{0, 0, 10, 10});
    // Parameters that are left out take their defaults, under which the selection keeps its size
    // and moves by dx alone.
    ASSERT_TRUE(run_dialog_command(s, "select.transform", {{"dx", 5.f}}).ok());
    EXPECT_EQ(mask_nonzero_bounds(*s.document.selection, Rect{0, 0, 40, 40}), (Rect{5, 0, 10, 10}));
    // dx beyond the range is clamped to 10000: the selection leaves the document.
    ASSERT_TRUE(run_dialog_command(s, "select.transform", {{"dx", 1e9f}}).ok());
    // A selection moved completely off the canvas becomes absent, which is why the step is named
    // "Deselect" and not "Select" in the list below.
    EXPECT_FALSE(s.document.selection);
    ASSERT_TRUE(run_dialog_command(s, "select.focus_area", {}).ok());
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Select", "Deselect", "Select"}));
}

TEST(SelectAndMask, StrokePointsByIndexWithAbsentKeysZero) {
    // The map has gaps and a two-digit index on purpose: "k10_x" must not be mistaken for a key of
    // point 1.
    const ParamMap m{{"k1_x", 4.f}, {"k1_y", 5.f}, {"k1_r", 6.f}, {"k2_x", 7.f}, {"k10_x", 9.f}};
    // The range is half-open, so 1 to 3 reads points 1 and 2.
    const std::vector<RefineStrokePoint> points = stroke_points_from_params(m, 1, 3);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, 4.f);
    EXPECT_EQ(points[0].r, 6.f);
    EXPECT_EQ(points[1].x, 7.f);
    EXPECT_EQ(points[1].y, 0.f);
    // An empty range and one whose start is past its end both give no points.
    EXPECT_TRUE(stroke_points_from_params(m, 3, 3).empty());
    EXPECT_TRUE(stroke_points_from_params(m, 5, 2).empty());
}

}  // namespace
}  // namespace orvane
