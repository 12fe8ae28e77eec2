// A Properties section opens and closes over the toolkit's animation time: between the
// two its body is drawn clipped to the animating share of its height, and the panel
// grows or shrinks with it, frame by frame.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <vector>

#include "panels/properties_panel.h"
#include "panels/section_openness.h"
#include "support/core_document_app.h"
#include "support/gui_context.h"
#include "ui/fonts.h"

namespace orvane {
namespace {

TEST(SectionOpenness, MovesLinearlyOverTheAnimationTimeAndClipsTheBody) {
    const float half = kSectionAnimationSeconds * 0.5f;
    const struct {
        float openness;
        bool open;
        float seconds;
        float next;
    } steps[] = {
        {1.f, false, half, 0.5f}, {0.5f, false, half, 0.f}, {0.f, false, half, 0.f}, {0.f, true, half, 0.5f},
        {0.5f, true, 1.f, 1.f},   {1.f, true, half, 1.f},   {0.25f, true, 0.f, 1.f}, {NAN, false, half, 0.f},
    };
    for (const auto& s : steps)
        EXPECT_NEAR(next_section_openness(s.openness, s.open, s.seconds), s.next, 1e-6f)
            << s.openness << " " << s.open << " " << s.seconds;
    const struct {
        float openness;
        std::optional<float> full;
        float clip;
    } clips[] = {
        {0.f, 100.f, 0.f},        {1.f, 100.f, 100.f},       {0.5f, 100.f, 50.f},
        {0.3f, 10.f, 3.f},        {0.333f, 10.f, 3.34375f},  {0.5f, std::nullopt, kFirstOpeningClip},
        {-1.f, 100.f, 0.f},
    };
    for (const auto& c : clips) EXPECT_FLOAT_EQ(section_clip_height(c.openness, c.full), c.clip) << c.openness;
    EXPECT_TRUE(std::isinf(section_clip_height(1.f, std::nullopt)));
}

// The panel's height after one frame with the pointer at `at` (button held when `down`),
// `seconds` after the last.
float panel_height(PropertiesPanel& panel, App& app, ImVec2 at, bool down, float seconds) {
    test::GuiContext::point(at, down);
    ImGui::GetIO().DeltaTime = seconds;
    test::HostFrame frame(ImVec2(400, 600));
    panel.draw(app);
    return ImGui::GetCursorPosY();
}

TEST(PropertiesSectionAnimation, TheCanvasSectionClosesAndOpensOverSeveralFrames) {
    test::GuiContext gui(ImVec2(400, 600));
    ui::install_interface_fonts();  // the titles are drawn in the bold face
    ImGui::GetIO().Fonts->Build();
    auto made = test::core_document_app(40, 30);
    ASSERT_NE(made.session, nullptr);
    App& app = *made.app;
    PropertiesPanel panel;
    const ImVec2 away(390, 590);
    const float open = panel_height(panel, app, away, false, 0.1f);
    // The section's header row: the first height along the panel's top where a click
    // changes the panel's height.
    float header_y = -1.f;
    for (float y = 2.f; y < 120.f && header_y < 0.f; y += 2.f) {
        panel_height(panel, app, ImVec2(60, y), true, 0.1f);
        panel_height(panel, app, ImVec2(60, y), false, 0.1f);
        for (int i = 0; i < 3; ++i) panel_height(panel, app, away, false, 0.1f);
        if (panel_height(panel, app, away, false, 0.1f) < open - 1.f) header_y = y;
    }
    ASSERT_GT(header_y, 0.f) << "no header found";
    const float shut = panel_height(panel, app, away, false, 0.1f);
    ASSERT_LT(shut, open);

    // Opening again in steps of a fifth of the animation time: the height passes between.
    const float step = kSectionAnimationSeconds / 5.f;
    panel_height(panel, app, ImVec2(60, header_y), true, step);
    app.run.frame_after.reset();
    std::vector<float> heights;
    heights.push_back(panel_height(panel, app, ImVec2(60, header_y), false, step));
    // While it moves the panel asks for the next frame at once.
    EXPECT_EQ(app.run.frame_after, std::optional<double>(0.0));
    for (int i = 0; i < 8; ++i) heights.push_back(panel_height(panel, app, away, false, step));
    size_t between = 0;
    for (size_t i = 0; i < heights.size(); ++i) {
        if (heights[i] > shut + 0.5f && heights[i] < open - 0.5f) ++between;
        if (i) {
            EXPECT_GE(heights[i], heights[i - 1]) << i;
        }
    }
    EXPECT_GE(between, 3u) << "the body grows over the frames";
    EXPECT_NEAR(heights.back(), open, 0.5f);
}

}  // namespace
}  // namespace orvane
