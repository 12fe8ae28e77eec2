#include "base/json/json_value.h"

#include <limits>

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

std::vector<float> json_array_to_f32_vec(const JsonValue::Array& array) {
    std::vector<float> out;
    out.reserve(array.size());
    // Halfway between the largest float and 2^128: from here on the nearest float is infinity.
    constexpr double kOverflow = 0x1.ffffffp127;
    for (const JsonValue& v : array) {
        if (v.kind() != JsonValue::Kind::Number) {
            out.push_back(0.f);
            continue;
        }
        // Narrowed to the nearest float; beyond the float range, infinity of the sign.
        const double d = v.as_number().as_f64();
        out.push_back(d >= kOverflow    ? std::numeric_limits<float>::infinity()
                      : d <= -kOverflow ? -std::numeric_limits<float>::infinity()
                                        : float(d));
    }
    return out;
}

}  // namespace orvane
