// The interface's own frames around the body face: every interactive widget at least 20 px
// tall, its text 2 px below the frame's top and on whole pixels (the glyphs of a text drawn
// at a whole-pixel place, moved by whole pixels only).
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "peer_required.h"
#include "ui/fonts.h"
#include "ui/style.h"

namespace orvane {
namespace {

TEST(FramePadding, GrowsSoThatAFrameIsTwentyTallAndNeverFallsBelowTwo) {
    struct Case {
        float text_height, padding;
    };
    for (const Case& c : {Case{15.f, 2.5f}, Case{13.f, 3.5f}, Case{16.f, 2.f}, Case{18.f, 2.f}, Case{30.f, 2.f}}) {
        EXPECT_EQ(ui::frame_padding_y(c.text_height), c.padding) << c.text_height;
        ImGuiStyle style;
        ui::fill_interface_style(style, c.text_height);
        EXPECT_EQ(style.FramePadding.x, 6.f);
        EXPECT_EQ(style.FramePadding.y, c.padding) << c.text_height;
    }
}

class WidgetHeight : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        const std::string face = ui::install_interface_fonts();
        ui::apply_interface_style();
        // The outlines' anti-aliased strokes sample the atlas too: off, so that only the
        // label's glyphs are counted.
        ImGui::GetStyle().FrameBorderSize = 0.f;
        io.Fonts->Build();
        io.DisplaySize = ImVec2(600.f, 400.f);
        io.DeltaTime = 1.f / 60.f;
        face_found_ = !face.empty();
    }
    void TearDown() override { ImGui::DestroyContext(ctx_); }

    struct Drawn {
        ImVec2 min, max;
        std::vector<ImVec2> glyphs;  // the label's glyph vertices
    };
    // One frame with `widget` drawn at a whole-pixel place of a plain window; its rectangle
    // and the glyph vertices it added, and those of `text` drawn at (0, 0) for comparison.
    Drawn draw(const std::function<void()>& widget, const char* text, std::vector<ImVec2>& reference) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.f, 0.f));
        ImGui::SetNextWindowSize(ImVec2(600.f, 400.f));
        ImGui::Begin("widgets", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::SetCursorScreenPos(ImVec2(30.f, 41.f));
        ImDrawList* list = ImGui::GetWindowDrawList();
        const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
        const auto glyphs_since = [&](int first) {
            std::vector<ImVec2> out;
            for (int i = first; i < list->VtxBuffer.Size; ++i)
                if (list->VtxBuffer[i].uv.x != white.x || list->VtxBuffer[i].uv.y != white.y)
                    out.push_back(list->VtxBuffer[i].pos);
            return out;
        };
        Drawn d;
        const int before = list->VtxBuffer.Size;
        widget();
        d.min = ImGui::GetItemRectMin();
        d.max = ImGui::GetItemRectMax();
        d.glyphs = glyphs_since(before);
        const int ref_start = list->VtxBuffer.Size;
        list->AddText(ImVec2(0.f, 0.f), IM_COL32_WHITE, text);
        reference = glyphs_since(ref_start);
        ImGui::End();
        ImGui::EndFrame();
        return d;
    }

    ImGuiContext* ctx_ = nullptr;
    bool face_found_ = false;
};

TEST_F(WidgetHeight, EveryInteractiveWidgetIsTwentyTallWithItsTextOnWholePixels) {
    ORVANE_REQUIRE_PEER(face_found_ ? ::testing::AssertionSuccess()
                                    : ::testing::AssertionFailure() << "no interface face (Debian package fonts-dejavu-core)");
    static char field[64] = "Gaussian";
    static bool on = false;
    static float amount = 40.f;
    static int choice = 0;
    struct Case {
        const char* name;
        const char* text;  // the text the widget shows
        std::function<void()> widget;
    };
    const Case cases[] = {
        {"button", "Reset", [] { ImGui::Button("Reset"); }},
        {"text field", "Gaussian", [] {
             ImGui::SetNextItemWidth(120.f);
             ImGui::InputText("##field", field, sizeof field);
         }},
        {"combo", "Layer Mask", [] {
             ImGui::SetNextItemWidth(160.f);
             if (ImGui::BeginCombo("##combo", "Layer Mask")) ImGui::EndCombo();
         }},
        {"check box", "Preview", [] { ImGui::Checkbox("Preview", &on); }},
        {"slider", "40", [] {
             ImGui::SetNextItemWidth(150.f);
             ImGui::SliderFloat("##slider", &amount, 0.f, 100.f, "%.0f");
         }},
        {"number field", "7", [] {
             ImGui::SetNextItemWidth(60.f);
             ImGui::DragInt("##number", &choice, 1.f, 0, 100, "7");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ImVec2> reference;
        const Drawn d = draw(c.widget, c.text, reference);
        EXPECT_EQ(d.min.y, 41.f);
        EXPECT_EQ(d.max.y - d.min.y, 20.f);
        // The same glyphs as the text drawn at a whole-pixel place, all moved by one
        // whole-pixel step, their tops 2 px below the frame's.
        ASSERT_EQ(d.glyphs.size(), reference.size());
        ASSERT_FALSE(reference.empty());
        const ImVec2 shift(d.glyphs[0].x - reference[0].x, d.glyphs[0].y - reference[0].y);
        // (Across the row the glyphs' half-pixel x places round their sums by a hair.)
        EXPECT_NEAR(shift.x, std::round(shift.x), 1e-3f);
        EXPECT_EQ(shift.y, d.min.y + 2.f);
        for (size_t i = 0; i < reference.size(); ++i) {
            EXPECT_NEAR(d.glyphs[i].x - reference[i].x, std::round(shift.x), 1e-3f) << i;
            EXPECT_EQ(d.glyphs[i].y - reference[i].y, shift.y) << i;
        }
    }
}

}  // namespace
}  // namespace orvane
