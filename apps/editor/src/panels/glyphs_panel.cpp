#include "panels/glyphs_panel.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "base/utf8.h"
#include "panels/current_text.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/type_fonts.h"

namespace orvane {

namespace {

constexpr uint32_t kHint = 0x6E6E6E;
constexpr float kCell = 26.f;
constexpr float kGlyphPixels = 16.f;  // the glyphs' size in their cells

}  // namespace

std::string_view glyph_palette() {
    return "àáảãạăằắẳẵặâầấẩẫậèéẻẽẹêềếểễệìíỉĩịòóỏõọôồốổỗộơờớởỡợùúủũụưừứửữựỳýỷỹỵđĐÀÁÂÃÈÉÊÌÍÒÓÔÕÙÚÝĂƠƯ"
           "äöüßçñøåæœ€£¥¢©®™°±×÷µ¶§•…–—‘’“”«»‹›¡¿†‡‰′″←↑→↓↔★☆♥♦♣♠✓✗";
}

void GlyphsPanel::draw(App& app) {
    const bool typing = app.type.open();
    if (!typing) {
        // The hint is longer than the flyout is wide: it wraps at the right edge.
        ImGui::PushTextWrapPos(0.f);
        ImGui::TextColored(ui::rgb_hex(kHint), "%s", translate("Click with a Type tool to type, then pick a glyph").c_str());
        ImGui::PopTextWrapPos();
        note_control_rect("glyphs.hint");
    }
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.f, 2.f));
    ImGui::BeginDisabled(!typing);
    // The 143 cells take more rows than the flyout holds: they scroll below the hint.
    ImGui::BeginChild("##glyph_cells", ImVec2(0.f, 0.f), false);
    // The glyphs show in the current text's font, as they will be set, also while the
    // palette is disabled.
    ImGui::PushFont(ui::ui_font_family_for_text(current_text_meta(app)));
    ImGui::SetWindowFontScale(kGlyphPixels / std::max(ImGui::GetFontSize(), 1.f));
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    size_t index = 0;
    for (std::string_view rest = glyph_palette(); !rest.empty(); ++index) {
        char32_t c = 0;
        const size_t n = decode_utf8_lossy(rest, c);
        const std::string glyph(rest.substr(0, n));
        rest.remove_prefix(n);
        // The cells fill the row and wrap to the next where the next cell would not fit.
        if (index && ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + kCell <= right) ImGui::SameLine();
        if (ImGui::Button((glyph + "##glyph" + std::to_string(index)).c_str(), ImVec2(kCell, kCell)))
            app.input.pending_commands.push_back("type.insert_glyph." + glyph);
        note_control_rect("glyphs." + std::to_string(index));
    }
    ImGui::SetWindowFontScale(1.f);
    ImGui::PopFont();
    ImGui::EndChild();
    note_control_rect("glyphs.cells");
    ImGui::EndDisabled();
    ImGui::PopStyleVar();
}

}  // namespace orvane
