#pragma once
// Line layout: a type layer's text record turned into glyphs at pen positions and the
// bars of underline and strikethrough. Runs over the record's own settings, a fallback
// face for missing characters, tracking and 'kern' pairs, box wrapping, alignment and
// justification, vertical columns. Keeps nothing between calls but the loaded faces.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/text_meta.h"
#include "typeset/face_lookup.h"

namespace orvane {

struct PositionedGlyph {
    std::shared_ptr<const ParsedFont> face;
    float size = 0.f;  // points
    Rgb color;
    bool faux_bold = false, faux_italic = false, underline = false, strike = false;
    float x = 0.f;  // pen position of the origin, pixels
    float y = 0.f;  // baseline
    uint16_t glyph = 0;
};

struct TextDecoration {
    float x = 0.f, y = 0.f, width = 0.f, thickness = 0.f;  // y is the top edge
    Rgb color;
};

struct TextLayout {
    std::vector<PositionedGlyph> glyphs;
    std::vector<TextDecoration> decorations;
    bool overflow = false;  // box text cut at the box's height
};

// None when no face can be found or loaded for the text's font or one of its runs.
std::optional<TextLayout> layout_text_lines(FontRegistry& registry, const TextMeta& meta, bool kerning);
inline std::optional<TextLayout> layout_text_lines(const TextMeta& meta, bool kerning) {
    return layout_text_lines(font_registry_ready(), meta, kerning);
}

// Whether box text runs past its box's height.
bool text_overflows_box(FontRegistry& registry, const TextMeta& meta);

// The width in pixels of one line in one face (no fallback, no tracking), kerned.
std::optional<float> text_advance_width(FontRegistry& registry, const std::string& family, bool bold, bool italic,
                                        float size_points, const std::string& text);

}  // namespace orvane
