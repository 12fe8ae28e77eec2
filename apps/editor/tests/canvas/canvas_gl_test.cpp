// The canvas picture of a rotated document drawn by the window's OpenGL textures and by
// the windowless store and rasteriser: a snapshot shows what the window shows.
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <cmath>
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

constexpr const char* kMipTest = "CanvasGl.StronglyMinifiedTextureSamplesTheLevelGlChooses";

// 1024 × 1024 texels with detail at every scale: one-texel checks, 8-texel stripes, a
// smooth ramp and 128-texel colour blocks.
std::vector<uint8_t> detailed_texels() {
    constexpr uint32_t n = 1024;
    std::vector<uint8_t> rgba(size_t(n) * n * 4);
    for (uint32_t y = 0; y < n; ++y)
        for (uint32_t x = 0; x < n; ++x) {
            uint8_t* p = rgba.data() + (size_t(y) * n + x) * 4;
            const bool left = x < n / 2, top = y < n / 2;
            if (left && top) {
                const uint8_t v = ((x + y) % 2) ? 255 : 0;
                p[0] = p[1] = p[2] = v;
            } else if (!left && top) {
                p[0] = (x / 8) % 2 ? 240 : 20;
                p[1] = 90;
                p[2] = (y / 8) % 2 ? 200 : 40;
            } else if (left) {
                p[0] = uint8_t(x / 2);
                p[1] = uint8_t((y - n / 2) / 2);
                p[2] = 128;
            } else {
                p[0] = uint8_t((x / 128) * 60);
                p[1] = uint8_t((y / 128) * 60);
                p[2] = uint8_t(((x / 128 + y / 128) % 2) * 255);
            }
            p[3] = 255;
        }
    return rgba;
}

// The texture at 10.24×, 3.4× and, turned by 25°, about 6× smaller.
void draw_minified(platform::TextureHandle texture) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(kWidth, kHeight), IM_COL32(0x0F, 0x0F, 0x0F, 255));
    dl->AddImage(texture, ImVec2(10, 10), ImVec2(110, 110));
    dl->AddImage(texture, ImVec2(120, 10), ImVec2(420, 310));
    const float c = std::cos(25.f * 3.14159265f / 180.f), s = std::sin(25.f * 3.14159265f / 180.f), half = 85.f;
    const ImVec2 centre(200, 340);
    auto corner = [&](float x, float y) { return ImVec2(centre.x + c * x - s * y, centre.y + s * x + c * y); };
    dl->AddImageQuad(texture, corner(-half, -half), corner(half, -half), corner(half, half), corner(-half, half));
}

void paint_minified_both_ways() {
    test::GlWindow window("mipmap check", kWidth, kHeight);
    ASSERT_TRUE(window.ready()) << SDL_GetError();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.Fonts->AddFontDefault();
    ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 120"));
    const std::vector<uint8_t> texels = detailed_texels();
    platform::TextureSampling sampling;  // as the display chunks ask
    sampling.nearest_magnify = true;
    sampling.mipmaps = true;

    // The backend makes its font texture first (GL name 1, which the windowless store
    // keeps free), as in the program.
    ImGui_ImplOpenGL3_NewFrame();
    const std::shared_ptr<platform::ClosableTextureHost> gl_host = platform::make_gl_texture_host();
    platform::OwnedTexture gl_texture(gl_host, gl_host->create(1024, 1024, texels.data(), sampling));
    ASSERT_TRUE(gl_texture);
    // A partial update after creation: the chain must follow it on both sides.
    const std::vector<uint8_t> patch(size_t(200) * 200 * 4, 230);
    gl_host->update(gl_texture.handle(), 700, 700, 200, 200, patch.data());
    io.DisplaySize = ImVec2(float(kWidth), float(kHeight));
    io.DeltaTime = 1.f / 60.f;
    ImGui::NewFrame();
    draw_minified(gl_texture.handle());
    ImGui::Render();
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    const RgbaImage gpu = test::read_back_frame(kWidth, kHeight);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The same texels filled in bands into a blank texture, its chain made once at the
    // last band (on this side, by the windowless store's rule), then the same update.
    platform::OwnedTexture banded(gl_host, gl_host->create_blank(1024, 1024, sampling));
    ASSERT_TRUE(banded);
    for (uint32_t y = 0; y < 1024; y += 128)
        gl_host->fill(banded.handle(), 0, y, 1024, 128, texels.data() + size_t(y) * 1024 * 4, y + 128 >= 1024);
    gl_host->update(banded.handle(), 700, 700, 200, 200, patch.data());
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    draw_minified(banded.handle());
    ImGui::Render();
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    const RgbaImage banded_gpu = test::read_back_frame(kWidth, kHeight);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    auto soft_host = std::make_shared<WindowlessTextureHost>();
    platform::OwnedTexture soft_texture(soft_host, soft_host->create(1024, 1024, texels.data(), sampling));
    soft_host->update(soft_texture.handle(), 700, 700, 200, 200, patch.data());
    // The same texture without its chain: what the rasteriser drew before it had one.
    platform::TextureSampling flat_sampling = sampling;
    flat_sampling.mipmaps = false;
    platform::OwnedTexture flat_texture(soft_host, soft_host->create(1024, 1024, texels.data(), flat_sampling));
    soft_host->update(flat_texture.handle(), 700, 700, 200, 200, patch.data());
    auto raster = [&](platform::TextureHandle texture) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        draw_minified(texture);
        ImGui::Render();
        return render_paint_list(*ImGui::GetDrawData(), soft_host->store(), uint32_t(kWidth), uint32_t(kHeight));
    };
    auto soft = raster(soft_texture.handle());
    auto flat = raster(flat_texture.handle());
    ASSERT_TRUE(soft.ok());
    ASSERT_TRUE(flat.ok());

    std::vector<uint8_t> diff_image;
    const test::PictureDifference d = test::compare_pictures(gpu.rgba, soft->rgba, &diff_image);
    const test::PictureDifference without = test::compare_pictures(gpu.rgba, flat->rgba, nullptr);
    std::printf("minified difference max %d, mean %.4f, above 2: %zu; without mipmaps max %d, mean %.4f\n", d.max,
                d.mean, d.above_2, without.max, without.mean);
    if (const char* out = std::getenv(kOutVariable)) {
        const std::filesystem::path dir(out);
        EXPECT_TRUE(save_captured_image(gpu, dir / "gpu.png").ok());
        EXPECT_TRUE(save_captured_image(*soft, dir / "soft.png").ok());
        EXPECT_TRUE(save_captured_image(RgbaImage{gpu.width, gpu.height, diff_image}, dir / "diff.png").ok());
    }
    // The two agree to the driver's precision: its level fraction and blend weights are
    // a few hundredths off the exact λ, which shows (up to 6 levels, about 3 on average)
    // only where two neighbouring levels differ most, the 8-texel stripes at 10×.
    EXPECT_LE(d.max, 8);
    EXPECT_LT(d.mean, 0.5);
    // The banded texture draws as the one made whole: a missing or stale chain would
    // sample level 0 (or nothing) and stand far apart.
    const test::PictureDifference banded_d = test::compare_pictures(banded_gpu.rgba, soft->rgba, nullptr);
    const test::PictureDifference banded_gl = test::compare_pictures(banded_gpu.rgba, gpu.rgba, nullptr);
    std::printf("banded difference max %d, mean %.4f; beside the whole texture max %d, mean %.4f\n", banded_d.max,
                banded_d.mean, banded_gl.max, banded_gl.mean);
    EXPECT_LE(banded_d.max, 8);
    EXPECT_LT(banded_d.mean, 0.5);
    EXPECT_LE(banded_gl.max, 8);
    EXPECT_LT(banded_gl.mean, 0.5);
    // Sampling level 0 instead aliases the checks and stripes far away from GL's picture.
    EXPECT_GT(without.max, 64);
    EXPECT_GT(without.mean, 10 * d.mean);

    gl_texture.reset();
    banded.reset();
    gl_host->close();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

TEST(CanvasGl, StronglyMinifiedTextureSamplesTheLevelGlChooses) {
    if (std::getenv(kOutVariable)) {
        paint_minified_both_ways();
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    const auto dir = test::scratch_folder("canvas-gl-mip");
    const test::ChildRun run = test::run_self_under_xvfb(kMipTest, kOutVariable, dir);
    ASSERT_EQ(run.spawn_error, 0) << "xvfb-run could not be started";
    std::cout << run.output;
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << "the comparison under Xvfb failed; pictures in " << dir << "\n"
        << run.output;
    EXPECT_NE(run.output.find(std::string("[       OK ] ") + kMipTest), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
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
