#pragma once
// One parameter as preset readers and block decoders hand them out: a key and its value,
// in an ordered list the caller sets one after the other.
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct NamedValue {
    std::string key;
    float value = 0.f;
    friend bool operator==(const NamedValue&, const NamedValue&) = default;
};

inline void push_named_value(std::vector<NamedValue>& out, std::string_view key, float value) {
    out.push_back(NamedValue{std::string(key), value});
}

}  // namespace orvane
