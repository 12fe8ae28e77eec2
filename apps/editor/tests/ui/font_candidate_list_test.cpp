// Match Font's candidate list in toolkit frames: one entry per candidate in order, a
// click picking its index, names with "##" or a NUL keeping entries of their own.
#include "ui/font_candidate_list.h"
#include "support/gui_context.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

class FontCandidateList : public ::testing::Test {
protected:
    // One frame of the list at (0, 0); the entries' top edges and whether one was picked.
    bool frame(ImVec2 pointer, bool down, std::vector<float>* tops = nullptr) {
        test::GuiContext::point(pointer, down);
        test::HostFrame host(ImVec2(400, 300));
        const float before = ImGui::GetCursorScreenPos().y;
        const bool picked = font_match_candidate_list(candidates, selected);
        if (tops) {
            const float pitch = ImGui::GetTextLineHeightWithSpacing();
            for (size_t i = 0; i < candidates.size(); ++i) tops->push_back(before + pitch * float(i));
        }
        return picked;
    }
    std::vector<FontCandidate> candidates{{"DejaVu Sans", 0.876}, {"A##B", 1.0}, {std::string("N\0x", 3), 0.999}};
    size_t selected = 0;
    test::GuiContext gui_{ImVec2(400, 300)};
};

TEST_F(FontCandidateList, AClickPicksTheEntrysIndex) {
    std::vector<float> tops;
    EXPECT_FALSE(frame(ImVec2(390, 290), false, &tops));
    ASSERT_EQ(tops.size(), 3u);
    const float pitch = ImGui::GetTextLineHeightWithSpacing();
    for (size_t pick : {size_t(2), size_t(1)}) {
        const ImVec2 on(40.f, tops[pick] + pitch * 0.5f);
        frame(on, false);
        frame(on, true);
        EXPECT_TRUE(frame(on, false)) << pick;
        EXPECT_EQ(selected, pick);
    }
}

}  // namespace
}  // namespace orvane
