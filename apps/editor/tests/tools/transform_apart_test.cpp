// A Free Transform of a layer beyond a frame's share in a window: each new box is warped
// beside the frames, one at a time and the newest next, while the layer keeps showing the
// last box made; the commit takes the box shown (or waits for the one under way) and
// records the step and the bytes of a windowless run, which warps in its frames (on every
// vector target). Escape while a box is made gives the layer its pixels back. A large warp,
// dragged as pictures, has its layer warped through the mesh beside the frames once the
// drag ends, shown in place of the pictures until the next drag, and its commit takes it
// the same way.
#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "pixels/vector_target.h"
#include "support/same_tiles.h"
#include "tools/canvas_harness.h"
#include "tools/free_transform_session.h"
#include "tools/warp_session.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;
using test::FrameInput;

// 2500 × 1700 pixels on one layer: beyond a click's share of a frame.
constexpr Rect kBox{50, 40, 2500, 1700};
constexpr float kZoom = 0.2f;

using test::same_tiles;

class TransformApart : public test::CanvasHarness {
protected:
    void SetUp() override {
        CanvasHarness::SetUp();
        fresh_document();
    }
    void TearDown() override {
        hwy::SetSupportedTargetsForTest(0);
        CanvasHarness::TearDown();
    }
    // The document at 1/5 so the whole box lies on the canvas, with a patterned layer.
    void fresh_document() {
        open_document(2600, 1800);
        view().zoom = kZoom;
        std::vector<Rgba> pixels(size_t(kBox.width) * size_t(kBox.height));
        for (int32_t y = 0; y < kBox.height; ++y)
            for (int32_t x = 0; x < kBox.width; ++x)
                pixels[size_t(y) * size_t(kBox.width) + size_t(x)] =
                    Rgba{float((x * 7 + y) % 256) / 255.f, float((x ^ y) % 256) / 255.f, 0.4f, 1.f};
        Document& doc = session().document;
        Layer layer = doc.new_raster_layer("Layer 1");
        layer.content = TileMap::from_pixel_rows(kBox, pixels);
        id = layer.id;
        ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, doc.layers.size()}, std::move(layer)).ok());
        session().active_layer = id;
        original = *session().document.layer_tiles(id).value();
    }
    static ViewPoint on_screen(float x, float y) { return {kOriginX + x * kZoom, kOriginY + y * kZoom}; }
    const TileMap& layer() { return *session().document.layer_tiles(id).value(); }
    // Distort: the bottom-right corner dragged out by (100, 50) document pixels.
    void drag_corner() {
        app.run_command(nullptr, "edit.transform.distort");
        ASSERT_TRUE(app.free_transform);
        drag(on_screen(float(kBox.right()), float(kBox.bottom())),
             on_screen(float(kBox.right() + 100), float(kBox.bottom() + 50)));
    }
    // Frames until no box is being made and the layer shows the current one.
    void frames_until_shown() {
        FrameInput still;
        still.pointer = on_screen(10.f, 10.f);
        for (int i = 0; i < 4000; ++i) {
            frame(still);
            const FreeTransformSession& s = *app.free_transform;
            if (!s.job && s.shown_quad == s.quad) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FAIL() << "the box was never shown";
    }
    // What a windowless run (which warps in its frames) shows after the drag, and records
    // after Enter.
    struct InFrame {
        TileMap shown, committed;
        TransformQuad quad{};
    };
    InFrame in_frame() {
        InFrame out;
        app.run.settings_frozen = true;
        drag_corner();
        EXPECT_FALSE(app.free_transform->apart);
        out.shown = layer();
        out.quad = app.free_transform->quad;
        app.handle_single_key("Enter", false);
        EXPECT_EQ(undo_names(), Names{"Free Transform"});
        out.committed = layer();
        app.run.settings_frozen = false;
        fresh_document();
        return out;
    }

    void commit_takes_the_box_shown();
    // `check` on a fresh document, once per vector target this machine runs.
    template <class F>
    void on_every_vector_target(F check) {
        for (const std::string& target : runnable_vector_targets()) {
            SCOPED_TRACE(target);
            ASSERT_TRUE(force_vector_target(target).ok());
            fresh_document();
            check();
        }
    }

    LayerId id;
    TileMap original;
};

// The warp: a drag of the mesh's inside point (1, 1) by (60, 40) document pixels.
class WarpApart : public TransformApart {
protected:
    void drag_mesh() {
        // Half a second of the toolkit's time first: a press where the last drag began
        // would be a double-click, which commits a warp.
        for (int i = 0; i < 40; ++i) frame(FrameInput{on_screen(10.f, 10.f)});
        app.run_command(nullptr, "edit.transform.warp");
        ASSERT_TRUE(app.warp_session);
        const ViewPoint p = app.warp_session->mesh[5];
        drag(on_screen(p.x, p.y), on_screen(p.x + 60.f, p.y + 40.f));
    }
    void shows_the_mesh_between_drags();
    void frames_until_layers_show_mesh() {
        FrameInput still;
        still.pointer = on_screen(10.f, 10.f);
        for (int i = 0; i < 4000; ++i) {
            frame(still);
            const WarpSession& s = *app.warp_session;
            if (!s.job && s.layers_show_mesh && s.shown_mesh == s.mesh) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FAIL() << "the layers never showed the mesh";
    }
    // A windowless run's commit of the same drag.
    TileMap committed_in_frame() {
        app.run.settings_frozen = true;
        drag_mesh();
        EXPECT_FALSE(app.warp_session->preview.empty()) << "a large warp is dragged as pictures";
        app.handle_single_key("Enter", false);
        EXPECT_EQ(undo_names(), Names{"Warp"});
        TileMap out = layer();
        app.run.settings_frozen = false;
        fresh_document();
        return out;
    }
};

// Pixels are resampled: on every vector target.
TEST_F(WarpApart, TheLayersShowTheMeshBetweenDragsAndTheCommitTakesThem) {
    on_every_vector_target([this] { shows_the_mesh_between_drags(); });
}

void WarpApart::shows_the_mesh_between_drags() {
    const TileMap expected = committed_in_frame();
    drag_mesh();
    ASSERT_FALSE(app.warp_session->preview.empty());
    EXPECT_TRUE(layer().sorted_coords().empty()) << "the drag shows the pictures, the layer emptied";
    frames_until_layers_show_mesh();
    EXPECT_TRUE(same_tiles(layer(), expected)) << "the layer shows the mesh's warp itself";
    EXPECT_TRUE(undo_names().empty());
    // The next drag shows the pictures again.
    const ViewPoint p = app.warp_session->mesh[6];
    int drag_frames = 0;
    drag(on_screen(p.x, p.y), on_screen(p.x - 150.f, p.y + 100.f), {}, 4, [&](int, FrameInput&) {
        if (app.warp_session->drag_state == WarpDragState::None) return;
        ++drag_frames;
        EXPECT_FALSE(app.warp_session->layers_show_mesh);
        EXPECT_TRUE(layer().sorted_coords().empty());
    });
    EXPECT_GT(drag_frames, 0);
    const WarpGrid second = app.warp_session->mesh;
    frames_until_layers_show_mesh();
    app.handle_single_key("Enter", false);
    EXPECT_FALSE(app.warp_session);
    EXPECT_EQ(undo_names(), Names{"Warp"});
    // The windowless run's commit of both drags.
    const TileMap shown_then_committed = layer();
    ASSERT_TRUE(session().undo().ok());
    EXPECT_TRUE(same_tiles(layer(), original));
    app.run.settings_frozen = true;
    fresh_document();
    app.run_command(nullptr, "edit.transform.warp");
    app.warp_session->mesh = second;
    app.warp_session->dirty = true;
    frame(FrameInput{on_screen(10.f, 10.f)});
    app.handle_single_key("Enter", false);
    EXPECT_TRUE(same_tiles(layer(), shown_then_committed));
}

TEST_F(WarpApart, EnterRightAfterTheDragWaitsForTheMeshAndEscapeGivesThePixelsBack) {
    const TileMap expected = committed_in_frame();
    drag_mesh();
    frame(FrameInput{on_screen(10.f, 10.f)});  // the mesh's warp starts beside the frames
    app.handle_single_key("Enter", false);
    EXPECT_EQ(undo_names(), Names{"Warp"});
    EXPECT_TRUE(same_tiles(layer(), expected));
    fresh_document();
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "after the layers showed the mesh" : "while the mesh is made");
        drag_mesh();
        if (shown) frames_until_layers_show_mesh();
        app.handle_single_key("Escape", false);
        EXPECT_FALSE(app.warp_session);
        EXPECT_TRUE(undo_names().empty());
        EXPECT_TRUE(same_tiles(layer(), original));
    }
}

TEST_F(TransformApart, EachBoxIsMadeBesideTheFramesAndTheCommitTakesTheOneShown) {
    on_every_vector_target([this] { commit_takes_the_box_shown(); });
}

void TransformApart::commit_takes_the_box_shown() {
    const InFrame expected = in_frame();
    drag_corner();
    ASSERT_TRUE(app.free_transform->apart);
    EXPECT_EQ(app.free_transform->quad, expected.quad) << "the box follows the pointer at once";
    EXPECT_TRUE(undo_names().empty());
    // Whatever box the layer shows meanwhile is one of the drag's, made whole.
    if (app.free_transform->shown_quad == app.free_transform->initial_quad) {
        EXPECT_TRUE(same_tiles(layer(), original));
    }
    frames_until_shown();
    EXPECT_TRUE(same_tiles(layer(), expected.shown));
    EXPECT_TRUE(undo_names().empty());
    app.handle_single_key("Enter", false);
    EXPECT_FALSE(app.free_transform);
    EXPECT_EQ(undo_names(), Names{"Free Transform"});
    EXPECT_TRUE(same_tiles(layer(), expected.committed));
    ASSERT_TRUE(session().undo().ok());
    EXPECT_TRUE(same_tiles(layer(), original));
    ASSERT_TRUE(session().redo().ok());
    EXPECT_TRUE(same_tiles(layer(), expected.committed));
}

TEST_F(TransformApart, EnterWhileTheLastBoxIsMadeWaitsForItAndRecordsTheSameStep) {
    const InFrame expected = in_frame();
    drag_corner();
    app.handle_single_key("Enter", false);
    EXPECT_FALSE(app.free_transform);
    EXPECT_EQ(undo_names(), Names{"Free Transform"});
    EXPECT_TRUE(same_tiles(layer(), expected.committed));
}

TEST_F(TransformApart, EscapeGivesTheLayerItsPixelsBackWhateverIsUnderWay) {
    for (const bool first_shown : {false, true}) {
        SCOPED_TRACE(first_shown ? "after the box was shown" : "while the box is made");
        drag_corner();
        if (first_shown) frames_until_shown();
        app.handle_single_key("Escape", false);
        EXPECT_FALSE(app.free_transform);
        EXPECT_TRUE(undo_names().empty());
        EXPECT_TRUE(same_tiles(layer(), original));
    }
}

}  // namespace
}  // namespace orvane
