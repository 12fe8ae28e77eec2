#pragma once
// The JSON reader. Records and other codecs pull values through `JsonIn`, which has two
// sources: JSON text (`JsonTextIn`) and a value held whole (`JsonValueIn`, used for the
// members a record sets aside for a flattened record). Both give the same values and the
// same messages; text errors also carry " at line L column C".
//
// Message forms: "invalid type: string \"x\", expected f32", "invalid value: integer `256`,
// expected u8", "invalid length 2, expected an array of length 3", "missing field `name`",
// "duplicate field `name`", "unknown variant `Normal`, expected one of `normal`, …",
// "trailing characters", "recursion limit exceeded" (127 open arrays and objects at most).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_number.h"
#include "base/json/json_value.h"

namespace orvane {

// Arrays and objects open at once that the reader accepts; one more fails.
inline constexpr int kJsonMaxOpenLevels = 127;

struct JsonPosition {
    size_t line = 0;    // from 1
    size_t column = 0;  // from 1; 0 before the first character of a line
    friend bool operator==(const JsonPosition&, const JsonPosition&) = default;
};

struct JsonError {
    std::string message;
    std::optional<JsonPosition> position;
    // The message, then " at line L column C" when the position is known.
    std::string text() const;
};

// What the next value starts with.
enum class JsonToken : uint8_t { End, Null, Bool, Number, String, Array, Object, Invalid };

class JsonIn {
public:
    enum class Opened : uint8_t { Array, Object };

    virtual ~JsonIn() = default;

    // The kind of the next value (text: after white space), without consuming it.
    virtual JsonToken peek() = 0;

    // Scalars. `expected` names what was wanted, for the invalid-type message.
    virtual bool read_bool(bool& out) = 0;
    virtual bool read_number(JsonNumber& out, std::string_view expected) = 0;
    virtual bool read_string(std::string& out, std::string_view expected) = 0;
    // Consumes a null and sets `is_null`; anything else is left for the caller to read.
    virtual bool read_null_if_present(bool& is_null) = 0;
    // An enumeration name: a string, or an object whose single key is the name and whose
    // value is null. Sets `index` to the name's place in `names`; an unknown name fails
    // with the unknown-variant message.
    virtual bool read_variant(std::span<const std::string_view> names, size_t& index) = 0;

    // Opens an array or an object (as far as accepted; anything else is an invalid type).
    virtual bool begin(std::string_view expected, bool accept_array, bool accept_object, Opened& opened) = 0;
    // Inside an array: whether another element follows (then read it).
    virtual bool next_element(bool& more) = 0;
    // Inside an object: the next key, or more = false at the end; `colon` must follow
    // before the member's value is read or skipped.
    virtual bool next_key(std::string& key, bool& more) = 0;
    virtual bool colon() = 0;
    // Closes the innermost open array or object. With ok = false (the caller failed while
    // inside it) nothing is checked; the pending error only takes its position from here.
    virtual bool end(bool ok) = 0;

    // Reads the next value through and drops it.
    virtual bool skip_value() = 0;
    // Reads the next value whole.
    virtual bool read_value(JsonValue& out) = 0;

    // Fails with `message`; the position is that of the end of the enclosing array or
    // object (as for missing fields and lengths).
    bool fail(std::string message);
    // Fails with `message` at the place reached (right after the value just read).
    virtual bool fail_here(std::string message) = 0;

    bool failed() const { return failed_; }
    const JsonError& error() const { return error_; }
    // Raised by a nested reader: taken over as this reader's error.
    bool fail_with(JsonError error);

protected:
    bool set_error(std::string message, std::optional<JsonPosition> position);
    JsonError error_;
    bool failed_ = false;
};

// Reads JSON text held in memory (UTF-8; strings are checked).
class JsonTextIn final : public JsonIn {
public:
    explicit JsonTextIn(std::string_view text);

    JsonToken peek() override;
    bool read_bool(bool& out) override;
    bool read_number(JsonNumber& out, std::string_view expected) override;
    bool read_string(std::string& out, std::string_view expected) override;
    bool read_null_if_present(bool& is_null) override;
    bool read_variant(std::span<const std::string_view> names, size_t& index) override;
    bool begin(std::string_view expected, bool accept_array, bool accept_object, Opened& opened) override;
    bool next_element(bool& more) override;
    bool next_key(std::string& key, bool& more) override;
    bool colon() override;
    bool end(bool ok) override;
    bool skip_value() override;
    bool read_value(JsonValue& out) override;
    bool fail_here(std::string message) override;

    // After the top-level value: only white space may follow ("trailing characters").
    bool finish();

    // Line and column after the last character read, and of the next one.
    JsonPosition position() const;
    JsonPosition peek_position() const;

private:
    struct Frame {
        char closer;
        bool first;
    };

    int peek_non_space();  // -1 at the end
    bool error_at(std::string message);       // at position()
    bool peek_error_at(std::string message);  // at peek_position()
    bool invalid_type(std::string_view expected);
    bool parse_ident(std::string_view rest);
    bool parse_number(JsonNumber& out);
    bool parse_string_body(std::string& out);
    bool parse_hex4(uint16_t& out);
    bool open_level();
    bool parse_value(JsonValue* out);  // out == nullptr: skip
    JsonPosition position_of(size_t index) const;

    std::string_view text_;
    size_t pos_ = 0;
    int levels_left_ = kJsonMaxOpenLevels + 1;
    std::vector<Frame> frames_;
};

// Reads a value held whole. Errors carry no position of their own.
class JsonValueIn final : public JsonIn {
public:
    explicit JsonValueIn(const JsonValue& root);

    JsonToken peek() override;
    bool read_bool(bool& out) override;
    bool read_number(JsonNumber& out, std::string_view expected) override;
    bool read_string(std::string& out, std::string_view expected) override;
    bool read_null_if_present(bool& is_null) override;
    bool read_variant(std::span<const std::string_view> names, size_t& index) override;
    bool begin(std::string_view expected, bool accept_array, bool accept_object, Opened& opened) override;
    bool next_element(bool& more) override;
    bool next_key(std::string& key, bool& more) override;
    bool colon() override;
    bool end(bool ok) override;
    bool skip_value() override;
    bool read_value(JsonValue& out) override;
    bool fail_here(std::string message) override;

private:
    struct Frame {
        const JsonValue* container;
        size_t next;
    };
    const JsonValue* take();
    bool invalid_type(const JsonValue& found, std::string_view expected);

    const JsonValue* pending_;
    std::vector<Frame> frames_;
};

// Message pieces shared by the readers and the record codecs.
std::string json_describe_value(const JsonValue& value);  // "null", "boolean `true`", "map", …
std::string json_describe_string(std::string_view s);     // string "a\"b"
// Whether `s` is well-formed UTF-8 (no surrogates, no overlong forms).
bool json_valid_utf8(std::string_view s);
std::string json_unknown_variant_message(std::string_view name, std::span<const std::string_view> names);

}  // namespace orvane
