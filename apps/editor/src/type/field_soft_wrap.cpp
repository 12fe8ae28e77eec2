/*
 * Inserts soft line feeds into a text for display and removes them again after an edit. soft_wrap
 * yields the shown text and its breaks, shown_offset and real_offset convert positions, and
 * unwrap_edit compares the shown text before and after a change to recover the real text. Offsets
 * are bytes, and break lists must be ascending.
 */
#include "type/field_soft_wrap.h"

#include <algorithm>

#include "base/utf8.h"

namespace orvane {

namespace {

// The character at `at` and its length in bytes: at least 1, at most what is left.
size_t char_at(std::string_view text, size_t at, char32_t& c) {
    return std::min(std::max<size_t>(decode_utf8_lossy(text.substr(at), c), 1), text.size() - at);
}

size_t char_length(std::string_view rest) {
    char32_t c = 0;
    return char_at(rest, 0, c);
}

// Counts breaks strictly before `at`, which is the number of bytes to subtract: with a break at 3,
// position 3 gives 0 and position 4 gives 1.
size_t breaks_before(const std::vector<size_t>& breaks, size_t at) {
    return size_t(std::lower_bound(breaks.begin(), breaks.end(), at) - breaks.begin());
}

}  // namespace

SoftWrappedText soft_wrap(std::string_view text, float first_limit, float limit,
                          const std::function<float(char32_t)>& advance) {
    std::vector<size_t> points;  // offsets in `text` where a shown line starts anew
    size_t line_start = 0;
    float width = 0.f;
    bool first_line = true;
    size_t after_space = 0;  // where the line would go on after its last space; 0 for none
    for (size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const size_t used = char_at(text, at, c);
        if (c == U'\n') {
            line_start = at + used;
            width = 0.f;
            first_line = true;
            after_space = 0;
            at += used;
            continue;
        }
        const float w = advance(c);
        // The at > line_start test lets a character wider than the limit stand on an empty line
        // instead of breaking before it again.
        if (c != U' ' && at > line_start && width + w > (first_line ? first_limit : limit)) {
            // With unit widths and a limit of 5, "ab cdef" overflows at "e"; the line restarts at
            // 3, after the space, and "cd" is measured again as width 2.
            const size_t start = after_space > line_start ? after_space : at;
            points.push_back(start);
            width = 0.f;
            for (size_t i = start; i < at;) {
                char32_t d = 0;
                i += char_at(text, i, d);
                width += advance(d);
            }
            line_start = start;
            first_line = false;
            after_space = 0;
        }
        width += w;
        at += used;
        if (c == U' ') after_space = at;
    }
    SoftWrappedText out;
    size_t from = 0;
    for (size_t p : points) {
        out.shown.append(text.substr(from, p - from));
        out.breaks.push_back(out.shown.size());
        out.shown.push_back('\n');
        from = p;
    }
    out.shown.append(text.substr(from));
    return out;
}

// Works because `shown` grows with each break passed: with a break at 3, real 2 stays 2 and real 3
// becomes 4.
size_t shown_offset(const std::vector<size_t>& breaks, size_t real) {
    size_t shown = real;
    for (size_t b : breaks)
        if (b <= shown) ++shown;
    return shown;
}

size_t UnwrappedEdit::real_offset(size_t in_after) const { return in_after - breaks_before(breaks, in_after); }

UnwrappedEdit unwrap_edit(std::string_view old, const std::vector<size_t>& breaks, std::string_view after,
                          bool backwards) {
    size_t prefix = 0;
    const size_t shorter = std::min(old.size(), after.size());
    while (prefix < shorter && old[prefix] == after[prefix]) ++prefix;
    // Capped at what the prefix left, so repeated characters are not counted in both.
    size_t suffix = 0;
    while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
    const size_t removed_end = old.size() - suffix, inserted_end = after.size() - suffix;

    UnwrappedEdit out;
    const long shift = long(after.size()) - long(old.size());
    // Breaks inside the replaced range are dropped; those after it move by the change in length,
    // which may be negative.
    for (size_t b : breaks) {
        if (b < prefix) out.breaks.push_back(b);
        else if (b >= removed_end) out.breaks.push_back(size_t(long(b) + shift));
    }
    std::string real_old;
    for (size_t i = 0, k = 0; i < old.size(); ++i) {
        if (k < breaks.size() && breaks[k] == i) {
            ++k;
            continue;
        }
        real_old.push_back(old[i]);
    }
    const auto old_real = [&](size_t x) { return x - breaks_before(breaks, x); };
    // Backspace over the feed in "ab \ncdef" gives prefix 3 and removed_end 4, both real offset 3.
    // The space then goes too, leaving "abcdef" with the caret at 2.
    size_t real_start = old_real(prefix), real_end = old_real(removed_end);
    const std::string_view inserted = after.substr(prefix, inserted_end - prefix);
    if (real_start == real_end && inserted.empty() && removed_end > prefix) {
        // Only soft breaks went: the key meant the character beside them.
        if (backwards && real_start > 0) {
            // Steps back over UTF-8 continuation bytes, so a whole character is removed.
            size_t start = real_start - 1;
            while (start > 0 && (static_cast<unsigned char>(real_old[start]) & 0xC0) == 0x80) --start;
            real_start = start;
        } else if (!backwards && real_end < real_old.size()) {
            real_end += char_length(std::string_view(real_old).substr(real_end));
        }
        out.caret = real_start;
        out.breaks.clear();  // the shown text is made anew from the text
    }
    out.text = real_old.substr(0, real_start);
    out.text.append(inserted);
    out.text.append(real_old.substr(real_end));
    return out;
}

}  // namespace orvane
