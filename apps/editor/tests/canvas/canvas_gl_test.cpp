// The canvas picture of a rotated document drawn by the window's OpenGL textures and by
// the windowless store and rasteriser: a snapshot shows what the window shows.
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "canvas/canvas_picture.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "peer_required.h"
#include "platform/window_textures.h"
#include "support/gl_child.h"
#include "ui/frame_capture.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

constexpr const char* kTest = "CanvasGl.RotatedDocumentMatchesTheRasteriser";
constexpr const char* kOutVariable = "ORVANE_CANVAS_GL_OUT";
constexpr int kWidth = 520, kHeight = 440;

// A 1200 × 800 picture of smooth gradients, stripes and a transparent corner.
DocView rotated_view() {
    auto made = new_document_view("rotated", 1200, 800, {0, 0, 0, 0}, 72.f);
    DocView v = std::move(std::get<DocView>(made));
    TileMap& tiles = *static_cast<CoreDocumentSession&>(*v.session).session().document.layers[0].tiles();
    for (int32_t y = 0; y < 800; ++y)
        for (int32_t x = 0; x < 1200; ++x) {
            if (x > 1000 && y < 150) continue;
            const float stripe = ((x / 40 + y / 40) % 2) ? 0.2f : 0.f;
            tiles.write_pixel(x, y, Rgba{float(x) / 1199.f, float(y) / 799.f, 0.5f + stripe, 1.f});
        }
    v.zoom = 0.3f;
    v.view_angle = 30.f;
    v.pan = {(kWidth - 1200.f * 0.3f) / 2.f, (kHeight - 800.f * 0.3f) / 2.f};
    v.needs_fit = false;
    return v;
}

void draw_picture(DocView& view, const std::shared_ptr<platform::TextureHost>& host, platform::OwnedTexture& checker) {
    update_view_textures(view, host);
    ensure_checker_texture(checker, host);
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(kWidth, kHeight), IM_COL32(0x0F, 0x0F, 0x0F, 255));
    draw_canvas_picture(view, *dl, {ImVec2(0, 0), ImVec2(kWidth, kHeight), checker.handle(), false});
}

void paint_both_ways() {
    test::GlWindow window("canvas check", kWidth, kHeight);
    ASSERT_TRUE(window.ready()) << SDL_GetError();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.Fonts->AddFontDefault();
    ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 120"));

    // The window: its GL texture host.
    const std::shared_ptr<platform::ClosableTextureHost> gl_host = platform::make_gl_texture_host();
    DocView gl_view = rotated_view();
    platform::OwnedTexture gl_checker;
    ImGui_ImplOpenGL3_NewFrame();
    io.DisplaySize = ImVec2(float(kWidth), float(kHeight));
    io.DeltaTime = 1.f / 60.f;
    ImGui::NewFrame();
    draw_picture(gl_view, gl_host, gl_checker);
    ImGui::Render();
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    const RgbaImage gpu = test::read_back_frame(kWidth, kHeight);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The same frame windowless: the store's textures and the rasteriser.
    auto soft_host = std::make_shared<WindowlessTextureHost>();
    DocView soft_view = rotated_view();
    platform::OwnedTexture soft_checker;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    draw_picture(soft_view, soft_host, soft_checker);
    ImGui::Render();
    auto soft = render_paint_list(*ImGui::GetDrawData(), soft_host->store(), uint32_t(kWidth), uint32_t(kHeight));
    ASSERT_TRUE(soft.ok());

    std::vector<uint8_t> diff_image;
    const test::PictureDifference d = test::compare_pictures(gpu.rgba, soft->rgba, &diff_image);
    std::printf("canvas difference max %d, mean %.4f, above 2: %zu\n", d.max, d.mean, d.above_2);
    if (const char* out = std::getenv(kOutVariable)) {
        const std::filesystem::path dir(out);
        EXPECT_TRUE(save_captured_image(gpu, dir / "gpu.png").ok());
        EXPECT_TRUE(save_captured_image(*soft, dir / "soft.png").ok());
        EXPECT_TRUE(save_captured_image(RgbaImage{gpu.width, gpu.height, diff_image}, dir / "diff.png").ok());
    }
    // The document is there on both sides, and the two agree to a few levels; only the
    // one-pixel fringe along the rotated border (thin triangles whose colour GL
    // interpolates in fixed point) may differ more, on a few pixels.
    size_t lit = 0;
    for (size_t i = 0; i < gpu.rgba.size(); i += 4) lit += gpu.rgba[i + 2] > 100;
    EXPECT_GT(lit, size_t(kWidth * kHeight / 4));
    EXPECT_LT(d.mean, 0.5);
    EXPECT_LT(d.above_2, size_t(kWidth * kHeight / 2000));
    EXPECT_LE(d.max, 16);

    gl_view.textures.clear();
    gl_checker.reset();
    gl_host->close();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

TEST(CanvasGl, RotatedDocumentMatchesTheRasteriser) {
    if (std::getenv(kOutVariable)) {
        paint_both_ways();
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    const auto dir = test::scratch_folder("canvas-gl");
    const test::ChildRun run = test::run_self_under_xvfb(kTest, kOutVariable, dir);
    ASSERT_EQ(run.spawn_error, 0) << "xvfb-run could not be started";
    std::cout << run.output;
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << "the comparison under Xvfb failed; pictures in " << dir << "\n"
        << run.output;
    EXPECT_NE(run.output.find(std::string("[       OK ] ") + kTest), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
