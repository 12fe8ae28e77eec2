// What a Quick Selection stroke, a Paint Bucket click and a Magic Eraser click leave when
// their work on a large picture is done beside the frames, set beside the same gesture
// worked out in its frame (as windowless runs do): the same selection after every dab,
// the same pixels, the same steps. Escape during a stroke puts the selection back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <hwy/targets.h>

#include "case_name.h"
#include "pixels/vector_target.h"
#include "selection/mask_reads.h"
#include "tools/canvas_harness.h"
#include "tools/selection_work_frame.h"
#include "tools/tool_commits.h"

namespace orvane {
namespace {

using test::FrameInput;

// A picture whose regions of similar colour have ragged edges: bands of three colours
// broken by a fixed hash, over an opaque layer (the background).
void paint_pattern(Document& doc, LayerId id) {
    // An ASSERT in a void helper returns from that helper alone, so a failure here is recorded
    // while the calling test carries on.
    Result<TileMap*> tiles = doc.layer_tiles_mut(id);
    ASSERT_TRUE(tiles.ok());
    for (int32_t y = 0; y < int32_t(doc.height); ++y)
        for (int32_t x = 0; x < int32_t(doc.width); ++x) {
            // Unsigned products wrap around by definition, so the hash, and with it the picture,
            // is the same in every run.
            const uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u);
            // Pixel (100, 80) has 100 / 90 + 80 / 70 = 2 and lies in band 2; where its hash
            // divides by 11, the sum becomes 3 and the pixel takes band 0. These strays are what
            // break up the band edges.
            const int band = ((x / 90 + y / 70) + ((h >> 7) % 11 == 0 ? 1 : 0)) % 3;
            // Noise of 0 to 4 steps of 1/255 on one channel, small beside the differences between
            // the bands, so a region is similar in colour without being flat.
            const float k = float((h >> 3) % 5) / 255.f;
            const Rgba c = band == 0 ? Rgba{0.9f - k, 0.2f, 0.1f, 1.f}
                           : band == 1 ? Rgba{0.1f, 0.3f + k, 0.8f, 1.f}
                                       : Rgba{0.2f, 0.8f, 0.2f + k, 1.f};
            (*tiles)->write_pixel(x, y, c);
        }
}

// The mask's values over the document, compared bit for bit.
std::vector<float> mask_values(const std::optional<MaskTiles>& mask, int32_t w, int32_t h) {
    // No selection reads as an empty list, and two empty lists compare equal, so a test that
    // expects a selection must also check that the list is not empty.
    if (!mask) return {};
    return mask_values_in_rect(*mask, Rect{0, 0, w, h});
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
    // Comparing bytes is stricter than == on floats: 0.f and -0.f differ here, and a NaN equals a
    // NaN of the same bits. The empty check keeps null data pointers away from memcmp.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

class WorkApart : public test::CanvasHarness {
protected:
    static constexpr int32_t kW = 1100, kH = 1000;  // over a frame's share of a fill

    void SetUp() override {
        test::CanvasHarness::SetUp();
        fresh_picture();
    }
    // Opens a new document in place of the last one, so a run starts with the pattern unedited and
    // no undo steps from the run before. Tests that play a gesture twice depend on this between
    // the two.
    void fresh_picture() {
        open_document(kW, kH);
        ASSERT_TRUE(session().active_layer_id().ok());
        paint_pattern(session().document, *session().active_layer_id());
        app.tool_options.quick_select_mode = 1;
    }
    // Windowless runs work every step out in its frame; a window does large ones apart.
    void in_frame(bool yes) { app.run.settings_frozen = yes; }
    // Frames until every part added so far is set in the document.
    void frames_until_applied() {
        // Waits without applying anything until progress reaches 1, then sets the finished parts
        // in one call; missing progress counts as 0. The stroke itself may still be running
        // afterwards. After 3000 turns of 2 ms it gives up without a failure, which leaves the
        // caller's comparison to show it.
        for (int i = 0; i < 3000 && app.selection_work.running(); ++i) {
            if (app.selection_work.progress().value_or(0.0) >= 1.0) {
                finish_selection_work(app);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Applies whatever is ready on each turn until the work has ended, and fails if it is still
    // running after 3000 turns. When nothing is running it returns at once, so runs worked out in
    // the frame can call it too.
    void frames_until_done() {
        for (int i = 0; i < 3000 && app.selection_work.running(); ++i) {
            finish_selection_work(app);
            if (app.selection_work.running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(app.selection_work.running());
    }
    std::vector<float> selection_now() { return mask_values(session().document.selection, kW, kH); }
    // Flattens the active layer into one list for same_bits. A missing layer or failed read gives
    // an empty list, which is why the fill test also checks that the pixels are not empty.
    std::vector<float> layer_bytes() {
        std::vector<float> out;
        const Result<LayerId> id = session().active_layer_id();
        if (!id.ok()) return out;
        const Result<const TileMap*> tiles = std::as_const(session().document).layer_tiles(*id);
        if (!tiles.ok()) return out;
        // The sorted order makes two lists comparable, and the coordinates put before a tile's
        // values make equal pixels in another tile, or an extra stored tile, count as a
        // difference.
        for (const TileCoord& c : (*tiles)->sorted_coords()) {
            out.push_back(float(c.tx));
            out.push_back(float(c.ty));
            const float* t = (*tiles)->tile(c.tx, c.ty);
            out.insert(out.end(), t, t + kColorTileFloats);
        }
        return out;
    }
};

struct StrokeCase {
    const char* what;
    float brush;
    bool subtract_second;  // a second stroke with Alt over the first one's area
    bool all_layers;
};

// WithParamInterface adds the parameter alone, because WorkApart is already a gtest fixture.
class QuickStrokeApart : public WorkApart, public ::testing::WithParamInterface<StrokeCase> {
protected:
    // The selection after each dab of the strokes, and the steps at the end.
    struct Record {
        // Holds one entry for each call of the drag callback and a last one taken after the work
        // has ended.
        std::vector<std::vector<float>> after_dab;
        std::vector<std::string> steps;
    };
    // Expects a fresh picture, which the test opens before a second call; otherwise the strokes
    // would add to the earlier selection and steps.
    Record play(bool apart) {
        const StrokeCase& c = GetParam();
        in_frame(!apart);
        app.set_active_tool("quick_select");
        app.tool_options.brush[0] = c.brush;
        app.tool_options.sample_all_layers = c.all_layers;
        Record r;
        const auto each = [&](int, FrameInput&) {
            // Without this wait the selection read here would depend on how far the work had got,
            // and could not be set beside the framed run's at the same dab.
            if (apart) frames_until_applied();
            r.after_dab.push_back(selection_now());
        };
        drag(screen(300, 300), screen(700, 520), {}, 6, each);
        // The second stroke crosses the first one's path near (503, 412), so there is selected
        // area for Alt to take away.
        if (c.subtract_second) {
            FrameInput alt;
            alt.alt = true;
            drag(screen(500, 350), screen(520, 700), alt, 4, each);
        }
        frames_until_done();
        r.after_dab.push_back(selection_now());
        r.steps = undo_names();
        return r;
    }
};

// The framed run is made once, before a vector target is forced, and serves as the reference for
// the runs on all targets. A difference can therefore come from working apart or from the target.
TEST_P(QuickStrokeApart, GivesTheSelectionOfEachDabAndTheStepsOfTheStrokeInTheFrame) {
    const Record framed = play(false);
    EXPECT_FALSE(app.selection_work.running());
    fresh_picture();
    app.set_active_tool("quick_select");
    app.tool_options.brush[0] = GetParam().brush;
    in_frame(false);
    // A short stroke first proves that work really is left running in this mode. Otherwise the
    // comparison below could pass with both runs worked out in the frame.
    drag(screen(300, 300), screen(310, 300), {}, 1, [&](int, FrameInput&) {
        EXPECT_TRUE(app.selection_work.running()) << "the dabs are worked out beside the frames";
    });
    frames_until_done();
    // Beside the frames, on every vector target, the same selection after each dab.
    const std::vector<std::string> targets = runnable_vector_targets();
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(force_vector_target(target).ok());
        fresh_picture();
        const Record apart = play(true);
        // The loop indexes both records by the framed one's size, so a differing count must stop
        // the test here.
        ASSERT_EQ(apart.after_dab.size(), framed.after_dab.size());
        for (size_t i = 0; i < framed.after_dab.size(); ++i) {
            EXPECT_FALSE(framed.after_dab[i].empty()) << "dab " << i;
            EXPECT_TRUE(same_bits(apart.after_dab[i], framed.after_dab[i])) << "the selection after dab " << i;
        }
        EXPECT_EQ(apart.steps, framed.steps);
    }
    // Zero lifts the forced target, so that later tests in the process choose theirs as usual.
    hwy::SetSupportedTargetsForTest(0);
}

INSTANTIATE_TEST_SUITE_P(Strokes, QuickStrokeApart,
                         ::testing::Values(StrokeCase{"one stroke of a wide brush", 300.f, false, false},
                                           StrokeCase{"a stroke and one taking from it", 320.f, true, false},
                                           StrokeCase{"the composite read", 300.f, false, true}),
                         test::NameFromWhat{});

// A finished first stroke gives Escape a selection to return to, so that restoring it can be told
// from merely clearing the selection.
TEST_F(WorkApart, EscapeDuringAStrokePutsTheSelectionBackAndTheRestOfItDoesNothing) {
    in_frame(false);
    app.set_active_tool("quick_select");
    app.tool_options.brush[0] = 300.f;
    drag(screen(60, 60), screen(100, 70), {}, 2);
    frames_until_done();
    const std::vector<float> before = selection_now();
    const std::vector<std::string> steps = undo_names();
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(steps.size(), 1u);
    drag(screen(450, 380), screen(560, 400), {}, 6, [&](int k, FrameInput&) {
        // Waiting for the first dabs to show makes sure Escape has a visible change to take back.
        if (k == 1) {
            frames_until_applied();
            EXPECT_FALSE(same_bits(selection_now(), before)) << "the stroke's first dabs show";
        }
        if (k == 2) {
            ASSERT_TRUE(app.selection_work.running());
            app.handle_single_key("Escape", false);
            // No frame runs between the key and these checks: the key handler itself must stop the
            // work and restore the selection. The drag then goes on with its remaining moves,
            // which must not start the stroke again.
            EXPECT_FALSE(app.selection_work.running());
            EXPECT_TRUE(same_bits(selection_now(), before)) << "Escape put the selection back at once";
        }
    });
    frames_until_done();
    // About 100 ms of further frames give late results of the dropped work a chance to arrive and
    // be applied by mistake.
    for (int i = 0; i < 20; ++i) {
        finish_selection_work(app);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(same_bits(selection_now(), before)) << "no dab of the dropped stroke shows";
    EXPECT_EQ(undo_names(), steps) << "the dropped stroke recorded nothing";
    EXPECT_FALSE(app.tool_input.quick_stroke_apart.has_value());
}

struct ClickCase {
    const char* what;
    const char* tool;
    bool all_layers, anti_alias, contiguous, with_selection;
};

class FillClickApart : public WorkApart, public ::testing::WithParamInterface<ClickCase> {
protected:
    // The layer's name is kept along with pixels and steps, so a click that changes the layer
    // itself is compared as well.
    struct Record {
        std::vector<float> pixels;
        std::vector<std::string> steps;
        std::string layer_name;
    };
    // Opens its own fresh picture, so the test can call it repeatedly without preparation.
    Record play(bool apart) {
        const ClickCase& c = GetParam();
        fresh_picture();
        if (c.with_selection) {
            // Covers x 200 to 899 and y 100 to 699, fully selected left of x = 550 and half
            // selected from there on. Setting it directly in the document records no step, so the
            // click's step stays the single one the test expects.
            MaskTiles m;
            for (int32_t y = 100; y < 700; ++y)
                for (int32_t x = 200; x < 900; ++x) m.write_value(x, y, x < 550 ? 1.f : 0.5f);
            session().document.selection = std::move(m);
        }
        in_frame(!apart);
        app.set_active_tool(c.tool);
        app.tool_options.sample_all_layers = c.all_layers;
        app.tool_options.anti_alias = c.anti_alias;
        app.tool_options.contiguous = c.contiguous;
        app.tool_options.tolerance = 40.f;
        // A yellow unlike the three band colours, so a bucket fill shows in the pixels.
        app.tools.foreground = {0.95f, 0.85f, 0.05f};
        // The centre of pixel (450, 330), which lies in band (5 + 4) % 3 = 0 and in the fully
        // selected half of the mask.
        handle_fill_retouch_tools(app, c.tool, ViewPoint{450.5f, 330.5f}, 0);
        EXPECT_EQ(app.selection_work.running(), apart) << "a window works the click out beside the frames";
        frames_until_done();
        // A click refused with an alert could leave both runs equally unchanged, and the
        // comparison would then pass for nothing.
        EXPECT_TRUE(app.messages.alerts.empty()) << (app.messages.alerts.empty() ? "" : app.messages.alerts.front());
        Record r{layer_bytes(), undo_names(), {}};
        if (const Result<LayerId> id = session().active_layer_id(); id.ok())
            r.layer_name = session().document.find_layer(*id)->props.name;
        return r;
    }
};

// Both ways are played on each target, and the framed pixels are also held against those of the
// first target, so agreement is checked between the two ways and across targets.
TEST_P(FillClickApart, LeavesThePixelsAndStepsOfTheClickWorkedOutInItsFrame) {
    const std::vector<std::string> targets = runnable_vector_targets();
    ASSERT_FALSE(targets.empty());
    std::vector<float> first;
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(force_vector_target(target).ok());
        const Record framed = play(false);
        const Record apart = play(true);
        ASSERT_EQ(framed.steps.size(), 1u);
        EXPECT_EQ(apart.steps, framed.steps);
        EXPECT_EQ(apart.layer_name, framed.layer_name);
        EXPECT_FALSE(framed.pixels.empty());
        EXPECT_TRUE(same_bits(apart.pixels, framed.pixels)) << "the same pixels, bit for bit";
        if (first.empty()) first = framed.pixels;
        EXPECT_TRUE(same_bits(framed.pixels, first)) << "the same pixels on every vector target";
    }
    hwy::SetSupportedTargetsForTest(0);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, FillClickApart,
    ::testing::Values(ClickCase{"bucket", "paint_bucket", false, false, true, false},
                      ClickCase{"bucket anti aliased within a soft selection", "paint_bucket", false, true, true, true},
                      ClickCase{"bucket of the composite anywhere", "paint_bucket", true, false, false, false},
                      ClickCase{"eraser of the background", "magic_eraser", false, false, true, false},
                      ClickCase{"eraser anti aliased within a soft selection", "magic_eraser", false, true, true, true},
                      ClickCase{"eraser of the composite", "magic_eraser", true, true, true, false}),
    test::NameFromWhat{});

// No frame is run between the click and Escape, so the fill has had no chance to be applied; the
// frames after it check that a late result is not written either.
TEST_F(WorkApart, EscapeDropsAFillBeforeItShows) {
    in_frame(false);
    app.set_active_tool("paint_bucket");
    const std::vector<float> before = layer_bytes();
    handle_fill_retouch_tools(app, "paint_bucket", ViewPoint{450.5f, 330.5f}, 0);
    ASSERT_TRUE(app.selection_work.running());
    app.handle_single_key("Escape", false);
    EXPECT_FALSE(app.selection_work.running());
    for (int i = 0; i < 20; ++i) {
        finish_selection_work(app);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(undo_names().empty());
    EXPECT_TRUE(same_bits(layer_bytes(), before));
}

}  // namespace
}  // namespace orvane
