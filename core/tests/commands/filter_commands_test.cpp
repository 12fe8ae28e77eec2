/*
 * Runs the filter and edit commands by id on small sessions and checks the pixels, the undo steps,
 * the fade record and the recent-filter list they leave. The repeat command filter.last gets most
 * of the attention: it takes the newest recent filter, else the session's last operation with
 * parameters, else the last blur or sharpen command. The recent list lives outside the session, so
 * the fixture empties it around each test and a new session alone does not reset it. Small test
 * operations with simple arithmetic are put in the operation table, so that the number of runs can
 * be read off a pixel.
 */
#include "commands/filter_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "base/parallel.h"
#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "image/blur_sharpen_command.h"
#include "image/recent_filters.h"
#include "model/fade_record.h"
#include "ops/op_table.h"
#include "support/filter_session.h"
#include "support/scoped_op_entry.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::active_tiles;
using testing::described_op;
using testing::ScopedOpEntry;
using testing::session_with_layer;

// Adds "step" to red on every run.
OpEntry red_step(std::string id, std::string title) {
    return fixed_op_entry(described_op(std::move(id), std::move(title), {{"step", 0.f, 1.f, 0.1f}}),
                          PixelKernel([](float* rgba, size_t count, const ParamMap& p, const OpContext&) {
                              // Pixels are interleaved RGBA floats, so 4 * i is red. Adding
                              // instead of assigning makes repeats visible: 0.25 and then 0.5
                              // leave 0.75. The map must hold step, since at does not supply a
                              // missing key.
                              for (size_t i = 0; i < count; ++i) rgba[4 * i] += p.at("step");
                          }));
}

class FilterCommands : public ::testing::Test {
protected:
    // The recent list is cleared here as well as in TearDown, so entries left by tests outside
    // this fixture cannot decide what filter.last repeats.
    void SetUp() override {
        register_filter_commands();
        register_edit_commands();
        clear_recent_filters();
    }
    void TearDown() override { clear_recent_filters(); }
};

TEST_F(FilterCommands, DesaturateIsOneFadeableStepWeightedInStraightRgba) {
    EditSession session = session_with_layer(3, 1, Rgba{0.8f, 0.4f, 0.2f, 1.f});
    session.document.selection = MaskTiles{};
    // Pixel 0 is selected by a quarter, pixel 1 fully, and pixel 2 is not written, so it has to
    // keep its colour.
    session.document.selection->write_value(0, 0, 0.25f);
    session.document.selection->write_value(1, 0, 1.f);
    const CommandOutcome out = run_document_command(session, "image.adjust.desaturate", {});
    ASSERT_EQ(out.kind, CommandOutcome::Kind::Done) << out.error_message;
    // The grey is the mean of the largest and smallest channel, less a tiny offset: (0.8 + 0.2) /
    // 2 - 0.000002 = 0.499998. Green, the middle channel, plays no part. The comparisons below are
    // exact, so the offset matters.
    const float l = (0.8f + 0.2f) * 0.5f - 0.000002f;
    const Rgba quarter = active_tiles(session).read_pixel(0, 0);
    // The selection value mixes old and new colour: red goes a quarter of the way from 0.8 to
    // 0.499998, about 0.725, and green from 0.4 to about 0.425.
    EXPECT_EQ(quarter.r, 0.8f + 0.25f * (l - 0.8f));
    EXPECT_EQ(quarter.g, 0.4f + 0.25f * (l - 0.4f));
    EXPECT_EQ(quarter.a, 1.f);
    EXPECT_EQ(active_tiles(session).read_pixel(1, 0), (Rgba{l, l, l, 1.f}));
    EXPECT_EQ(active_tiles(session).read_pixel(2, 0), (Rgba{0.8f, 0.4f, 0.2f, 1.f}));
    EXPECT_EQ(session.history.undo_list().back().step->name(), "Desaturate");
    ASSERT_NE(current_fade_record(session), nullptr);
    EXPECT_EQ(current_fade_record(session)->label, "Desaturate");
    EXPECT_TRUE(recent_filters_list().empty());  // a document command, not a filter run

    // A missing layer is reported as an Error with a text, not as Unavailable.
    session.active_layer.reset();
    const CommandOutcome none = run_document_command(session, "image.adjust.desaturate", {});
    EXPECT_EQ(none.kind, CommandOutcome::Kind::Error);
    EXPECT_EQ(none.error_message, "No active layer");
}

TEST_F(FilterCommands, LastFilterWithNothingRecordedIsDoneAndRecordsNothing) {
    EditSession session = session_with_layer(2, 2, Rgba{0.1f, 0.2f, 0.3f, 1.f});
    // Having nothing to repeat counts as success, so the outcome alone does not tell whether a
    // filter ran; the undo count does.
    EXPECT_EQ(run_document_command(session, "filter.last", {}).kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(session.history.undo_count(), 0u);
    EXPECT_FALSE(session.changed);
}

TEST_F(FilterCommands, LastFilterRepeatsTheNewestRecentFilterElseTheSessionsLastOne) {
    // The title ends in three escaped bytes that the undo step's name below must not carry.
    const ScopedOpEntry filter(red_step("filter.test.step", "Step\xE2\x80\xA6"));
    const ScopedOpEntry adjust(red_step("image.adjust.test_step", "Adjust"));
    EditSession session = session_with_layer(2, 2, Rgba{0.f, 0.2f, 0.3f, 1.f});
    remember_recent_filter("filter.test.step", {{"step", 0.25f}});
    ASSERT_EQ(run_document_command(session, "filter.last", {}).kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(active_tiles(session).read_pixel(0, 0).r, 0.25f);
    EXPECT_EQ(session.history.undo_list().back().step->name(), "Step");

    // With the recent list empty, the session's own record is used. Red was 0.25 from the first
    // run, and this step of 0.5 brings it to 0.75.
    clear_recent_filters();
    session.last_filter = LastFilter{"image.adjust.test_step", {{"step", 0.5f}}};
    ASSERT_EQ(run_document_command(session, "filter.last", {}).kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(active_tiles(session).read_pixel(0, 0).r, 0.75f);
    EXPECT_EQ(session.history.undo_count(), 2u);
}

TEST_F(FilterCommands, LastFilterFallsBackToTheLastBlurOrSharpenCommandWithItsExactValues) {
    EditSession session = session_with_layer(1, 1, Rgba{});
    testing::fill_tile_pattern(*session.document.layers.back().tiles(), 0, 0);
    // The second session starts from the same pattern and gets the command twice directly, which
    // is what one run plus one repeat must equal.
    EditSession twice = session_with_layer(1, 1, Rgba{});
    testing::fill_tile_pattern(*twice.document.layers.back().tiles(), 0, 0);
    // Radius and amount 1.5 only repeat as given when the record keeps floats.
    ASSERT_TRUE(run_blur_sharpen_command(session, "filter.sharpen.unsharp_mask", 1.5f, 1.5f).ok());
    const CommandOutcome out = run_document_command(session, "filter.last", {});
    ASSERT_EQ(out.kind, CommandOutcome::Kind::Done) << out.error_message;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(run_blur_sharpen_command(twice, "filter.sharpen.unsharp_mask", 1.5f, 1.5f).ok());
    EXPECT_TRUE(testing::same_pixels(active_tiles(session), active_tiles(twice)));
    EXPECT_EQ(session.history.undo_count(), 2u);
    EXPECT_EQ(session.history.undo_list().back().step->name(), "Unsharp Mask");
    EXPECT_EQ(current_fade_record(session)->label, "Unsharp Mask");

    // The last operation run with parameters comes first.
    const ScopedOpEntry adjust(red_step("image.adjust.test_step", "Adjust"));
    session.last_filter = LastFilter{"image.adjust.test_step", {{"step", 0.5f}}};
    // The expected value is taken before the run, because the two sharpening passes leave no round
    // number here.
    const float red = active_tiles(session).read_pixel(3, 3).r;
    ASSERT_EQ(run_document_command(session, "filter.last", {}).kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(active_tiles(session).read_pixel(3, 3).r, red + 0.5f);
}

TEST_F(FilterCommands, EditClearIsTheClearCommand) {
    EditSession session = session_with_layer(3, 3, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    const CommandOutcome out = run_document_command(session, "edit.clear", {});
    ASSERT_EQ(out.kind, CommandOutcome::Kind::Done) << out.error_message;
    // No selection is set in this test, so the clear takes the whole layer.
    EXPECT_TRUE(active_tiles(session).empty());
    EXPECT_EQ(session.history.undo_list().back().step->name(), "Clear");
}

TEST_F(FilterCommands, ClearAndDesaturateGiveTheSameBytesOnOneWorkerAndOnAll) {
    const auto run_all = [](size_t workers) {
        // The pool size holds until the lambda returns, so both commands run under it. The results
        // are copied out because each session ends with its loop pass.
        ScopedPoolSize pool(workers);
        std::vector<TileMap> results;
        for (const char* id : {"edit.clear", "image.adjust.desaturate"}) {
            // A new session for each command keeps desaturate from starting on the layer that
            // clear has changed.
            EditSession session = session_with_layer(1, 1, Rgba{});
            TileMap& tiles = *session.document.layers.back().tiles();
            for (int32_t tx = 0; tx < 3; ++tx)
                for (int32_t ty = 0; ty < 2; ++ty) testing::fill_tile_pattern(tiles, tx, ty);
            session.document.selection = MaskTiles{};
            for (int32_t y = 0; y < 512; y += 3)
                for (int32_t x = 0; x < 700; x += 2) session.document.selection->write_value(x, y, float(x % 7) / 6.f);
            EXPECT_EQ(run_document_command(session, id, {}).kind, CommandOutcome::Kind::Done);
            results.push_back(active_tiles(session));
        }
        return results;
    };
    const std::vector<TileMap> one = run_all(1);
    // hardware_concurrency may return 0 or 1; at least two workers are needed for the comparison
    // to mean anything.
    const std::vector<TileMap> all = run_all(std::max(2u, std::thread::hardware_concurrency()));
    ASSERT_EQ(one.size(), all.size());
    for (size_t i = 0; i < one.size(); ++i) {
        SCOPED_TRACE(i);
        // Two empty maps would also compare as equal, so an empty result must fail on its own.
        EXPECT_FALSE(one[i].empty());
        EXPECT_TRUE(testing::same_pixels(one[i], all[i]));
    }
}

TEST_F(FilterCommands, RecentFilterNumbersAndTheirRefusals) {
    const ScopedOpEntry filter(red_step("filter.test.step", "Step"));
    EditSession session = session_with_layer(2, 2, Rgba{0.f, 0.2f, 0.3f, 1.f});
    remember_recent_filter("filter.test.step", {{"step", 0.125f}});
    // Three spellings of index 0. Each run adds 0.125 to red, which gives 0.375 and three undo
    // steps.
    for (const char* id : {"filter.recent.0", "filter.recent.+0", "filter.recent.000"}) {
        SCOPED_TRACE(id);
        const CommandOutcome out = run_document_command(session, id, {});
        EXPECT_EQ(out.kind, CommandOutcome::Kind::Done) << out.error_message;
    }
    EXPECT_EQ(active_tiles(session).read_pixel(0, 0).r, 0.375f);
    // The list still has one entry after three repeats, so index 1 is refused like the malformed
    // numbers. The last id shows that the prefix is cut off once only: cutting it repeatedly would
    // leave a valid 0.
    for (const char* id : {"filter.recent.", "filter.recent.+", "filter.recent.-1", "filter.recent.1a",
                           "filter.recent.18446744073709551616", "filter.recent.1", "filter.recent.++0",
                           "filter.recent. 0", "filter.recent.filter.recent.0"}) {
        SCOPED_TRACE(id);
        const CommandOutcome out = run_document_command(session, id, {});
        EXPECT_EQ(out.kind, CommandOutcome::Kind::Error);
        EXPECT_EQ(out.error_message, "No such recent filter");
    }
    EXPECT_EQ(session.history.undo_count(), 3u);
}

TEST_F(FilterCommands, AParameterlessOperationRunsAtOnceAndFilterLastRepeatsIt) {
    const ScopedOpEntry average(fixed_op_entry(described_op("filter.test.flat", "Flat"),
                                               PixelKernel([](float* rgba, size_t count, const ParamMap&, const OpContext&) {
                                                   // Green is set, not added to, so the second run
                                                   // changes no pixel. It must still record an undo
                                                   // step of its own.
                                                   for (size_t i = 0; i < count; ++i) rgba[4 * i + 1] = 0.5f;
                                               })));
    // This operation is in the table, so the refusal below comes from its having parameters and
    // not from an unknown id.
    const ScopedOpEntry with_params(red_step("filter.test.step", "Step"));
    EditSession session = session_with_layer(2, 2, Rgba{0.f, 0.2f, 0.3f, 1.f});
    ASSERT_EQ(run_document_command(session, "filter.test.flat", {}).kind, CommandOutcome::Kind::Done);
    ASSERT_EQ(run_document_command(session, "filter.last", {}).kind, CommandOutcome::Kind::Done);
    ASSERT_EQ(session.history.undo_count(), 2u);
    EXPECT_EQ(session.history.undo_list().front().step->name(), "Flat");
    EXPECT_EQ(session.history.undo_list().back().step->name(), "Flat");
    // Two runs of the same operation leave a single entry in the recent list.
    EXPECT_EQ(recent_filters_list(), (std::vector<std::string>{"filter.test.flat"}));
    // An operation with parameters is not run by its id alone.
    EXPECT_NE(run_document_command(session, "filter.test.step", {}).kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(session.history.undo_count(), 2u);
}

TEST(ParseRecentFilterIndex, UnsignedDecimalWithOneOptionalPlus) {
    EXPECT_EQ(parse_recent_filter_index("0"), 0u);
    EXPECT_EQ(parse_recent_filter_index("+0"), 0u);
    EXPECT_EQ(parse_recent_filter_index("0004"), 4u);
    // The largest 64-bit value is still accepted. One more must be refused, because wrapping round
    // would turn it into the valid index 0.
    EXPECT_EQ(parse_recent_filter_index("18446744073709551615"), 18446744073709551615ull);
    for (const char* bad : {"", "+", "-1", "1a", "18446744073709551616", "++1", " 1", "1 "})
        EXPECT_FALSE(parse_recent_filter_index(bad).has_value()) << bad;
}

}  // namespace
}  // namespace orvane
