// Upper-casing of UTF-8 text: the first character alone, or every character.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text/text_lookup.h"
#include "base/utf8.h"

namespace orvane {
namespace {

// Full upper-case mappings that expand to more than one character.
const char* special_upper(char32_t cp) {
    switch (cp) {
        case 0x00DF: return "SS";            // ß
        case 0xFB00: return "FF";            // ﬀ
        case 0xFB01: return "FI";            // ﬁ
        case 0xFB02: return "FL";            // ﬂ
        case 0x0149: return "\u02BCN";       // ŉ
        case 0x01F0: return "J\u030C";       // ǰ
        case 0x1E96: return "H\u0331";
        case 0x1E97: return "T\u0308";
        case 0x1E98: return "W\u030A";
        case 0x1E99: return "Y\u030A";
        default: return nullptr;
    }
}

// Simple (one-to-one) upper-case mapping for the scripts the interface meets.
char32_t simple_upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c == 0xB5) return 0x39C;
    if ((c >= 0xE0 && c <= 0xFE) && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return 'I';
        if (c == 0x17F) return 'S';
        const bool odd_is_lower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (odd_is_lower ? (c & 1) == 0 : (c & 1) == 1) return c - 1;
        return c;
    }
    switch (c) {  // Latin Extended-B letters of Vietnamese and neighbours
        case 0x1A1: return 0x1A0;
        case 0x1B0: return 0x1AF;
        case 0x180: return 0x243;
        case 0x1CE: return 0x1CD;
        case 0x1D0: return 0x1CF;
        case 0x1D2: return 0x1D1;
        case 0x1D4: return 0x1D3;
        default: break;
    }
    if (c >= 0x1E00 && c <= 0x1EFF && !(c >= 0x1E96 && c <= 0x1E9F)) return (c & 1) ? c - 1 : c;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c >= 0x460 && c <= 0x4FF && (c & 1) && !(c >= 0x482 && c <= 0x489)) return c - 1;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;
    return c;
}

}  // namespace

std::string capitalize_first(std::string_view text) {
    if (text.empty()) return {};
    char32_t cp = 0;
    const size_t len = decode_utf8(text, cp);
    if (len == 0) return std::string(text);  // not valid UTF-8: leave it as it is
    std::string out;
    out.reserve(text.size() + 2);
    if (const char* special = special_upper(cp))
        out += special;
    else
        append_utf8(out, simple_upper(cp));
    out.append(text.substr(len));
    return out;
}

std::string uppercase_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t cp = 0;
        text.remove_prefix(decode_utf8_lossy(text, cp));
        if (const char* special = special_upper(cp))
            out += special;
        else
            append_utf8(out, simple_upper(cp));
    }
    return out;
}

}  // namespace orvane
