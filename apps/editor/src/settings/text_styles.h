#pragma once
// The operations of the Character Styles and Paragraph Styles panels on their saved lists:
// making a style from the text being edited, listing, applying and removing the last.
#include <string>
#include <vector>

#include "model/text_meta.h"
#include "settings/saved_records.h"

namespace orvane {

enum class TextStyleKind : uint8_t { Character, Paragraph };

// Appends a style taken from `text` (font, size, tracking, leading, alignment), named by
// the panel's label ("Character Style", "Paragraph Style"), a blank and the new length.
void append_text_style(std::vector<TextStyle>& list, TextStyleKind kind, const TextMeta& text);

// Removes the last style (the panel's delete button); nothing when the list is empty.
void remove_last_text_style(std::vector<TextStyle>& list);

// A character style as "Name   Font 12 pt"; a paragraph style as "Name   Center text".
std::string text_style_row(const TextStyle& style, TextStyleKind kind);

// A character style gives its font (an empty one keeps the text's), its size (at least
// 1), tracking and leading; a paragraph style its alignment, with justify 0.
void apply_text_style(TextMeta& text, const TextStyle& style, TextStyleKind kind);

// The panel's first entry: "None" sets tracking and leading to 0, "Basic Paragraph"
// aligns left without justification.
void reset_text_style(TextMeta& text, TextStyleKind kind);

}  // namespace orvane
