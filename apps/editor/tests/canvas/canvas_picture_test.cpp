#include "canvas/canvas_picture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "canvas/display_textures.h"
#include "canvas/view_geometry.h"
#include "support/gui_context.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

// One toolkit frame whose background draw list the picture is painted into.
class PictureFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::NewFrame();
        painter_ = ImGui::GetBackgroundDrawList();
    }
    void TearDown() override {
        ImGui::EndFrame();
    }

    DocView view_with_chunks(uint32_t w, uint32_t h) {
        auto made = new_document_view("doc", int32_t(w), int32_t(h), {1, 1, 1, 1}, 72.f);
        DocView v = std::move(std::get<DocView>(made));
        update_view_textures(v, host_);
        return v;
    }
    // Draw commands of the painter that use the texture.
    size_t commands_with(platform::TextureHandle t) const {
        size_t n = 0;
        for (const ImDrawCmd& c : painter_->CmdBuffer)
            if (c.TextureId == t && c.ElemCount > 0) ++n;
        return n;
    }
    size_t vertices() const { return size_t(painter_->VtxBuffer.Size); }

    test::GuiContext gui_{ImVec2(2000.f, 2000.f)};
    ImDrawList* painter_ = nullptr;
    std::shared_ptr<test::RecordingTextureHost> host_ = std::make_shared<test::RecordingTextureHost>();
};

TEST(CanvasPicture, CheckerSquaresAreEightTexelsStartingWhite) {
    const std::vector<uint8_t> t = checker_texels();
    ASSERT_EQ(t.size(), 16u * 16u * 4u);
    auto at = [&](int x, int y) { return t[size_t(y * 16 + x) * 4]; };
    EXPECT_EQ(at(0, 0), 255);
    EXPECT_EQ(at(7, 7), 255);
    EXPECT_EQ(at(8, 0), 204);
    EXPECT_EQ(at(0, 8), 204);
    EXPECT_EQ(at(15, 15), 255);
    EXPECT_EQ(t[3], 255);
}

TEST_F(PictureFrame, UnrotatedChunksOutsideTheClipCostNothing) {
    DocView v = view_with_chunks(3000, 100);
    ASSERT_EQ(v.textures.size(), 3u);
    painter_->PushClipRect(ImVec2(0.f, 0.f), ImVec2(1500.f, 500.f));
    const size_t before = vertices();
    draw_document_chunks(v, *painter_, ImVec2(0.f, 0.f));
    EXPECT_EQ(vertices() - before, 8u);  // two rectangles
    EXPECT_EQ(commands_with(v.textures[0].texture.handle()) + commands_with(v.textures[1].texture.handle()), 2u);
    EXPECT_EQ(commands_with(v.textures[2].texture.handle()), 0u);
    painter_->PopClipRect();
}

TEST_F(PictureFrame, BorderSidesFadeOnlyOffTheQuarterTurns) {
    struct Case {
        float angle;
        bool flip;
        size_t vertices;
    };
    // One chunk on every border: four sides of four extra vertices when rotated by 30°.
    for (const Case c : {Case{30.f, false, 20}, Case{90.f, false, 4}, Case{-90.f, false, 4}, Case{0.f, true, 4},
                         Case{-30.f, true, 20}}) {
        DocView v = view_with_chunks(100, 80);
        v.view_angle = c.angle;
        v.flip = c.flip;
        const size_t before = vertices();
        draw_document_chunks(v, *painter_, ImVec2(100.f, 100.f));
        EXPECT_EQ(vertices() - before, c.vertices) << c.angle << " " << c.flip;
    }
    // An inner chunk of a rotated view has no border side.
    DocView wide = view_with_chunks(3000, 80);
    wide.view_angle = 30.f;
    const size_t before = vertices();
    draw_document_chunks(wide, *painter_, ImVec2(100.f, 100.f));
    // left chunk: left, top, bottom; middle: top, bottom; right: top, right, bottom.
    EXPECT_EQ(vertices() - before, 3u * 4u + (3u + 2u + 3u) * 4u);
}

TEST_F(PictureFrame, CheckerFollowsTheVisiblePartAndPatternCopiesAreBounded) {
    platform::OwnedTexture checker;
    ensure_checker_texture(checker, host_);
    ASSERT_TRUE(checker);
    EXPECT_TRUE(host_->sampling.repeat);
    DocView v = view_with_chunks(100, 100);
    v.pan = {-50.f, 0.f};
    CanvasPictureInput in{ImVec2(0.f, 0.f), ImVec2(400.f, 400.f), checker.handle(), false};
    const int before = painter_->VtxBuffer.Size;
    draw_canvas_picture(v, *painter_, in);
    // The checker starts at the canvas edge with its texture coordinates shifted.
    const ImDrawVert& first = painter_->VtxBuffer[before];
    EXPECT_EQ(first.pos.x, 0.f);
    EXPECT_EQ(first.uv.x, 50.f / 16.f);

    // Checker and document: four vertices each, then four for every copy.
    auto drawn = [&](const DocView& view) {
        const size_t before = vertices();
        draw_canvas_picture(view, *painter_, in);
        return vertices() - before;
    };
    in.pattern_preview = true;
    // A 1 × 1 document at zoom 1 is below two points: no copies.
    EXPECT_EQ(drawn(view_with_chunks(1, 1)), 8u);
    // 100 px at zoom 0.05 is 5 points: 81 × 81 copies pass the 400 limit.
    DocView far = view_with_chunks(100, 100);
    far.zoom = 0.05f;
    EXPECT_EQ(drawn(far), 8u);
    // Within it, columns 0 … 5 and rows 0 … 4 of the panned document: 29 copies.
    EXPECT_EQ(drawn(v), 8u + 29u * 4u);
    // A rotated view has none: the checker mesh, the chunk and its four fringes only.
    v.view_angle = 10.f;
    EXPECT_EQ(drawn(v), 4u + 4u + 4u * 4u);
}

TEST_F(PictureFrame, WithoutRepeatSamplingTheCheckerIsLaidInCopiesWithinTheTexture) {
    platform::OwnedTexture checker;
    ensure_checker_texture(checker, host_);
    for (float angle : {0.f, 30.f}) {
        DocView v = view_with_chunks(100, 50);
        v.view_angle = angle;
        v.pan = {-20.f, 0.f};
        const int before = painter_->VtxBuffer.Size;
        draw_canvas_picture(v, *painter_, {ImVec2(0.f, 0.f), ImVec2(400.f, 400.f), checker.handle(), false, false});
        // Only texture coordinates a renderer without wrapping accepts.
        for (int i = before; i < painter_->VtxBuffer.Size; ++i) {
            const ImVec2 uv = painter_->VtxBuffer[i].uv;
            ASSERT_TRUE(uv.x >= 0.f && uv.x <= 1.f && uv.y >= 0.f && uv.y <= 1.f) << angle << " vertex " << i;
        }
        // Unrotated, the copies start at the canvas edge: columns 1 … 6 of the 7, four rows,
        // then the one chunk.
        if (angle == 0.f) {
            EXPECT_EQ(painter_->VtxBuffer.Size - before, 4 * (6 * 4) + 4);
        }
    }
}

TEST(CanvasPicture, MovePreviewTintIsWhiteAtTheRoundedOpacity) {
    struct Case {
        float opacity;
        unsigned alpha;
    };
    for (const Case c : {Case{1.f, 255}, Case{0.5f, 128}, Case{0.3f, 77}, Case{0.f, 0}, Case{-1.f, 0}, Case{2.f, 255},
                         Case{std::nanf(""), 0}}) {
        const ImU32 tint = move_preview_tint(c.opacity);
        EXPECT_EQ((tint >> IM_COL32_A_SHIFT) & 0xFF, c.alpha) << c.opacity;
        EXPECT_EQ(tint & 0x00FFFFFFu, 0x00FFFFFFu) << c.opacity;
    }
}

TEST_F(PictureFrame, MovePreviewIsCutToTheDocumentAndSkippedWhollyOutside) {
    DocView v = view_with_chunks(100, 80);
    v.pan = {10.f, 5.f};
    MovePreview preview;
    preview.texture = platform::OwnedTexture(host_, host_->create(1, 1, std::vector<uint8_t>(4, 255).data(), {}));
    preview.x = 10;
    preview.y = 10;
    preview.width = 40;
    preview.height = 20;
    preview.opacity = 0.5f;
    CanvasPictureInput in{ImVec2(0.f, 0.f), ImVec2(400.f, 400.f), nullptr, false, true, &preview};
    // Pushed 30 px left, half of it lies off the document: the quad starts at the
    // document's left edge and its texture coordinates start half-way.
    preview.offset_x = -30;
    size_t before = vertices();
    draw_canvas_picture(v, *painter_, in);
    ASSERT_EQ(commands_with(preview.texture.handle()), 1u);
    const ImDrawVert* q = &painter_->VtxBuffer[int(vertices() - 4)];
    EXPECT_EQ(q[0].pos.x, 10.f);
    EXPECT_EQ(q[0].pos.y, 15.f);
    EXPECT_EQ(q[2].pos.x, 30.f);
    EXPECT_EQ(q[2].pos.y, 35.f);
    EXPECT_FLOAT_EQ(q[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(q[0].uv.y, 0.f);
    EXPECT_FLOAT_EQ(q[2].uv.x, 1.f);
    EXPECT_FLOAT_EQ(q[2].uv.y, 1.f);
    EXPECT_EQ(q[0].col, move_preview_tint(0.5f));
    EXPECT_EQ(vertices() - before, 4u + 4u);  // the chunk, then the preview
    // Wholly outside (right of the document): nothing of the preview is drawn.
    preview.offset_x = 95;
    before = vertices();
    draw_canvas_picture(v, *painter_, in);
    EXPECT_EQ(vertices() - before, 4u);
    // Rotated, the cut rectangle is mapped through the view like the chunks.
    preview.offset_x = 0;
    v.view_angle = 90.f;
    before = vertices();
    draw_canvas_picture(v, *painter_, in);
    EXPECT_EQ(vertices() - before, 4u + 4u);
    const ImDrawVert* r = &painter_->VtxBuffer[int(vertices() - 4)];
    const ViewPoint corner{10.f, 10.f};
    const ViewPoint expect = view_document_to_screen(Quad{corner, corner, corner, corner}, v, {0.f, 0.f})[0];
    EXPECT_NEAR(r[0].pos.x, expect.x, 1e-3);
    EXPECT_NEAR(r[0].pos.y, expect.y, 1e-3);
}

}  // namespace
}  // namespace orvane
