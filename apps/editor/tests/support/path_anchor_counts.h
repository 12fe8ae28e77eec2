#pragma once
// The paths of a state snapshot's "path_anchors", counted by sub-path.
#include <vector>

#include "base/json/json_value.h"

namespace orvane::test {

// The sub-path count of each path; {9999} when the key is absent or no list.
inline std::vector<size_t> subpath_counts(const JsonValue& state) {
    std::vector<size_t> out;
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find("path_anchors") : nullptr;
    if (!v || v->kind() != JsonValue::Kind::Array) return {9999};
    for (const JsonValue& path : v->as_array())
        out.push_back(path.kind() == JsonValue::Kind::Array ? path.as_array().size() : 9999);
    return out;
}

}  // namespace orvane::test
