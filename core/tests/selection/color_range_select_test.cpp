// Color Range: the selection built from the composite by samples, families and tones.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "base/parallel.h"
#include "ops/dialog_command_runner.h"
#include "selection/color_range_select.h"
#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"
#include "selection/selection_dialog_commands.h"

namespace orvane {
namespace {

// One layer: `left` on columns below `split`, `right` from there on.
EditSession two_colour_session(int32_t w, int32_t h, int32_t split, Rgba left, Rgba right) {
    Document doc;
    doc.width = uint32_t(w);
    doc.height = uint32_t(h);
    Layer layer = doc.new_raster_layer("Layer 1");
    // Fully transparent pixels are not written, so a clear half leaves the layer without content
    // there. A split equal to the width fills the whole canvas with left.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if ((x < split ? left : right).a > 0.f) layer.tiles()->write_pixel(x, y, x < split ? left : right);
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    return EditSession(std::move(doc));
}

// Call this only after a step has been recorded: back() needs a non-empty undo list.
std::string last_step(const EditSession& s) { return s.history.undo_list().back().step->name(); }

constexpr Rgba kRed{1.f, 0.f, 0.f, 1.f}, kBlue{0.f, 0.f, 1.f, 1.f}, kClear{0.f, 0.f, 0.f, 0.f};

TEST(ColorRange, FamiliesAndTheInvertedChoiceLeaveTransparentPixelsOut) {
    EditSession s = two_colour_session(40, 10, 20, kRed, kClear);
    ASSERT_TRUE(select_tonal_range(s, std::nullopt, kRangeReds, 40.f, ToneLimits{}, false).ok());
    ASSERT_TRUE(s.document.selection);
    EXPECT_EQ(last_step(s), "Select");
    EXPECT_EQ(mask_value_at(*s.document.selection, 5, 5), 1.f);
    EXPECT_EQ(mask_value_at(*s.document.selection, 30, 5), 0.f);
    // Inverting: the red is out, and the transparent half stays unselected.
    ASSERT_TRUE(select_tonal_range(s, std::nullopt, ColorRangeKind(5), 40.f, ToneLimits{}, true).ok());
    ASSERT_TRUE(s.document.selection);
    EXPECT_EQ(mask_value_at(*s.document.selection, 5, 5), 1.f);
    EXPECT_EQ(mask_value_at(*s.document.selection, 30, 5), 0.f);
    // Nothing matches: the selection is removed as "Deselect".
    ASSERT_TRUE(select_tonal_range(s, std::nullopt, ColorRangeKind(5), 40.f, ToneLimits{}, false).ok());
    EXPECT_FALSE(s.document.selection);
    EXPECT_EQ(last_step(s), "Deselect");
}

TEST(ColorRange, ASubtractingSampleEqualToTheAddingOneDeselects) {
    EditSession s = two_colour_session(20, 10, 10, kRed, kBlue);
    // A selection has to exist beforehand, so that the empty result has something to remove and
    // "Deselect" is recorded.
    s.document.selection = mask_from_rect(Rect{0, 0, 5, 5});
    // A sample holds a colour, a position and a flag, 1 to add the colour and 0 to take it out.
    // Both samples name the same red at (2, 2), so the second cancels the first completely.
    const std::vector<ColorRangeSample> samples{{1.f, 0.f, 0.f, 2.f, 2.f, 1}, {1.f, 0.f, 0.f, 2.f, 2.f, 0}};
    ASSERT_TRUE(select_color_range_by_samples(s, samples, 40.f, false, 100.f, false).ok());
    EXPECT_FALSE(s.document.selection);
    EXPECT_EQ(last_step(s), "Deselect");
    // The adding sample alone picks the red half.
    ASSERT_TRUE(select_color_range_by_samples(s, {samples[0]}, 40.f, false, 100.f, false).ok());
    ASSERT_TRUE(s.document.selection);
    EXPECT_EQ(mask_nonzero_bounds(*s.document.selection, Rect{0, 0, 20, 10}), (Rect{0, 0, 10, 10}));
    // Only subtracting samples: refused, nothing recorded.
    const size_t steps = s.history.undo_list().size();
    const Status st = select_color_range_by_samples(s, {samples[1]}, 40.f, false, 100.f, false);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().text(), "no colour sampled");
    EXPECT_EQ(s.history.undo_list().size(), steps);
}

TEST(ColorRange, LocalizedClustersFadeWithDistanceFromTheSample) {
    // A 30 × 40 canvas: range 100 % reaches the diagonal, 50 pixels; half of that halves.
    EditSession s = two_colour_session(30, 40, 30, kRed, kRed);
    // (0.5, 0.5) is the centre of pixel (0, 0), so that pixel is at distance 0 and gets 1. Pixel
    // (25, 0) has its centre at 25.5, which is 25 of the 50 pixels away and gives 0.5. The canvas
    // is red throughout, so only distance can lower the value.
    const std::vector<ColorRangeSample> samples{{1.f, 0.f, 0.f, 0.5f, 0.5f, 1}};
    ASSERT_TRUE(select_color_range_by_samples(s, samples, 40.f, true, 100.f, false).ok());
    ASSERT_TRUE(s.document.selection);
    EXPECT_EQ(mask_value_at(*s.document.selection, 0, 0), 1.f);
    EXPECT_FLOAT_EQ(mask_value_at(*s.document.selection, 25, 0), 0.5f);
    EXPECT_FLOAT_EQ(mask_value_at(*s.document.selection, 0, 25), 0.5f);
    // Range 0: nothing is selected.
    ASSERT_TRUE(select_color_range_by_samples(s, samples, 40.f, true, 0.f, false).ok());
    EXPECT_FALSE(s.document.selection);
}

TEST(ColorRange, TheDialogCommandAddsADefaultSampleAndReadsTheList) {
    // The command is looked up by name, so registration has to come before run_dialog_command().
    // Each test that uses the command registers it itself and so can run alone.
    register_selection_dialog_commands();
    EditSession s = two_colour_session(20, 10, 10, kRed, kBlue);
    // No sample list, source 0: the box around the picked colour.
    ASSERT_TRUE(run_dialog_command(s, "select.color_range", {{"sample_r", 0.f}, {"sample_g", 0.f}, {"sample_b", 1.f}}).ok());
    ASSERT_TRUE(s.document.selection);
    EXPECT_EQ(mask_nonzero_bounds(*s.document.selection, Rect{0, 0, 20, 10}), (Rect{10, 0, 10, 10}));
    // Only a subtracting sample: a default adding one (the foreground, red) goes in front.
    s.foreground = Rgb{1.f, 0.f, 0.f};
    // The only listed point takes blue out. Passed on alone, such a list would be refused as "no
    // colour sampled"; with the red foreground in front it selects the red half.
    ASSERT_TRUE(run_dialog_command(s, "select.color_range",
                                   {{"samples", 1.f}, {"s0_r", 0.f}, {"s0_g", 0.f}, {"s0_b", 1.f}, {"s0_add", 0.f}})
                    .ok());
    ASSERT_TRUE(s.document.selection);
    EXPECT_EQ(mask_nonzero_bounds(*s.document.selection, Rect{0, 0, 20, 10}), (Rect{0, 0, 10, 10}));
    // Highlights of a dark image: nothing.
    ASSERT_TRUE(run_dialog_command(s, "select.color_range", {{"source", 7.f}}).ok());
    EXPECT_FALSE(s.document.selection);
}

// The family list is read as an index (a fraction is cut, not rounded), and a picked
// colour's green and blue below 0 count as 0, as its red does.
TEST(ColorRange, TheTonalPathReadsItsSourceAsAnIndexAndRaisesThePickedColour) {
    register_selection_dialog_commands();
    struct Case {
        const char* what;
        ParamMap params;
        std::optional<Rect> selected;
    };
    // Cutting 1.6 gives 1, Reds; rounding would give 2, Yellows, for which pure red weighs 0.
    // Likewise 5.9 has to become 5, Blues, and not 6, Magentas. In the last two cases -1 stands
    // for a channel that was not set.
    const std::vector<Case> cases = {
        {"Reds, given as 1.6", {{"source", 1.6f}}, Rect{0, 0, 10, 10}},
        {"Blues, given as 5.9", {{"source", 5.9f}}, Rect{10, 0, 10, 10}},
        {"picked red with unset green and blue", {{"sample_r", 1.f}, {"sample_g", -1.f}, {"sample_b", -1.f}},
         Rect{0, 0, 10, 10}},
        {"picked blue with an unset green", {{"sample_r", 0.f}, {"sample_g", -1.f}, {"sample_b", 1.f}},
         Rect{10, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session for each case, so that a selection left by one cannot make the next one
        // pass.
        EditSession s = two_colour_session(20, 10, 10, kRed, kBlue);
        ASSERT_TRUE(run_dialog_command(s, "select.color_range", c.params).ok());
        // No selection and a mask without any non-zero pixel both end up as nullopt, so either one
        // fails a case that expects a rectangle.
        const std::optional<Rect> selected =
            s.document.selection ? mask_nonzero_bounds(*s.document.selection, Rect{0, 0, 20, 10}) : std::nullopt;
        EXPECT_EQ(selected, c.selected);
    }
}

TEST(ColorRange, ACanvasPastTheDenseBufferLimitIsRefusedBeforeCompositing) {
    Document doc;
    // 100000 × 100000 is 10^10 pixels, more than 32 bits can hold: a 32-bit product would wrap to
    // 1410065408. The document has no layers, so the test itself allocates no pixels.
    doc.width = 100000;
    doc.height = 100000;
    EditSession s(std::move(doc));
    const Status st = select_tonal_range(s, std::nullopt, kRangeReds, 40.f, ToneLimits{}, false);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().text(), "the area is too large to process");
    EXPECT_TRUE(s.history.undo_list().empty());
}

TEST(ColorRange, TheSameSelectionAtEveryPoolSize) {
    const auto run = [](size_t workers) {
        // The pool size applies until the lambda returns, so both the compositing and the
        // selection run with the given number of workers.
        ScopedPoolSize pool(workers);
        // Two similar colours, one half transparent, together with a localized sample make the
        // mask vary from pixel to pixel. A block computed differently by another split of the work
        // would show up in the exact comparison.
        EditSession s = two_colour_session(300, 280, 150, Rgba{0.8f, 0.3f, 0.2f, 1.f}, Rgba{0.7f, 0.35f, 0.25f, 0.5f});
        const std::vector<ColorRangeSample> samples{{0.78f, 0.31f, 0.2f, 40.f, 50.f, 1}};
        EXPECT_TRUE(select_color_range_by_samples(s, samples, 30.f, true, 60.f, false).ok());
        return mask_values_in_rect(*s.document.selection, Rect{0, 0, 300, 280});
    };
    EXPECT_EQ(run(1), run(15));
}


TEST(ColorRangeSamples, TheMapsPointsAndTheirCount) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float samples;
        uint64_t count;
    };
    // The count is cut to a whole number and held within 0 … 64: 2.9 gives 2 and 100 gives 64.
    // Negative values, NaN and a missing entry give 0.
    for (const Case c : std::vector<Case>{{2.9f, 2}, {100.f, 64}, {0.5f, 0}, {-3.f, 0}, {nan, 0}, {64.f, 64}})
        EXPECT_EQ(color_range_sample_count({{"samples", c.samples}}), c.count) << c.samples;
    EXPECT_EQ(color_range_sample_count({}), 0u);
    // Point 1 alone is stored: 0 and 2 are black at (0, 0) and add.
    const ParamMap given{{"s1_r", 0.25f}, {"s1_g", 0.5f}, {"s1_b", 0.75f}, {"s1_x", 3.5f}, {"s1_y", -2.f},
                         {"s1_add", 0.49f}, {"s12_add", 0.5f}, {"s13_add", nan}};
    EXPECT_EQ(color_range_sample_param(given, 1, "x", 9.f), 3.5f);
    // Point 11 has no x of its own, and the entry of point 1 must not be taken for it, so the
    // fallback 9 comes back.
    EXPECT_EQ(color_range_sample_param(given, 11, "x", 9.f), 9.f);
    // The number of points comes from the argument, as the map holds no "samples" entry. The y of
    // -2 is kept as it is, outside the canvas.
    const std::vector<ColorRangeSample> points = read_color_range_samples(given, 14);
    ASSERT_EQ(points.size(), 14u);
    EXPECT_EQ(points[0], (ColorRangeSample{0.f, 0.f, 0.f, 0.f, 0.f, 1}));
    EXPECT_EQ(points[1], (ColorRangeSample{0.25f, 0.5f, 0.75f, 3.5f, -2.f, 0}));
    EXPECT_EQ(points[2], (ColorRangeSample{0.f, 0.f, 0.f, 0.f, 0.f, 1}));
    EXPECT_EQ(points[12].add, 1);
    EXPECT_EQ(points[13].add, 0);
}

TEST(ColorRangeSamples, TheRunnerReadsOnlyTheCountedPoints) {
    register_selection_dialog_commands();
    // A point past the count that takes red out would leave nothing selected.
    const auto red_selected = [](ParamMap given) {
        EditSession s = two_colour_session(20, 10, 10, kRed, kBlue);
        EXPECT_TRUE(run_dialog_command(s, "select.color_range", given).ok());
        return s.document.selection && s.document.selection->read_value(2, 2) > 0.f;
    };
    // 2.9 counts points 0 and 1, so point 2, which takes red out, is ignored. With 3 it is read
    // and cancels the red of the others.
    EXPECT_TRUE(red_selected({{"samples", 2.9f}, {"s0_r", 1.f}, {"s1_r", 1.f}, {"s2_r", 1.f}, {"s2_add", 0.f}}));
    EXPECT_FALSE(red_selected({{"samples", 3.f}, {"s0_r", 1.f}, {"s1_r", 1.f}, {"s2_r", 1.f}, {"s2_add", 0.f}}));
    // 100 is lowered to 64, which makes point 63 the last one read: point 64 has no effect, but
    // point 63 still removes red. The unset points in between read as black ones that add.
    EXPECT_TRUE(red_selected({{"samples", 100.f}, {"s0_r", 1.f}, {"s64_r", 1.f}, {"s64_add", 0.f}}));
    EXPECT_FALSE(red_selected({{"samples", 100.f}, {"s0_r", 1.f}, {"s63_r", 1.f}, {"s63_add", 0.f}}));
}

TEST(ColorRangeSamples, TheInsertedPointIsTheCanvasCentre) {
    register_selection_dialog_commands();
    // 1000 × 601, all black: only a subtracting white point, so the foreground (black)
    // goes in front at (500, 300.5); localized to a small range it peaks on row 300,
    // symmetric about the line between columns 499 and 500.
    EditSession s = two_colour_session(1000, 601, 500, Rgba{0.f, 0.f, 0.f, 1.f}, Rgba{0.f, 0.f, 0.f, 1.f});
    s.foreground = Rgb{0.f, 0.f, 0.f};
    ASSERT_TRUE(run_dialog_command(s, "select.color_range",
                                   {{"localized", 1.f}, {"range", 1.f}, {"samples", 1.f}, {"s0_r", 1.f}, {"s0_g", 1.f},
                                    {"s0_b", 1.f}, {"s0_add", 0.f}})
                    .ok());
    ASSERT_TRUE(s.document.selection);
    const MaskTiles& m = *s.document.selection;
    // Columns 499 and 500 have their centres at 499.5 and 500.5, both 0.5 from x = 500. The next
    // pair lies 2.5 across and 4 down from the centre on opposite sides, so its distances match as
    // well.
    EXPECT_EQ(m.read_value(499, 300), m.read_value(500, 300));
    EXPECT_EQ(m.read_value(497, 296), m.read_value(502, 304));
    // The odd height matters here. Around y = 300.5 rows 299 and 301 are both 1 away; a centre cut
    // to 300 would put them 0.5 and 1.5 away and their values would differ.
    EXPECT_EQ(m.read_value(500, 299), m.read_value(500, 301));
    EXPECT_EQ(m.read_value(500, 295), m.read_value(500, 305));
    // The equalities above would also hold for a flat mask, so these two lines require the value
    // to fall with distance. Pixel (0, 0), about 583 pixels from the centre, is out of reach.
    EXPECT_GT(m.read_value(500, 300), m.read_value(500, 306));
    EXPECT_GT(m.read_value(500, 305), m.read_value(500, 306));
    EXPECT_EQ(m.read_value(0, 0), 0.f);
}

}  // namespace
}  // namespace orvane
