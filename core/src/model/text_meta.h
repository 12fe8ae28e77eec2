#pragma once
// The text record of a type layer and its styled ranges. Layout and drawing belong to
// the type engine; the model only holds and copies the record.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pixels/rgb.h"

namespace orvane {

// The text warp: the style number (plus 100 for a vertical warp) as a float, then
// bend, horizontal and vertical distortion as fractions.
struct TextWarp {
    float style = 0.f;
    float bend = 0.f;
    float horizontal = 0.f;
    float vertical = 0.f;
    friend bool operator==(const TextWarp&, const TextWarp&) = default;
};

// A styled range, positions in UTF-16 code units of the text. An absent property
// falls back to the record's own value.
struct TextRun {
    uint32_t start = 0;
    uint32_t len = 0;
    std::optional<Rgb> color;
    std::optional<std::string> font;
    std::optional<float> size;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<bool> strike;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Fields in their saved order.
struct TextMeta {
    std::string text;
    std::string font;
    float size = 0.f;  // points
    Rgb color;
    float x = 0.f;  // anchor, document pixels
    float y = 0.f;  // baseline of the first line
    uint8_t align = 0;
    float tracking = 0.f;
    float leading = 0.f;
    uint8_t antialias = 1;
    bool vertical = false;
    float box_width = 0.f;
    float angle = 0.f;
    float hscale = 1.f;
    float vscale = 1.f;
    float indent_left = 0.f;
    float indent_right = 0.f;
    float indent_first = 0.f;
    float space_before = 0.f;
    float space_after = 0.f;
    uint8_t justify = 0;
    float baseline = 0.f;
    uint8_t caps = 0;
    uint8_t script = 0;
    std::vector<std::string> ot;
    std::vector<TextRun> runs;
    std::optional<TextWarp> warp;
    float box_height = 0.f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    friend bool operator==(const TextMeta&, const TextMeta&) = default;
};

}  // namespace orvane
