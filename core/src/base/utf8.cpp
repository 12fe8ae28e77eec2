/*
 * Encodes and decodes UTF-8 one code point at a time, with a strict and a lossy decoder. Both
 * return the number of bytes used, and callers advance by that much. The strict one returns 0 for
 * bad input, which a loop must treat as its end; the lossy one takes at least one byte of any
 * non-empty input, so its loops finish. Validation, repair and trimming of whole texts are such
 * loops.
 */
#include "base/utf8.h"

namespace orvane {

// Takes cp as it is, without testing for surrogates or values above U+10FFFF. For example, U+20AC
// takes the three-byte branch and gives E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

size_t decode_utf8(std::string_view s, char32_t& cp) {
    if (s.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(s[0]);
    // A continuation byte, or a lead byte of F8 and above, matches no pattern and gives 0.
    const size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || len > s.size()) return 0;
    if (len == 1) {
        cp = b0;
        return 1;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for two, three or
    // four bytes.
    char32_t v = b0 & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        v = (v << 6) | (b & 0x3F);
    }
    // The smallest value that needs each length, indexed by length. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    // Written only on success; a failed decode leaves the caller's cp unchanged.
    cp = v;
    return len;
}

bool is_valid_utf8(std::string_view s) {
    char32_t cp = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t len = decode_utf8(s.substr(i), cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

size_t decode_utf8_lossy(std::string_view s, char32_t& cp) {
    if (s.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // The lead byte fixes the length and the range of the second byte, which rules out
    // overlong forms, surrogates and values past U+10FFFF at the first byte they show.
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    }
    // Set before the early returns, so each failure below already has its result.
    cp = kReplacementCharacter;
    if (len == 0) return 1;
    char32_t v = b0 & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if (i == s.size()) return i;
        const auto b = static_cast<unsigned char>(s[i]);
        // The offending byte is left for the next call: E2 82 41 gives one U+FFFD for two bytes,
        // then "A".
        if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return i;
        v = (v << 6) | (b & 0x3F);
    }
    cp = v;
    return len;
}

std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    char32_t cp = 0;
    for (size_t i = 0; i < bytes.size();) {
        const size_t len = decode_utf8_lossy(bytes.substr(i), cp);
        append_utf8(out, cp);  // a well-formed sequence encodes back to its own bytes
        i += len;
    }
    return out;
}

std::string lossy_path_text(const std::filesystem::path& path) { return lossy_utf8(path.string()); }

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
    // Leading code points one by one; trailing ones by finding the last non-blank start.
    while (!text.empty()) {
        char32_t c = 0;
        const size_t used = decode_utf8_lossy(text, c);
        if (!is_white_space(c)) break;
        text.remove_prefix(used);
    }
    // Moves past each non-blank character, so white space inside the text stays. The result is a
    // view into the caller's storage.
    size_t end = 0;
    for (size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const size_t used = decode_utf8_lossy(text.substr(at), c);
        if (!is_white_space(c)) end = at + used;
        at += used;
    }
    return text.substr(0, end);
}

}  // namespace orvane
