/*
 * Turns numbers into JSON text and JSON number text into numbers. Writing takes the shortest
 * digits from std::to_chars in scientific form and lays them out again, as a plain decimal or with
 * an exponent, within limits that differ for 64 and 32 bits. Reading tries a 64-bit integer first
 * and falls back to a double, keeping the source characters so that as_f32 can parse them again.
 * Equality goes by kind and value and ignores those characters.
 */
#include "base/json/json_number.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace orvane {

namespace {

// Lays out the shortest digits of a finite non-zero value. `plain_max` is the largest
// decimal exponent + 1 still written without an exponent, `plain_min` the smallest
// (exclusive) one written as "0.000ddd".
template <class Float>
void append_shortest(std::string& out, Float value, int plain_max, int plain_min) {
    if (value == 0) {
        out += std::signbit(value) ? "-0.0" : "0.0";
        return;
    }
    // The longest shortest-form double takes 24 characters, so the conversion cannot run out of
    // room and its error code is not looked at.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    // buf holds "[-]d[.ddd]e±xx".
    std::string_view sci(buf, size_t(res.ptr - buf));
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    const size_t e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view exp_text = sci.substr(e_pos + 1);
    // std::from_chars accepts a minus sign but no plus.
    if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

    const int length = int(digits.size());
    const int kk = exponent + 1;  // 10^(kk-1) <= |value| < 10^kk
    const int k = kk - length;    // exponent of the last digit
    // Whole numbers: 100 arrives as "1e+02", so kk is 3, k is 2 and two zeros are added before
    // ".0".
    if (k >= 0 && kk <= plain_max) {
        out += digits;
        out.append(size_t(kk - length), '0');
        out += ".0";
    } else if (kk > 0 && kk <= plain_max) {
        // The point falls inside the digits: 1234.5 has digits "12345" and kk 4, which splits them
        // into "1234" and "5".
        out.append(digits, 0, size_t(kk));
        out += '.';
        out.append(digits, size_t(kk), std::string::npos);
    } else if (kk > plain_min && kk <= 0) {
        // 0.001234 has kk -2, so two zeros go between the point and the digits.
        out += "0.";
        out.append(size_t(-kk), '0');
        out += digits;
    } else {
        // One digit stands before the point, so the exponent is kk - 1, written without a plus or
        // padding zeros: 1.5e-7, not 1.5e-07.
        out += digits[0];
        if (length > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        out += 'e';
        out += std::to_string(kk - 1);
    }
}

}  // namespace

// A double stays plain from 1e-5 up to below 1e16, a 32-bit float from 1e-6 up to below 1e13.
void append_json_f64(std::string& out, double value) { append_shortest(out, value, 16, -5); }
void append_json_f32(std::string& out, float value) { append_shortest(out, value, 13, -6); }

std::string format_json_f64(double value) {
    std::string s;
    append_json_f64(s, value);
    return s;
}

std::string format_json_f32(float value) {
    std::string s;
    append_json_f32(s, value);
    return s;
}

JsonNumber JsonNumber::from_u64(uint64_t v) {
    JsonNumber n;
    n.kind = Kind::Unsigned;
    n.u = v;
    return n;
}

JsonNumber JsonNumber::from_i64(int64_t v) {
    // Equality compares kinds first, so 5 must have the same kind whichever factory made it.
    if (v >= 0) return from_u64(uint64_t(v));
    JsonNumber n;
    n.kind = Kind::Signed;
    n.i = v;
    return n;
}

JsonNumber JsonNumber::from_f64(double v) {
    JsonNumber n;
    n.kind = Kind::Float;
    n.f = v;
    return n;
}

double JsonNumber::as_f64() const {
    switch (kind) {
        case Kind::Unsigned: return double(u);
        case Kind::Signed: return double(i);
        case Kind::Float: return f;
    }
    return f;
}

float JsonNumber::as_f32() const {
    if (kind == Kind::Unsigned) return float(u);
    if (kind == Kind::Signed) return float(i);
    if (text.empty()) return float(f);
    float out = 0.f;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    // On a range error `out` is left unchanged, so the size of the double tells the two cases
    // apart: 1e39 becomes infinity, 1e-60 zero.
    if (res.ec == std::errc()) return out;
    // Beyond the 32-bit range: overflow rounds to infinity, underflow to zero.
    const float magnitude = std::fabs(f) >= 1.0 ? std::numeric_limits<float>::infinity() : 0.f;
    return std::signbit(f) ? -magnitude : magnitude;
}

bool operator==(const JsonNumber& a, const JsonNumber& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case JsonNumber::Kind::Unsigned: return a.u == b.u;
        case JsonNumber::Kind::Signed: return a.i == b.i;
        // Comparing bits keeps 0.0 and -0.0 distinct, as their written forms are.
        case JsonNumber::Kind::Float: return std::bit_cast<uint64_t>(a.f) == std::bit_cast<uint64_t>(b.f);
    }
    return false;
}

namespace {

// Decimal magnitude of a number text whose double conversion is out of range: positive for
// an overflow, zero or negative for an underflow.
int64_t decimal_magnitude(std::string_view text) {
    // Works on the characters because std::from_chars reports overflow and underflow with the same
    // error. "123e400" gives 3 + 400 = 403, "0.001e-400" gives -2 - 400 = -402.
    size_t p = 0;
    if (p < text.size() && text[p] == '-') ++p;
    int64_t leading = 0;  // significant integer digits
    bool seen_nonzero = false;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
        if (text[p] != '0') seen_nonzero = true;
        if (seen_nonzero) ++leading;
    }
    int64_t zeros_after_point = 0;
    if (p < text.size() && text[p] == '.') {
        ++p;
        for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
            // Only zeros ahead of the first non-zero digit shift the magnitude; later ones are
            // ordinary digits.
            if (!seen_nonzero && text[p] == '0') ++zeros_after_point;
            else seen_nonzero = true;
        }
    }
    int64_t exponent = 0;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        ++p;
        bool negative = false;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
        // Digits past the bound are skipped, not added, so a very long exponent cannot overflow
        // the integer.
        for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[p] - '0');
        if (negative) exponent = -exponent;
    }
    return (leading > 0 ? leading : -zeros_after_point) + exponent;
}

}  // namespace

std::optional<JsonNumber> classify_json_number(std::string_view text) {
    JsonNumber n;
    n.text = std::string(text);
    const bool negative = !text.empty() && text.front() == '-';
    const bool is_integer = text.find_first_of(".eE") == std::string_view::npos;
    if (is_integer) {
        uint64_t magnitude = 0;
        // The sign is stepped over because an unsigned parse rejects it.
        const char* first = text.data() + (negative ? 1 : 0);
        const auto res = std::from_chars(first, text.data() + text.size(), magnitude);
        if (res.ec == std::errc()) {
            if (!negative) {
                n.kind = JsonNumber::Kind::Unsigned;
                n.u = magnitude;
                return n;
            }
            if (magnitude != 0 && magnitude <= uint64_t(1) << 63) {
                n.kind = JsonNumber::Kind::Signed;
                // 2^63 has no positive int64_t to negate, so the minimum is given directly.
                n.i = magnitude == uint64_t(1) << 63 ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
                return n;
            }
        }
        // "-0" and integers beyond 64 bits are floats.
    }
    n.kind = JsonNumber::Kind::Float;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), n.f);
    if (res.ec == std::errc::result_out_of_range) {
        // "1e400" has magnitude 401 and is refused; "1e-400" has -399 and becomes a zero that
        // keeps its sign.
        if (decimal_magnitude(text) > 0) return std::nullopt;
        n.f = negative ? -0.0 : 0.0;
    }
    return n;
}

std::string describe_json_number(const JsonNumber& number) {
    switch (number.kind) {
        case JsonNumber::Kind::Unsigned: return "integer `" + std::to_string(number.u) + "`";
        case JsonNumber::Kind::Signed: return "integer `" + std::to_string(number.i) + "`";
        case JsonNumber::Kind::Float: break;
    }
    // Printed from the double, not from the kept text: "2.50" is described as `2.5`.
    return "floating point `" + format_json_f64(number.f) + "`";
}

}  // namespace orvane
