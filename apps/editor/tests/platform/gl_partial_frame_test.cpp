// A frame drawn in its changed rectangles over the last picture holds the same pixels as
// the frame drawn whole: painted both ways by OpenGL under Xvfb and compared byte for byte.
// So does a frame whose overlay texture alone changed, drawn with what follows it over the
// kept picture of what lies beneath, also where something drawn later covers the overlay.
// The test starts itself again under xvfb-run; the child finds ORVANE_PARTIAL_FRAME_OUT set.
#include "platform/gl_partial_frame.h"

#include "platform/window_buffers.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "peer_required.h"
#include "support/gl_child.h"
#include "support/test_support.h"

namespace orvane::platform {
namespace {

constexpr const char* kTest = "GlPartialFrame.ChangedRectanglesDrawnOverTheKeptPictureEqualTheWholeFrame";
constexpr const char* kOutVariable = "ORVANE_PARTIAL_FRAME_OUT";
constexpr int kW = 320, kH = 240;
constexpr std::array<float, 4> kClear{0.06f, 0.07f, 0.08f, 1.f};

ImTextureID gl_id(GLuint tex) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)); }

// A 512 × 512 picture with its mip chain, sampled reduced as the canvas samples a document.
GLuint picture_texture() {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    int level = 0;
    for (int size = 512; size >= 1; size /= 2, ++level) {
        std::vector<uint8_t> rgba(size_t(size) * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                uint8_t* p = rgba.data() + (size_t(y) * size + x) * 4;
                const int X = x * 512 / size, Y = y * 512 / size;
                p[0] = uint8_t((X * 7 + Y * 3) & 0xFF), p[1] = uint8_t((X ^ Y) & 0xFF), p[2] = uint8_t((Y * 5) & 0xFF);
                p[3] = uint8_t(180 + (X & 63));
            }
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    return tex;
}

// What else a frame's list holds beside the dashes: nothing; more vertices than 16-bit
// indices number, piled on the dashes' edge; or small marks over the whole window, most
// away from the dashes, with a large translucent triangle over everything and marks
// straddling the changed places' edges (so that a list cut to each changed place must
// keep exactly the triangles reaching it).
enum class Crowd { None, Piled, Scattered };
constexpr std::array<Crowd, 3> kCrowds{Crowd::None, Crowd::Piled, Crowd::Scattered};

// A window of text and controls, a reduced picture, and marching dashes along a box over it.
void draw_content(ImTextureID picture, float phase, Crowd crowd) {
    ImGui::SetNextWindowPos(ImVec2(6, 6));
    ImGui::SetNextWindowSize(ImVec2(150, 90));
    ImGui::Begin("Layers");
    ImGui::Text("Opacity 100%%");
    ImGui::Button("New");
    ImGui::End();
    ImDrawList* bg = ImGui::GetBackgroundDrawList();
    bg->AddImage(picture, ImVec2(30.3f, 40.7f), ImVec2(301.1f, 229.4f));
    ImDrawList* fg = ImGui::GetForegroundDrawList();
    fg->AddRectFilled(ImVec2(200, 20), ImVec2(260, 60), IM_COL32(40, 120, 220, 120));
    if (crowd == Crowd::Scattered) {
        for (int i = 0; i < 9000; ++i) {
            const float x = 1.3f + float((i * 37) % 317), y = 0.6f + float((i * 53) % 239) + float(i % 3) * 0.31f;
            fg->AddRectFilled(ImVec2(x, y), ImVec2(x + 2.7f, y + 1.9f), IM_COL32(10 + i % 200, 200, 90, 60));
        }
        fg->AddTriangleFilled(ImVec2(-20, -10), ImVec2(400, 30), ImVec2(100, 300), IM_COL32(120, 20, 200, 40));
        for (int i = 0; i < 3000; ++i) {
            const float x = 55.f + float(i % 230) * 1.01f, y = 68.f + float(i % 5) * 0.77f;
            fg->AddLine(ImVec2(x, y), ImVec2(x + 0.4f, y + 0.3f), IM_COL32(250, 250, 250, 90), 1.f);
        }
    }
    if (crowd == Crowd::Piled)
        for (int i = 0; i < 17000; ++i) {
            const float x = 58.f + float(i % 220), y = 66.f + float(i % 7);
            fg->AddRectFilled(ImVec2(x, y), ImVec2(x + 3.5f, y + 2.5f), IM_COL32(250, 200, 10, 3));
        }
    const ImVec2 a(60.5f, 70.5f), b(280.5f, 210.5f);
    fg->AddRect(a, b, IM_COL32(255, 255, 255, 255));
    for (float t = -std::fmod(phase, 8.f); t < b.x - a.x; t += 8) {
        fg->AddLine(ImVec2(a.x + std::max(t, 0.f), a.y), ImVec2(a.x + std::min(t + 4, b.x - a.x), a.y), IM_COL32(0, 0, 0, 255));
        fg->AddLine(ImVec2(a.x + std::max(t, 0.f), b.y), ImVec2(a.x + std::min(t + 4, b.x - a.x), b.y), IM_COL32(0, 0, 0, 255));
    }
    for (float t = -std::fmod(phase, 8.f); t < b.y - a.y; t += 8) {
        fg->AddLine(ImVec2(a.x, a.y + std::max(t, 0.f)), ImVec2(a.x, a.y + std::min(t + 4, b.y - a.y)), IM_COL32(0, 0, 0, 255));
        fg->AddLine(ImVec2(b.x, a.y + std::max(t, 0.f)), ImVec2(b.x, a.y + std::min(t + 4, b.y - a.y)), IM_COL32(0, 0, 0, 255));
    }
}

ImDrawData& frame(ImTextureID picture, float phase, Crowd crowded) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(kW), float(kH));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = 1.f / 60.f;
    ImGui::NewFrame();
    draw_content(picture, phase, crowded);
    ImGui::Render();
    return *ImGui::GetDrawData();
}

// How the test tells the drawer what the back buffer holds, and presents.
enum class Presenting { KeptPicture, CopiedRectangles, BackBufferAge };

// What the back buffer holds before a frame, in each way of presenting.
BackBuffer back_buffer_of(Presenting mode) {
    if (mode == Presenting::KeptPicture) return BackBuffer::Unknown;
    if (mode == Presenting::CopiedRectangles) return BackBuffer::HoldsLastFrame;
    const std::optional<unsigned int> age = current_back_buffer_age();
    return age && *age == 1 ? BackBuffer::HoldsLastFrame : BackBuffer::Undefined;
}

// The frame the drawer drew shown, as the window shows it.
void present(SDL_Window* window, const GlPartialFrame& partial, Presenting mode) {
    if (mode == Presenting::CopiedRectangles)
        copy_back_to_front(partial.last_whole() ? std::vector<PixelRect>{{0, 0, kW, kH}} : partial.last_rects(), kH);
    else
        SDL_GL_SwapWindow(window);
}

size_t differing_bytes(const RgbaImage& a, const RgbaImage& b) {
    size_t differing = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) differing += a.rgba[i] != b.rgba[i];
    return differing;
}

// Frames of moving dashes drawn in pieces, each compared with the same frame drawn whole.
void paint_both_ways(SDL_Window* window, ImTextureID picture, Presenting mode, Crowd crowded) {
    const auto back = [&] { return back_buffer_of(mode); };
    GlPartialFrame partial;
    const auto present = [&] { orvane::platform::present(window, partial, mode); };
    for (int settle = 0; settle < 3; ++settle) {
        partial.draw(frame(picture, 0.f, crowded), kW, kH, kClear, false, back());
        present();
    }
    for (float phase : {1.f, 2.5f, 5.f}) {
        partial.draw(frame(picture, phase, crowded), kW, kH, kClear, false, back());
        ASSERT_FALSE(partial.last_whole()) << "phase " << phase << " should have been drawn in pieces";
        ASSERT_FALSE(partial.last_rects().empty());
        int area = 0;
        for (const PixelRect& r : partial.last_rects()) area += r.w * r.h;
        EXPECT_LT(area, kW * kH / 2);
        const RgbaImage pieces = test::read_back_frame(kW, kH);

        GlPartialFrame whole;
        whole.draw(frame(picture, phase, crowded), kW, kH, kClear, true, BackBuffer::Undefined);
        const RgbaImage reference = test::read_back_frame(kW, kH);
        whole.release();
        EXPECT_EQ(differing_bytes(pieces, reference), 0u) << "phase " << phase << ", mode " << int(mode) << ", crowd " << int(crowded);
        // The back buffer holds the phase's frame again, as the partial drawer last drew it.
        present();
    }
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    partial.release();
}

// A small texture of translucent texels, nearest sampled, its pattern by `seed`.
GLuint overlay_texture(int seed) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    std::vector<uint8_t> rgba(size_t(96) * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            uint8_t* p = rgba.data() + (size_t(y) * 96 + x) * 4;
            const bool on = ((x + y + seed) / 3) % 2 == 0;
            p[0] = on ? 255 : 0, p[1] = on ? 255 : 0, p[2] = on ? 255 : 0, p[3] = uint8_t(on ? 255 : (x * 5 + seed) % 200);
        }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 96, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return tex;
}

// The window and picture still, the overlay's step texture drawn last over the picture,
// and with `covered` something drawn after it over part of its place.
ImDrawData& overlay_frame(ImTextureID picture, ImTextureID step, bool covered) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(kW), float(kH));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = 1.f / 60.f;
    ImGui::NewFrame();
    draw_content(picture, 0.f, Crowd::Scattered);
    ImGui::GetForegroundDrawList()->AddImage(step, ImVec2(100, 90), ImVec2(196, 154));
    // Something drawn after the overlay over part of its place (a menu, a floating panel).
    if (covered) ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(150, 120), ImVec2(270, 200), IM_COL32(30, 30, 30, 230));
    ImGui::Render();
    return *ImGui::GetDrawData();
}

// Steps of the overlay over a still frame: drawn with what follows it over the kept
// picture beneath, each the same pixels as the frame drawn whole.
void paint_overlay_both_ways(SDL_Window* window, ImTextureID picture, Presenting mode, bool covered) {
    const ImTextureID steps[2] = {gl_id(overlay_texture(0)), gl_id(overlay_texture(1))};
    const GlPartialFrame::OverlayTest overlay = [&](void* t) { return t == steps[0] || t == steps[1]; };
    const auto back = [&] { return back_buffer_of(mode); };
    GlPartialFrame partial;
    const auto present = [&] { orvane::platform::present(window, partial, mode); };
    for (int settle = 0; settle < 3; ++settle) {
        partial.draw(overlay_frame(picture, steps[0], covered), kW, kH, kClear, settle == 0, back(), overlay);
        present();
    }
    for (int step = 1; step <= 4; ++step) {
        partial.draw(overlay_frame(picture, steps[step % 2], covered), kW, kH, kClear, false, back(), overlay);
        ASSERT_FALSE(partial.last_whole()) << "step " << step;
        EXPECT_TRUE(partial.last_over_kept_base()) << "step " << step;
        const RgbaImage pieces = test::read_back_frame(kW, kH);

        GlPartialFrame whole;
        whole.draw(overlay_frame(picture, steps[step % 2], covered), kW, kH, kClear, true, BackBuffer::Undefined);
        const RgbaImage reference = test::read_back_frame(kW, kH);
        whole.release();
        EXPECT_EQ(differing_bytes(pieces, reference), 0u) << "step " << step << ", mode " << int(mode) << ", covered " << covered;
        present();
    }
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    partial.release();
    for (const ImTextureID t : steps) {
        const GLuint name = GLuint(reinterpret_cast<intptr_t>(t));
        glDeleteTextures(1, &name);
    }
}

void paint_in_every_mode() {
    test::GlWindow gl_window("partial frame", kW, kH);
    ASSERT_TRUE(gl_window.ready()) << SDL_GetError();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 120"));
    const ImTextureID picture = gl_id(picture_texture());
    for (const Crowd crowded : kCrowds) paint_both_ways(gl_window.window, picture, Presenting::KeptPicture, crowded);
    // Whichever of the window system's ways this display has (Xvfb's software renderer
    // copies rectangles to the screen; a driver may tell the back buffer's age).
    std::printf("copies rectangles: %d, tells the age: %d\n", int(can_copy_back_to_front()),
                int(current_back_buffer_age().has_value()));
    if (can_copy_back_to_front()) {
        for (const Crowd crowded : kCrowds) paint_both_ways(gl_window.window, picture, Presenting::CopiedRectangles, crowded);
        for (const bool covered : {false, true})
            paint_overlay_both_ways(gl_window.window, picture, Presenting::CopiedRectangles, covered);
    }
    if (current_back_buffer_age()) {
        // A swap-chained driver may never hand back the last frame; only a back buffer of
        // age 1 is drawn in pieces, so the mode is tried where the first swap shows it.
        SDL_GL_SwapWindow(gl_window.window);
        if (current_back_buffer_age() == 1u)
            for (const Crowd crowded : kCrowds) paint_both_ways(gl_window.window, picture, Presenting::BackBufferAge, crowded);
        if (current_back_buffer_age() == 1u)
            for (const bool covered : {false, true})
                paint_overlay_both_ways(gl_window.window, picture, Presenting::BackBufferAge, covered);
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

TEST(GlPartialFrame, ChangedRectanglesDrawnOverTheKeptPictureEqualTheWholeFrame) {
    if (std::getenv(kOutVariable)) {
        paint_in_every_mode();
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    const auto dir = test::scratch_folder("partial-frame");
    const test::ChildRun run = test::run_self_under_xvfb(kTest, kOutVariable, dir);
    ASSERT_EQ(run.spawn_error, 0) << std::strerror(run.spawn_error);
    std::cout << run.output;
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "pictures in " << dir << "\n" << run.output;
    EXPECT_NE(run.output.find(std::string("[       OK ] ") + kTest), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane::platform
