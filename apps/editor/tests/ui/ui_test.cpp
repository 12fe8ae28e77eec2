#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "peer_required.h"
#include "support/test_support.h"
#include "ui/colours.h"
#include "ui/fonts.h"
#include "ui/style.h"

namespace orvane {
namespace {

class GuiContext : public ::testing::Test {
protected:
    void SetUp() override { ctx_ = ImGui::CreateContext(); }
    void TearDown() override { ImGui::DestroyContext(ctx_); }
    ImGuiContext* ctx_ = nullptr;
};

TEST_F(GuiContext, InterfaceFontIsDejaVuSansWithVietnameseGlyphs) {
    std::string file = ui::install_interface_fonts();
    ORVANE_REQUIRE_PEER(file.empty() ? ::testing::AssertionFailure()
                                           << "no interface face installed (Debian package fonts-dejavu-core)"
                                     : ::testing::AssertionSuccess());
    EXPECT_EQ(file, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ImGuiIO& io = ImGui::GetIO();
    ASSERT_TRUE(io.Fonts->Build());
    ImFont* ui = io.FontDefault;
    ASSERT_NE(ui, nullptr);
    for (ImWchar c : {ImWchar(u'ệ'), ImWchar(u'Đ'), ImWchar(u'ơ'), ImWchar(u'—'), ImWchar(u'•'), ImWchar(u'¹'), ImWchar(u'₁')})
        EXPECT_NE(ui->FindGlyphNoFallback(c), nullptr) << int(c);
    EXPECT_NE(ui::bold_font(), nullptr);
    EXPECT_NE(ui::bold_font(), ui);
}

// Each face file is held once, by the atlas, however many blocks and fallbacks add it; a
// second install and a rebuild after it read the bytes that are still held.
TEST_F(GuiContext, EachInterfaceFaceFileIsHeldOnce) {
    for (int install = 0; install < 2; ++install) {
        ORVANE_REQUIRE_PEER(!ui::install_interface_fonts().empty() ? ::testing::AssertionSuccess()
                                                                   : ::testing::AssertionFailure()
                                                                         << "Debian package fonts-dejavu-core");
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        std::set<void*> files, owned;
        for (const ImFontConfig& cfg : atlas.ConfigData) {
            files.insert(cfg.FontData);
            if (cfg.FontDataOwnedByAtlas) owned.insert(cfg.FontData);
        }
        EXPECT_GT(atlas.ConfigData.Size, 6);
        EXPECT_EQ(files.size(), 3u) << "the regular, bold and monospaced files";
        EXPECT_EQ(owned, files);
        EXPECT_EQ(size_t(std::count_if(atlas.ConfigData.begin(), atlas.ConfigData.end(),
                                       [](const ImFontConfig& c) { return c.FontDataOwnedByAtlas; })),
                  files.size());
        ASSERT_TRUE(atlas.Build());
        ASSERT_TRUE(atlas.Build());
        EXPECT_NE(ImGui::GetIO().FontDefault->FindGlyphNoFallback(ImWchar(u'ệ')), nullptr);
    }
}

// A bold face that lacks letters the regular face has: the bold family draws them in the
// regular face, and its own letters stay its own. The system fonts folder comes from
// WINDIR, its path joined with backslashes, which here makes one file name.
TEST_F(GuiContext, TheBoldFaceFallsBackToTheRegularFace) {
    const std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const std::filesystem::path narrow_bold = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
    ORVANE_REQUIRE_PEER(std::filesystem::exists(regular) && std::filesystem::exists(narrow_bold)
                            ? ::testing::AssertionSuccess()
                            : ::testing::AssertionFailure() << "Debian package fonts-dejavu-core");
    const auto dir = test::scratch_folder("bold-fallback");
    std::filesystem::copy_file(regular, dir / "w\\Fonts\\segoeui.ttf");
    std::filesystem::copy_file(narrow_bold, dir / "w\\Fonts\\seguisb.ttf");
    const test::ScopedEnv windir("WINDIR", (dir / "w").string());
    EXPECT_EQ(ui::install_interface_fonts(), (dir / "w\\Fonts\\segoeui.ttf").string());
    ImGuiIO& io = ImGui::GetIO();
    ASSERT_TRUE(io.Fonts->Build());
    ImFont* bold = ui::bold_font();
    ASSERT_NE(bold, io.FontDefault);
    // Latin digraphs, Cyrillic Extended-A and a letter of Latin Extended Additional: the
    // monospaced bold face has none of them, the regular face all.
    for (ImWchar c : {ImWchar(0x01C4), ImWchar(0x01F1), ImWchar(0x0514), ImWchar(0x1E9E)}) {
        SCOPED_TRACE(int(c));
        ASSERT_NE(io.FontDefault->FindGlyphNoFallback(c), nullptr);
        const ImFontGlyph* g = bold->FindGlyphNoFallback(c);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->AdvanceX, io.FontDefault->FindGlyphNoFallback(c)->AdvanceX);
    }
    // Its own letters keep the bold face's even advances.
    EXPECT_EQ(bold->FindGlyphNoFallback('i')->AdvanceX, bold->FindGlyphNoFallback('m')->AdvanceX);
    std::filesystem::remove_all(dir);
}

TEST_F(GuiContext, StyleIsDarkWithTheInterfaceColours) {
    ImGui::StyleColorsLight();
    ui::apply_interface_style();
    const ImGuiStyle& s = ImGui::GetStyle();
    auto eq = [](ImVec4 a, uint32_t hex) {
        ImVec4 b = ui::rgb_hex(hex);
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == 1.f;
    };
    EXPECT_TRUE(eq(s.Colors[ImGuiCol_Text], 0xb8b8b8));
    EXPECT_TRUE(eq(s.Colors[ImGuiCol_WindowBg], 0x282828));
    EXPECT_TRUE(eq(s.Colors[ImGuiCol_Border], 0x4c4c4c));
    EXPECT_TRUE(eq(s.Colors[ImGuiCol_ButtonHovered], 0x3a3a3a));
    EXPECT_TRUE(eq(s.Colors[ImGuiCol_TextSelectedBg], 0x606060));
    EXPECT_EQ(s.ItemSpacing.x, 6.f);
    EXPECT_EQ(s.ItemSpacing.y, 4.f);
    EXPECT_EQ(s.FramePadding.x, 6.f);
    // No face installed: frames around the toolkit's built-in 13-px font, 20 tall.
    EXPECT_EQ(s.FramePadding.y, 3.5f);
}

TEST(Colours, PremultipliedToStraight) {
    ImVec4 c = ui::from_premultiplied(0.25f, 0.1f, 0.f, 0.5f);
    EXPECT_FLOAT_EQ(c.x, 0.5f);
    EXPECT_FLOAT_EQ(c.y, 0.2f);
    EXPECT_FLOAT_EQ(c.w, 0.5f);
    ImVec4 clear = ui::from_premultiplied(0.3f, 0.3f, 0.3f, 0.f);
    EXPECT_EQ(clear.w, 0.f);
    EXPECT_EQ(clear.x, 0.f);
    ImVec4 b = ui::from_premultiplied_bytes(128, 0, 0, 128);
    EXPECT_FLOAT_EQ(b.x, 1.f);
}

}  // namespace
}  // namespace orvane
