#include "base/json/json_value.h"

namespace orvane {

JsonValue JsonValue::boolean(bool b) {
    JsonValue v;
    v.data_ = b;
    return v;
}

JsonValue JsonValue::number(JsonNumber n) {
    JsonValue v;
    v.data_ = std::move(n);
    return v;
}

JsonValue JsonValue::string(std::string s) {
    JsonValue v;
    v.data_ = std::move(s);
    return v;
}

JsonValue JsonValue::array(Array elements) {
    JsonValue v;
    v.data_ = std::move(elements);
    return v;
}

JsonValue JsonValue::object(Object members) {
    JsonValue v;
    v.data_ = std::move(members);
    return v;
}

const JsonValue* JsonValue::find(std::string_view key) const {
    for (const Member& m : as_object())
        if (m.first == key) return &m.second;
    return nullptr;
}

}  // namespace orvane
