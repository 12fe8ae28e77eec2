/*
 * Appends JSON text to one string as the calls arrive, while a stack of open brackets decides
 * where commas and line breaks go. A value either completes the key before it or is separated from
 * the array element before it, so each key needs exactly one value or bracket after it. The first
 * failure sets a flag that turns later writes into no-ops and that finish reports, so callers need
 * not check after each call.
 */
#include "base/json/json_writer.h"

#include <cassert>
#include <cmath>

#include "base/json/json_reader.h"
#include "base/utf8.h"

namespace orvane {

void JsonWriter::fail(std::string message) {
    if (failed_) return;
    failed_ = true;
    error_ = std::move(message);
}

void JsonWriter::newline_indent(size_t depth) {
    out_ += '\n';
    out_.append(depth * 2, ' ');
}

// Runs once before each value or opening bracket. After a key the comma and line break are already
// written, so only the flag is cleared; at the top level there is nothing to separate.
void JsonWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    assert(!level.is_object && "a member's value needs its key first");
    if (level.has_members) out_ += ',';
    if (style_ == JsonStyle::Pretty) newline_indent(levels_.size());
    level.has_members = true;
}

// The caller owns `substitute` because `writable` may point into it, so it has to outlive the use
// of the view.
bool JsonWriter::writable_text(std::string_view s, std::string_view& writable, std::string& substitute) {
    writable = s;
    if (json_valid_utf8(s)) return true;
    if (unwritable_ == JsonUnwritable::Fail) {
        fail("text is not valid UTF-8 and cannot be written");
        return false;
    }
    substitute = lossy_utf8(s);
    writable = substitute;
    return true;
}

bool JsonWriter::non_finite() {
    if (unwritable_ == JsonUnwritable::Substitute) return true;
    fail("a number that is not finite cannot be written");
    return false;
}

void JsonWriter::key(std::string_view name) {
    if (failed_) return;
    assert(!levels_.empty() && levels_.back().is_object && !after_key_);
    Level& level = levels_.back();
    if (level.has_members) out_ += ',';
    // The open object is itself on the stack, so members of the outermost object get depth 1, two
    // spaces.
    if (style_ == JsonStyle::Pretty) newline_indent(levels_.size());
    level.has_members = true;
    std::string_view text;
    std::string substitute;
    if (!writable_text(name, text, substitute)) return;
    out_ += '"';
    append_escaped(text);
    out_ += style_ == JsonStyle::Pretty ? "\": " : "\":";
    after_key_ = true;
}

void JsonWriter::open(char bracket, bool is_object) {
    if (failed_) return;
    // Tested before anything is appended, so a refused bracket leaves neither a comma nor a level
    // behind.
    if (levels_.size() >= size_t(kJsonMaxOpenLevels))
        return fail("nesting deeper than 127 arrays and objects cannot be written");
    before_value();
    out_ += bracket;
    levels_.push_back(Level{is_object, false});
}

void JsonWriter::close(char bracket) {
    if (failed_) return;
    assert(!levels_.empty() && !after_key_);
    // Copied because the pop destroys the entry. Popping first makes the stack size the enclosing
    // depth, which is where the closing bracket is indented; an empty container skips the line
    // break and stays on one line.
    const Level level = levels_.back();
    levels_.pop_back();
    if (level.has_members && style_ == JsonStyle::Pretty) newline_indent(levels_.size());
    out_ += bracket;
}

void JsonWriter::begin_object() { open('{', true); }
void JsonWriter::end_object() { close('}'); }
void JsonWriter::begin_array() { open('[', false); }
void JsonWriter::end_array() { close(']'); }

void JsonWriter::null() {
    if (failed_) return;
    before_value();
    out_ += "null";
}

void JsonWriter::boolean(bool v) {
    if (failed_) return;
    before_value();
    out_ += v ? "true" : "false";
}

void JsonWriter::u64(uint64_t v) {
    if (failed_) return;
    before_value();
    out_ += std::to_string(v);
}

void JsonWriter::i64(int64_t v) {
    if (failed_) return;
    before_value();
    out_ += std::to_string(v);
}

void JsonWriter::f32(float v) {
    if (floats_ == JsonFloats::Widened) return f64(double(v));
    if (failed_) return;
    if (!std::isfinite(v)) {
        // null() separates itself from the value before it, so this branch must return before
        // before_value runs here, or an array would get two commas.
        if (non_finite()) null();
        return;
    }
    before_value();
    append_json_f32(out_, v);
}

void JsonWriter::f64(double v) {
    if (failed_) return;
    if (!std::isfinite(v)) {
        if (non_finite()) null();
        return;
    }
    before_value();
    append_json_f64(out_, v);
}

void JsonWriter::number(const JsonNumber& n) {
    switch (n.kind) {
        case JsonNumber::Kind::Unsigned: return u64(n.u);
        case JsonNumber::Kind::Signed: return i64(n.i);
        case JsonNumber::Kind::Float: return f64(n.f);
    }
}

void JsonWriter::append_escaped(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    for (char ch : s) {
        // Unsigned, so that the bytes of multi-byte UTF-8 characters compare above 0x20 and are
        // copied as they are, not taken for control characters.
        const unsigned char c = (unsigned char)ch;
        switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                if (c < 0x20) {
                    out_ += "\\u00";
                    out_ += hex[c >> 4];
                    out_ += hex[c & 15];
                } else {
                    out_ += ch;
                }
        }
    }
}

void JsonWriter::string(std::string_view s) {
    if (failed_) return;
    std::string_view text;
    std::string substitute;
    if (!writable_text(s, text, substitute)) return;
    before_value();
    out_ += '"';
    append_escaped(text);
    out_ += '"';
}

void JsonWriter::value(const JsonValue& v) {
    switch (v.kind()) {
        case JsonValue::Kind::Null: return null();
        case JsonValue::Kind::Bool: return boolean(v.as_bool());
        case JsonValue::Kind::Number: return number(v.as_number());
        case JsonValue::Kind::String: return string(v.as_string());
        case JsonValue::Kind::Array:
            begin_array();
            for (const JsonValue& e : v.as_array()) {
                // Also ends the descent: when begin_array is refused for depth, no element is
                // visited, so the recursion stays bounded by the nesting limit.
                if (failed_) return;
                value(e);
            }
            return end_array();
        case JsonValue::Kind::Object:
            begin_object();
            for (const auto& [k, e] : v.as_object()) {
                if (failed_) return;
                key(k);
                value(e);
            }
            return end_object();
    }
}

// Moves the text out, so the writer is spent afterwards. Every bracket must be closed and no key
// left waiting for its value, unless the write has failed.
Result<std::string> JsonWriter::finish() && {
    if (failed_) return CoreError::manifest(error_);
    assert(levels_.empty() && !after_key_);
    return std::move(out_);
}

}  // namespace orvane
