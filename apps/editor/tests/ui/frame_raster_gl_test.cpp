// One ImGui frame painted twice, by the OpenGL backend into an SDL window under Xvfb and
// by the software rasteriser, and the two pictures compared. The test starts itself
// again under xvfb-run (it needs an X display for the GL context); in that child the
// same test finds ORVANE_RASTER_GL_OUT set and does the painting.
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ui/frame_capture.h"
#include "ui/frame_raster.h"
#include "peer_required.h"
#include "support/gl_child.h"
#include "support/test_support.h"
#include "support/vertex_offsets.h"

namespace orvane {
namespace {

// Has to equal the suite and test name at the end of the file: it is handed to the child run and
// then looked for in the child's output.
constexpr const char* kTest = "FrameRasterGl.MatchesTheOpenGlBackendUnderXvfb";
constexpr int kWidth = 320, kHeight = 240;

GLuint upload_texture(const std::vector<uint8_t>& rgba, int w, int h, GLint mag, GLint min, GLint wrap) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; GL's default
    // one would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return tex;
}

// The OpenGL backend turns the id back into a texture name when it binds, so the name itself has
// to be the id.
ImTextureID gl_id(GLuint tex) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)); }

// Ids that work in both renderers: each is a GL texture name, and the store holds the same pixels
// under it.
struct FrameTextures {
    ImTextureID checker = nullptr;   // 4 × 4, nearest when magnified, clamped
    ImTextureID gradient = nullptr;  // 8 × 8, linear, repeating
};

// Builds the same frame at each call. The window, the squares and the foreground shapes take
// separate areas, so a difference in the pictures points to one kind of drawing.
void draw_content(const FrameTextures& tex) {
    // The widgets edit these through pointers, so the values have to outlive a single frame.
    static bool snap = true;
    static float size = 42.f;
    ImGui::SetNextWindowPos(ImVec2(8, 8));
    ImGui::SetNextWindowSize(ImVec2(200, 150));
    ImGui::Begin("Capture check");
    ImGui::Text("Frame capture: \xC4\x90\xE1\xBA\xB6NG \xE1\xBB\x87 0.5");
    ImGui::Button("Apply");
    ImGui::SameLine();
    ImGui::Checkbox("Snap", &snap);
    ImGui::SliderFloat("Size", &size, 0.f, 100.f);
    ImGui::BeginChild("rows", ImVec2(0, 50), true);  // clipped, with a scroll bar
    for (int i = 0; i < 10; ++i) ImGui::Text("Row %d of the list", i);
    ImGui::EndChild();
    ImGui::End();

    // Many small opaque squares: past 65536 vertices in one list (32-bit indices); the frame's
    // commands are then split onto vertex offsets, which both renderers must honour.
    ImDrawList* bg = ImGui::GetBackgroundDrawList();
    // Each square takes 4 vertices, 80000 in all. Positions repeat every 2277 squares, so later
    // ones cover earlier ones and the picture also depends on the drawing order. They stay within
    // x 8 to 108 and y 165 to 235, below the window.
    for (int i = 0; i < 20000; ++i) {
        const float x = 8.f + float((i * 7) % 99), y = 165.f + float((i * 13) % 69);
        bg->AddRectFilled(ImVec2(x, y), ImVec2(x + 2, y + 2),
                          IM_COL32((i * 5) & 0xFF, (i * 11) & 0xFF, (i * 3) & 0xFF, 255));
    }

    ImDrawList* fg = ImGui::GetForegroundDrawList();
    fg->AddCircleFilled(ImVec2(262, 35), 25, IM_COL32(220, 120, 40, 200));
    fg->AddCircle(ImVec2(262, 35), 28, IM_COL32(240, 240, 240, 255), 0, 1.0f);
    fg->AddLine(ImVec2(215, 70), ImVec2(310, 100), IM_COL32(80, 200, 255, 255), 3.0f);
    fg->AddLine(ImVec2(215, 80), ImVec2(310, 110), IM_COL32(255, 255, 0, 160), 1.0f);
    // Colour and alpha both differ between corners, which tests how each renderer interpolates
    // across a triangle.
    fg->AddRectFilledMultiColor(ImVec2(215, 115), ImVec2(310, 160), IM_COL32(255, 0, 0, 255),
                                IM_COL32(0, 255, 0, 255), IM_COL32(0, 0, 255, 128), IM_COL32(255, 255, 255, 64));
    // 4 texels spread over 32 pixels, so the magnifying filter applies.
    fg->AddImage(tex.checker, ImVec2(215, 170), ImVec2(247, 202));
    // Coordinates up to 2 show the texture twice each way, which needs the repeating wrap.
    fg->AddImage(tex.gradient, ImVec2(255, 170), ImVec2(287, 202), ImVec2(0, 0), ImVec2(2, 2));
    // 8 texels squeezed into 4 pixels, so the minifying filter applies.
    fg->AddImage(tex.gradient, ImVec2(295, 170), ImVec2(299, 174));
    fg->AddText(ImVec2(215.3f, 210.6f), IM_COL32(255, 255, 255, 230), "Ag 12.5%");
    // Pixel-centre edges and a fractional clip rectangle.
    fg->AddRectFilled(ImVec2(120.5f, 165.5f), ImVec2(122.5f, 167.5f), IM_COL32(255, 255, 255, 255));
    fg->AddTriangleFilled(ImVec2(125.5f, 165.5f), ImVec2(131.5f, 165.5f), ImVec2(125.5f, 171.5f),
                          IM_COL32(255, 0, 255, 255));
    fg->PushClipRect(ImVec2(130.3f, 175.6f), ImVec2(170.8f, 200.2f));
    // Reaches past the clip on all four sides, so each visible edge comes from how a renderer
    // rounds the fractional clip.
    fg->AddRectFilled(ImVec2(110, 170), ImVec2(190, 230), IM_COL32(40, 160, 90, 190));
    fg->PopClipRect();
}

// The child's part, under Xvfb: paints the frame both ways and compares the pictures.
void paint_one_frame_both_ways() {
    // Owns the window for the whole function, so the GL calls down to the backend's shutdown have
    // it to work with.
    test::GlWindow gl_window("raster check", kWidth, kHeight);
    ASSERT_TRUE(gl_window.ready()) << SDL_GetError();
    SDL_Window* window = gl_window.window;
    int fb_w = 0, fb_h = 0;
    SDL_GL_GetDrawableSize(window, &fb_w, &fb_h);
    // The comparison goes pixel by pixel at a framebuffer scale of 1, so a scaled drawable would
    // make it meaningless.
    ASSERT_EQ(fb_w, kWidth);
    ASSERT_EQ(fb_h, kHeight);
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    const char* face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    // The existence test comes first because ImGui can assert on a font file it cannot open; the
    // built-in font then stands in.
    if (!std::filesystem::exists(face) ||
        !io.Fonts->AddFontFromFileTTF(face, 15.f, &cfg, io.Fonts->GetGlyphRangesVietnamese()))
        io.Fonts->AddFontDefault();
    ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 120"));
    EXPECT_TRUE(io.BackendFlags & ImGuiBackendFlags_RendererHasVtxOffset);

    TextureStore store;
    FrameTextures tex;
    {
        std::vector<uint8_t> checker(4 * 4 * 4);
        for (int i = 0; i < 16; ++i) {
            const bool on = ((i % 4) + (i / 4)) % 2 == 0;
            // The other cells get their own alpha, from 109 (i = 1) to 226 (i = 14), so blending
            // differs from cell to cell.
            const std::array<uint8_t, 4> c = on ? std::array<uint8_t, 4>{250, 250, 240, 255}
                                                : std::array<uint8_t, 4>{30, 60, 200, uint8_t(100 + i * 9)};
            std::copy(c.begin(), c.end(), checker.begin() + i * 4);
        }
        std::vector<uint8_t> gradient(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The factors keep each channel within a byte: at x = 7 and y = 7 they give 252,
                // 252, 45 and 254.
                uint8_t* p = gradient.data() + (y * 8 + x) * 4;
                p[0] = uint8_t(x * 36);
                p[1] = uint8_t(y * 36);
                p[2] = uint8_t(255 - x * 30);
                p[3] = uint8_t(128 + y * 18);
            }
        tex.checker = gl_id(upload_texture(checker, 4, 4, GL_NEAREST, GL_LINEAR, GL_CLAMP_TO_EDGE));
        tex.gradient = gl_id(upload_texture(gradient, 8, 8, GL_LINEAR, GL_LINEAR, GL_REPEAT));
        // Pixels and sampling options have to match the GL upload above, or the pictures would
        // differ for reasons unrelated to rasterising.
        ASSERT_TRUE(store.apply_set(tex.checker, TextureImage{4, 4, checker}, std::nullopt,
                                    TextureOptions{false, true, false}).ok());
        ASSERT_TRUE(store.apply_set(tex.gradient, TextureImage{8, 8, gradient}, std::nullopt,
                                    TextureOptions{true, false, false}).ok());
    }

    // ImGui sizes the child's scroll bar from contents measured a frame earlier, so the first
    // frame isn't settled yet. Only the last one is compared.
    for (int frame = 0; frame < 3; ++frame) {
        ImGui_ImplOpenGL3_NewFrame();
        io.DisplaySize = ImVec2(float(kWidth), float(kHeight));
        io.DisplayFramebufferScale = ImVec2(1, 1);
        io.DeltaTime = 1.f / 60.f;
        ImGui::NewFrame();
        draw_content(tex);
        ImGui::Render();
        // Changes the draw data in place before GL paints it. The software renderer later reads
        // the same data, so both get the same split commands.
        test::split_onto_vertex_offsets(*ImGui::GetDrawData());
        glViewport(0, 0, fb_w, fb_h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
    RgbaImage gpu = test::read_back_frame(kWidth, kHeight);
    // GL keeps an error flag until it is asked for, so this also catches errors from the uploads
    // and the drawing above.
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The font texture exists now, under the backend's GL name.
    ASSERT_TRUE(store.set_font_atlas(*io.Fonts).ok());
    const ImDrawData* dd = ImGui::GetDrawData();
    // Without a command that has an offset, the comparison would pass without testing offsets at
    // all.
    bool offset_used = false;
    for (int l = 0; l < dd->CmdListsCount; ++l)
        for (const ImDrawCmd& cmd : dd->CmdLists[l]->CmdBuffer) offset_used = offset_used || cmd.VtxOffset > 0;
    EXPECT_TRUE(offset_used) << "the frame should need vertex offsets";
    auto soft = render_paint_list(*dd, store, uint32_t(kWidth), uint32_t(kHeight));
    ASSERT_TRUE(soft.ok());

    std::vector<uint8_t> diff_image;
    const test::PictureDifference d = test::compare_pictures(gpu.rgba, soft->rgba, &diff_image);
    size_t lit = 0;
    // The comparison binds tighter than +=, so a pixel adds 1 if any of its colour channels is
    // above zero.
    for (size_t i = 0; i < gpu.rgba.size(); i += 4) lit += gpu.rgba[i] + gpu.rgba[i + 1] + gpu.rgba[i + 2] > 0;
    std::printf("pixels painted %zu of %d; difference max %d, mean %.4f, above 2: %zu, above 24: %zu\n", lit,
                kWidth * kHeight, d.max, d.mean, d.above_2, d.above_24);
    // Saved before the limits are checked, so a failed comparison still leaves its pictures to
    // look at.
    if (const char* out = std::getenv("ORVANE_RASTER_GL_OUT")) {
        const std::filesystem::path dir(out);
        EXPECT_TRUE(save_captured_image(gpu, dir / "gpu.png").ok());
        EXPECT_TRUE(save_captured_image(*soft, dir / "soft.png").ok());
        EXPECT_TRUE(save_captured_image(RgbaImage{gpu.width, gpu.height, diff_image}, dir / "diff.png").ok());
    }

    // A real picture on both sides (not two black frames).
    EXPECT_GT(lit, size_t(kWidth * kHeight / 4));
    // The two agree to the rounding of an 8-bit framebuffer and the GPU's sampling
    // precision (llvmpipe: at most 2 levels apart); an edge running within a subpixel
    // step of a centre may put a pixel or two on the other side.
    EXPECT_LT(d.mean, 0.25);
    // 320 * 240 / 1000 is 76 in whole numbers, so at most 75 pixels may differ by more than 2.
    EXPECT_LT(d.above_2, size_t(kWidth * kHeight / 1000));
    EXPECT_LE(d.above_24, size_t(2));
    // Centres exactly on edges: the same pixels on both sides.
    for (int y = 163; y < 175; ++y)
        for (int x = 118; x < 135; ++x) {
            const size_t at = (size_t(y) * kWidth + size_t(x)) * 4;
            // The white square runs from 120.5 to 122.5, so its edges pass through the centres of
            // columns 120 and 122, and the fill rule decides whether those are painted.
            EXPECT_EQ(gpu.rgba[at] > 0, soft->rgba[at] > 0) << "edge pixel " << x << "," << y;
        }

    // Deletes GL objects and uses the ImGui context, so it has to run while both contexts still
    // exist.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

TEST(FrameRasterGl, MatchesTheOpenGlBackendUnderXvfb) {
    // The variable is set only for the child. Returning here keeps the child from starting another
    // child of its own.
    if (std::getenv("ORVANE_RASTER_GL_OUT")) {
        paint_one_frame_both_ways();
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    const auto dir = test::scratch_folder("raster-gl");
    const test::ChildRun run = test::run_self_under_xvfb(kTest, "ORVANE_RASTER_GL_OUT", dir);
    ASSERT_EQ(run.spawn_error, 0) << "xvfb-run could not be started (" << std::strerror(run.spawn_error)
                                  << "): this comparison needs Xvfb (Debian's xvfb package)";
    std::cout << run.output;
    // A failure ends the test here, before the folder is removed, so the pictures named in the
    // message are still there.
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << "the comparison under Xvfb failed; pictures in " << dir << "\n"
        << run.output;
    // An exit code of 0 isn't enough: a GoogleTest run whose filter matches no test also exits
    // with 0.
    EXPECT_NE(run.output.find(std::string("[       OK ] ") + kTest), std::string::npos)
        << "the child did not run the comparison:\n"
        << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "gpu.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
