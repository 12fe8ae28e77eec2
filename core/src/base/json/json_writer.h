#pragma once
// The JSON writer. The pretty style puts one member or element per line, indented by two
// spaces per level, with the closing bracket on its own line at the enclosing level; an
// empty object or array is "{}" or "[]"; nothing follows the last bracket. The compact
// style has no white space at all.
//
// It never writes what the reader would refuse: a number that is not finite, text that is
// not UTF-8 and more than 127 open arrays and objects fail the write instead (the first
// failure is kept and everything after it is ignored). Files that must stay writable
// whatever they hold (the settings file, the state snapshot) substitute instead: text that
// is not UTF-8 is written in its lossy form (lossy_utf8) and a number that is not finite as
// null. Nesting too deep fails either way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_number.h"
#include "base/json/json_value.h"
#include "base/result.h"

namespace orvane {

enum class JsonStyle : uint8_t { Pretty, Compact };

// What the writer does with text that is not UTF-8 and numbers that are not finite.
enum class JsonUnwritable : uint8_t { Fail, Substitute };

// How 32-bit floats are written: their own shortest digits (records in files, "0.1"), or
// widened to 64 bits exactly (value trees, "0.10000000149011612"); both read back as the
// same 32-bit value.
enum class JsonFloats : uint8_t { Own, Widened };

class JsonWriter {
public:
    explicit JsonWriter(JsonStyle style = JsonStyle::Pretty, JsonUnwritable unwritable = JsonUnwritable::Fail,
                        JsonFloats floats = JsonFloats::Own)
        : style_(style), unwritable_(unwritable), floats_(floats) {}

    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    // The key of the next member of the open object.
    void key(std::string_view name);

    void null();
    void boolean(bool v);
    void u64(uint64_t v);
    void i64(int64_t v);
    void f32(float v);   // shortest text that reads back as the same 32-bit value (or widened)
    void f64(double v);  // shortest text that reads back as the same 64-bit value
    void number(const JsonNumber& n);
    void string(std::string_view s);
    void value(const JsonValue& v);

    // Fails the write with this message (codecs use it for values they cannot write).
    void fail(std::string message);
    bool failed() const { return failed_; }
    const std::string& error_message() const { return error_; }

    // The text written so far, or the failure as CoreError::manifest.
    Result<std::string> finish() &&;
    const std::string& text() const { return out_; }

private:
    struct Level {
        bool is_object;
        bool has_members;
    };
    void before_value();
    void open(char bracket, bool is_object);
    void close(char bracket);
    void newline_indent(size_t depth);
    void append_escaped(std::string_view s);
    // False when the write failed; else true with `writable` set to `s` or its substitute.
    bool writable_text(std::string_view s, std::string_view& writable, std::string& substitute);
    // False when the write failed; true when the caller writes null instead.
    bool non_finite();

    JsonStyle style_;
    JsonUnwritable unwritable_;
    JsonFloats floats_;
    std::string out_;
    std::vector<Level> levels_;
    bool after_key_ = false;
    bool failed_ = false;
    std::string error_;
};

}  // namespace orvane
