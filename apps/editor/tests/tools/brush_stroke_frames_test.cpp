// A Brush stroke in a window, through the canvas's own input, on a layer with a drop shadow
// at 100 %: the frames draw the dabs as they come; the release's frame composites nothing
// and makes no texture, the stroke's area with the shadow's reach around it is drawn again
// by a job beside the frames, and the canvas ends with the texels of a fresh picture.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "canvas/beside_frames.h"
#include "canvas/display_textures.h"
#include "model/layer_style.h"
#include "tools/canvas_harness.h"

namespace orvane {
namespace {

class BrushStrokeFrames : public test::CanvasHarness {
protected:
    static constexpr int32_t kW = 1500, kH = 1100;  // four chunks
    void SetUp() override {
        test::CanvasHarness::SetUp();
        open_document(kW, kH);
        Document& doc = session().document;
        Layer paint = doc.new_raster_layer("Paint");
        paint.style = LayerStyle{};
        paint.style->drop_shadow = Shadow{};
        paint.style->drop_shadow->distance = 40.f;  // reaching well past the dabs
        paint.style->drop_shadow->size = 6.f;
        const LayerId id = paint.id;
        doc.layers.push_back(std::move(paint));
        session().active_layer = id;
        view().mark_changed();
        app.set_active_tool("brush");
        app.tool_options.brush = {24.f, 1.f};
        update_view_textures(view(), textures);
    }
    Rect whole() const { return Rect{0, 0, kW, kH}; }
    void textures_frame() { update_view_textures_within(view(), textures, whole(), 1.0); }
    bool settled() {
        const DocView& v = view();
        if (v.texture_job || v.dirty_rect || waits_beside_frames(v)) return false;
        for (const TextureChunk& c : v.textures)
            if (c.stale || c.in_flight || c.redo) return false;
        return true;
    }
    void frames_until_settled() {
        for (int i = 0; i < 20000 && !settled(); ++i) {
            textures_frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(settled());
    }
    // Every chunk's texels are those of its cell drawn afresh from the document.
    void expect_fresh_picture() {
        for (const TextureChunk& c : view().textures) {
            const auto made = textures->made.find(reinterpret_cast<uintptr_t>(c.texture.handle()));
            ASSERT_NE(made, textures->made.end());
            EXPECT_EQ(made->second.rgba, render_view_rect(view(), session().document, c.cell, 0).rgba) << c.name;
        }
    }
    void stroke() {
        drag(screen(300.f, 200.f), screen(1200.f, 700.f), {}, 8, [&](int, test::FrameInput&) { textures_frame(); });
    }
};

TEST_F(BrushStrokeFrames, TheReleasesFrameDrawsNothingAndTheShadowsReachIsDrawnBesideTheFrames) {
    // The drag's frames draw every dab themselves: on a busy machine the allowance would send
    // some beside the frames, and that job's picture could land in the frame after the
    // release, which is what this test tells apart from the release's own work.
    set_small_pieces_allowance(false);
    struct AllowanceBack {
        ~AllowanceBack() { set_small_pieces_allowance(true); }
    } allowance_back;
    const size_t made = textures->next;
    stroke();
    ASSERT_EQ(undo_names(), std::vector<std::string>{"Brush"});
    const size_t drawn = textures->updates.size() + textures->fills.size();
    textures_frame();      // the first frame after the release
    EXPECT_EQ(textures->updates.size() + textures->fills.size(), drawn);
    EXPECT_TRUE(view().texture_job);
    frames_until_settled();
    EXPECT_EQ(textures->next, made) << "a chunk was made anew";
    expect_fresh_picture();
}

// Dabs beyond the frame's allowance (here every dab, as if each pixel took a second) are
// drawn beside the frames, and the picture still ends exact.
TEST_F(BrushStrokeFrames, DabsBeyondTheFramesAllowanceAreDrawnBesideTheFrames) {
    BesideFrames& times = beside_frames_of(view());
    bool beside = false;
    drag(screen(300.f, 200.f), screen(1200.f, 700.f), {}, 8, [&](int, test::FrameInput&) {
        times.piece_seconds_per_pixel = 1.0;
        const size_t before = textures->updates.size();
        const bool job_before = view().texture_job != nullptr;
        textures_frame();
        // A frame that showed no job's picture drew nothing itself.
        if (!job_before) {
            EXPECT_EQ(textures->updates.size(), before);
        }
        beside = beside || view().texture_job || waits_beside_frames(view());
    });
    EXPECT_TRUE(beside);
    frames_until_settled();
    expect_fresh_picture();
}

}  // namespace
}  // namespace orvane
