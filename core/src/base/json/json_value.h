#pragma once
// A JSON value held whole: what a record sets aside to read later (the members of a
// flattened record), and a general tree for callers that need one. Object members keep
// their document order, repeated keys included.
#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/json/json_number.h"

namespace orvane {

class JsonValue {
public:
    enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    JsonValue() = default;  // null
    static JsonValue boolean(bool b);
    static JsonValue number(JsonNumber n);
    static JsonValue string(std::string s);
    static JsonValue array(Array elements = {});
    static JsonValue object(Object members = {});

    Kind kind() const { return Kind(data_.index()); }
    bool is_null() const { return kind() == Kind::Null; }

    bool as_bool() const { return std::get<bool>(data_); }
    const JsonNumber& as_number() const { return std::get<JsonNumber>(data_); }
    const std::string& as_string() const { return std::get<std::string>(data_); }
    const Array& as_array() const { return std::get<Array>(data_); }
    Array& as_array() { return std::get<Array>(data_); }
    const Object& as_object() const { return std::get<Object>(data_); }
    Object& as_object() { return std::get<Object>(data_); }

    // The first member with this key, or null when there is none (objects only).
    const JsonValue* find(std::string_view key) const;

    friend bool operator==(const JsonValue&, const JsonValue&) = default;

private:
    std::variant<std::monostate, bool, JsonNumber, std::string, Array, Object> data_;
};

// Every element as a 32-bit float: a number through its double (integers widened first),
// anything else (null, true/false, text, array, object) as 0.
std::vector<float> json_array_to_f32_vec(const JsonValue::Array& array);

}  // namespace orvane
