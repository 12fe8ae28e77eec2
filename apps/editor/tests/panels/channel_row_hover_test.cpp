// A channel row names its eye column in a hover text, and only there.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>

#include "app/app.h"
#include "canvas/core_session.h"
#include "panels/channels_panel.h"
#include "support/app_fixture.h"

namespace orvane {
namespace {

class ChannelRowHover : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.Fonts->Build();
        io.DisplaySize = ImVec2(400, 400);
        io.DeltaTime = 1.f / 60.f;
        Document doc = make_new_document("c", 8, 8, {1, 0, 0, 1}, 72.f);
        app_.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    }
    void TearDown() override { ImGui::DestroyContext(ctx_); }
    // Two frames with the pointer at `at` over the tab drawn at (0, 0); whether a tooltip
    // showed in the second.
    bool tooltip_at(ImVec2 at) {
        bool shown = false;
        for (int i = 0; i < 2; ++i) {
            ImGui::GetIO().MousePos = at;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(270, 300));
            ImGui::Begin("##channels host", nullptr, ImGuiWindowFlags_NoDecoration);
            panel_.draw(app_);
            ImGui::End();
            shown = false;
            for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
                if ((w->Flags & ImGuiWindowFlags_Tooltip) && w->Active) shown = true;
            ImGui::Render();
        }
        return shown;
    }
    ImGuiContext* ctx_ = nullptr;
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
