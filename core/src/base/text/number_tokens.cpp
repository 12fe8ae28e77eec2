/*
 * Splits text at Unicode white space and collects the tokens that are wholly one number. The
 * splitter walks the bytes, asks at each position whether a white-space character starts there,
 * and hands every non-empty stretch between two such characters to the token reader. A token that
 * is refused leaves no gap or marker in the result.
 */
#include "base/text/number_tokens.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace orvane {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Vets the token's shape by hand before from_chars sees it, then insists that the whole token was
// consumed: "+5" gives 5, while "+-5", "--5" and "5px" give nothing.
std::optional<float> token_number(std::string_view t) {
    // from_chars takes no '+', and would take "nan(…)"; plain decimals and the three
    // words are all a token may hold.
    const bool plus = !t.empty() && t.front() == '+';
    if (plus) t.remove_prefix(1);
    if (t.empty() || t.find('(') != std::string_view::npos) return std::nullopt;
    if (plus && (t.front() == '+' || t.front() == '-')) return std::nullopt;
    const std::string_view body = t.front() == '-' ? t.substr(1) : t;
    if (body.empty() || body.front() == '-') return std::nullopt;
    if (!is_digit(body.front()) && body.front() != '.') {
        std::string lower;
        for (char c : body) lower.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
        if (lower != "inf" && lower != "infinity" && lower != "nan") return std::nullopt;
    }
    float v = 0.f;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // Out of range still reads: too large as infinity, too small as zero.
    if (error == std::errc::result_out_of_range && end == t.data() + t.size()) {
        // A second reading as double settles the direction: 1e-50 fits a double and narrows to 0.
        double d = 0.0;
        const auto wide = std::from_chars(t.data(), t.data() + t.size(), d, std::chars_format::general);
        if (wide.ec == std::errc{}) return float(d);
        // Beyond even a double: the exponent's sign says infinity or zero.
        const size_t e = t.find_first_of("eE");
        // 1e-400 gives 0, 1e400 gives infinity and -1e400 minus infinity.
        const bool tiny = e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-';
        const float magnitude = tiny ? 0.f : std::numeric_limits<float>::infinity();
        return t.front() == '-' ? -magnitude : magnitude;
    }
    if (error != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return v;
}

}  // namespace

size_t white_space_length(std::string_view text, size_t pos) {
    // Past the end this reads 0, which matches no test below, so a sequence cut off by the end of
    // the text is no white space.
    const auto byte = [&](size_t k) { return pos + k < text.size() ? uint8_t(text[pos + k]) : uint8_t(0); };
    const uint8_t b0 = byte(0);
    if (b0 == ' ' || (b0 >= 9 && b0 <= 13)) return 1;
    if (b0 == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;
    if (b0 == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) return 3;
    if (b0 == 0xE2 && byte(1) == 0x80) {
        const uint8_t b2 = byte(2);
        if ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF) return 3;
    }
    if (b0 == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3;
    if (b0 == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;
    return 0;
}

// [start, pos) is the token being read: "1 x 2" gives {1, 2}. Stepping one byte at a time is
// enough in UTF-8, since the lead bytes tested for never occur inside another character.
std::vector<float> parse_number_tokens(std::string_view text) {
    std::vector<float> out;
    size_t start = 0, pos = 0;
    auto take = [&](size_t end) {
        // Adjacent white space leaves an empty stretch, which is not a token.
        if (end > start)
            if (auto v = token_number(text.substr(start, end - start))) out.push_back(*v);
    };
    while (pos < text.size()) {
        const size_t ws = white_space_length(text, pos);
        if (ws == 0) {
            ++pos;
            continue;
        }
        take(pos);
        pos += ws;
        start = pos;
    }
    // The last token may have no white space after it to end it.
    take(pos);
    return out;
}

}  // namespace orvane
