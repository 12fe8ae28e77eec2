#include "ui/type_fonts.h"

#include <imgui.h>

#include <cstring>
#include <map>
#include <vector>

#include "base/file_bytes.h"
#include "typeset/face_lookup.h"
#include "typeset/font_registry.h"
#include "ui/fonts.h"

namespace orvane::ui {

namespace {

struct PendingFace {
    std::string key;
    std::vector<uint8_t> bytes;
    uint32_t index = 0;
};

// Fonts in the atlas by key; keys asked for once and never retried (no face, unreadable
// file, or queued); faces waiting for the next build.
struct TypeFonts {
    std::map<std::string, ImFont*, std::less<>> fonts;
    std::map<std::string, bool, std::less<>> asked;
    std::vector<PendingFace> pending;
};

TypeFonts& type_fonts() {
    static TypeFonts state;
    return state;
}

// Vietnamese as the interface has it, with Latin Extended-A ("œ", "ł") and the
// punctuation, currency, letter-like, arrow and symbol blocks the Glyphs palette offers.
const ImWchar* type_font_ranges() {
    static std::vector<ImWchar> ranges;
    if (ranges.empty()) {
        for (const ImWchar* r = ImGui::GetIO().Fonts->GetGlyphRangesVietnamese(); r[0]; r += 2) {
            ranges.push_back(r[0]);
            ranges.push_back(r[1]);
        }
        for (ImWchar extra : {0x0100, 0x017F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2100, 0x214F, 0x2190, 0x21FF, 0x2600, 0x26FF,
                              0x2700, 0x27BF})
            ranges.push_back(extra);
        ranges.push_back(0);
    }
    return ranges.data();
}

// TrueType and CFF outlines, alone or in a collection: what the atlas's rasteriser reads.
bool toolkit_reads_font(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12) return false;
    const uint32_t tag = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    return tag == 0x00010000u || tag == 0x74727565u /* true */ || tag == 0x4F54544Fu /* OTTO */ ||
           tag == 0x74746366u /* ttcf */;
}

}  // namespace

std::string type_font_key(const TextMeta& meta) {
    return "type:" + meta.font + ":" + (meta.bold ? "1" : "0") + ":" + (meta.italic ? "1" : "0");
}

ImFont* ui_font_family_for_text(const TextMeta& meta) {
    TypeFonts& state = type_fonts();
    ImFont* fallback = ImGui::GetIO().FontDefault ? ImGui::GetIO().FontDefault : ImGui::GetFont();
    const std::string key = type_font_key(meta);
    if (auto hit = state.fonts.find(key); hit != state.fonts.end()) return hit->second;
    if (state.asked.contains(key)) return fallback;
    state.asked.emplace(key, true);
    if (state.fonts.size() + state.pending.size() >= kMostTypeFonts) return fallback;
    const std::optional<FaceMatch> match = find_font_face(font_registry_ready(), meta.font, meta.bold, meta.italic);
    if (!match) return fallback;
    // The whole file, not the face cache's copy: the atlas keeps and frees its own bytes.
    Result<std::vector<uint8_t>> bytes = read_whole_file(match->path);
    if (!bytes || !toolkit_reads_font(*bytes)) return fallback;
    state.pending.push_back(PendingFace{key, std::move(*bytes), match->index});
    return fallback;
}

bool build_pending_type_fonts() {
    TypeFonts& state = type_fonts();
    if (state.pending.empty()) return false;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    bool added = false;
    for (PendingFace& face : state.pending) {
        // The atlas frees what it is given with the toolkit's allocator.
        void* data = IM_ALLOC(face.bytes.size());
        std::memcpy(data, face.bytes.data(), face.bytes.size());
        ImFontConfig cfg;
        cfg.FontNo = int(face.index);
        cfg.OversampleH = 1;  // large glyphs gain nothing from sub-pixel copies
        cfg.OversampleV = 1;
        std::strncpy(cfg.Name, face.key.c_str(), sizeof(cfg.Name) - 1);
        ImFont* font = atlas.AddFontFromMemoryTTF(data, int(face.bytes.size()), kTypeFontBakePixels, &cfg,
                                                  type_font_ranges());
        if (font) {
            state.fonts[face.key] = font;
            added = true;
        }
    }
    state.pending.clear();
    if (!added) return false;
    if (atlas.Build()) return true;
    // A face the toolkit cannot read leaves the atlas unbuilt: start it again with the
    // interface's own fonts, and never ask for those faces again.
    std::map<std::string, bool, std::less<>> asked = std::move(state.asked);
    install_interface_fonts();
    atlas.Build();
    type_fonts().asked = std::move(asked);
    return true;
}

void forget_type_fonts() { type_fonts() = TypeFonts{}; }

}  // namespace orvane::ui
