/*
 * Converts big-endian UTF-16 bytes to UTF-8 and UTF-8 back to UTF-16 units, one code point at a
 * time. Surrogate pairs are joined on the way in and split again on the way out.
 */
#include "base/utf16.h"

#include "base/utf8.h"

namespace orvane {

std::string decode_utf16_be(std::span<const uint8_t> bytes, size_t unit_count) {
    std::string out;
    out.reserve(unit_count);
    auto unit = [&](size_t i) { return uint16_t((bytes[2 * i] << 8) | bytes[2 * i + 1]); };
    for (size_t i = 0; i < unit_count; ++i) {
        const uint16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < unit_count) {
            const uint16_t low = unit(i + 1);
            // If the next unit is not a low surrogate it is not consumed: the lone high one is
            // replaced and the next unit is decoded by itself.
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                append_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        append_utf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacementCharacter : char32_t(u));
    }
    return out;
}

std::string decode_utf16_be_trimmed(std::span<const uint8_t> bytes, size_t unit_count) {
    std::string text = decode_utf16_be(bytes, unit_count);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

std::vector<uint16_t> utf16_units(std::string_view text) {
    std::vector<uint16_t> units;
    // Enough for any input, since even a four-byte sequence gives only two units.
    units.reserve(text.size());
    while (!text.empty()) {
        char32_t cp = 0;
        const size_t n = decode_utf8_lossy(text, cp);
        text.remove_prefix(n);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(uint16_t(0xD800 + (cp >> 10)));
            units.push_back(uint16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(uint16_t(cp));
        }
    }
    return units;
}

}  // namespace orvane
