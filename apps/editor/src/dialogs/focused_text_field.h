#pragma once
// A one-line text field that takes the keyboard the first time it is drawn, its whole
// text selected, so that typing replaces a proposed name at once and Enter confirms it.
#include <string>
#include <string_view>

namespace orvane {

// Draws the field (`id` a stable toolkit id, `width` in interface points) over `text`.
// While `focused` is false the field asks for the keyboard, selects its text and sets
// `focused`; a field whose flag starts true never takes the keyboard by itself.
void focused_text_field(std::string_view id, std::string& text, float width, bool& focused);

// The same, taking the keyboard with its text kept whole: nothing selected, the caret at
// the end, so that typing adds to the text.
void caret_text_field(std::string_view id, std::string& text, float width, bool& focused);

// The byte offset of the `chars`-th character (Unicode scalar value) of UTF-8 `text`;
// the text's length when it has fewer characters.
size_t utf8_offset_of_character(std::string_view text, size_t chars);

}  // namespace orvane
