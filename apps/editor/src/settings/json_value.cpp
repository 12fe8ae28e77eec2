/*
 * Turns JSON text into JsonValue trees and back. Parser makes one recursive pass with a single
 * cursor, pos_: each reader starts on the first character of its piece and, on success, leaves the
 * cursor just past it. A failure is recorded once and travels up as false to run(), which adds the
 * line and column. Numbers stay text in both directions, so a parsed number is written back with
 * the same digits. The two writers share write_value() and differ only in whitespace.
 */
#include "settings/json_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/system.h"

namespace orvane {

// Judges the spelling, not the value: "12" and "-3" qualify, while "12.0" and "1e3" do not.
bool JsonValue::is_integer_literal() const {
    return type == Type::Number && text.find_first_of(".eE") == std::string::npos;
}

// Starts from the shortest text that reads back as the same float, then adjusts its form. 1
// becomes "1.0", and 100000 goes from "1e+05" through "1e05" to "1e5".
std::string format_f32(float value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, r.ptr);
    auto e = s.find('e');
    if (e != std::string::npos) {
        if (e + 1 < s.size() && s[e + 1] == '+') s.erase(e + 1, 1);
        // "1.5e-07" → "1.5e-7"
        size_t digits = e + 1 + (e + 1 < s.size() && s[e + 1] == '-' ? 1 : 0);
        while (digits + 1 < s.size() && s[digits] == '0') s.erase(digits, 1);
        return s;
    }
    // The added ".0" keeps a whole float from passing is_integer_literal(); infinities and NaN are
    // left as they are.
    if (s.find('.') == std::string::npos && s.find("inf") == std::string::npos && s.find("nan") == std::string::npos)
        s += ".0";
    return s;
}

JsonValue JsonValue::from_f32(float f) {
    // JSON has no spelling for infinity or NaN, so they become null.
    if (!std::isfinite(f)) return null();
    return from_number_text(format_f32(f));
}

namespace {

// Holds only a view of the text, which must outlive the parser; the values it produces own their
// strings.
class Parser {
public:
    explicit Parser(std::string_view t) : t_(t) {}

    std::optional<JsonValue> run(std::string* error) {
        skip_ws();
        JsonValue v;
        if (!value(v, 1)) return report(error);
        skip_ws();
        // Whitespace may follow the value, but anything else, such as a second value, makes the
        // whole text fail.
        if (pos_ != t_.size()) {
            fail("unexpected text after the value");
            return report(error);
        }
        return v;
    }

private:
    std::optional<JsonValue> report(std::string* error) {
        if (error) {
            size_t line = 1, col = 1;
            for (size_t i = 0; i < err_pos_ && i < t_.size(); ++i) {
                if (t_[i] == '\n') {
                    ++line;
                    col = 1;
                } else {
                    ++col;
                }
            }
            *error = err_ + " at line " + std::to_string(line) + " column " + std::to_string(col);
        }
        return std::nullopt;
    }
    bool fail(const char* what) {
        // The first failure wins, so the message names the original cause. Returning false lets
        // callers fail and leave in one statement.
        if (err_.empty()) {
            err_ = what;
            err_pos_ = pos_;
        }
        return false;
    }
    void skip_ws() {
        while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r'))
            ++pos_;
    }
    bool literal(std::string_view word) {
        // substr() stops at the end of the text, so a cut-off word like "tru" simply compares
        // unequal. What follows the word is left to the caller: in "nullx" the x is rejected
        // there.
        if (t_.substr(pos_, word.size()) != word) return fail("invalid literal");
        pos_ += word.size();
        return true;
    }
    // depth is the level a container starting here would have: 1 at the top, one more inside each
    // array or object. Scalars ignore it.
    bool value(JsonValue& out, int depth) {
        if (pos_ >= t_.size()) return fail("unexpected end of text");
        char c = t_[pos_];
        switch (c) {
            case 'n': out = JsonValue::null(); return literal("null");
            case 't': out = JsonValue::from_bool(true); return literal("true");
            case 'f': out = JsonValue::from_bool(false); return literal("false");
            case '"': out.type = JsonValue::Type::String; return string(out.text);
            case '[': return array(out, depth);
            case '{': return object(out, depth);
            // Any other character lands in number(), which is why its first error reads "expected
            // a value".
            default: return number(out);
        }
    }
    bool array(JsonValue& out, int depth) {
        // Bounds the recursion, and with it the stack used by deeply nested text. Exactly
        // kJsonMaxDepth levels are still accepted.
        if (depth > kJsonMaxDepth) return fail("recursion limit exceeded");
        out = JsonValue::array();
        ++pos_;
        skip_ws();
        if (pos_ < t_.size() && t_[pos_] == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            skip_ws();
            JsonValue item;
            // After a comma another item is required: in "[1,]" this call meets the bracket and
            // fails.
            if (!value(item, depth + 1)) return false;
            out.items.push_back(std::move(item));
            skip_ws();
            if (pos_ >= t_.size()) return fail("unexpected end of text");
            if (t_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (t_[pos_] == ']') {
                ++pos_;
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }
    bool object(JsonValue& out, int depth) {
        if (depth > kJsonMaxDepth) return fail("recursion limit exceeded");
        out = JsonValue::object();
        ++pos_;
        skip_ws();
        if (pos_ < t_.size() && t_[pos_] == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            skip_ws();
            if (pos_ >= t_.size() || t_[pos_] != '"') return fail("expected a key");
            std::string key;
            if (!string(key)) return false;
            skip_ws();
            if (pos_ >= t_.size() || t_[pos_] != ':') return fail("expected ':'");
            ++pos_;
            skip_ws();
            JsonValue item;
            if (!value(item, depth + 1)) return false;
            // Members keep their order in the text and repeated keys are not merged: {"a":1,"a":2}
            // yields two members.
            out.members.emplace_back(std::move(key), std::move(item));
            skip_ws();
            if (pos_ >= t_.size()) return fail("unexpected end of text");
            if (t_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (t_[pos_] == '}') {
                ++pos_;
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }
    // Encodes one code point in one to four bytes. It does not check for surrogates; string()
    // combines or rejects them first.
    static void put_utf8(std::string& s, uint32_t cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Reads exactly four hex digits, most significant first, and leaves the cursor after them. The
    // length test up front keeps the loop inside the text.
    bool hex4(uint32_t& out) {
        if (pos_ + 4 > t_.size()) return fail("invalid escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char h = t_[pos_++];
            out <<= 4;
            if (h >= '0' && h <= '9') out |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') out |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') out |= static_cast<uint32_t>(h - 'A' + 10);
            else return fail("invalid escape");
        }
        return true;
    }
    bool string(std::string& out) {
        ++pos_;  // opening quote
        out.clear();
        // Plain characters are copied as whole runs. run_start marks the first byte not yet
        // copied, and must be reset after each escape or the escape's own text would be copied
        // too.
        size_t run_start = pos_;
        for (;;) {
            if (pos_ >= t_.size()) return fail("unterminated string");
            auto c = static_cast<unsigned char>(t_[pos_]);
            if (c == '"') {
                out.append(t_.substr(run_start, pos_ - run_start));
                ++pos_;
                break;
            }
            // Raw control characters, line breaks included, must be written as escapes.
            if (c < 0x20) return fail("control character in string");
            if (c == '\\') {
                out.append(t_.substr(run_start, pos_ - run_start));
                ++pos_;
                if (pos_ >= t_.size()) return fail("invalid escape");
                char e = t_[pos_++];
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
                        uint32_t cp = 0;
                        if (!hex4(cp)) return false;
                        // Code points above 0xFFFF arrive as two escapes, a high half and then a
                        // low half. For D83D and DE00 the sum is 0x10000 + 0xF400 + 0x200 =
                        // 0x1F600, which put_utf8() writes as F0 9F 98 80.
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            uint32_t lo = 0;
                            if (t_.substr(pos_, 2) != "\\u") return fail("lone surrogate");
                            pos_ += 2;
                            if (!hex4(lo)) return false;
                            if (lo < 0xDC00 || lo > 0xDFFF) return fail("lone surrogate");
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                            return fail("lone surrogate");
                        }
                        put_utf8(out, cp);
                        break;
                    }
                    // Steps back so that the reported position is the unknown escape letter, not
                    // the character after it.
                    default: --pos_; return fail("invalid escape");
                }
                run_start = pos_;
                continue;
            }
            ++pos_;
        }
        // Checked once on the finished string; the cursor is past the closing quote by now, so
        // that is the position reported.
        if (!platform::is_valid_utf8(out)) return fail("invalid UTF-8 in string");
        return true;
    }
    bool number(JsonValue& out) {
        size_t start = pos_;
        auto digit = [&](size_t i) { return i < t_.size() && t_[i] >= '0' && t_[i] <= '9'; };
        if (pos_ < t_.size() && t_[pos_] == '-') ++pos_;
        if (!digit(pos_)) return fail("expected a value");
        // A leading zero stands alone: "01" yields 0 here, and the leftover 1 makes the caller
        // fail.
        if (t_[pos_] == '0') {
            ++pos_;
        } else {
            while (digit(pos_)) ++pos_;
        }
        if (pos_ < t_.size() && t_[pos_] == '.') {
            ++pos_;
            if (!digit(pos_)) return fail("invalid number");
            while (digit(pos_)) ++pos_;
        }
        if (pos_ < t_.size() && (t_[pos_] == 'e' || t_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < t_.size() && (t_[pos_] == '+' || t_[pos_] == '-')) ++pos_;
            if (!digit(pos_)) return fail("invalid number");
            while (digit(pos_)) ++pos_;
        }
        // Keeps the literal unconverted, so no range or precision is lost at this stage.
        out = JsonValue::from_number_text(std::string(t_.substr(start, pos_ - start)));
        return true;
    }

    std::string_view t_;
    size_t pos_ = 0;
    std::string err_;
    size_t err_pos_ = 0;
};

void write_string(std::string& out, std::string_view raw) {
    // Invalid input is repaired rather than refused, because writing has no way to report an
    // error.
    std::string s = platform::is_valid_utf8(raw) ? std::string(raw) : platform::lossy_utf8(raw);
    out += '"';
    for (char ch : s) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the c < 0x20 test,
        // turning valid UTF-8 into escapes.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

// indent is the level of the value itself: its children go one level deeper and its closing
// bracket returns to it. The caller has already placed the cursor, so no newline is written before
// the value.
void write_value(std::string& out, const JsonValue& v, int indent, bool pretty) {
    auto newline = [&](int level) {
        if (!pretty) return;
        out += '\n';
        out.append(static_cast<size_t>(level) * 2, ' ');
    };
    switch (v.type) {
        case JsonValue::Type::Null: out += "null"; break;
        case JsonValue::Type::Bool: out += v.boolean ? "true" : "false"; break;
        // Written verbatim, so the text must already be a valid JSON number.
        case JsonValue::Type::Number: out += v.text; break;
        case JsonValue::Type::String: write_string(out, v.text); break;
        case JsonValue::Type::Array:
            // Empty containers stay on one line, even in pretty output.
            if (v.items.empty()) {
                out += "[]";
                break;
            }
            out += '[';
            for (size_t i = 0; i < v.items.size(); ++i) {
                if (i) out += ',';
                newline(indent + 1);
                write_value(out, v.items[i], indent + 1, pretty);
            }
            newline(indent);
            out += ']';
            break;
        case JsonValue::Type::Object:
            if (v.members.empty()) {
                out += "{}";
                break;
            }
            out += '{';
            for (size_t i = 0; i < v.members.size(); ++i) {
                if (i) out += ',';
                newline(indent + 1);
                write_string(out, v.members[i].first);
                out += pretty ? ": " : ":";
                write_value(out, v.members[i].second, indent + 1, pretty);
            }
            newline(indent);
            out += '}';
            break;
    }
}

}  // namespace

std::optional<JsonValue> parse_json(std::string_view text, std::string* error) { return Parser(text).run(error); }

std::string write_json_pretty(const JsonValue& value) {
    std::string out;
    write_value(out, value, 0, true);
    return out;
}

std::string write_json_compact(const JsonValue& value) {
    std::string out;
    write_value(out, value, 0, false);
    return out;
}

}  // namespace orvane
