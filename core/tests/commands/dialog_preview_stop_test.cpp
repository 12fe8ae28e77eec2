// A detached preview update stopped while it runs, for the slow filters: it ends as
// "stopped", the layer keeps showing the update shown before, and the update worked out
// after it gives the bytes of one that was never stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/cancel_flag.h"
#include "commands/core_startup.h"
#include "commands/dialog_preview.h"
#include "ops/apply_op.h"
#include "support/filter_session.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;

// Waves with fine noise, off the 8-bit grid, a transparent corner: every filter has
// edges, tones and alpha to work on.
EditSession photo_session(int32_t w, int32_t h) {
    EditSession s = testing::session_with_layer(w, h, Rgba{0.f, 0.f, 0.f, 0.f});
    TileMap& tiles = *s.document.find_layer_mut(*s.active_layer)->tiles();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t n = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u;
            n ^= n >> 13;
            n *= 0x5BD1E995u;
            const float noise = float(n >> 8) * (1.f / 16777216.f) - 0.5f;
            const float a = x < 40 && y < 30 ? 0.f : 1.f;
            tiles.write_pixel(x, y,
                              Rgba{0.5f + 0.4f * std::sin(float(x) * 0.05f) + 0.08f * noise,
                                   0.5f + 0.4f * std::cos(float(y) * 0.07f) - 0.05f * noise,
                                   0.3f + 0.2f * std::sin(float(x + y) * 0.03f), a});
        }
    return s;
}

// The filters whose previews took longest on a whole photo, one of each kind of loop.
const char* const kSlowFilters[] = {
    "filter.blur.radial",                  "filter.stylize.oil_paint",        "filter.blur.smart",
    "filter.blur.surface",                 "filter.noise.reduce",             "filter.pixelate.facet",
    "filter.pixelate.crystallize",         "filter.pixelate.pointillize",     "filter.artistic.dry_brush",
    "filter.brush_strokes.angled_strokes", "filter.brush_strokes.dark_strokes", "filter.brush_strokes.crosshatch",
    "filter.artistic.underpainting",       "filter.artistic.palette_knife",   "filter.blur_gallery.path",
    "filter.sharpen.shake_reduction",      "filter.stylize.extrude",          "filter.render.tree",
    "filter.blur.lens",                    "filter.pixelate.color_halftone",  "filter.stylize.wind",
    "filter.render.fibers",                "filter.stylize.diffuse",          "filter.artistic.neon_glow",
    // Filters whose time lies in the shared plane passes, the rank and median windows, the
    // distortion source and the 3 × 3 edge kernels.
    "filter.artistic.cutout",              "filter.sketch.chrome",            "filter.artistic.plastic_wrap",
    "filter.artistic.sponge",              "filter.sketch.reticulation",      "filter.brush_strokes.sprayed_strokes",
    "filter.brush_strokes.accented_edges", "filter.sketch.plaster",           "filter.sketch.stamp",
    "filter.artistic.paint_daubs",         "filter.distort.ocean_ripple",     "filter.distort.twirl",
    "filter.distort.polar",                "filter.distort.wave",             "filter.distort.zigzag",
    "filter.distort.pinch",                "filter.distort.ripple",           "filter.distort.shear",
    "filter.distort.displace",             "filter.render.lens_flare",        "filter.pixelate.mezzotint",
    "filter.noise.median",                 "filter.noise.dust",               "filter.other.minimum",
    "filter.other.maximum",                "filter.stylize.find_edges",       "filter.sharpen.edges",
    "filter.noise.despeckle",              "filter.blur.motion",              "filter.video.de_interlace",
    // Filters whose own passes were serial or whole-height: per-pixel offsets, focus levels,
    // grout lines, a histogram.
    "filter.brush_strokes.spatter",        "filter.blur_gallery.field",       "filter.texture.mosaic_tiles",
    "filter.brush_strokes.ink_outlines",
};

Result<TileMap> compute(const EditSession& s) {
    std::optional<DetachedPreview> work = detach_dialog_preview(s, ParamMap{});
    if (!work) return CoreError::message("no detached preview");
    return work->compute();
}

// Works the update out on this thread while another raises its flag `delay` after the work
// began. The raising thread is under way before the work begins and waits on the clock
// without sleeping, so that no wake-up of a busy machine's scheduler comes between.
Result<TileMap> compute_stopped_after(const EditSession& s, Clock::duration delay) {
    std::optional<DetachedPreview> work = detach_dialog_preview(s, ParamMap{});
    if (!work) return CoreError::message("no detached preview");
    std::atomic<bool> stop{false}, began{false}, running{false};
    std::atomic<Clock::rep> began_at{0};
    std::thread raiser([&] {
        running.store(true);
        while (!began.load()) std::this_thread::yield();
        const Clock::time_point at = Clock::time_point(Clock::duration(began_at.load())) + delay;
        while (Clock::now() < at) std::this_thread::yield();
        stop.store(true);
    });
    while (!running.load()) std::this_thread::yield();
    Result<TileMap> out = [&] {
        const CancelScope scope(stop);
        began_at.store(Clock::now().time_since_epoch().count());
        began.store(true);
        return work->compute();
    }();
    raiser.join();
    return out;
}

// Raised a quarter of the way through a run that is not stopped; when the run ended whole
// (the flag came after the work's last look at it, or after the work, on a busy machine),
// again with a shorter delay, down to none. A busy machine may leave the raising thread
// without a processor for the whole of a short run, many times over: the attempts go on
// for up to a minute. A run that never stops ends in an error other than stopped.
Result<TileMap> compute_stopped_midway(const EditSession& s, Clock::duration whole_run) {
    const Clock::time_point give_up = Clock::now() + std::chrono::minutes(1);
    Clock::duration delay = whole_run / 4;
    for (int attempt = 0; attempt < 12 || Clock::now() < give_up; ++attempt, delay /= 2) {
        Result<TileMap> out = compute_stopped_after(s, delay);
        if (!out.ok()) return out;
    }
    return CoreError::message("the work ended whole every time the flag was raised");
}

class DialogPreviewStop : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { start_core(CoreServices{}); }
};

TEST_P(DialogPreviewStop, AStoppedUpdateEndsStoppedAndChangesNothingShown) {
    EditSession s = photo_session(300, 220);
    const TileMap before = testing::active_tiles(s);
    ASSERT_TRUE(begin_dialog_preview(s, GetParam()).ok());

    // The first run also fills what later runs find ready (tables, recycled buffers), so
    // the second one times a run like the stopped one.
    Result<TileMap> first = compute(s);
    ASSERT_TRUE(first.ok()) << first.error().fmt();
    ASSERT_FALSE(testing::same_pixels(*first, before)) << "the filter changes nothing here";
    ASSERT_TRUE(show_detached_preview(s, *s.active_layer, *first).ok());
    const auto t0 = Clock::now();
    const Result<TileMap> whole = compute(s);
    const Clock::duration took = Clock::now() - t0;
    ASSERT_TRUE(whole.ok()) << whole.error().fmt();
    EXPECT_TRUE(testing::same_pixels(*whole, *first));
    const TileMap shown = testing::active_tiles(s);
    const size_t history = s.history.undo_list().size();

    const Result<TileMap> stopped = compute_stopped_midway(s, took);
    ASSERT_FALSE(stopped.ok());
    EXPECT_TRUE(stopped.error().is_stopped()) << stopped.error().fmt();
    EXPECT_TRUE(testing::same_pixels(testing::active_tiles(s), shown));
    EXPECT_EQ(s.history.undo_list().size(), history);

    const Result<TileMap> after = compute(s);
    ASSERT_TRUE(after.ok()) << after.error().fmt();
    EXPECT_TRUE(testing::same_pixels(*after, *whole));

    end_dialog_preview(s);
    EXPECT_TRUE(testing::same_pixels(testing::active_tiles(s), before));
}

INSTANTIATE_TEST_SUITE_P(SlowFilters, DialogPreviewStop, ::testing::ValuesIn(kSlowFilters),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* p = info.param; *p; ++p) name += std::isalnum(uint8_t(*p)) ? *p : '_';
                             return name;
                         });

// Each of these filters checks the flag itself: raised before it starts, the filter
// ends stopped (not with a partly filtered map) before its first pass.
TEST_F(DialogPreviewStop, EachFilterEndsStoppedUnderAFlagRaisedBeforehand) {
    const EditSession s = photo_session(64, 48);
    const TileMap& tiles = testing::active_tiles(s);
    OpContext context;
    context.rect = Rect{0, 0, 64, 48};
    std::atomic<bool> stop{true};
    const CancelScope scope(stop);
    for (const char* id : kSlowFilters) {
        const ApplyOpResult out = apply_op(id, tiles, nullptr, ParamMap{}, context);
        ASSERT_FALSE(out.ok()) << id;
        EXPECT_TRUE(out.error().is_stopped()) << id << ": " << out.error().fmt();
    }
}

}  // namespace
}  // namespace orvane
