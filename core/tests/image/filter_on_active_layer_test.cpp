/*
 * Checks what happens when a filter or adjustment is run on the active layer: the target is
 * vetted, the pixels change in one undo step, and the run is noted for fading, for repeating and
 * in the recent list. Test operations enter the table through ScopedOpEntry locals, which must
 * stay alive across the run. The history, the fade record and the last filter belong to the
 * session, while the recent list is reached without one and outlives it, so tests that read it
 * clear it first. Further cases cover smart objects, the check by operation id, history labels and
 * the recent list's own order.
 */
#include "image/filter_on_active_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/recent_filters.h"
#include "model/fade_record.h"
#include "model/smart_object.h"
#include "ops/op_table.h"
#include "support/filter_session.h"
#include "support/scoped_op_entry.h"

namespace orvane {
namespace {

using testing::active_tiles;
using testing::described_op;
using testing::ScopedOpEntry;
using testing::session_with_layer;

// Every red channel becomes "level".
OpEntry red_to_level(std::string id, std::string title) {
    return fixed_op_entry(described_op(std::move(id), std::move(title), {{"level", 0.f, 1.f, 0.5f}}),
                          PixelKernel([](float* rgba, size_t count, const ParamMap& p, const OpContext&) {
                              // Pixels arrive as interleaved floats, four per pixel, so index 4 *
                              // i is red; green, blue and alpha are left as they were.
                              for (size_t i = 0; i < count; ++i) rgba[4 * i] = p.at("level");
                          }));
}

// The recent list is shared between tests, so it is emptied on both sides of each one; otherwise a
// result would depend on which test ran before.
class FilterOnActiveLayer : public ::testing::Test {
protected:
    void SetUp() override { clear_recent_filters(); }
    void TearDown() override { clear_recent_filters(); }
};

TEST_F(FilterOnActiveLayer, OneFadeableStepNamedAfterTheTitleThatFeedsTheLists) {
    // The title ends in two ellipsis characters in UTF-8 and both must be gone from the step name
    // and the fade label. The entry is a named local because a temporary would be destroyed before
    // the filter runs.
    const ScopedOpEntry op(red_to_level("filter.test.unsharp", "Unsharp Mask\xE2\x80\xA6\xE2\x80\xA6"));
    EditSession session = session_with_layer(4, 4, Rgba{0.1f, 0.2f, 0.3f, 1.f});
    const TileMap before = active_tiles(session);
    ASSERT_TRUE(run_filter_on_active_layer(session, "filter.test.unsharp", {{"level", 0.75f}}).ok());
    EXPECT_EQ(active_tiles(session).read_pixel(2, 2).r, 0.75f);
    ASSERT_EQ(session.history.undo_count(), 1u);
    EXPECT_EQ(session.history.undo_list().back().step->name(), "Unsharp Mask");
    const FadeRecord* fade = current_fade_record(session);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->label, "Unsharp Mask");
    // The fade record holds the picture from before the filter, and it does so by sharing tiles
    // with it instead of copying them.
    EXPECT_TRUE(fade->pixels.shares_all_tiles_with(before));
    EXPECT_EQ(recent_filters_list(), (std::vector<std::string>{"filter.test.unsharp"}));
    ASSERT_TRUE(session.last_filter.has_value());
    EXPECT_EQ(session.last_filter->op, "filter.test.unsharp");
    EXPECT_EQ(session.last_filter->params, (ParamMap{{"level", 0.75f}}));
}

TEST_F(FilterOnActiveLayer, AnAdjustmentBecomesTheLastFilterButNeverARecentOne) {
    const ScopedOpEntry op(red_to_level("image.adjust.test_levels", "Levels\xE2\x80\xA6"));
    EditSession session = session_with_layer(2, 2, Rgba{0.1f, 0.2f, 0.3f, 1.f});
    ASSERT_TRUE(run_filter_on_active_layer(session, "image.adjust.test_levels", {}).ok());
    // The two records follow different rules: an id under image.adjust is kept as the last filter
    // for repeating but is left out of the recent list.
    EXPECT_TRUE(recent_filters_list().empty());
    ASSERT_TRUE(session.last_filter.has_value());
    EXPECT_EQ(session.last_filter->op, "image.adjust.test_levels");
    EXPECT_EQ(session.history.undo_list().back().step->name(), "Levels");
}

TEST_F(FilterOnActiveLayer, RefusalsInTheirOrderChangeNothing) {
    const ScopedOpEntry op(red_to_level("filter.test.red", "Red"));
    struct Case {
        const char* what;
        std::function<void(EditSession&)> arrange;
        std::string op;
        CoreError error;
    };
    // The cases also pin the order of the checks. The adjustment id is not registered by this
    // test, yet a type layer is refused for its type and not as an unknown operation, so the layer
    // is vetted before the lookup. An active id that matches no layer reads the same as having
    // none.
    const Case cases[] = {
        {"no active layer", [](EditSession& s) { s.active_layer.reset(); }, "filter.test.red",
         CoreError::message("no active layer")},
        {"vanished layer", [](EditSession& s) { s.active_layer = LayerId{999}; }, "filter.test.red",
         CoreError::message("no active layer")},
        {"type layer, filter",
         [](EditSession& s) {
             s.document.layers.back().text = TextMeta{};
             s.document.layers.back().props.locked = true;  // the type check comes first
         },
         "filter.test.red",
         CoreError::message("type layer: rasterize it or convert it to a smart object before running a filter")},
        {"type layer, adjustment", [](EditSession& s) { s.document.layers.back().text = TextMeta{}; },
         "image.adjust.test", CoreError::message("type layer: rasterize it before adjusting its colours")},
        {"locked", [](EditSession& s) { s.document.layers.back().props.locked = true; }, "filter.test.red",
         CoreError::message("layer is locked")},
        {"pixels locked", [](EditSession& s) { s.document.layers.back().props.lock_pixels = true; },
         "filter.test.red", CoreError::message("layer is locked")},
        {"unknown operation", [](EditSession&) {}, "filter.test.none",
         CoreError::message("unknown operation filter.test.none")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh session for each case, so that a lock or text set by one arrangement cannot
        // cause the next refusal.
        EditSession session = session_with_layer(2, 2, Rgba{0.1f, 0.2f, 0.3f, 1.f});
        c.arrange(session);
        const Status status = run_filter_on_active_layer(session, c.op, {});
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error(), c.error);
        // A refusal must leave all four records untouched: the history, the fade record, the last
        // filter and the recent list.
        EXPECT_EQ(session.history.undo_count(), 0u);
        EXPECT_EQ(current_fade_record(session), nullptr);
        EXPECT_FALSE(session.last_filter.has_value());
        EXPECT_TRUE(recent_filters_list().empty());
    }
}

TEST_F(FilterOnActiveLayer, GroupsAreRefusedButTransparencyLocksAreNot) {
    const ScopedOpEntry op(red_to_level("filter.test.red", "Red"));
    EditSession session = session_with_layer(2, 2, Rgba{0.1f, 0.2f, 0.3f, 1.f});
    // Unlike the pixel lock and the full lock, this one does not stop a filter.
    session.document.layers.back().props.lock_transparency = true;
    EXPECT_TRUE(run_filter_on_active_layer(session, "filter.test.red", {}).ok());

    EditSession grouped = session_with_layer(2, 2, Rgba{0.1f, 0.2f, 0.3f, 1.f});
    // Swapping the raster content for a list of children is what turns the layer into a group; its
    // id stays the same and is the one named in the error.
    grouped.document.layers.back().content = LayerChildren{};
    const Status group = run_filter_on_active_layer(grouped, "filter.test.red", {});
    ASSERT_FALSE(group.ok());
    EXPECT_EQ(group.error(), CoreError::is_group(*grouped.active_layer));

}

TEST_F(FilterOnActiveLayer, ASmartObjectTakesTheOperationAsASmartFilter) {
    const ScopedOpEntry op(red_to_level("filter.test.red", "Red"));
    EditSession smart = session_with_layer(2, 2, Rgba{0.1f, 0.2f, 0.3f, 1.f});
    auto record = std::make_unique<SmartObject>();
    // The embedded document gets the layer's size and a copy of its pixels, and the quad places it
    // 1:1 at 2 × 2, because the layer's pixels will be rendered again from these contents.
    record->document.width = 2;
    record->document.height = 2;
    Layer inner = record->document.new_raster_layer("Inner");
    *inner.tiles() = *smart.document.layers.back().tiles();
    record->document.layers.push_back(std::move(inner));
    record->quad = unit_quad(2.f, 2.f);
    // The layer takes ownership here, so record is null from now on.
    smart.document.layers.back().smart = std::move(record);
    ASSERT_TRUE(run_filter_on_active_layer(smart, "filter.test.red", {{"level", 0.75f}}).ok());
    EXPECT_EQ(smart.history.undo_list().back().step->name(), "Red");
    const Layer& layer = smart.document.layers.back();
    // The operation is stored with its parameters on the smart object instead of being applied
    // once to the layer's pixels.
    ASSERT_EQ(layer.smart->filters.size(), 1u);
    EXPECT_EQ(layer.smart->filters[0].op, "filter.test.red");
    EXPECT_EQ(layer.smart->filters[0].params, (ParamMap{{"level", 0.75f}}));
    // The pixels are the re-rendered contents with the filter; nothing to fade.
    EXPECT_EQ(layer.tiles()->read_pixel(1, 1).r, 0.75f);
    EXPECT_EQ(smart.last_filter->op, "filter.test.red");
    EXPECT_EQ(current_fade_record(smart), nullptr);
}

TEST(CheckOpTargetLayer, TypeLayersTakeOnlyTheirOwnIds) {
    EditSession session = session_with_layer(2, 2, Rgba{0, 0, 0, 1});
    const LayerId id = *session.active_layer;
    EXPECT_TRUE(check_op_target_layer(session, "filter.blur.gaussian", id).ok());  // a pixel layer
    session.document.layers.back().text = TextMeta{};
    // Ids that pass on a type layer. filter.convert_smart does so despite its filter prefix, and
    // the bare layer. shows that the prefix alone is enough.
    for (const char* passes : {"filter.convert_smart", "image.crop", "layer.", "image.rotate.180"})
        EXPECT_TRUE(check_op_target_layer(session, passes, id).ok()) << passes;
    // The refusal goes by id as well: filter.last is refused as a filter whatever it would repeat.
    for (const char* refused : {"filter.blur.gaussian", "filter.last", "image.adjust.levels", "image.auto_tone"})
        EXPECT_FALSE(check_op_target_layer(session, refused, id).ok()) << refused;
    // A layer id that is not in the document passes, so an ok from this check does not prove that
    // the layer exists; run_filter_on_active_layer reports that case itself.
    EXPECT_TRUE(check_op_target_layer(session, "filter.blur.gaussian", LayerId{999}).ok());
}

TEST(OpHistoryLabel, OnlyTheUnicodeEllipsisIsTakenOff) {
    const ScopedOpEntry a(fixed_op_entry(described_op("test.label.a", "Gaussian Blur\xE2\x80\xA6"), NoKernel{}));
    // Three ASCII dots are part of the title and stay, unlike the single ellipsis character in the
    // entry above.
    const ScopedOpEntry b(fixed_op_entry(described_op("test.label.b", "Posterize..."), NoKernel{}));
    EXPECT_EQ(op_history_label("test.label.a"), "Gaussian Blur");
    EXPECT_EQ(op_history_label("test.label.b"), "Posterize...");
    // An unknown id yields an empty label and not an error.
    EXPECT_EQ(op_history_label("test.label.none"), "");
}

TEST(RecentFilters, NewestFiveOncePerIdFrontOnRepeat) {
    // This test does not use the fixture, so it clears the shared list itself at both ends.
    clear_recent_filters();
    EXPECT_FALSE(recent_filter_at(0).has_value());
    // Six ids go into a list that holds five, so filter.f0, the oldest, drops out and index 5 is
    // past the end.
    for (int i = 0; i < 6; ++i) remember_recent_filter("filter.f" + std::to_string(i), {{"i", float(i)}});
    EXPECT_EQ(recent_filters_list(),
              (std::vector<std::string>{"filter.f5", "filter.f4", "filter.f3", "filter.f2", "filter.f1"}));
    EXPECT_FALSE(recent_filter_at(5).has_value());
    // A repeated id moves to the front with its new parameters (i goes from 2 to 20) and adds no
    // second entry, so the list keeps its five ids and filter.f1 is not pushed out.
    remember_recent_filter("filter.f2", {{"i", 20.f}});
    EXPECT_EQ(recent_filters_list(),
              (std::vector<std::string>{"filter.f2", "filter.f5", "filter.f4", "filter.f3", "filter.f1"}));
    EXPECT_EQ(recent_filter_at(0)->params, (ParamMap{{"i", 20.f}}));
    record_recent_filter_if_filter("image.adjust.levels", {});
    EXPECT_EQ(recent_filters_list().front(), "filter.f2");
    clear_recent_filters();
}

}  // namespace
}  // namespace orvane
