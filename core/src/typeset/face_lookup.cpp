/*
 * Resolves a font request in two steps: find_font_face picks the nearest face the registry lists
 * without opening a file, and load_font_face reads and parses it through the registry's cache. The
 * coverage and ascent questions chain both steps and have an answer ready when either fails.
 * Metrics are scaled from font units to pixels by the point size.
 */
#include "typeset/face_lookup.h"

#include "base/file_bytes.h"
#include "base/utf8.h"

namespace orvane {

std::string fallback_font_family(const FontRegistry& registry) {
    for (const char* name : {"Arial", "Segoe UI", "Helvetica Neue", "Helvetica", "DejaVu Sans"})
        if (registry.families.count(name)) return name;
    return registry.families.empty() ? std::string() : registry.families.begin()->first;
}

std::optional<FaceMatch> find_font_face(const FontRegistry& registry, const std::string& family, bool bold,
                                        bool italic) {
    auto found = registry.families.find(family);
    if (found == registry.families.end()) found = registry.families.find(fallback_font_family(registry));
    // An empty registry ends here, as its fallback name is not found either; a known family
    // without faces also gives none and does not try the fallback.
    if (found == registry.families.end() || found->second.empty()) return std::nullopt;
    const FontFace* best = nullptr;
    int best_score = 0;
    for (const FontFace& face : found->second) {
        // A wrong weight outweighs a wrong slant: for bold italic, a regular face scores 3 and a
        // bold one 1, so the bold face wins and only the slant is faked.
        const int score = (face.bold != bold ? 2 : 0) + (face.italic != italic ? 1 : 0);
        if (!best || score < best_score ||
            (score == best_score && face.path.native().size() < best->path.native().size())) {
            best = &face;
            best_score = score;
        }
    }
    // Faux flags only add a style: asking for regular and getting a bold face sets neither.
    return FaceMatch{best->path, best->index, best->bold, best->italic, bold && !best->bold, italic && !best->italic};
}

std::shared_ptr<const ParsedFont> load_font_face(FontRegistry& registry, const FaceMatch& match) {
    // Held through reading and parsing, so two threads asking for the same face cannot both load
    // it; the price is that other lookups wait meanwhile.
    std::lock_guard lock(*registry.cache_mutex);
    // Normalising lets "a/./b.ttf" and "a/b.ttf" share one entry, and the index keeps the faces of
    // one file apart.
    const auto key = std::pair{match.path.lexically_normal().string(), match.index};
    if (auto hit = registry.face_cache.find(key); hit != registry.face_cache.end()) return hit->second;
    std::shared_ptr<const ParsedFont> font;
    if (Result<std::vector<uint8_t>> bytes = read_whole_file(match.path); bytes.ok())
        font = ParsedFont::parse(std::move(*bytes), match.index);
    // Stored even when null, so a file that failed is not read again.
    registry.face_cache.emplace(key, font);
    return font;
}

bool font_covers_text(FontRegistry& registry, const std::string& family, std::string_view text) {
    // An unknown family resolves to the fallback one, and the answer is then about that family.
    const std::optional<FaceMatch> match = find_font_face(registry, family, false, false);
    if (!match) return false;
    const std::shared_ptr<const ParsedFont> font = load_font_face(registry, *match);
    if (!font) return false;
    while (!text.empty()) {
        char32_t c = 0;
        // The loop ends only if the decoder consumes at least one byte of non-empty text,
        // malformed bytes included.
        text.remove_prefix(decode_utf8_lossy(text, c));
        if (font->glyph_id(c) == 0) return false;
    }
    return true;
}

float font_ascent_px(FontRegistry& registry, const TextMeta& meta) {
    const std::optional<FaceMatch> match = find_font_face(registry, meta.font, meta.bold, meta.italic);
    const std::shared_ptr<const ParsedFont> font = match ? load_font_face(registry, *match) : nullptr;
    if (!font) return 0.8f * meta.size;
    // For 12 points, an ascender of 1600 and 2000 units per em: 12 * 4/3 = 16 pixels per em, times
    // 0.8, gives 12.8.
    return float(font->ascender()) * (meta.size * kPixelsPerPoint) / float(font->units_per_em());
}

VerticalMetrics font_vertical_metrics_px(const ParsedFont& font, float size_points) {
    const float scale = size_points * kPixelsPerPoint / float(font.units_per_em());
    return {float(font.ascender()) * scale, float(font.descender()) * scale, float(font.line_gap()) * scale};
}

}  // namespace orvane
