#pragma once
// Number texts of the JSON reader and writer. Floats are written in the shortest form that
// reads back to the same value, laid out as "100.0", "0.001234", "1e16", "1.5e-7": plain
// decimals with ".0" for whole numbers while the decimal exponent is moderate, otherwise
// digits and an exponent. 32-bit floats use their own shortest digits; where a field is
// widened to 64 bits the caller passes a double (a 32-bit 0.1 is 0.10000000149011612).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The written form of a finite value. Precondition: std::isfinite(value).
std::string format_json_f64(double value);
std::string format_json_f32(float value);
void append_json_f64(std::string& out, double value);
void append_json_f32(std::string& out, float value);

// A number as the reader classifies it: a non-negative integer that fits 64 bits, a negative
// integer that fits 64 bits, or anything else (fractions, exponents, larger integers) as a
// double. `text` keeps the number's own characters so that a 32-bit field is rounded once,
// straight from the decimal text to the nearest 32-bit float.
struct JsonNumber {
    enum class Kind : uint8_t { Unsigned, Signed, Float };
    Kind kind = Kind::Unsigned;
    uint64_t u = 0;
    int64_t i = 0;
    double f = 0.0;
    std::string text;  // empty for numbers made in code: then a 32-bit field takes float(f)

    static JsonNumber from_u64(uint64_t v);
    static JsonNumber from_i64(int64_t v);  // a non-negative value is stored as Unsigned
    static JsonNumber from_f64(double v);   // precondition: finite

    double as_f64() const;
    float as_f32() const;  // nearest 32-bit float; beyond its range: infinity of the sign
    friend bool operator==(const JsonNumber& a, const JsonNumber& b);
};

// Classifies the characters of a number that follows the JSON grammar. Gives nothing when
// the magnitude is beyond the range of a double ("number out of range").
std::optional<JsonNumber> classify_json_number(std::string_view text);

// What a number is called in messages: "integer `5`", "integer `-5`", "floating point `1.5`".
std::string describe_json_number(const JsonNumber& number);

}  // namespace orvane
