// A channel row names its eye column in a hover text, and only there.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>

#include "app/app.h"
#include "canvas/core_session.h"
#include "panels/channels_panel.h"
#include "support/app_fixture.h"
#include "support/gui_context.h"

namespace orvane {
namespace {

class ChannelRowHover : public ::testing::Test {
protected:
    void SetUp() override {
        Document doc = make_new_document("c", 8, 8, {1, 0, 0, 1}, 72.f);
        app_.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    }
    // Two frames with the pointer at `at` over the tab drawn at (0, 0); whether a tooltip
    // showed in the second.
    bool tooltip_at(ImVec2 at) {
        bool shown = false;
        for (int i = 0; i < 2; ++i) {
            ImGui::GetIO().MousePos = at;
            test::HostFrame host(ImVec2(270, 300), "##channels host");
            panel_.draw(app_);
            host.end_window();
            shown = false;
            for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
                if ((w->Flags & ImGuiWindowFlags_Tooltip) && w->Active) shown = true;
        }
        return shown;
    }
    test::GuiContext gui_{ImVec2(400, 400)};
    App app_ = test::windowed_app();
    ChannelsPanel panel_;
};

TEST_F(ChannelRowHover, OnlyTheEyeColumnExplainsItself) {
    // The first row (the composite) spans y 0 … 32 under the window's padding.
    EXPECT_TRUE(tooltip_at(ImVec2(20.f, 24.f)));
    EXPECT_FALSE(tooltip_at(ImVec2(120.f, 24.f)));
}

}  // namespace
}  // namespace orvane
