#pragma once
// A type layer's font request (family, bold, italic) turned into a face of the registry,
// with the faux styles the renderer must add; the chosen face loaded once per process;
// and the small font questions of the rest of the program.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/text_meta.h"
#include "typeset/font_registry.h"

namespace orvane {

struct FaceMatch {
    std::filesystem::path path;
    uint32_t index = 0;
    bool bold = false;
    bool italic = false;
    bool faux_bold = false;    // bold asked for, the face is not: embolden it
    bool faux_italic = false;  // italic asked for, the face is not: slant it
};

// A glyph outline in font units, y up: contours of on-curve points and quadratic or cubic
// control points, with its bounds. Empty for a glyph without outline (a space).
struct GlyphOutline {
    enum class Tag : uint8_t { On, Conic, Cubic };
    std::vector<float> xs, ys;
    std::vector<Tag> tags;
    std::vector<uint32_t> contour_ends;  // index of each contour's last point
    float min_x = 0.f, min_y = 0.f, max_x = 0.f, max_y = 0.f;
    bool empty() const { return xs.empty(); }
};

// One loaded face and the file bytes it reads; read-only once made, shared by every user.
class ParsedFont {
public:
    // None when the bytes do not hold a face at `index`.
    static std::shared_ptr<const ParsedFont> parse(std::vector<uint8_t> bytes, uint32_t index);
    ~ParsedFont();
    ParsedFont(const ParsedFont&) = delete;
    ParsedFont& operator=(const ParsedFont&) = delete;

    uint16_t units_per_em() const { return upem_; }
    int16_t ascender() const { return ascender_; }
    int16_t descender() const { return descender_; }
    int16_t line_gap() const { return line_gap_; }
    uint32_t face_index() const { return index_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    // 0 when the face has no glyph for the character.
    uint16_t glyph_id(char32_t c) const;
    // Horizontal advance in font units; 0 for an unknown glyph.
    int32_t advance(uint16_t glyph) const;
    // The 'kern' table's value of the ordered pair in font units; 0 when none.
    int32_t kerning(uint16_t left, uint16_t right) const;
    GlyphOutline outline(uint16_t glyph) const;

private:
    ParsedFont() = default;
    struct Handles;
    std::vector<uint8_t> bytes_;
    std::unique_ptr<Handles> handles_;
    uint32_t index_ = 0;
    uint16_t upem_ = 1000;
    int16_t ascender_ = 0, descender_ = 0, line_gap_ = 0;
};

// The first of "Arial", "Segoe UI", "Helvetica Neue", "Helvetica", "DejaVu Sans" the
// registry holds, else its first family, else "".
std::string fallback_font_family(const FontRegistry& registry);

// The family's face nearest the wanted flags (a differing bold weighs 2, italic 1; the
// shorter path, then the first, among equals); an unknown family falls back. None for
// an empty registry.
std::optional<FaceMatch> find_font_face(const FontRegistry& registry, const std::string& family, bool bold,
                                        bool italic);

// The face loaded through the registry's cache: a file is read and parsed at most once
// per process, a failure remembered as none.
std::shared_ptr<const ParsedFont> load_font_face(FontRegistry& registry, const FaceMatch& match);

// Whether the family's regular face has a glyph for every character (true for "").
bool font_covers_text(FontRegistry& registry, const std::string& family, std::string_view text);

// The ascent of the text's font in pixels (sizes are points, 4/3 pixels each);
// 0.8 × size when no face can be loaded.
float font_ascent_px(FontRegistry& registry, const TextMeta& meta);

struct VerticalMetrics {
    float ascent = 0.f;
    float descent = 0.f;  // negative below the baseline
    float line_gap = 0.f;
};
VerticalMetrics font_vertical_metrics_px(const ParsedFont& font, float size_points);

// Points to pixels: 96 per inch.
inline constexpr float kPixelsPerPoint = 1.3333334f;

}  // namespace orvane
