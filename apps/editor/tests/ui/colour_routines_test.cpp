/*
 * Checks hue conversion, float to packed colour conversion, and the vertices and indices that two
 * drawing helpers append to bare ImGui draw lists, with no window or frame begun.
 */
#include "ui/colour_routines.h"

#include <gtest/gtest.h>

#include "ui/zoom_step_icon.h"

namespace orvane {
namespace {

void expect_rgb(std::array<float, 3> got, std::array<float, 3> want, const char* what) {
    // The tolerance absorbs float rounding, since thirds of a turn have no exact float value.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[size_t(i)], want[size_t(i)], 1e-6f) << what << " " << i;
}

TEST(ColourRoutines, HueTurnsWrapAndPrimariesArePure) {
    expect_rgb(ui::hsv_to_rgb(0.f, 1.f, 1.f), {1, 0, 0}, "red");
    expect_rgb(ui::hsv_to_rgb(1.f / 3.f, 1.f, 1.f), {0, 1, 0}, "green");
    expect_rgb(ui::hsv_to_rgb(2.f / 3.f, 1.f, 1.f), {0, 0, 1}, "blue");
    // Hue counts in whole turns, so -1/3 wraps to 2/3 and 1.25 to 0.25.
    expect_rgb(ui::hsv_to_rgb(-1.f / 3.f, 1.f, 1.f), ui::hsv_to_rgb(2.f / 3.f, 1.f, 1.f), "a negative hue");
    expect_rgb(ui::hsv_to_rgb(1.25f, 0.5f, 0.8f), ui::hsv_to_rgb(0.25f, 0.5f, 0.8f), "a hue past one turn");
    expect_rgb(ui::hsv_to_rgb(0.4f, 0.f, 0.6f), {0.6f, 0.6f, 0.6f}, "no saturation is grey");
}

TEST(ColourRoutines, InterfaceColoursAddAHalfAndClamp) {
    // 0.5 × 255 + 0.5 = 128 exactly, while 0.498 gives 127.49 and drops to 127; -1 and 2 clamp to
    // 0 and 255.
    EXPECT_EQ(ui::rgb_to_color32(0.5f, -1.f, 2.f), IM_COL32(128, 0, 255, 255));
    EXPECT_EQ(ui::rgb_to_color32(0.498f, 0.f, 1.f), IM_COL32(127, 0, 255, 255));
}

TEST(ColourRoutines, TheQuadCarriesOneColourPerCorner) {
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGui::GetIO().Fonts->Build();
    ImDrawList dl(ImGui::GetDrawListSharedData());
    // The reset creates the first draw command, which pushing a clip rectangle then updates, so it
    // must come first.
    dl._ResetForNewFrame();
    dl.PushClipRectFullScreen();
    ui::push_color_quad(dl, ImVec2(1, 2), ImVec2(5, 6), {1u, 2u, 3u, 4u});
    ASSERT_EQ(dl.VtxBuffer.Size, 4);
    // Vertex 1 lies on the right edge and vertex 3 on the bottom one, in the order of the four
    // colours.
    EXPECT_EQ(dl.VtxBuffer[1].pos.x, 5.f);
    EXPECT_EQ(dl.VtxBuffer[3].pos.y, 6.f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dl.VtxBuffer[i].col, ImU32(i + 1));
    std::vector<ImDrawIdx> idx(dl.IdxBuffer.begin(), dl.IdxBuffer.end());
    // Two triangles share the diagonal from vertex 0 to vertex 2.
    EXPECT_EQ(idx, (std::vector<ImDrawIdx>{0, 1, 2, 0, 2, 3}));
    // The magnifier: the plus adds one bar to the minus.
    ImDrawList minus(ImGui::GetDrawListSharedData()), plus(ImGui::GetDrawListSharedData());
    for (ImDrawList* l : {&minus, &plus}) {
        l->_ResetForNewFrame();
        l->PushClipRectFullScreen();
    }
    ui::draw_zoom_step_icon(minus, ImVec2(0, 0), ImVec2(20, 20), false, IM_COL32_WHITE);
    ui::draw_zoom_step_icon(plus, ImVec2(0, 0), ImVec2(20, 20), true, IM_COL32_WHITE);
    EXPECT_GT(plus.VtxBuffer.Size, minus.VtxBuffer.Size);
    ImGui::DestroyContext(ctx);
}

}  // namespace
}  // namespace orvane
