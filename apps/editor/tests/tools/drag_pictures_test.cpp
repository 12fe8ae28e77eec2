// A window's Move drag and Free Transform turn of a large layer with a drop shadow under a
// Levels adjustment layer, through the tool's own input: while the button is held, every new
// place shows as a picture of the whole stack at the canvas's level, made beside the frames
// (the layer's reduced pixels moved or turned, the shadow and the Levels worked there), with
// nothing recorded (a turned layer keeps its pixels until the handle is let go); the release records the bytes of a
// windowless run of the same drag, and the document's own picture replaces the stand-in.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "canvas/display_textures.h"
#include "canvas/preview_texels.h"
#include "canvas/reduced_layers.h"
#include "support/canvas_texels.h"
#include "commands/core_startup.h"
#include "commands/document_commands.h"
#include "image/live_transform.h"
#include "model/layer_style.h"
#include "support/same_tiles.h"
#include "tools/canvas_harness.h"
#include "tools/free_transform_session.h"
#include "tools/move_tool.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;
using test::FrameInput;

// The steps the document is made with, then those of the drags.
const Names kMade{"New Levels Layer"};
const Names kMoved{"New Levels Layer", "Move"};
const Names kTransformed{"New Levels Layer", "Free Transform"};

constexpr int32_t kDocWidth = 2600, kDocHeight = 1800;
constexpr Rect kBox{48, 40, 2500, 1700};  // the copy: beyond a click's share of a frame
constexpr float kZoom = 0.2f;             // the canvas's level 2
// How far, in mean byte levels, a picture at the level may lie from the exact picture of the
// place: a picture made a level or two further on a busy machine is blockier.
constexpr double kNear = 10.0;

using test::same_tiles;

// The mean difference of two pictures' bytes (the same layout).
double mean_difference(const std::vector<std::vector<uint8_t>>& a, const std::vector<std::vector<uint8_t>>& b) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (size_t k = 0; k < a[i].size() && k < b[i].size(); ++k, ++n) sum += std::abs(int(a[i][k]) - int(b[i][k]));
    return n ? sum / double(n) : 1e9;
}

class DragPictures : public test::CanvasHarness {
protected:
    void SetUp() override {
        CanvasHarness::SetUp();
        start_core(CoreServices{});
        app.canvas.textures = host;
        fresh_document();
    }

    // A patterned background; over it the copy, 64-pixel blocks of colour with a drop
    // shadow; a Levels adjustment layer over both. The copy is active.
    void fresh_document() {
        open_document(kDocWidth, kDocHeight);
        view().zoom = kZoom;
        Document& doc = session().document;
        TileMap& bottom = *doc.layers.front().tiles();
        for (int32_t y = 0; y < kDocHeight; ++y)
            for (int32_t x = 0; x < kDocWidth; ++x)
                bottom.write_pixel(x, y, Rgba{float((x / 40 + y / 50) % 5) / 4.f, 0.3f, float((y / 90) % 3) / 2.f, 1.f});
        std::vector<Rgba> pixels(size_t(kBox.width) * size_t(kBox.height));
        for (int32_t y = 0; y < kBox.height; ++y)
            for (int32_t x = 0; x < kBox.width; ++x)
                pixels[size_t(y) * size_t(kBox.width) + size_t(x)] =
                    Rgba{float((x / 64) % 2), float((y / 64) % 3) / 2.f, float(((x / 64) + (y / 64)) % 2) * 0.7f,
                         (x / 64 + y / 64) % 4 == 0 ? 0.f : 1.f};
        Layer copy = doc.new_raster_layer("Copy");
        copy.content = TileMap::from_pixel_rows(kBox, pixels);
        LayerStyle style;
        style.drop_shadow = Shadow{};
        style.drop_shadow->size = 10.f;
        copy.style = style;
        id = copy.id;
        ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(copy)).ok());
        session().active_layer = id;
        ASSERT_EQ(run_document_command(session(), "layer.adjust.levels", {}).kind, CommandOutcome::Kind::Done);
        doc.layers[2].adjustment->params["in_black"] = 20.f;
        doc.layers[2].adjustment->params["gamma"] = 1.4f;
        session().active_layer = id;
        session().selected_layers = {id};
        view().mark_changed();
        settle_window();
        before = drawn_now();
    }

    static ViewPoint on_screen(float x, float y) { return {kOriginX + x * kZoom, kOriginY + y * kZoom}; }
    const TileMap& copy_tiles() { return *session().document.layer_tiles(id).value(); }
    Rect visible() const { return Rect{0, 0, kDocWidth, kDocHeight}; }
    void window_frame() {
        update_view_textures_within(view(), host, visible(), 0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Window frames until the canvas shows the document exactly and its layers are kept
    // reduced to the level, as a window is a moment after its last edit.
    void settle_window() {
        for (int i = 0; i < 20000; ++i) {
            window_frame();
            const DocView& v = view();
            const bool drawn = !v.texture_job && !v.first_picture_area && !v.textures.empty() &&
                               std::none_of(v.textures.begin(), v.textures.end(), [](const TextureChunk& c) {
                                   return c.stale || c.in_flight || c.building;
                               });
            if (drawn && v.reduced_layers && v.reduced_layers->kept_document_at(session().document, v.texture_level))
                return;
        }
        FAIL() << "the canvas never settled";
    }
    // What the view's chunks show of the document now, at the textures' level.
    test::ChunkTexels drawn_now() { return drawn_of(session().document); }
    test::ChunkTexels drawn_of(const Document& doc) {
        test::ChunkTexels out;
        for (const TextureChunk& c : view().textures) out.push_back(render_view_rect(view(), doc, c.cell, 2).rgba);
        return out;
    }
    // The document with the copy holding `pixels`, as its exact picture at the level.
    test::ChunkTexels drawn_with_copy(const TileMap& pixels) {
        Document doc = session().document.clone();
        *doc.layer_tiles_mut(id).value() = pixels;
        return drawn_of(doc);
    }
    // The stand-in the view is given, chunk by chunk, when it has one.
    std::optional<test::ChunkTexels> stand_in() {
        const PreviewTexels* texels = shown_preview_texels(view());
        if (!texels) return std::nullopt;
        test::ChunkTexels out;
        for (const TextureChunk& c : view().textures) out.push_back(preview_texels_of_rect(*texels, c.cell).rgba);
        return out;
    }
    // The frames of a press at `from`: the input that holds the button there.
    FrameInput pressed_at(ViewPoint from) {
        FrameInput keys;
        keys.pointer = from;
        frame(keys);
        keys.left = true;
        frame(keys);
        return keys;
    }
    // Frames with the button held at `keys`, drawing the canvas as a window does, until the
    // canvas shows a picture at its level of the copy holding `placed` (at most ten seconds);
    // that picture is far from the one before the drag. A picture that does not come fails.
    void held_until_shown(FrameInput keys, const TileMap& placed) {
        const test::ChunkTexels exact = drawn_with_copy(placed);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::optional<test::ChunkTexels> shown;
        while (std::chrono::steady_clock::now() < give_up) {
            frame(keys);
            window_frame();
            shown = stand_in();
            if (shown && mean_difference(*shown, exact) < kNear) break;
        }
        ASSERT_TRUE(shown) << "the drag shows no picture of its place";
        const double near = mean_difference(*shown, exact), far = mean_difference(*shown, before);
        EXPECT_LT(near, kNear) << "the picture stands for the layer at its place";
        EXPECT_GT(far, 4.0 * near) << "the picture shows the layer moved";
    }

    std::shared_ptr<WindowlessTextureHost> host = std::make_shared<WindowlessTextureHost>();
    LayerId id;
    TileMap original;
    test::ChunkTexels before;
};

constexpr int32_t kDx = 200, kDy = 120;  // the Move's offset, whole texels at level 2

TEST_F(DragPictures, AMoveShowsEachOffsetAtTheLevelAndTheReleaseRecordsTheWindowlessBytes) {
    app.tools.tool = "move";
    original = copy_tiles();
    const ViewPoint from = on_screen(1000.f, 900.f), to = on_screen(1000.f + kDx, 900.f + kDy);
    // A windowless run's drag of the same points, for the bytes the release records.
    app.run.settings_frozen = true;
    drag(from, to);
    app.run.settings_frozen = false;
    ASSERT_EQ(undo_names(), kMoved);
    const TileMap expected = copy_tiles();
    EXPECT_TRUE(same_tiles(expected, original.shifted(kDx, kDy)));
    fresh_document();
    original = copy_tiles();

    FrameInput keys = pressed_at(from);
    // Two places on the way, each shown while the button is held there.
    for (const float t : {0.5f, 1.f}) {
        keys.pointer = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        const int32_t dx = int32_t(std::lround(kDx * t)), dy = int32_t(std::lround(kDy * t));
        held_until_shown(keys, original.shifted(dx, dy));
        EXPECT_EQ(undo_names(), kMade);
    }
    keys.left = false;
    frame(keys);
    for (int i = 0; i < 20000 && move_released(app); ++i) {
        frame(keys);
        finish_released_move(app, false);
        window_frame();
    }
    EXPECT_FALSE(move_released(app));
    EXPECT_EQ(undo_names(), kMoved);
    EXPECT_TRUE(same_tiles(copy_tiles(), expected)) << "the release records the windowless run's bytes";
    EXPECT_FALSE(shown_preview_texels(view())) << "the document's own picture replaces the stand-in";
    settle_window();
    EXPECT_EQ(drawn_now(), test::canvas_texels(view(), *host));
}

// The copy's box turned by the rotate zone outside its bottom-right corner, dragged down
// and to the left about the box's centre.
TEST_F(DragPictures, AFreeTransformTurnShowsEachBoxAtTheLevelAndTheCommitRecordsTheWindowlessBytes) {
    const ViewPoint from = on_screen(float(kBox.right() + 60), float(kBox.bottom() + 60));
    const ViewPoint to = on_screen(float(kBox.right() - 300), float(kBox.bottom() + 400));
    // A windowless run warps in its frames: its commit of the same drag.
    app.run.settings_frozen = true;
    app.run_command(nullptr, "edit.free_transform");
    ASSERT_TRUE(app.free_transform);
    EXPECT_FALSE(app.free_transform->apart);
    drag(from, to, {}, 2);
    const TransformQuad committed_quad = app.free_transform->quad;
    app.handle_single_key("Enter", false);
    ASSERT_EQ(undo_names(), kTransformed);
    const TileMap expected = copy_tiles();
    app.run.settings_frozen = false;
    fresh_document();
    original = copy_tiles();

    app.run_command(nullptr, "edit.free_transform");
    ASSERT_TRUE(app.free_transform);
    ASSERT_TRUE(app.free_transform->apart);
    FrameInput keys = pressed_at(from);
    for (const float t : {0.5f, 1.f}) {
        keys.pointer = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        frame(keys);  // the box follows the pointer
        EXPECT_NE(app.free_transform->quad, app.free_transform->initial_quad);
        QuadPoints quad{};
        for (size_t i = 0; i < 4; ++i) quad[i] = MeshPoint{app.free_transform->quad[i].x, app.free_transform->quad[i].y};
        held_until_shown(keys, original.warped_by_quad(kBox, quad).value());
        EXPECT_TRUE(same_tiles(copy_tiles(), original)) << "the layer is warped once the handle is let go";
        EXPECT_EQ(undo_names(), kMade);
    }
    keys.left = false;
    frame(keys);
    EXPECT_EQ(app.free_transform->quad, committed_quad);
    // Once the handle is let go the layer is warped onto the box beside the frames, and
    // shown in place of the stand-in.
    for (int i = 0; i < 20000; ++i) {
        frame(keys);
        window_frame();
        const FreeTransformSession& s = *app.free_transform;
        if (!s.job && s.shown_quad == s.quad) break;
    }
    EXPECT_FALSE(shown_preview_texels(view())) << "the layer's own picture replaces the stand-in";
    app.handle_single_key("Enter", false);
    EXPECT_FALSE(app.free_transform);
    EXPECT_EQ(undo_names(), kTransformed);
    EXPECT_TRUE(same_tiles(copy_tiles(), expected)) << "the commit records the windowless run's bytes";
}

}  // namespace
}  // namespace orvane
