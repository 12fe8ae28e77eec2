// The Glyphs palette and the interface's texts have every character in the fonts that
// draw them: the interface font (the palette while nothing is typed, and every text of
// the table in both languages) and a type layer's own font (the palette while typing).
// A character the atlas lacks would draw as the toolkit's "?".
#include "panels/glyphs_panel.h"

#include <gtest/gtest.h>

#include <imgui.h>

#include <string>
#include <string_view>

#include "base/text/text_table.h"
#include "base/utf8.h"
#include "peer_required.h"
#include "ui/fonts.h"
#include "ui/type_fonts.h"

namespace orvane {
namespace {

class GlyphsInTheAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = ImGui::CreateContext();
        const std::string face = ui::install_interface_fonts();
        ORVANE_REQUIRE_PEER(face.empty() ? ::testing::AssertionFailure()
                                                << "no interface face installed (Debian package fonts-dejavu-core)"
                                          : ::testing::AssertionSuccess());
        ASSERT_TRUE(ImGui::GetIO().Fonts->Build());
    }
    void TearDown() override {
        ui::forget_type_fonts();
        ImGui::DestroyContext(context_);
    }
    // The characters of `text` the font has no glyph for, in UTF-8.
    static std::string missing_in(const ImFont& font, std::string_view text) {
        std::string missing;
        for (std::string_view rest = text; !rest.empty();) {
            char32_t c = 0;
            const size_t n = decode_utf8_lossy(rest, c);
            if (c >= 0x20 && c <= 0xFFFF && !font.FindGlyphNoFallback(ImWchar(c)) &&
                missing.find(rest.substr(0, n)) == std::string::npos)
                missing += std::string(rest.substr(0, n)) + " ";
            rest.remove_prefix(n);
        }
        return missing;
    }
    ImGuiContext* context_ = nullptr;
};

TEST_F(GlyphsInTheAtlas, ThePaletteIsInTheInterfaceFontAndInATypeLayersFont) {
    ImFont& interface_font = *ImGui::GetIO().FontDefault;
    EXPECT_EQ(missing_in(interface_font, glyph_palette()), "");
    TextMeta meta;
    meta.font = "DejaVu Sans";
    (void)ui::ui_font_family_for_text(meta);
    ASSERT_TRUE(ui::build_pending_type_fonts());
    ImFont* own = ui::ui_font_family_for_text(meta);
    ASSERT_NE(own, ImGui::GetIO().FontDefault);
    EXPECT_EQ(missing_in(*own, glyph_palette()), "");
    EXPECT_LE(ImGui::GetIO().Fonts->TexHeight, 8192);
}

TEST_F(GlyphsInTheAtlas, EveryInterfaceTextIsInTheInterfaceFontsAtlas) {
    const ImFont& regular = *ImGui::GetIO().FontDefault;
    const ImFont& bold = *ui::bold_font();
    std::string missing;
    for (const TextRow& row : translation_table())
        for (std::string_view text : {row.english, row.vietnamese})
            for (const ImFont* font : {&regular, &bold})
                if (const std::string m = missing_in(*font, text); !m.empty() && missing.find(m) == std::string::npos)
                    missing += m;
    EXPECT_EQ(missing, "");
}

}  // namespace
}  // namespace orvane
