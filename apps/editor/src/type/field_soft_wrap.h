#pragma once
// The soft line breaks of the type field for box text: the field shows the lines as the
// box will wrap them. The breaks live only in the field's copy of the text; the edit's
// text never holds them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct SoftWrappedText {
    std::string shown;           // the text with a line feed at every soft break
    std::vector<size_t> breaks;  // byte offsets in `shown` of those line feeds, ascending
};

// `text` wrapped as box text wraps: a character that would pass the line's limit ends the
// line after its last space (the space stays at the line's end), or before the character
// when the line has none; a space never passes the limit. `first_limit` holds for the
// first line of a paragraph, `limit` for the others; `advance` is a character's width.
SoftWrappedText soft_wrap(std::string_view text, float first_limit, float limit,
                          const std::function<float(char32_t)>& advance);

// A place in the text as a place in the shown text with these `breaks`; a place at a
// break lies after it.
size_t shown_offset(const std::vector<size_t>& breaks, size_t real);

// The text behind a field buffer that was `before` with `breaks` and is now `after`: the soft
// breaks the change left stand taken out. A change that only took out soft breaks (a
// Backspace or Delete at a wrapped line's edge) takes the character before them
// (`backwards`) or after them as well, and then gives the caret.
struct UnwrappedEdit {
    std::string text;
    std::vector<size_t> breaks;  // soft breaks left in `after`, ascending
    std::optional<size_t> caret;
    // A place in `after` as a place in `text`.
    size_t real_offset(size_t in_after) const;
};
UnwrappedEdit unwrap_edit(std::string_view before, const std::vector<size_t>& breaks, std::string_view after,
                          bool backwards);

}  // namespace orvane
