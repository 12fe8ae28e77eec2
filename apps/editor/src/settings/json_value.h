#pragma once
// A JSON value as the settings file holds it, with a strict reader (RFC 8259 syntax,
// whitespace of four kinds only, nesting at most 128 deep, UTF-8 checked, object
// members kept in file order with repeats so that records can refuse them) and the
// pretty writer of the settings file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane {

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    std::string text;  // a string's content, or a number's literal as written
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    static JsonValue null() { return {}; }
    static JsonValue from_bool(bool b) {
        JsonValue v;
        v.type = Type::Bool;
        v.boolean = b;
        return v;
    }
    static JsonValue from_string(std::string s) {
        JsonValue v;
        v.type = Type::String;
        v.text = std::move(s);
        return v;
    }
    static JsonValue from_number_text(std::string literal) {
        JsonValue v;
        v.type = Type::Number;
        v.text = std::move(literal);
        return v;
    }
    static JsonValue from_u64(uint64_t n) { return from_number_text(std::to_string(n)); }
    static JsonValue from_i64(int64_t n) { return from_number_text(std::to_string(n)); }
    // A 32-bit float in its shortest form ("160.0", "1.5e-7"); null when not finite.
    static JsonValue from_f32(float f);
    static JsonValue array() {
        JsonValue v;
        v.type = Type::Array;
        return v;
    }
    static JsonValue object() {
        JsonValue v;
        v.type = Type::Object;
        return v;
    }

    bool is_null() const { return type == Type::Null; }
    bool is_array() const { return type == Type::Array; }
    bool is_object() const { return type == Type::Object; }
    bool is_string() const { return type == Type::String; }
    bool is_number() const { return type == Type::Number; }
    bool is_bool() const { return type == Type::Bool; }
    // A number written without fraction or exponent.
    bool is_integer_literal() const;

    friend bool operator==(const JsonValue&, const JsonValue&) = default;
};

inline constexpr int kJsonMaxDepth = 128;

// Parses one whole text; the error says what and where ("at line L column C").
std::optional<JsonValue> parse_json(std::string_view text, std::string* error = nullptr);

// Pretty form of the settings file: two spaces per level, one member or element per
// line, "[]" and "{}" for empty containers, no line break after the last bracket.
// Strings that are not valid UTF-8 are written with U+FFFD in place of bad bytes.
std::string write_json_pretty(const JsonValue& value);
// One line, no blanks.
std::string write_json_compact(const JsonValue& value);

// The shortest decimal text that reads back to the same float, ".0" for whole values
// and the exponent without "+" ("1e16").
std::string format_f32(float value);

}  // namespace orvane
