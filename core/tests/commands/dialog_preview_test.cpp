// The live preview of parametric dialogs: begin, update, toggle, end and commit, over
// a filter's pixels, Fade and an adjustment layer's record.
#include "commands/dialog_preview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "image/filter_on_active_layer.h"
#include "layers/fade_last_operation.h"
#include "layers/smart_filters.h"
#include "layers/smart_objects.h"
#include "model/gradient_library.h"
#include "model/undo_steps_layers.h"
#include "ops/op_registry.h"
#include "ops/op_table.h"
#include "presets/gradient_params.h"
#include "support/filter_session.h"
#include "support/scoped_op_entry.h"

namespace orvane {
namespace {

using testing::active_tiles;
using testing::described_op;
using testing::ScopedOpEntry;
using testing::session_with_layer;

// The steps the tests add stay at 0.5 or less, so red ends at 0.9 at most and never reaches 1.
constexpr Rgba kGrey{0.4f, 0.4f, 0.4f, 1.f};

// Adds "step" to red.
OpEntry red_step(std::string id, std::string title) {
    // The "step" entry declares the one parameter the kernel reads. The title is passed in because
    // the undo label is derived from it.
    return fixed_op_entry(described_op(std::move(id), std::move(title), {{"step", 0.f, 1.f, 0.1f}}),
                          PixelKernel([](float* rgba, size_t count, const ParamMap& p, const OpContext&) {
                              // Works in place on interleaved RGBA, so index 4 * i is the red of
                              // pixel i and the other channels stay as they are. It adds instead
                              // of assigning, so a run over its own output shows: steps 0.1 then
                              // 0.2 from 0.4 would give 0.7 instead of 0.6. p.at throws when
                              // "step" is missing.
                              for (size_t i = 0; i < count; ++i) rgba[4 * i] += p.at("step");
                          }));
}

// Names come out oldest first, so back() is the latest step.
std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

// Compares the shared tile handles and not their contents, so a fresh copy with equal floats
// fails. That is how the tests tell giving the saved tiles back from working out equal ones.
bool same_tiles_by_identity(const TileMap& a, const TileMap& b) {
    if (a.sorted_coords() != b.sorted_coords()) return false;
    // Walking the coordinates of a alone is enough, since both lists were just found equal.
    for (const TileCoord& c : a.sorted_coords())
        if (a.shared_tile(c.tx, c.ty) != b.shared_tile(c.tx, c.ty)) return false;
    return true;
}

// The same tiles' bytes (positions and every float, NaN payloads too).
bool same_pixels(const TileMap& a, const TileMap& b) {
    // With the lists equal, the loop never asks b for a tile it lacks. The byte comparison below
    // also tells 0.0 from -0.0, which == would not.
    if (a.sorted_coords() != b.sorted_coords()) return false;
    for (const TileCoord& c : a.sorted_coords())
        if (std::memcmp(a.tile(c.tx, c.ty), b.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)) != 0) return false;
    return true;
}

// Runs start_core before each test body, and so before any ScopedOpEntry is made or an operation
// is looked up by id. Since SetUp runs once per test, start_core has to bear being called
// repeatedly in one process.
class DialogPreviewTest : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }
};

TEST_F(DialogPreviewTest, EndAfterUpdatesGivesTheVeryTilesBackAndNoHistory) {
    const ScopedOpEntry op(red_step("filter.test.red", "Red Step\xE2\x80\xA6"));
    EditSession s = session_with_layer(300, 20, kGrey);
    // The copy shares its tiles with the layer; without that sharing the identity checks below
    // could not pass even for an untouched layer.
    const TileMap before = active_tiles(s);
    ASSERT_TRUE(begin_dialog_preview(s, "filter.test.red").ok());
    EXPECT_TRUE(same_tiles_by_identity(active_tiles(s), before));  // begin changes nothing
    for (float step : {0.1f, 0.2f, 0.3f}) {
        // The expected value is the same single float addition the kernel does, so exact equality
        // holds. If previews were stacked, the second round would read about 0.7 instead of 0.6.
        ASSERT_TRUE(update_dialog_preview(s, {{"step", step}}).ok());
        // Every update starts from the saved pixels, never from the last preview.
        EXPECT_EQ(active_tiles(s).read_pixel(5, 5).r, kGrey.r + step);
    }
    // The pane's look at the unchanged picture swaps for one render.
    EXPECT_TRUE(toggle_dialog_preview(s));
    // The first toggle puts the original tiles back on the layer and the second brings back the
    // latest preview, red 0.7, without another update in between.
    EXPECT_TRUE(same_tiles_by_identity(active_tiles(s), before));
    EXPECT_TRUE(toggle_dialog_preview(s));
    EXPECT_EQ(active_tiles(s).read_pixel(5, 5).r, kGrey.r + 0.3f);
    end_dialog_preview(s);
    EXPECT_TRUE(same_tiles_by_identity(active_tiles(s), before));
    EXPECT_TRUE(s.history.undo_list().empty());
    EXPECT_FALSE(dialog_preview_running(s));
    // Once ended, the session has nothing to update or commit, and both calls report it with the
    // same error instead of running the filter.
    EXPECT_EQ(update_dialog_preview(s, {}).error(), CoreError::message("no preview"));
    EXPECT_EQ(commit_dialog_command(s, {}).error(), CoreError::message("no preview"));
}

TEST_F(DialogPreviewTest, CommitLeavesOneStepNamedWithoutTheEllipsisThenFadeWorks) {
    struct Case {
        const char* title;
        const char* label;
    };
    // Both trailing ellipsis characters of the first title must go, not just one. Three plain dots
    // are a different string and stay in the label.
    for (const Case& c : {Case{"Red Step\xE2\x80\xA6\xE2\x80\xA6", "Red Step"}, Case{"Red Step...", "Red Step..."}}) {
        SCOPED_TRACE(c.title);
        // Made inside the loop so that it goes out of scope before the next case uses the same id
        // with another title.
        const ScopedOpEntry op(red_step("filter.test.red", c.title));
        EditSession s = session_with_layer(30, 20, kGrey);
        const TileMap before = active_tiles(s);
        ASSERT_TRUE(begin_dialog_preview(s, "filter.test.red").ok());
        ASSERT_TRUE(update_dialog_preview(s, {{"step", 0.2f}}).ok());
        // Commits a value other than the previewed one. Red must end at 0.4 + 0.5 = 0.9: 0.6 would
        // mean the preview was kept, 1.1 that the filter ran on top of it.
        ASSERT_TRUE(commit_dialog_command(s, {{"step", 0.5f}}).ok());
        EXPECT_EQ(undo_names(s), std::vector<std::string>{c.label});
        EXPECT_EQ(active_tiles(s).read_pixel(3, 3).r, kGrey.r + 0.5f);
        EXPECT_FALSE(dialog_preview_running(s));
        EXPECT_TRUE(can_fade(s));
        ASSERT_TRUE(s.undo().ok());
        // Undo returns to the grey from before the dialog, not to the previewed 0.6, so the step
        // must hold the saved pixels as its earlier state.
        EXPECT_EQ(active_tiles(s).read_pixel(3, 3), kGrey);
    }
}

TEST_F(DialogPreviewTest, FadePreviewBlendsAndEndRestores) {
    const ScopedOpEntry op(red_step("filter.test.red", "Red Step"));
    EditSession s = session_with_layer(30, 20, kGrey);
    // Nothing has been run in this session yet, so Fade is refused at begin and not at the first
    // update.
    EXPECT_EQ(begin_dialog_preview(s, "edit.fade").error(), nothing_to_fade_error());
    ASSERT_TRUE(begin_dialog_preview(s, "filter.test.red").ok());
    // A commit needs no update before it: the filter runs straight from the saved pixels and gives
    // red 0.8.
    ASSERT_TRUE(commit_dialog_command(s, {{"step", 0.4f}}).ok());
    const TileMap result = active_tiles(s);
    ASSERT_TRUE(begin_dialog_preview(s, "edit.fade").ok());
    EXPECT_FALSE(toggle_dialog_preview(s));  // Fade refuses the swap
    // Opacity is a percentage. At 0 nothing of the filter is left and the grey from before it
    // shows; at 100, committed below, the filter's result stays unchanged.
    ASSERT_TRUE(update_dialog_preview(s, {{"opacity", 0.f}}).ok());
    EXPECT_EQ(active_tiles(s).read_pixel(1, 1), kGrey);
    end_dialog_preview(s);
    // Cancelling Fade goes back to the filter's result, the state when the Fade dialog opened, and
    // not to the pixels from before the filter.
    EXPECT_TRUE(same_tiles_by_identity(active_tiles(s), result));
    EXPECT_TRUE(can_fade(s));  // cancelling keeps the chance
    ASSERT_TRUE(begin_dialog_preview(s, "edit.fade").ok());
    ASSERT_TRUE(commit_dialog_command(s, {{"opacity", 100.f}}).ok());
    // Fade adds a step of its own after the filter's instead of replacing it, and takes its label
    // from the step it fades.
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Red Step", "Fade Red Step"}));
    EXPECT_EQ(active_tiles(s).read_pixel(1, 1), result.read_pixel(1, 1));
}

// A picture with edges and alpha, over more than one tile.
EditSession varied_session() {
    EditSession s = session_with_layer(300, 40, kGrey);
    // Writes straight into the layer's tiles, so the undo list stays empty and the tests can
    // expect exact step names.
    TileMap& tiles = *s.document.find_layer_mut(*s.active_layer)->tiles();
    // Blocks 7 wide and 5 high are painted where the block sum divides by 3. Pixel (7, 0) has sum
    // 1 and stays grey; (14, 5) has 2 + 1 = 3 and is painted. Alpha cycles through 0, 0.25, 0.5,
    // 0.75 and 1 along x, so the blur meets transparent and partly covered pixels.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 300; ++x)
            if ((x / 7 + y / 5) % 3 == 0) tiles.write_pixel(x, y, Rgba{0.9f, 0.1f * float(y % 4), 0.3f, (x % 5) / 4.f});
    return s;
}

// While a newer update is worked out, the shown preview's pixels can be taken back: the
// layer holds its very tiles of before, and what follows (the next update shown, Cancel,
// OK) gives exactly the bytes it gave without it.
TEST_F(DialogPreviewTest, TakingBackTheShownPreviewChangesNoResult) {
    // The radii differ so that a leftover of the first preview could not pass for the result of
    // the second.
    const ParamMap first{{"radius", 3.f}}, second{{"radius", 12.5f}};
    EditSession plain = varied_session();
    // The reference bytes come from a run with no dialog at all, on a separate session with the
    // same picture.
    ASSERT_TRUE(run_filter_on_active_layer(plain, "filter.blur.gaussian", second).ok());
    const TileMap committed = active_tiles(plain);

    for (const bool pane_held : {false, true}) {
        SCOPED_TRACE(pane_held ? "while the pane shows the original" : "preview on the layer");
        EditSession s = varied_session();
        const TileMap before = active_tiles(s);
        ASSERT_TRUE(begin_dialog_preview(s, "filter.blur.gaussian").ok());
        // An empty map is the answer for "nothing to take back"; it is not an error.
        EXPECT_TRUE(take_back_shown_preview(s).empty());  // nothing shown yet
        ASSERT_TRUE(update_dialog_preview(s, first).ok());
        const TileMap shown = active_tiles(s);
        // Detached while the first preview is still on the layer, yet its result must equal a blur
        // of the original. Its input therefore has to be the saved pixels, not what the layer
        // shows now.
        std::optional<DetachedPreview> next = detach_dialog_preview(s, second);
        ASSERT_TRUE(next.has_value());
        if (pane_held) {
            // After this the layer already holds the original and the preview is kept aside. The
            // take-back must still hand out that preview and leave the original in place.
            ASSERT_TRUE(toggle_dialog_preview(s));
        }
        const TileMap taken = take_back_shown_preview(s);
        EXPECT_TRUE(same_tiles_by_identity(taken, shown));
        EXPECT_TRUE(same_tiles_by_identity(active_tiles(s), before));
        EXPECT_TRUE(take_back_shown_preview(s).empty());  // once

        Result<TileMap> worked = next->compute();
        ASSERT_TRUE(worked.ok());
        // The pixels are moved in, so worked is spent after this call. The new preview must land
        // on the layer in both rounds, even when the pane had swapped to the original.
        ASSERT_TRUE(show_detached_preview(s, next->layer, std::move(worked).value()).ok());
        EXPECT_TRUE(same_pixels(active_tiles(s), committed));

        // Cancel after a take-back: the very tiles of before.
        ASSERT_TRUE(take_back_shown_preview(s).tile_count() > 0);
        // The preview's pixels are already gone here, so ending has to cope with having nothing
        // left to swap out.
        end_dialog_preview(s);
        EXPECT_TRUE(same_tiles_by_identity(active_tiles(s), before));

        // OK after a take-back: the bytes of a run without the dialog, one step.
        ASSERT_TRUE(begin_dialog_preview(s, "filter.blur.gaussian").ok());
        ASSERT_TRUE(update_dialog_preview(s, first).ok());
        EXPECT_FALSE(take_back_shown_preview(s).empty());
        ASSERT_TRUE(commit_dialog_command(s, second).ok());
        EXPECT_TRUE(same_pixels(active_tiles(s), committed));
        // One name only: the dialog cancelled earlier on this session recorded nothing.
        EXPECT_EQ(undo_names(s), std::vector<std::string>{"Gaussian Blur"});
    }
}

TEST_F(DialogPreviewTest, FadeKeepsItsShownPreview) {
    const ScopedOpEntry op(red_step("filter.test.red", "Red Step"));
    EditSession s = session_with_layer(30, 20, kGrey);
    ASSERT_TRUE(begin_dialog_preview(s, "filter.test.red").ok());
    ASSERT_TRUE(commit_dialog_command(s, {{"step", 0.4f}}).ok());
    ASSERT_TRUE(begin_dialog_preview(s, "edit.fade").ok());
    ASSERT_TRUE(update_dialog_preview(s, {{"opacity", 50.f}}).ok());
    const TileMap shown = active_tiles(s);
    // Fade has a preview on the layer and still returns an empty map, so an empty result does not
    // prove that nothing is shown. The layer must keep its tiles as well.
    EXPECT_TRUE(take_back_shown_preview(s).empty());
    EXPECT_TRUE(same_tiles_by_identity(active_tiles(s), shown));
    end_dialog_preview(s);
}

TEST_F(DialogPreviewTest, RefusalsAtBegin) {
    EditSession s = session_with_layer(10, 10, kGrey);
    EXPECT_EQ(begin_dialog_preview(s, "zz").error(), CoreError::message("zz has no preview"));
    const ScopedOpEntry op(red_step("filter.test.red", "Red Step"));
    // The lock is set directly on the layer, and the operation exists by now, so the lock is the
    // only reason left to refuse.
    s.document.find_layer_mut(*s.active_layer)->props.lock_pixels = true;
    EXPECT_EQ(begin_dialog_preview(s, "filter.test.red").error(), CoreError::message("layer is locked"));
    s.active_layer.reset();
    EXPECT_EQ(begin_dialog_preview(s, "filter.test.red").error(), CoreError::message("no active layer"));
    // A refused begin must leave no half-started preview behind.
    EXPECT_FALSE(dialog_preview_running(s));
}

// A session whose active layer is an adjustment layer of `op` with its defaults.
EditSession adjustment_session(const std::string& op) {
    EditSession s = session_with_layer(10, 10, kGrey);
    Layer* layer = s.document.find_layer_mut(*s.active_layer);
    // find_op_spec's result is dereferenced unchecked, so op has to be a registered id. Resolving
    // an empty map fills in the defaults.
    layer->adjustment = Adjustment{op, resolve_op_params(find_op_spec(op)->params, {}), s.foreground, s.background};
    return s;
}

TEST_F(DialogPreviewTest, AdjustmentLayerEditRecordsOnlyAChange) {
    EditSession s = adjustment_session("image.adjust.levels");
    // A copy and not a reference, because the preview below rewrites the layer's live record.
    const Adjustment saved = *s.document.find_layer(*s.active_layer)->adjustment;
    ASSERT_TRUE(begin_dialog_preview(s, "image.adjust.levels").ok());
    ASSERT_TRUE(commit_dialog_command(s, saved.params).ok());
    EXPECT_TRUE(s.history.undo_list().empty());

    ASSERT_TRUE(begin_dialog_preview(s, "image.adjust.levels").ok());
    ParamMap changed = saved.params;
    // Changes whichever parameter comes first in the map; the test only needs the values to differ
    // from the saved ones.
    changed.begin()->second += 1.f;
    ASSERT_TRUE(update_dialog_preview(s, changed).ok());
    EXPECT_NE(s.document.find_layer(*s.active_layer)->adjustment->params, saved.params);
    EXPECT_TRUE(s.history.undo_list().empty());  // the preview records nothing
    ASSERT_TRUE(commit_dialog_command(s, changed).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Modify Levels Layer"});
    ASSERT_TRUE(s.undo().ok());
    // Undo must bring back the whole record from before the dialog, although the preview had
    // already put the changed values on the layer.
    EXPECT_EQ(*s.document.find_layer(*s.active_layer)->adjustment, saved);
}

TEST_F(DialogPreviewTest, GradientMapChoiceTakesALibraryGradientOrKeepsCustomStops) {
    const std::vector<Gradient> library = gradient_library_snapshot();
    // library[1] is read below, so fewer than two gradients has to stop the test here.
    ASSERT_GE(library.size(), 2u);
    Adjustment record{"image.adjust.gradient_map", {{"gm_n", 2.f}, {"gm_0_r", 0.25f}}, {}, {}};
    // Choice 4 selects library[1]. The merge copies that gradient's stops into the record and sets
    // the choice to 2, the custom one, so the record no longer depends on the library's order.
    const Adjustment from_library = merge_adjustment_params(record, {{"gradient", 4.f}});
    ParamMap expected;
    gradient_to_params(library[1], expected);
    for (const auto& [key, value] : expected) EXPECT_EQ(from_library.params.at(key), value) << key;
    EXPECT_EQ(from_library.params.at("gradient"), 2.f);

    // Choice 2 keeps the stops already in the record, here red 0.25 in the first of two.
    const Adjustment custom = merge_adjustment_params(record, {{"gradient", 2.f}});
    EXPECT_EQ(custom.params.at("gm_0_r"), 0.25f);
    EXPECT_EQ(custom.params.at("gm_n"), 2.f);
    EXPECT_EQ(custom.params.at("gradient"), 2.f);
    // Keys the operation does not list are gone unless kept as custom stops.
    EXPECT_EQ(merge_adjustment_params(record, {{"gradient", 0.f}}).params.count("gm_0_r"), 0u);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The session's one layer made a smart object of its own pixels.
EditSession smart_session_with(Rgba fill) {
    EditSession s = session_with_layer(8, 6, fill);
    // A fatal ASSERT_ needs a function returning void, so this helper reports a failed conversion
    // with EXPECT_ and still returns the session.
    EXPECT_TRUE(convert_to_smart_object(s).ok());
    return s;
}

TEST_F(DialogPreviewTest, ASmartObjectPreviewsAndCommitsTheFilterAsASmartFilter) {
    const ScopedOpEntry op(red_step("filter.test.red", "Red Step\xE2\x80\xA6"));
    EditSession s = smart_session_with(kGrey);
    const LayerId id = *s.active_layer;
    ASSERT_TRUE(begin_dialog_preview(s, "filter.test.red").ok());
    ASSERT_TRUE(update_dialog_preview(s, {{"step", 0.25f}}).ok());
    // 0.4 + 0.25, compared with a tolerance because the pixels come from rendering the smart
    // object.
    EXPECT_NEAR(active_tiles(s).read_pixel(2, 2).r, 0.65f, 1e-6f);
    EXPECT_TRUE(s.document.find_layer(id)->smart->filters.empty());  // the record waits for OK
    ASSERT_TRUE(commit_dialog_command(s, {{"step", 0.25f}}).ok());
    EXPECT_EQ(undo_names(s).back(), "Red Step");
    const SmartObject& smart = *s.document.find_layer(id)->smart;
    ASSERT_EQ(smart.filters.size(), 1u);
    EXPECT_EQ(smart.filters[0].params, (ParamMap{{"step", 0.25f}}));
    // Still 0.65 after the commit; 0.9 would mean the filter was applied on top of its own
    // preview.
    EXPECT_NEAR(active_tiles(s).read_pixel(2, 2).r, 0.65f, 1e-6f);

    // Opened again for that filter, the dialog replaces it instead of adding one.
    ASSERT_TRUE(smart_filter_at(s, 0).ok());
    ASSERT_TRUE(begin_dialog_preview(s, "filter.test.red").ok());
    // smart_filter_at left a pending edit for filter 0, and begin has taken it over, so it cannot
    // leak into a later dialog.
    EXPECT_FALSE(pending_smart_filter_edit(s));
    ASSERT_TRUE(commit_dialog_command(s, {{"step", 0.5f}}).ok());
    // Looked up again, since the reference taken earlier dates from before this commit changed the
    // layer.
    const SmartObject& edited = *s.document.find_layer(id)->smart;
    ASSERT_EQ(edited.filters.size(), 1u);
    EXPECT_EQ(edited.filters[0].params, (ParamMap{{"step", 0.5f}}));
}

// Worked out apart from the session (beside a window's frames), a smart object's preview is
// the picture the frame's own update shows: the object rendered with the dialog's filter
// added, or, reopened for a filter, with that filter edited; the session is not touched.
TEST_F(DialogPreviewTest, ASmartObjectsPreviewWorkedOutApartIsTheUpdatesPicture) {
    const ScopedOpEntry op(red_step("filter.test.red", "Red Step\xE2\x80\xA6"));
    // One session serves both rounds: the filter committed in the first is the one at index 0 that
    // the second edits.
    EditSession s = smart_session_with(kGrey);
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "an edited filter" : "a new filter");
        if (edit) {
            ASSERT_TRUE(smart_filter_at(s, 0).ok());
        }
        ASSERT_TRUE(begin_dialog_preview(s, "filter.test.red").ok());
        const ParamMap values{{"step", edit ? 0.5f : 0.25f}};
        std::optional<DetachedPreview> apart = detach_dialog_preview(s, values);
        ASSERT_TRUE(apart.has_value());
        // Copied before compute so that any write to the layer during the work would show in the
        // comparison below.
        const TileMap shown_before = active_tiles(s);
        Result<TileMap> pixels = apart->compute();
        ASSERT_TRUE(pixels.ok()) << pixels.error().fmt();
        EXPECT_TRUE(same_pixels(active_tiles(s), shown_before)) << "the work leaves the session alone";
        ASSERT_TRUE(update_dialog_preview(s, values).ok());
        EXPECT_TRUE(same_pixels(*pixels, active_tiles(s)));
        ASSERT_TRUE(commit_dialog_command(s, values).ok());
        // One filter after each round: the first adds it, the second replaces it.
        ASSERT_EQ(s.document.find_layer(*s.active_layer)->smart->filters.size(), 1u);
    }
    // The filter's blending dialog: its opacity and mode, rendered apart the same way.
    ASSERT_TRUE(smart_filter_blending_params(s, 0).ok());
    ASSERT_TRUE(begin_dialog_preview(s, "layer.smart_filter.blending").ok());
    const ParamMap blending{{"opacity", 40.f}, {"mode", 0.f}};
    std::optional<DetachedPreview> apart = detach_dialog_preview(s, blending);
    ASSERT_TRUE(apart.has_value());
    Result<TileMap> pixels = apart->compute();
    ASSERT_TRUE(pixels.ok()) << pixels.error().fmt();
    ASSERT_TRUE(update_dialog_preview(s, blending).ok());
    EXPECT_TRUE(same_pixels(*pixels, active_tiles(s)));
    ASSERT_TRUE(commit_dialog_command(s, blending).ok());
    EXPECT_TRUE(same_pixels(*pixels, active_tiles(s))) << "the step renders what the preview showed";
    EXPECT_EQ(undo_names(s).back(), "Edit Filter Blending Options");
}

TEST_F(DialogPreviewTest, TheBlendingDialogNeedsItsPendingEdit) {
    const ScopedOpEntry op(red_step("filter.test.red", "Red Step"));
    EditSession s = smart_session_with(kGrey);
    // Run on a smart object, this leaves a smart filter at index 0 without opening a dialog, so
    // the refusal below is due to the missing pending edit and not to a missing filter.
    ASSERT_TRUE(run_filter_on_active_layer(s, "filter.test.red", {{"step", 0.5f}}).ok());
    EXPECT_EQ(begin_dialog_preview(s, "layer.smart_filter.blending").error(),
              CoreError::message("no smart filter to blend"));
    // Any begin takes the pending edit, even one for another dialog.
    ASSERT_TRUE(smart_filter_blending_params(s, 0).ok());
    ASSERT_TRUE(begin_dialog_preview(s, "filter.test.red").ok());
    // Cancelling does not hand the pending edit back; it has to be requested again before the
    // blending dialog can open.
    end_dialog_preview(s);
    EXPECT_EQ(begin_dialog_preview(s, "layer.smart_filter.blending").error(),
              CoreError::message("no smart filter to blend"));

    ASSERT_TRUE(smart_filter_blending_params(s, 0).ok());
    ASSERT_TRUE(begin_dialog_preview(s, "layer.smart_filter.blending").ok());
    ASSERT_TRUE(commit_dialog_command(s, {{"opacity", 0.f}, {"mode", 0.f}}).ok());
    EXPECT_EQ(undo_names(s).back(), "Edit Filter Blending Options");
    const SmartFilter& filter = s.document.find_layer(*s.active_layer)->smart->filters[0];
    EXPECT_EQ(filter.opacity, 0.f);
    // With the filter at opacity 0 red is back at 0.4, not the 0.9 the filter gives at full
    // strength.
    EXPECT_NEAR(active_tiles(s).read_pixel(2, 2).r, kGrey.r, 1e-6f);  // an invisible filter
}

}  // namespace
}  // namespace orvane
