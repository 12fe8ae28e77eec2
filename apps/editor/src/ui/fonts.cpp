#include "ui/fonts.h"

#include "ui/type_fonts.h"

#include <imgui.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <utility>

namespace orvane::ui {

namespace {
ImFont* g_bold = nullptr;
ImFont* g_monospace = nullptr;

std::string windows_fonts_folder() {
    const char* windir = std::getenv("WINDIR");
    return std::string(windir ? windir : "C:\\Windows") + "\\Fonts\\";
}

// Latin's further extensions (IPA, modifier letters, combining marks, phonetic
// extensions, Latin Extended Additional, C and D, ligatures), Greek and Greek Extended,
// Cyrillic with its supplement and extensions, supplemental punctuation, number forms,
// mathematical and technical signs, enclosed letters, box drawing and blocks, the
// supplemental arrows and symbols, and the replacement character of ill-formed text. A
// codepoint the face lacks takes no room in the atlas.
const ImWchar* name_ranges() {
    static const ImWchar ranges[] = {0x0250, 0x036F, 0x0370, 0x03FF, 0x0400, 0x052F, 0x1D00, 0x1DBF, 0x1E00, 0x1FFF,
                                     0x2150, 0x218F, 0x2200, 0x23FF, 0x2460, 0x24FF, 0x2500, 0x259F, 0x27C0, 0x27FF,
                                     0x2900, 0x2BFF, 0x2C60, 0x2C7F, 0x2DE0, 0x2DFF, 0x2E00, 0x2E7F, 0xA640, 0xA69F,
                                     0xA700, 0xA7FF, 0xFB00, 0xFB4F, 0xFFFD, 0xFFFD, 0};
    return ranges;
}

// The interface adds one face file several times (its blocks, then the bold face's
// fallback): the atlas owns the first read of each file for this install, and the later
// adds borrow those bytes instead of keeping further copies of them (about 5 MB).
std::map<std::string, std::pair<void*, int>> g_font_files;

ImFont* add_font_file(const std::string& path, float size, ImFontConfig cfg, const ImWchar* ranges) {
    ImGuiIO& io = ImGui::GetIO();
    if (const auto kept = g_font_files.find(path); kept != g_font_files.end()) {
        // Handed over as owned, since the atlas copies bytes it does not own, then marked as
        // borrowed so that only the first add frees them.
        ImFont* font = io.Fonts->AddFontFromMemoryTTF(kept->second.first, kept->second.second, size, &cfg, ranges);
        if (font) io.Fonts->ConfigData.back().FontDataOwnedByAtlas = false;
        return font;
    }
    ImFont* font = io.Fonts->AddFontFromFileTTF(path.c_str(), size, &cfg, ranges);
    if (font && !io.Fonts->ConfigData.empty()) {
        const ImFontConfig& added = io.Fonts->ConfigData.back();
        g_font_files[path] = {added.FontData, added.FontDataSize};
    }
    return font;
}

bool readable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in) && in.peek() != std::ifstream::traits_type::eof();
}

// The further blocks of an interface face, merged into the font added last: only the
// codepoints that font does not hold yet take room.
void merge_further_blocks(const std::string& path, float size) {
    // Latin Extended, general punctuation, arrows and geometric shapes for texts such
    // as "—", "•" and the Layer Comps marks "▶", "▸"; superscripts and subscripts for
    // the Character panel's "T¹" and "T₁"; the currency, letter-like, symbol and
    // dingbat blocks for the Glyphs palette ("€", "™", "★", "✗") and the check mark
    // of pinned or chosen menu entries.
    static const ImWchar extra[] = {0x0100, 0x024F, 0x2000, 0x209F, 0x20A0, 0x20CF, 0x2100, 0x214F,
                                    0x2190, 0x21FF, 0x25A0, 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF, 0};
    ImFontConfig m;
    m.MergeMode = true;
    add_font_file(path, size, m, extra);
    // File, layer and font names may be in any script the face has: the rest of it
    // that such a name or a typed text can hold, behind the blocks above (which keep
    // their places, so the texts drawn before look as they did).
    ImFontConfig names;
    names.MergeMode = true;
    names.OversampleH = 2;  // as the face itself: the atlas stays 1024 texels wide
    names.OversampleV = 1;
    add_font_file(path, size, names, name_ranges());
}

ImFont* add_face(const std::string& path, float size, bool merge_default, const ImWchar* ranges = nullptr) {
    ImGuiIO& io = ImGui::GetIO();
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    ImFont* font = add_font_file(path, size, cfg, ranges ? ranges : io.Fonts->GetGlyphRangesVietnamese());
    if (!font) return nullptr;
    if (merge_default) merge_further_blocks(path, size);
    return font;
}

// The regular face behind the bold one, for the characters the bold face lacks: a bold
// title then shows them in the regular weight rather than blank.
void merge_regular_behind(const std::string& regular, float size) {
    ImFontConfig cfg;
    cfg.MergeMode = true;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    ImGuiIO& io = ImGui::GetIO();
    add_font_file(regular, size, cfg, io.Fonts->GetGlyphRangesVietnamese());
    merge_further_blocks(regular, size);
}
}  // namespace

std::vector<std::string> regular_font_candidates() {
    return {windows_fonts_folder() + "segoeui.ttf", "/System/Library/Fonts/Supplemental/Arial.ttf",
            "/Library/Fonts/Arial Unicode.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

std::vector<std::string> bold_font_candidates() {
    return {windows_fonts_folder() + "seguisb.ttf", windows_fonts_folder() + "segoeuib.ttf",
            "/System/Library/Fonts/Supplemental/Arial Bold.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
}

std::vector<std::string> monospace_font_candidates() {
    return {windows_fonts_folder() + "consola.ttf", "/System/Library/Fonts/Menlo.ttc",
            "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};
}

std::string install_interface_fonts() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    g_font_files.clear();
    forget_type_fonts();
    constexpr float kBodySize = 15.0f;  // 12.5 points of body text at the toolkit's 96 dpi
    std::string regular;
    ImFont* ui = nullptr;
    for (const auto& path : regular_font_candidates()) {
        if (!readable(path)) continue;
        if ((ui = add_face(path, kBodySize, true))) {
            regular = path;
            break;
        }
    }
    if (!ui) ui = io.Fonts->AddFontDefault();
    io.FontDefault = ui;
    g_bold = nullptr;
    for (const auto& path : bold_font_candidates()) {
        if (!readable(path)) continue;
        if ((g_bold = add_face(path, kBodySize, true))) {
            if (!regular.empty()) merge_regular_behind(regular, kBodySize);
            break;
        }
    }
    if (!g_bold) g_bold = ui;
    // Read-outs hold numbers and short Latin labels only: the basic ranges are enough.
    constexpr float kMonospaceSize = 12.f * kBodySize / 12.5f;
    g_monospace = nullptr;
    for (const auto& path : monospace_font_candidates()) {
        if (!readable(path)) continue;
        if ((g_monospace = add_face(path, kMonospaceSize, false, io.Fonts->GetGlyphRangesDefault()))) break;
    }
    if (!g_monospace) g_monospace = ui;
    return regular;
}

ImFont* bold_font() { return g_bold; }
ImFont* monospace_font() { return g_monospace; }

}  // namespace orvane::ui
