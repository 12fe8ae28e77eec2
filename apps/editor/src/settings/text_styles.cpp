/*
 * Copies formatting between the edited text and the saved style lists, with the kind deciding
 * which half of a style counts. A saved style carries both halves, but applying or resetting
 * touches only the fields of its kind.
 */
#include "settings/text_styles.h"

#include <algorithm>
#include <cmath>

#include "base/text/text_lookup.h"

namespace orvane {

void append_text_style(std::vector<TextStyle>& list, TextStyleKind kind, const TextMeta& text) {
    const char* label = kind == TextStyleKind::Character ? "Character Style" : "Paragraph Style";
    // The label is translated now and stored, so the name keeps this language if the interface
    // language changes later.
    list.push_back(TextStyle{translate(label) + " " + std::to_string(list.size() + 1), text.font, text.size,
                             text.tracking, text.leading, text.align});
}

void remove_last_text_style(std::vector<TextStyle>& list) {
    if (!list.empty()) list.pop_back();
}

std::string text_style_row(const TextStyle& style, TextStyleKind kind) {
    if (kind == TextStyleKind::Character) {
        // Infinite or NaN sizes become 0 because converting them to an integer is undefined; 11.5
        // shows as "12 pt".
        const double size = std::isfinite(style.size) ? std::round(double(style.size)) : 0.0;
        return style.name + "   " + style.font + " " + std::to_string(int64_t(size)) + " pt";
    }
    const char* align = style.align == 0 ? "Left align text" : style.align == 1 ? "Center text" : "Right align text";
    return style.name + "   " + translate(align);
}

void apply_text_style(TextMeta& text, const TextStyle& style, TextStyleKind kind) {
    if (kind == TextStyleKind::Character) {
        if (!style.font.empty()) text.font = style.font;
        text.size = std::max(style.size, 1.f);
        text.tracking = style.tracking;
        text.leading = style.leading;
    } else {
        text.align = style.align;
        // A style stores no justification, so the text's own is cleared to let the alignment show.
        text.justify = 0;
    }
}

void reset_text_style(TextMeta& text, TextStyleKind kind) {
    if (kind == TextStyleKind::Character) {
        text.tracking = 0.f;
        text.leading = 0.f;
    } else {
        text.align = 0;
        text.justify = 0;
    }
}

}  // namespace orvane
