/*
 * Reads JSON one value at a time on demand, either from text or from a value already held in
 * memory. A caller peeks or reads scalars, and walks containers with begin, then next_element or
 * next_key until more is false, then end. The operations return false on failure, and the shared
 * base keeps the first error so callers can simply return on false. The text source tracks a byte
 * offset and the value source a pointer to the pending value, and both keep a stack of frames for
 * open containers. Each successful begin must be matched by one end, even after a failure inside
 * the container.
 */
#include "base/json/json_reader.h"
#include "base/utf8.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace orvane {

namespace {

// Takes an int so the -1 that peek_non_space returns at the end of the text can be passed straight
// in and counts as no digit.
bool is_digit(int c) { return c >= '0' && c <= '9'; }


}  // namespace

bool json_valid_utf8(std::string_view s) { return is_valid_utf8(s); }

namespace {

// Returns -1 for anything that is not a hex digit; parse_hex4 relies on that negative result to
// notice a bad escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The result is the place in `names`, which read_variant hands back as the variant's index. With
// duplicate names the first one wins.
std::optional<size_t> find_name(std::span<const std::string_view> names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return i;
    return std::nullopt;
}

// Picks singular or plural by the count: 1 gives "1 element in map", while 0 and 2 give "0
// elements in map" and "2 elements in map".
std::string elements_in(size_t count, std::string_view what) {
    return std::to_string(count) + (count == 1 ? " element in " : " elements in ") + std::string(what);
}

}  // namespace

std::string JsonError::text() const {
    if (!position) return message;
    return message + " at line " + std::to_string(position->line) + " column " + std::to_string(position->column);
}

// Quotes and escapes a string for use in messages, so a line break or control character in the
// input cannot break up the error text. Bytes from 0x80 up pass through unchanged, which keeps
// multi-byte UTF-8 characters readable.
std::string json_describe_string(std::string_view s) {
    std::string out = "string \"";
    for (char ch : s) {
        const unsigned char c = (unsigned char)ch;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u{";
                    if (c >= 0x10) out += hex[c >> 4];
                    out += hex[c & 15];
                    out += '}';
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

// Scalars are shown with their value, while arrays and objects are named by kind only, so a large
// container does not end up in the message.
std::string json_describe_value(const JsonValue& value) {
    switch (value.kind()) {
        case JsonValue::Kind::Null: return "null";
        case JsonValue::Kind::Bool: return value.as_bool() ? "boolean `true`" : "boolean `false`";
        case JsonValue::Kind::Number: return describe_json_number(value.as_number());
        case JsonValue::Kind::String: return json_describe_string(value.as_string());
        case JsonValue::Kind::Array: return "sequence";
        case JsonValue::Kind::Object: return "map";
    }
    return "value";
}

// The wording depends on how many names there are: one gives "expected `a`", two give "expected
// `a` or `b`", and three or more give "expected one of `a`, `b`, `c`".
std::string json_unknown_variant_message(std::string_view name, std::span<const std::string_view> names) {
    std::string out = "unknown variant `" + std::string(name) + "`, ";
    if (names.empty()) return out + "there are no variants";
    out += "expected ";
    if (names.size() == 1) return out + "`" + std::string(names[0]) + "`";
    if (names.size() == 2) return out + "`" + std::string(names[0]) + "` or `" + std::string(names[1]) + "`";
    out += "one of ";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        out += "`" + std::string(names[i]) + "`";
    }
    return out;
}

// ---- JsonIn ----

bool JsonIn::set_error(std::string message, std::optional<JsonPosition> position) {
    // The first error wins. Callers that unwind through several levels may raise more, and those
    // must not replace the message that names the real cause. Returning false lets every caller
    // write `return set_error(...)`.
    if (!failed_) {
        failed_ = true;
        error_ = JsonError{std::move(message), position};
    }
    return false;
}

// Leaves the position empty on purpose. JsonTextIn::end looks for exactly that and fills in the
// place of the closing bracket.
bool JsonIn::fail(std::string message) { return set_error(std::move(message), std::nullopt); }

// Keeps the nested error's own position if it has one. Without one, an enclosing JsonTextIn
// container supplies it when it is closed.
bool JsonIn::fail_with(JsonError error) { return set_error(std::move(error.message), error.position); }

// ---- JsonTextIn ----

JsonTextIn::JsonTextIn(std::string_view text) : text_(text) {}

JsonPosition JsonTextIn::position_of(size_t index) const {
    const std::string_view before = text_.substr(0, index);
    const size_t last_newline = before.rfind('\n');
    const size_t start_of_line = last_newline == std::string_view::npos ? 0 : last_newline + 1;
    const size_t lines = size_t(std::count(before.begin(), before.begin() + ptrdiff_t(start_of_line), '\n'));
    return JsonPosition{1 + lines, index - start_of_line};
}

JsonPosition JsonTextIn::position() const { return position_of(pos_); }

// One past the next character, so the column names that character itself, while position() names
// the last one consumed. The clamp makes both agree at the end of the text.
JsonPosition JsonTextIn::peek_position() const { return position_of(std::min(text_.size(), pos_ + 1)); }

bool JsonTextIn::error_at(std::string message) { return set_error(std::move(message), position()); }

bool JsonTextIn::peek_error_at(std::string message) { return set_error(std::move(message), peek_position()); }

bool JsonTextIn::fail_here(std::string message) { return error_at(std::move(message)); }

// Moves pos_ past white space but leaves the character it returns unread. The cast to unsigned
// char matters: a byte from 0x80 up would otherwise be negative where char is signed and could be
// taken for the end marker.
int JsonTextIn::peek_non_space() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return (unsigned char)c;
        ++pos_;
    }
    return -1;
}

// Judges by the first character alone. Text such as "nope" is reported as Null here and fails only
// when it is read.
JsonToken JsonTextIn::peek() {
    const int c = peek_non_space();
    switch (c) {
        case -1: return JsonToken::End;
        case 'n': return JsonToken::Null;
        case 't':
        case 'f': return JsonToken::Bool;
        case '"': return JsonToken::String;
        case '[': return JsonToken::Array;
        case '{': return JsonToken::Object;
        default: return (c == '-' || is_digit(c)) ? JsonToken::Number : JsonToken::Invalid;
    }
}

// The caller has already consumed the first letter, so `rest` is "ull", "rue" or "alse". The
// offset advances before the comparison, which puts the error on the character that did not match.
bool JsonTextIn::parse_ident(std::string_view rest) {
    for (char expected : rest) {
        if (pos_ >= text_.size()) return error_at("EOF while parsing a value");
        if (text_[pos_++] != expected) return error_at("expected ident");
    }
    return true;
}

// Reads a misplaced scalar through so the message can show its value and the position falls right
// after it. If that scalar is itself malformed, its syntax error is reported instead. Arrays and
// objects are not read, so the position stays just before the bracket. Every path returns false,
// and callers handle the end of the text beforehand.
bool JsonTextIn::invalid_type(std::string_view expected) {
    const std::string tail = ", expected " + std::string(expected);
    const int c = peek_non_space();
    switch (c) {
        case 'n':
            ++pos_;
            if (!parse_ident("ull")) return false;
            return error_at("invalid type: null" + tail);
        case 't':
            ++pos_;
            if (!parse_ident("rue")) return false;
            return error_at("invalid type: boolean `true`" + tail);
        case 'f':
            ++pos_;
            if (!parse_ident("alse")) return false;
            return error_at("invalid type: boolean `false`" + tail);
        case '"': {
            ++pos_;
            std::string s;
            if (!parse_string_body(s)) return false;
            return error_at("invalid type: " + json_describe_string(s) + tail);
        }
        case '[': return error_at("invalid type: sequence" + tail);
        case '{': return error_at("invalid type: map" + tail);
        default:
            if (c == '-' || is_digit(c)) {
                JsonNumber n;
                if (!parse_number(n)) return false;
                return error_at("invalid type: " + describe_json_number(n) + tail);
            }
            return peek_error_at("expected value");
    }
}

// Must be entered with pos_ on a '-' or a digit, since the first access is not bounds-checked. It
// walks the JSON number grammar only to find where the number ends, then has the whole slice
// converted at once. What follows is not examined: "12x" yields 12 and leaves the x for the next
// step to reject.
bool JsonTextIn::parse_number(JsonNumber& out) {
    const size_t start = pos_;
    const size_t n = text_.size();
    if (text_[pos_] == '-') ++pos_;
    if (pos_ >= n) return error_at("EOF while parsing a value");
    const char first = text_[pos_++];
    if (first == '0') {
        // A leading zero is the entire integer part, so "0" and "0.5" pass while "01" fails with
        // the position on the 1.
        if (pos_ < n && is_digit(text_[pos_])) return peek_error_at("invalid number");
    } else if (first >= '1' && first <= '9') {
        while (pos_ < n && is_digit(text_[pos_])) ++pos_;
    } else {
        return error_at("invalid number");
    }
    // A point needs at least one digit after it: "1." fails as an unexpected end and "1.x" as an
    // invalid number.
    if (pos_ < n && text_[pos_] == '.') {
        ++pos_;
        if (pos_ >= n) return peek_error_at("EOF while parsing a value");
        if (!is_digit(text_[pos_])) return peek_error_at("invalid number");
        while (pos_ < n && is_digit(text_[pos_])) ++pos_;
    }
    // The sign is optional but a digit is not, so "1e5" and "1e+5" pass and "1e+" fails.
    if (pos_ < n && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
        if (pos_ < n && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
        if (pos_ >= n) return error_at("EOF while parsing a value");
        if (!is_digit(text_[pos_++])) return error_at("invalid number");
        while (pos_ < n && is_digit(text_[pos_])) ++pos_;
    }
    auto number = classify_json_number(text_.substr(start, pos_ - start));
    if (!number) return error_at("number out of range");
    out = std::move(*number);
    return true;
}

bool JsonTextIn::parse_hex4(uint16_t& out) {
    // pos_ never exceeds the text size, so the subtraction cannot wrap. Moving to the end first
    // makes the error point at the end of the text.
    if (text_.size() - pos_ < 4) {
        pos_ = text_.size();
        return error_at("EOF while parsing a string");
    }
    uint16_t v = 0;
    bool ok = true;
    for (int k = 0; k < 4; ++k) {
        const int h = hex_value(text_[pos_ + size_t(k)]);
        // A bad digit is only noted here, so that all four characters are consumed and the error
        // position falls after the whole group. For "00e9" the value builds up as 0, 0, 0xE, 0xE9.
        if (h < 0) ok = false;
        v = uint16_t((v << 4) | (h < 0 ? 0 : h));
    }
    pos_ += 4;
    if (!ok) return error_at("invalid escape");
    out = v;
    return true;
}

// Starts after the opening quote and, on success, stops just after the closing one. Decoded text
// gathers in `out`, which may hold a partial string when the result is false.
bool JsonTextIn::parse_string_body(std::string& out) {
    out.clear();
    const size_t n = text_.size();
    for (;;) {
        const size_t start = pos_;
        // Plain characters are skipped as a run and appended in one piece; only a quote, a
        // backslash or a control character ends the run.
        while (pos_ < n) {
            const unsigned char c = (unsigned char)text_[pos_];
            if (c == '"' || c == '\\' || c < 0x20) break;
            ++pos_;
        }
        out.append(text_.substr(start, pos_ - start));
        if (pos_ >= n) return error_at("EOF while parsing a string");
        const unsigned char c = (unsigned char)text_[pos_];
        if (c == '"') {
            ++pos_;
            // Checked once on the finished string, because a multi-byte character is copied as raw
            // bytes above without being looked at.
            if (!json_valid_utf8(out)) return error_at("invalid unicode code point");
            return true;
        }
        // A raw control character must be written as an escape in JSON. It is consumed before the
        // error is raised, so an unescaped line break is reported at column 0 of the following
        // line.
        if (c != '\\') {
            ++pos_;
            return error_at("control character (\\u0000-\\u001F) found while parsing a string");
        }
        ++pos_;
        if (pos_ >= n) return error_at("EOF while parsing a string");
        const char e = text_[pos_++];
        switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint16_t lead = 0;
                if (!parse_hex4(lead)) return false;
                // DC00 to DFFF are second halves of a surrogate pair and have no meaning without a
                // first half before them.
                if (lead >= 0xDC00 && lead <= 0xDFFF) return error_at("lone leading surrogate in hex escape");
                // Outside D800 to DBFF the four digits are a complete code point, so no second
                // escape is needed.
                if (lead < 0xD800 || lead > 0xDBFF) {
                    append_utf8(out, char32_t(lead));
                    break;
                }
                for (char want : {'\\', 'u'}) {
                    if (pos_ >= n) return error_at("EOF while parsing a string");
                    if (text_[pos_++] != want) return error_at("unexpected end of hex escape");
                }
                uint16_t trail = 0;
                if (!parse_hex4(trail)) return false;
                if (trail < 0xDC00 || trail > 0xDFFF) return error_at("lone leading surrogate in hex escape");
                append_utf8(out, char32_t(((uint32_t(lead - 0xD800) << 10) | uint32_t(trail - 0xDC00)) + 0x10000));
                break;
            }
            default: return error_at("invalid escape");
        }
    }
}

// The counter starts at 128, so 127 openings bring it down to 1 and the next one fails. This also
// bounds the recursion in parse_value. Whoever succeeds here must give the level back, as end and
// read_variant do.
bool JsonTextIn::open_level() {
    if (levels_left_ <= 1) return peek_error_at("recursion limit exceeded");
    --levels_left_;
    return true;
}

bool JsonTextIn::read_bool(bool& out) {
    const int c = peek_non_space();
    if (c < 0) return peek_error_at("EOF while parsing a value");
    if (c == 't') {
        ++pos_;
        if (!parse_ident("rue")) return false;
        out = true;
        return true;
    }
    if (c == 'f') {
        ++pos_;
        if (!parse_ident("alse")) return false;
        out = false;
        return true;
    }
    return invalid_type("a boolean");
}

bool JsonTextIn::read_number(JsonNumber& out, std::string_view expected) {
    const int c = peek_non_space();
    if (c < 0) return peek_error_at("EOF while parsing a value");
    if (c == '-' || is_digit(c)) return parse_number(out);
    return invalid_type(expected);
}

bool JsonTextIn::read_string(std::string& out, std::string_view expected) {
    const int c = peek_non_space();
    if (c < 0) return peek_error_at("EOF while parsing a value");
    if (c == '"') {
        ++pos_;
        return parse_string_body(out);
    }
    return invalid_type(expected);
}

// A leading 'n' commits to null, so a misspelt one is an error and not "no null". Any other
// character, and the end of the text, returns true with `is_null` false and no part of a value
// consumed.
bool JsonTextIn::read_null_if_present(bool& is_null) {
    is_null = false;
    if (peek_non_space() != 'n') return true;
    ++pos_;
    if (!parse_ident("ull")) return false;
    is_null = true;
    return true;
}

// Accepts "name" or {"name": null}. `index` is written as soon as the name matches, before the
// rest of the object form is checked, so use it only when the result is true.
bool JsonTextIn::read_variant(std::span<const std::string_view> names, size_t& index) {
    // Expects pos_ on the opening quote. Both forms share it, so an unknown name gives the same
    // message in each.
    auto read_name = [&]() {
        ++pos_;
        std::string name;
        if (!parse_string_body(name)) return false;
        const auto found = find_name(names, name);
        if (!found) return error_at(json_unknown_variant_message(name, names));
        index = *found;
        return true;
    };
    const int c = peek_non_space();
    if (c < 0) return peek_error_at("EOF while parsing a value");
    if (c == '"') return read_name();
    if (c != '{') return peek_error_at("expected value");
    // The object form counts as an open level but pushes no frame, so end() is not used for it;
    // the level is returned by hand after the closing brace.
    if (!open_level()) return false;
    ++pos_;
    const int k = peek_non_space();
    if (k < 0) return peek_error_at("EOF while parsing a value");
    if (k != '"') return invalid_type("variant identifier");
    if (!read_name() || !colon()) return false;
    const int u = peek_non_space();
    if (u < 0) return peek_error_at("EOF while parsing a value");
    if (u != 'n') return invalid_type("unit");
    ++pos_;
    if (!parse_ident("ull")) return false;
    // Exactly one member is allowed, so a comma after the null fails here just like any other
    // stray character.
    const int close = peek_non_space();
    if (close < 0) return error_at("EOF while parsing an object");
    if (close != '}') return error_at("expected value");
    ++pos_;
    ++levels_left_;
    return true;
}

// A failed begin pushes no frame and takes no level, so the caller must not call end after it. The
// bracket is consumed only once the level is granted.
bool JsonTextIn::begin(std::string_view expected, bool accept_array, bool accept_object, Opened& opened) {
    const int c = peek_non_space();
    if (c < 0) return peek_error_at("EOF while parsing a value");
    if ((c == '[' && accept_array) || (c == '{' && accept_object)) {
        if (!open_level()) return false;
        ++pos_;
        // The frame keeps the closing bracket that end() must find, and a flag that the first
        // entry, which has no comma before it, is still to come.
        frames_.push_back(Frame{c == '[' ? ']' : '}', true});
        opened = c == '[' ? Opened::Array : Opened::Object;
        return true;
    }
    return invalid_type(expected);
}

// Stops before the element, or before the closing bracket, which is left for end() to consume. The
// caller must read or skip the element before asking again.
bool JsonTextIn::next_element(bool& more) {
    assert(!frames_.empty() && frames_.back().closer == ']');
    Frame& frame = frames_.back();
    more = false;
    int c = peek_non_space();
    if (c == ']') return true;
    if (c == ',' && !frame.first) {
        ++pos_;
        c = peek_non_space();
    } else if (c >= 0) {
        if (!frame.first) return peek_error_at("expected `,` or `]`");
        // In "[,1]" the comma reaches this point as if it began the first element, and parse_value
        // then rejects it with "expected value".
        frame.first = false;
    } else {
        return peek_error_at("EOF while parsing a list");
    }
    // An empty array has already returned above, so a bracket seen here can only follow a comma,
    // as in "[1,]".
    if (c == ']') return peek_error_at("trailing comma");
    if (c < 0) return peek_error_at("EOF while parsing a value");
    more = true;
    return true;
}

// Steps like next_element but also consumes the key, leaving pos_ just after its closing quote and
// before the colon.
bool JsonTextIn::next_key(std::string& key, bool& more) {
    assert(!frames_.empty() && frames_.back().closer == '}');
    Frame& frame = frames_.back();
    more = false;
    int c = peek_non_space();
    if (c == '}') return true;
    if (c == ',' && !frame.first) {
        ++pos_;
        c = peek_non_space();
    } else if (c >= 0) {
        if (!frame.first) return peek_error_at("expected `,` or `}`");
        frame.first = false;
    } else {
        return peek_error_at("EOF while parsing an object");
    }
    if (c == '"') {
        ++pos_;
        if (!parse_string_body(key)) return false;
        more = true;
        return true;
    }
    if (c == '}') return peek_error_at("trailing comma");
    if (c < 0) return peek_error_at("EOF while parsing a value");
    return peek_error_at("key must be a string");
}

bool JsonTextIn::colon() {
    const int c = peek_non_space();
    if (c == ':') {
        ++pos_;
        return true;
    }
    if (c < 0) return peek_error_at("EOF while parsing an object");
    return peek_error_at("expected `:`");
}

// Pops the frame and returns the level before looking at any error, so the bookkeeping stays
// balanced while a failure unwinds through nested containers.
bool JsonTextIn::end(bool ok) {
    assert(!frames_.empty());
    const Frame frame = frames_.back();
    frames_.pop_back();
    ++levels_left_;
    if (!ok || failed_) {
        // A message raised inside without a place of its own (a missing field, a length)
        // points at the closing bracket.
        if (failed_ && !error_.position) {
            if (peek_non_space() == frame.closer) ++pos_;
            error_.position = position();
        }
        return false;
    }
    const int c = peek_non_space();
    if (c == frame.closer) {
        ++pos_;
        return true;
    }
    if (frame.closer == ']') {
        // Reached when the caller stopped early, for example after reading a fixed number of
        // elements. With two read from [1,2,3] the error is "trailing characters" at the 3, while
        // [1,2,] gives "trailing comma".
        if (c == ',') {
            ++pos_;
            if (peek_non_space() == ']') return peek_error_at("trailing comma");
            return peek_error_at("trailing characters");
        }
        if (c < 0) return peek_error_at("EOF while parsing a list");
        return peek_error_at("trailing characters");
    }
    if (c == ',') return peek_error_at("trailing comma");
    if (c < 0) return peek_error_at("EOF while parsing an object");
    return peek_error_at("trailing characters");
}

// Calls itself for nested values. With a null `out` the text is checked just as strictly, but no
// values are built, and the null is passed down to the children.
bool JsonTextIn::parse_value(JsonValue* out) {
    const int c = peek_non_space();
    if (c < 0) return peek_error_at("EOF while parsing a value");
    switch (c) {
        case 'n':
            ++pos_;
            if (!parse_ident("ull")) return false;
            if (out) *out = JsonValue();
            return true;
        case 't':
        case 'f': {
            bool b = false;
            if (!read_bool(b)) return false;
            if (out) *out = JsonValue::boolean(b);
            return true;
        }
        case '"': {
            ++pos_;
            std::string s;
            if (!parse_string_body(s)) return false;
            if (out) *out = JsonValue::string(std::move(s));
            return true;
        }
        case '[': {
            Opened opened;
            // The bracket has already been seen, so the only way this can fail is the depth limit.
            if (!begin("any value", true, false, opened)) return false;
            JsonValue::Array elements;
            bool ok = true;
            for (;;) {
                bool more = false;
                if (!next_element(more)) {
                    // Leaves the loop instead of returning, because end() still has to pop the
                    // frame and may have to place the error.
                    ok = false;
                    break;
                }
                if (!more) break;
                JsonValue element;
                if (!parse_value(out ? &element : nullptr)) {
                    ok = false;
                    break;
                }
                if (out) elements.push_back(std::move(element));
            }
            if (!end(ok)) return false;
            if (out) *out = JsonValue::array(std::move(elements));
            return true;
        }
        case '{': {
            Opened opened;
            if (!begin("any value", false, true, opened)) return false;
            JsonValue::Object members;
            bool ok = true;
            for (;;) {
                bool more = false;
                std::string key;
                if (!next_key(key, more)) {
                    ok = false;
                    break;
                }
                if (!more) break;
                JsonValue value;
                if (!colon() || !parse_value(out ? &value : nullptr)) {
                    ok = false;
                    break;
                }
                // Members are appended in text order, and a repeated key is appended again without
                // a check here.
                if (out) members.emplace_back(std::move(key), std::move(value));
            }
            if (!end(ok)) return false;
            if (out) *out = JsonValue::object(std::move(members));
            return true;
        }
        default:
            if (c == '-' || is_digit(c)) {
                JsonNumber n;
                if (!parse_number(n)) return false;
                if (out) *out = JsonValue::number(std::move(n));
                return true;
            }
            return peek_error_at("expected value");
    }
}

bool JsonTextIn::skip_value() { return parse_value(nullptr); }

bool JsonTextIn::read_value(JsonValue& out) { return parse_value(&out); }

// Call it once the top-level value has been read. An earlier failure keeps the result false and
// its error unchanged.
bool JsonTextIn::finish() {
    if (failed_) return false;
    if (peek_non_space() >= 0) return peek_error_at("trailing characters");
    return true;
}

// ---- JsonValueIn ----

JsonValueIn::JsonValueIn(const JsonValue& root) : pending_(&root) {}

// Hands out the pending value and clears it, so each value can be read only once; the constructor,
// next_element and next_key set the next one. The pointers lead into the caller's value, which
// must outlive this reader and stay unchanged meanwhile.
const JsonValue* JsonValueIn::take() {
    assert(pending_ != nullptr);
    const JsonValue* v = pending_;
    pending_ = nullptr;
    return v;
}

bool JsonValueIn::invalid_type(const JsonValue& found, std::string_view expected) {
    return fail("invalid type: " + json_describe_value(found) + ", expected " + std::string(expected));
}

// A held value has no line or column, so this is the same as fail().
bool JsonValueIn::fail_here(std::string message) { return fail(std::move(message)); }

JsonToken JsonValueIn::peek() {
    // Nothing is pending after a value has been taken and before next_element or next_key supplies
    // another.
    if (!pending_) return JsonToken::End;
    switch (pending_->kind()) {
        case JsonValue::Kind::Null: return JsonToken::Null;
        case JsonValue::Kind::Bool: return JsonToken::Bool;
        case JsonValue::Kind::Number: return JsonToken::Number;
        case JsonValue::Kind::String: return JsonToken::String;
        case JsonValue::Kind::Array: return JsonToken::Array;
        case JsonValue::Kind::Object: return JsonToken::Object;
    }
    return JsonToken::Invalid;
}

// The value is taken before its kind is checked, so a mismatch uses it up as well. `out` is
// written only on success.
bool JsonValueIn::read_bool(bool& out) {
    const JsonValue* v = take();
    if (v->kind() != JsonValue::Kind::Bool) return invalid_type(*v, "a boolean");
    out = v->as_bool();
    return true;
}

bool JsonValueIn::read_number(JsonNumber& out, std::string_view expected) {
    const JsonValue* v = take();
    if (v->kind() != JsonValue::Kind::Number) return invalid_type(*v, expected);
    out = v->as_number();
    return true;
}

bool JsonValueIn::read_string(std::string& out, std::string_view expected) {
    const JsonValue* v = take();
    if (v->kind() != JsonValue::Kind::String) return invalid_type(*v, expected);
    out = v->as_string();
    return true;
}

// Takes the value only if it is null. Otherwise it stays pending, ready for the read that follows.
bool JsonValueIn::read_null_if_present(bool& is_null) {
    is_null = pending_ && pending_->is_null();
    if (is_null) take();
    return true;
}

bool JsonValueIn::read_variant(std::span<const std::string_view> names, size_t& index) {
    const JsonValue* v = take();
    const std::string* name = nullptr;
    if (v->kind() == JsonValue::Kind::String) {
        name = &v->as_string();
    } else if (v->kind() == JsonValue::Kind::Object) {
        const auto& members = v->as_object();
        // Also covers the empty object, which makes the access to the first member below valid.
        if (members.size() != 1) return fail("invalid value: map, expected map with a single key");
        name = &members[0].first;
    } else {
        return invalid_type(*v, "string or map");
    }
    const auto found = find_name(names, *name);
    if (!found) return fail(json_unknown_variant_message(*name, names));
    // Checked after the name lookup, so an object with both an unknown name and a non-null value
    // reports the name.
    if (v->kind() == JsonValue::Kind::Object && !v->as_object()[0].second.is_null())
        return invalid_type(v->as_object()[0].second, "unit");
    index = *found;
    return true;
}

bool JsonValueIn::begin(std::string_view expected, bool accept_array, bool accept_object, Opened& opened) {
    const JsonValue* v = take();
    const bool is_array = v->kind() == JsonValue::Kind::Array;
    const bool is_object = v->kind() == JsonValue::Kind::Object;
    if ((is_array && accept_array) || (is_object && accept_object)) {
        // Tested before the push: with 127 containers open the next one fails, the same count that
        // JsonTextIn allows.
        if (frames_.size() >= size_t(kJsonMaxOpenLevels)) return fail("recursion limit exceeded");
        frames_.push_back(Frame{v, 0});
        opened = is_array ? Opened::Array : Opened::Object;
        return true;
    }
    return invalid_type(*v, expected);
}

// Needs an open array on top of the frame stack. `next` is both the index of the following element
// and the number handed out so far, which end() compares with the total.
bool JsonValueIn::next_element(bool& more) {
    Frame& f = frames_.back();
    const auto& elements = f.container->as_array();
    more = f.next < elements.size();
    if (more) pending_ = &elements[f.next++];
    return true;
}

bool JsonValueIn::next_key(std::string& key, bool& more) {
    Frame& f = frames_.back();
    const auto& members = f.container->as_object();
    more = f.next < members.size();
    if (more) {
        key = members[f.next].first;
        // The member's value becomes pending together with its key, which is why colon() has
        // nothing to do for this source.
        pending_ = &members[f.next].second;
        ++f.next;
    }
    return true;
}

bool JsonValueIn::colon() { return true; }

bool JsonValueIn::end(bool ok) {
    const Frame f = frames_.back();
    frames_.pop_back();
    // Drops an element that was handed out but not read, so it cannot be mistaken for the value
    // after this container.
    pending_ = nullptr;
    if (!ok || failed_) return false;
    if (f.container->kind() == JsonValue::Kind::Array) {
        const size_t total = f.container->as_array().size();
        // The caller stopped before the last element. With 2 of 3 taken the message is "invalid
        // length 3, expected 2 elements in sequence".
        if (f.next < total)
            return fail("invalid length " + std::to_string(total) + ", expected " + elements_in(f.next, "sequence"));
    } else {
        const size_t total = f.container->as_object().size();
        if (f.next < total)
            return fail("invalid length " + std::to_string(total) + ", expected " + elements_in(f.next, "map"));
    }
    return true;
}

// The value is already parsed, so letting go of the pointer is enough, however large the value is.
bool JsonValueIn::skip_value() {
    take();
    return true;
}

// Assigns from a const value, so the tree being read stays as it was.
bool JsonValueIn::read_value(JsonValue& out) {
    out = *take();
    return true;
}

}  // namespace orvane
