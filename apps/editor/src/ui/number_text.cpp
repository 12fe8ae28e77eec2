/*
 * Reads numbers from loosely typed text and writes them in fixed notation. Reading filters the
 * characters, checks the shape of what is left and only then converts it. Writing goes through one
 * formatter, and the helpers on top of it drop the minus from a number that rounds to zero, in the
 * text or in the value itself.
 */
#include "ui/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace orvane {

// Everything else is dropped, not rejected: "12 px" becomes "12" and "1e5" becomes "15".
std::string keep_number_chars(std::string_view text) {
    std::string kept;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') kept.push_back(c);
    return kept;
}

std::optional<float> parse_number_lenient(std::string_view text) {
    std::string with_points(text);
    // Done before the filter, which would drop commas. "1,5" reads as 1.5, while "1,234.5" ends up
    // with two points and is refused.
    for (char& c : with_points)
        if (c == ',') c = '.';
    std::string number = keep_number_chars(with_points);
    const bool negative = !number.empty() && number.front() == '-';
    const std::string_view body = std::string_view(number).substr(negative ? 1 : 0);
    size_t digits = 0, points = 0;
    for (char c : body) {
        if (c == '.') ++points;
        else if (c == '-') return std::nullopt;
        else ++digits;
    }
    // Past this test body has at least one digit, so front() and back() below are valid.
    if (digits == 0 || points > 1) return std::nullopt;
    // from_chars wants a digit on each side of the point.
    const size_t start = negative ? 1 : 0;
    // Read before number grows, because body looks into its buffer and an append may move it.
    // "-.5" becomes "-0.5" and "5." becomes "5.0".
    const bool leading_point = body.front() == '.';
    if (number.back() == '.') number.push_back('0');
    if (leading_point) number.insert(start, 1, '0');
    float v = 0.f;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), v,
                                              std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Only a long run of digits gets here: beyond the float range, or below its least value.
        const size_t point = number.find('.');
        const std::string_view whole =
            std::string_view(number).substr(start, point == std::string::npos ? point : point - start);
        // A non-zero digit before the point means the number was too large, otherwise it was too
        // small: fifty nines give infinity, and 0. followed by sixty zeros and a 1 gives 0.
        const bool large = whole.find_first_not_of('0') != std::string_view::npos;
        const float magnitude = large ? std::numeric_limits<float>::infinity() : 0.f;
        return negative ? -magnitude : magnitude;
    }
    if (error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
    return v;
}

std::string fixed_number_text(double value, int decimals) {
    char text[400];  // the longest double in fixed form, with room for the decimals
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string unsigned_zero_number_text(double value, int decimals) {
    std::string out = fixed_number_text(value, decimals);
    // With two decimals -0.004 prints as "-0.00" and loses its minus, while -0.006 stays "-0.01".
    if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

float shown_number(float value, int decimals) {
    // The sign bit also catches minus zero, which a test for value < 0 would miss. A negative
    // value that still shows a minus is returned unrounded.
    if (!std::signbit(value)) return value;
    return unsigned_zero_number_text(double(value), decimals).front() == '-' ? value : 0.f;
}

}  // namespace orvane
