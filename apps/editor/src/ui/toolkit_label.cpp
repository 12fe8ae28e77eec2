/*
 * Builds toolkit labels whose text shows whole and whose ID depends on the given id alone, by
 * breaking up the bytes the toolkit would interpret.
 */
#include "ui/toolkit_label.h"

namespace orvane {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";

}  // namespace

std::string shown_label_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // "a##b" becomes "a#", a zero-width space, then "#b"; a single '#' inside the text is left
    // alone.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') {
            out += kReplacementCharacter;
            continue;
        }
        out += c;
        // A last '#' would meet the "###" that follows.
        if (c == '#' && (i + 1 == text.size() || text[i + 1] == '#')) out += kZeroWidthSpace;
    }
    return out;
}

std::string toolkit_label(std::string_view text, std::string_view id) {
    return shown_label_text(text) + "###" + std::string(id);
}

}  // namespace orvane
