// The Styles flyout's body in toolkit frames: a click queues the cell's grid position (also
// for imports sharing a name), a secondary click on an import queues its deletion (not on a
// built-in), and a short flyout keeps its 150-point area, scrolling in it.
#include "panels/styles_panel.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "support/app_fixture.h"
#include "support/gui_context.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

using Ids = std::vector<std::string>;
constexpr ImU32 kCellFill = IM_COL32(0xC8, 0xC8, 0xC8, 255);

class StylesPanelFrames : public ::testing::Test {
protected:
    void SetUp() override {
        app_.canvas.textures = host_;
        app_.run.settings.imported_styles = {{"Mine", "null"}, {"Yours", "null"}, {"Mine", "{}"}};
    }
    void TearDown() override {
        app_.thumbnail_textures.by_key.clear();
    }
    // One frame of the body in a 260-point flyout; the queued ids, and the centres of the
    // cells painted in this frame, in order.
    Ids frame(ImVec2 pointer = ImVec2(-1, -1), int button = -1) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = pointer;
        for (int b = 0; b < 2; ++b) io.MouseDown[b] = b == button;
        {
            test::HostFrame host(ImVec2(260, height_), "##flyout");
            panel_.draw(app_);
        }
        centres_.clear();
        const ImDrawData* data = ImGui::GetDrawData();
        for (int l = 0; l < data->CmdListsCount; ++l) {
            const ImDrawList* list = data->CmdLists[l];
            for (int i = 0; i + 3 < list->VtxBuffer.Size; ++i) {
                const ImDrawVert* v = &list->VtxBuffer[i];
                if (v[0].col == kCellFill && v[1].col == kCellFill && v[2].col == kCellFill && v[3].col == kCellFill &&
                    v[2].pos.x - v[0].pos.x == 44.f) {
                    centres_.push_back(ImVec2((v[0].pos.x + v[2].pos.x) / 2, (v[0].pos.y + v[2].pos.y) / 2));
                    i += 3;
                }
            }
        }
        return std::exchange(app_.input.pending_commands, {});
    }
    Ids click(ImVec2 at, int button = 0) {
        frame(at);
        frame(at, button);
        return frame(at);
    }
    float height_ = 324.f;
    std::vector<ImVec2> centres_;
    test::GuiContext gui_{ImVec2(600, 600)};
    std::shared_ptr<test::RecordingTextureHost> host_ = std::make_shared<test::RecordingTextureHost>();
    App app_ = test::windowed_app();
    StylesPanel panel_;
};

TEST_F(StylesPanelFrames, CellsQueueTheirPositionAndImportsTheirDeletion) {
    height_ = 420.f;  // every row in view
    frame();
    ASSERT_EQ(centres_.size(), 24u);
    EXPECT_EQ(centres_[1].x - centres_[0].x, 48.f);
    const std::vector<ImVec2> cells = centres_;
    EXPECT_EQ(click(cells[0]), Ids{"panel.styles.apply.0"});
    EXPECT_EQ(click(cells[10]), Ids{"panel.styles.apply.10"});
    // The second import named "Mine" answers for itself, not for the first.
    EXPECT_EQ(click(cells[23]), Ids{"panel.styles.apply.23"});
    // A secondary click: nothing on a built-in; on the second "Mine" the first of that name.
    EXPECT_EQ(click(cells[3], 1), Ids{});
    EXPECT_EQ(click(cells[22], 1), Ids{"panel.styles.delete.1"});
    EXPECT_EQ(click(cells[23], 1), Ids{"panel.styles.delete.0"});
}

TEST_F(StylesPanelFrames, AShortFlyoutKeepsAHundredAndFiftyPointsAndScrolls) {
    height_ = 200.f;  // under 150 points would be left above the button row
    frame();
    ASSERT_EQ(centres_.size(), 24u);
    // The cells' clip is the area: 150 points tall, with the later rows below it.
    const ImDrawData* data = ImGui::GetDrawData();
    std::optional<ImVec4> area;
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer)
            if (cmd.ClipRect.x <= centres_[0].x && cmd.ClipRect.y <= centres_[0].y && cmd.ClipRect.z >= centres_[0].x &&
                cmd.ClipRect.w >= centres_[0].y && cmd.ClipRect.w < 600.f && (!area || cmd.ClipRect.w < area->w))
                area = cmd.ClipRect;
    ASSERT_TRUE(area);
    EXPECT_NEAR(area->w - area->y, 150.f, 1.f);
    EXPECT_GT(centres_.back().y, area->w);
}

}  // namespace
}  // namespace orvane
