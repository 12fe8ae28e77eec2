// The Navigator's zoom button in toolkit frames: 20 × 20, the magnifier #B8B8B8 and
// #D6D6D6 while hovered, a click answered at the release, a drag released over it not.
#include "ui/zoom_icon_button.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "ui/icon_colours.h"
#include "support/gui_context.h"

namespace orvane {
namespace {

// Each frame() call runs the button through one toolkit frame at (40, 50) in a 200 × 200 host and
// reports its rectangle, whether it was clicked and which icon colours its vertices carry. The
// tests spell a gesture as a series of such frames, because a click depends on what the pointer
// did in earlier ones. That history lives in the toolkit context behind gui_, so the order of the
// calls within a test matters.
class ZoomIconButton : public ::testing::Test {
protected:
    struct Frame {
        bool clicked = false;
        ImVec2 min, max;
        bool idle_ink = false, hover_ink = false;
    };
    Frame frame(ImVec2 pointer, bool down) {
        test::GuiContext::point(pointer, down);
        test::HostFrame host(ImVec2(200, 200));
        ImGui::SetCursorScreenPos(ImVec2(40, 50));
        Frame f;
        f.clicked = ui::zoom_icon_button("zoom in", true, "Zoom In");
        f.min = ImGui::GetItemRectMin();
        f.max = ImGui::GetItemRectMax();
        for (const ImDrawVert& v : ImGui::GetWindowDrawList()->VtxBuffer) {
            f.idle_ink |= v.col == ui::kIconIdle;
            f.hover_ink |= v.col == ui::kIconActive;
        }
        return f;
    }
    test::GuiContext gui_{ImVec2(200, 200)};
};

TEST_F(ZoomIconButton, TwentyPointsBrighterWhileHoveredAndClickedAtTheRelease) {
    const Frame away = frame(ImVec2(150, 150), false);
    EXPECT_EQ(away.max.x - away.min.x, 20.f);
    EXPECT_EQ(away.max.y - away.min.y, 20.f);
    EXPECT_TRUE(away.idle_ink && !away.hover_ink);
    const Frame over = frame(ImVec2(50, 60), false);
    EXPECT_TRUE(over.hover_ink && !over.idle_ink);
    EXPECT_FALSE(frame(ImVec2(50, 60), true).clicked);
    EXPECT_TRUE(frame(ImVec2(50, 60), false).clicked);
}

TEST_F(ZoomIconButton, ADragReleasedOverItIsNoClick) {
    frame(ImVec2(50, 60), false);
    frame(ImVec2(50, 60), true);
    // The press began on the button, whose square spans 40 to 60 by 50 to 70. The pointer leaves
    // it still held down and comes back, so the release at (52, 61) lands inside yet must not
    // count.
    frame(ImVec2(90, 120), true);
    frame(ImVec2(52, 61), true);
    EXPECT_FALSE(frame(ImVec2(52, 61), false).clicked);
}

}  // namespace
}  // namespace orvane
