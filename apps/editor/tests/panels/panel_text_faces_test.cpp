// Which face and size a panel's texts are drawn in, read from the glyphs the frame's draw
// list holds: the Info panel's values in the monospace face, the Brush Settings section
// labels at 11.5 px, the Paths tab's hint at 11 px.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "panels/brush_settings_sections.h"
#include "panels/info_panel.h"
#include "panels/paths_panel.h"
#include "support/core_document_app.h"
#include "support/gui_context.h"
#include "ui/fonts.h"

namespace orvane {
namespace {

struct GlyphQuad {
    ImVec2 uv;    // the glyph's top-left texture coordinate
    float height;  // on the screen
};

// The glyph quads of a draw list: four vertices written as one textured rectangle.
std::vector<GlyphQuad> glyph_quads(const ImDrawList& dl) {
    std::vector<GlyphQuad> out;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (int i = 0; i + 6 <= dl.IdxBuffer.Size; i += 6) {
        const ImDrawIdx k = dl.IdxBuffer[i];
        if (dl.IdxBuffer[i + 1] != k + 1 || dl.IdxBuffer[i + 2] != k + 2 || dl.IdxBuffer[i + 3] != k ||
            dl.IdxBuffer[i + 4] != k + 2 || dl.IdxBuffer[i + 5] != k + 3)
            continue;
        const ImDrawVert& a = dl.VtxBuffer[int(k)];
        const ImDrawVert& c = dl.VtxBuffer[int(k) + 2];
        if (a.uv.x == white.x && a.uv.y == white.y) continue;
        out.push_back({a.uv, c.pos.y - a.pos.y});
    }
    return out;
}

std::set<std::pair<float, float>> glyph_corners(const ImFont& font, const char* chars) {
    std::set<std::pair<float, float>> out;
    for (const char* c = chars; *c; ++c)
        if (const ImFontGlyph* g = font.FindGlyphNoFallback(ImWchar(*c))) out.insert({g->U0, g->V0});
    return out;
}

// How many quads are glyphs of `chars` in the body face; each must be drawn at `px`: its
// quad is its outline's height in the face scaled by `px` over the face's own size.
size_t body_glyphs_drawn_at(const std::vector<GlyphQuad>& quads, const char* chars, float px) {
    const ImFont& body = *ImGui::GetIO().FontDefault;
    size_t glyphs = 0;
    for (const GlyphQuad& q : quads)
        for (const char* c = chars; *c; ++c)
            if (const ImFontGlyph* g = body.FindGlyphNoFallback(ImWchar(*c)); g && g->U0 == q.uv.x && g->V0 == q.uv.y) {
                EXPECT_NEAR(q.height, (g->Y1 - g->Y0) * px / body.FontSize, 0.01f) << *c << " at " << px;
                ++glyphs;
            }
    return glyphs;
}

class PanelTextFaces : public ::testing::Test {
protected:
    void SetUp() override {
        ui::install_interface_fonts();
        ImGui::GetIO().Fonts->Build();
        ASSERT_NE(made.session, nullptr);
    }
    // The glyphs one panel body draws in a frame, its child areas included.
    template <class Draw>
    std::vector<GlyphQuad> drawn(Draw draw) {
        {
            test::HostFrame frame(ImVec2(400, 600));
            draw();
        }
        std::vector<GlyphQuad> quads;
        const ImDrawData* data = ImGui::GetDrawData();
        for (int n = 0; data && n < data->CmdListsCount; ++n) {
            const std::vector<GlyphQuad> more = glyph_quads(*data->CmdLists[n]);
            quads.insert(quads.end(), more.begin(), more.end());
        }
        return quads;
    }
    test::GuiContext gui{ImVec2(400, 600)};
    test::CoreDocumentApp made = test::core_document_app(40, 30, "en");
};

TEST_F(PanelTextFaces, InfoValuesAreInTheMonospaceFace) {
    ImFont* mono = ui::monospace_font();
    ASSERT_NE(mono, nullptr);
    ASSERT_NE(mono, ImGui::GetIO().FontDefault) << "a face of its own";
    // Its digits and letters all have one advance.
    for (const char* pair : {"18", "im", "0W"}) {
        const ImFontGlyph* a = mono->FindGlyphNoFallback(ImWchar(pair[0]));
        const ImFontGlyph* b = mono->FindGlyphNoFallback(ImWchar(pair[1]));
        ASSERT_TRUE(a && b) << pair;
        EXPECT_EQ(a->AdvanceX, b->AdvanceX) << pair;
    }
    // The pointer over document pixel (5, 7): the X and Y values read 5 and 7.
    made.app->canvas.pointer = ViewPoint{5.5f, 7.5f};
    InfoPanel panel;
    const std::vector<GlyphQuad> quads = drawn([&] { panel.draw(*made.app); });
    const auto values = glyph_corners(*mono, "57");
    size_t in_mono = 0;
    for (const GlyphQuad& q : quads) in_mono += values.count({q.uv.x, q.uv.y});
    EXPECT_GE(in_mono, 2u) << "the values' digits in the monospace face";
}

TEST_F(PanelTextFaces, BrushSettingsSectionLabelsAreElevenAndAHalfPixelsHigh) {
    const std::vector<GlyphQuad> quads = drawn([&] { draw_brush_settings_sections(*made.app); });
    ASSERT_FALSE(quads.empty());
    // Each label glyph of the body face is drawn at 11.5 px. (The letters of the "Brushes"
    // link above the rows, body text, are left out.)
    EXPECT_GT(body_glyphs_drawn_at(quads, "SapDynmicTtgxWdl", 11.5f), 30u);
}

TEST_F(PanelTextFaces, ThePathsHintIsElevenPixelsHigh) {
    // The document has no path: the tab shows its hint alone, in a 300-px column.
    PathsPanel panel;
    const std::vector<GlyphQuad> quads = drawn([&] {
        ImGui::BeginChild("##column", ImVec2(300.f, 400.f));
        panel.draw(*made.app);
        ImGui::EndChild();
    });
    EXPECT_GT(body_glyphs_drawn_at(quads, "Npathsyrkfmlcbuw", 11.f), 30u);
}

}  // namespace
}  // namespace orvane
