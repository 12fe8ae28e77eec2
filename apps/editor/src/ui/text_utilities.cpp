/*
 * Converts texts, bytes, times and numbers into strings for display or export, without shared
 * state. Cutting and class-name cleaning decode UTF-8 character by character, whereas file-name
 * cleaning and XML escaping go byte by byte, which is enough because the characters they look for
 * are ASCII and never occur inside a multi-byte sequence.
 */
#include "ui/text_utilities.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/text/text_lookup.h"
#include "base/text/unicode_alnum.h"
#include "base/text/unicode_lower.h"
#include "base/utf8.h"

namespace orvane::ui {

std::string sanitize_file_name(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
    return out;
}

std::string keep_alphanumeric_chars(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        char32_t c = 0;
        const size_t used = decode_utf8_lossy(text, c);
        // Only ASCII capitals change case; other letters and numbers are copied with their
        // original bytes, so "É" stays as it is. Undecodable input shows up as the replacement
        // character and ends as "-".
        if (c >= U'A' && c <= U'Z') out += char(c - U'A' + U'a');
        else if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')) out += char(c);
        else if (c >= 0x80 && c != kReplacementCharacter && is_unicode_alphanumeric(c)) out.append(text.substr(0, used));
        else out += '-';
        text.remove_prefix(used);
    }
    return out;
}

// Counts code points and moves on by whole decoded characters, so the cut never splits one; a
// letter followed by a combining accent counts as two.
std::string take_chars(std::string_view text, size_t n) {
    size_t at = 0;
    for (size_t k = 0; k < n && at < text.size(); ++k) {
        char32_t c = 0;
        at += decode_utf8_lossy(text.substr(at), c);
    }
    return lossy_utf8(text.substr(0, at));
}

std::string format_relative_time(uint64_t then, uint64_t now) {
    // The times are unsigned, so a plain subtraction would wrap to a huge age when `then` is
    // later.
    const uint64_t e = now > then ? now - then : 0;
    if (e <= 59) return translate("just now");
    struct Unit {
        uint64_t at_most, seconds;
        const char* word;
    };
    // Each limit is one second below the next unit's length, so the count is never 0, and the last
    // limit matches any age, so the search below always finds an entry. An age of 7200 is past
    // 3599, lands on "hour" and gives 7200 / 3600 = 2.
    static constexpr Unit kUnits[] = {{3599, 60, "minute"},          {86399, 3600, "hour"},
                                      {604799, 86400, "day"},        {2629799, 604800, "week"},
                                      {31557599, 2629800, "month"},  {UINT64_MAX, 31557600, "year"}};
    const Unit& u = *std::find_if(std::begin(kUnits), std::end(kUnits), [&](const Unit& k) { return e <= k.at_most; });
    const uint64_t n = e / u.seconds;
    // The lookup key keeps "%d", so one translation serves every plural count; the number goes in
    // only after translating.
    const std::string english = n == 1 ? "1 " + std::string(u.word) + " ago" : "%d " + std::string(u.word) + "s ago";
    std::string text = translate(english);
    const std::string count = std::to_string(n);
    for (size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d", at + count.size()))
        text.replace(at, 2, count);
    return text;
}

std::string env_text(const char* name) {
    const char* value = std::getenv(name);
    return value ? lossy_utf8(value) : std::string();
}

std::string env_text_lowercase(const char* name) { return unicode_lowercase(env_text(name)); }

std::string xml_escape(std::string_view text) {
    std::string out;
    // A single pass over the input, so the ampersand of an entity just written is never seen
    // again. Apostrophes stay, so attribute values need double quotes.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string base64_encode(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts through uint8_t keep bytes of 0x80 and above from being sign-extended over
        // their neighbours. "Man" is 0x4D616E, whose 6-bit groups 19, 22, 5 and 46 give "TWFu".
        const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0}) out += kDigits[(n >> shift) & 63];
    }
    // One or two bytes are left, padded with zero bits to a full group: "M" gives "TQ==" and "Ma"
    // gives "TWE=".
    if (const size_t rest = bytes.size() - i; rest > 0) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += rest == 2 ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

namespace {

// Clamped to 0 … 1 first, so a value that is not a number gives 0.
unsigned rounded_byte(float v) {
    const double c = std::isnan(v) ? 0.0 : std::clamp(double(v), 0.0, 1.0);
    return unsigned(std::clamp(std::round(c * 255.0), 0.0, 255.0));
}

// 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, which the outer clamp holds at 255.
unsigned half_up_byte(float v) {
    const double c = std::isnan(v) ? 0.0 : std::clamp(double(v), 0.0, 1.0);
    return unsigned(std::clamp(c * 255.0 + 0.5, 0.0, 255.0));
}

std::string hex3(const char* format, unsigned r, unsigned g, unsigned b) {
    // Exactly "#", six digits and the terminator, so each channel must be at most 255.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, r, g, b);
    return buffer;
}

}  // namespace

std::string color_hex_lower(float r, float g, float b) {
    return hex3("#%02x%02x%02x", rounded_byte(r), rounded_byte(g), rounded_byte(b));
}

std::vector<std::string> swatch_hex_texts(const std::vector<std::array<float, 3>>& colours) {
    std::vector<std::string> out;
    out.reserve(colours.size());
    for (const auto& c : colours) out.push_back(hex3("#%02X%02X%02X", half_up_byte(c[0]), half_up_byte(c[1]), half_up_byte(c[2])));
    return out;
}

std::string rgb_hex_text(uint32_t rgb) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%06X", unsigned(rgb));
    return buffer;
}

std::string blank_zero_number_text(double value) {
    if (value == 0.0) return {};
    // Fixed notation writes out every zero: the largest double takes 309 digits and the smallest
    // ones around 330 characters, so 400 is enough. No terminator is written, hence the end taken
    // from r.ptr.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, r.ptr);
}

}  // namespace orvane::ui
