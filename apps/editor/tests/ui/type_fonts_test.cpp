#include "ui/type_fonts.h"

#include <gtest/gtest.h>

#include <imgui.h>

#include <string>

#include "ui/fonts.h"

namespace orvane {
namespace {

TextMeta text_in(const std::string& family, bool bold, bool italic) {
    TextMeta m;
    m.font = family;
    m.bold = bold;
    m.italic = italic;
    return m;
}

class TypeFonts : public ::testing::Test {
protected:
    void SetUp() override {
        context = ImGui::CreateContext();
        ui::install_interface_fonts();
        ImGui::GetIO().Fonts->Build();
    }
    void TearDown() override {
        ui::forget_type_fonts();
        ImGui::DestroyContext(context);
    }
    ImGuiContext* context = nullptr;
};

TEST_F(TypeFonts, KeysNameTheFamilyAndTheTwoFlags) {
    EXPECT_EQ(ui::type_font_key(text_in("Segoe UI", true, false)), "type:Segoe UI:1:0");
    EXPECT_EQ(ui::type_font_key(text_in("DejaVu Serif", false, true)), "type:DejaVu Serif:0:1");
}

// The first ask answers the interface's font and queues the face; once the atlas is built
// between frames, the same ask answers the text's own font, named by its key, and a
// second build has nothing to add.
TEST_F(TypeFonts, TheTextsFontComesAfterTheNextBuild) {
    ImGuiIO& io = ImGui::GetIO();
    const TextMeta serif = text_in("DejaVu Serif", false, false);
    EXPECT_EQ(ui::ui_font_family_for_text(serif), io.FontDefault);
    EXPECT_EQ(ui::ui_font_family_for_text(serif), io.FontDefault) << "asked again before the build";
    ASSERT_TRUE(ui::build_pending_type_fonts());
    ImFont* own = ui::ui_font_family_for_text(serif);
    ASSERT_NE(own, io.FontDefault);
    ASSERT_TRUE(own->IsLoaded());
    EXPECT_EQ(std::string(own->ConfigData->Name), "type:DejaVu Serif:0:0");
    EXPECT_NE(own->FindGlyphNoFallback(0x1EAB), nullptr) << "Vietnamese letters are in the atlas";
    EXPECT_FALSE(ui::build_pending_type_fonts());
    // Bold is a font of its own.
    const TextMeta bold = text_in("DejaVu Serif", true, false);
    EXPECT_EQ(ui::ui_font_family_for_text(bold), io.FontDefault);
    ASSERT_TRUE(ui::build_pending_type_fonts());
    EXPECT_NE(ui::ui_font_family_for_text(bold), own);
    EXPECT_EQ(ui::ui_font_family_for_text(serif), own) << "the earlier font survives the new build";
}

// Past the most type fonts the atlas takes, a text keeps the interface's font: the atlas
// stays within the renderers' texture limit however many families are tried.
TEST_F(TypeFonts, TheAtlasTakesAtMostTheMostTypeFonts) {
    ImGuiIO& io = ImGui::GetIO();
    // Unknown families fall back to an installed face: each is a key of its own.
    for (size_t i = 0; i <= ui::kMostTypeFonts; ++i) (void)ui::ui_font_family_for_text(text_in("Family " + std::to_string(i), false, false));
    ASSERT_TRUE(ui::build_pending_type_fonts());
    for (size_t i = 0; i < ui::kMostTypeFonts; ++i)
        EXPECT_NE(ui::ui_font_family_for_text(text_in("Family " + std::to_string(i), false, false)), io.FontDefault) << i;
    EXPECT_EQ(ui::ui_font_family_for_text(text_in("Family " + std::to_string(ui::kMostTypeFonts), false, false)),
              io.FontDefault);
    EXPECT_LE(io.Fonts->TexWidth, 8192);
    EXPECT_LE(io.Fonts->TexHeight, 8192);
}

}  // namespace
}  // namespace orvane
