/*
 * Copies a text record's settings one way into the type tool's options, overwriting the old
 * values; the fuller copy runs the character copy and adds to it.
 */
#include "app/type_options_shown.h"

namespace orvane {

void show_character_options(ToolState& t, const TextMeta& text) {
    t.type_family = text.font;
    t.type_size = text.size;
    t.type_bold = text.bold;
    t.type_italic = text.italic;
    t.type_underline = text.underline;
    t.type_strike = text.strike;
}

void show_text_options(ToolState& t, const TextMeta& text) {
    show_character_options(t, text);
    t.type_antialias = text.antialias;
    t.type_features = text.ot;
    t.type_align = text.align;
}

}  // namespace orvane
