#pragma once
// Readers of a state snapshot (the JSON a snapshot run prints or a script's "state" step
// writes): a key as text, number, list or rectangles, the pointer, and the controls the
// last frame noted. Each gives a marker value when the key is absent or of another
// kind, so that a failed expectation shows what was there instead of ending the test.
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "support/test_support.h"

namespace orvane::test {

// The state a script wrote to `file`; a null value when it is missing or no object.
inline JsonValue state_file(const std::filesystem::path& file) {
    auto tree = parse_json<JsonValue>(read_text(file));
    return tree && tree->kind() == JsonValue::Kind::Object ? *tree : JsonValue();
}

// A key of the state; null when the state is no object or has no such key.
inline const JsonValue* state_key(const JsonValue& state, std::string_view key) {
    return state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
}

// A key of the state as compact JSON text; "<missing>" when the state has no such key.
inline std::string key_text(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state_key(state, key);
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

// A text key's string: "<missing>" when absent, "<null>" when null, "<not text>" for
// any other kind.
inline std::string text_at(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state_key(state, key);
    if (!v) return "<missing>";
    if (v->is_null()) return "<null>";
    return v->kind() == JsonValue::Kind::String ? v->as_string() : "<not text>";
}

// A number key's value; NaN when absent or of another kind, so that no comparison but
// "not equal" holds for it.
inline double number_at(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state_key(state, key);
    return v && v->kind() == JsonValue::Kind::Number ? v->as_number().as_f64() : std::nan("");
}

// The length of a list key; `absent` when the key is absent or no list.
inline size_t list_size_at(const JsonValue& state, std::string_view key, size_t absent = 999) {
    const JsonValue* v = state_key(state, key);
    return v && v->kind() == JsonValue::Kind::Array ? v->as_array().size() : absent;
}

// The strings of a list key; {"<missing>"} when the key is absent or no list.
inline std::vector<std::string> strings_at(const JsonValue& state, std::string_view key) {
    std::vector<std::string> out;
    const JsonValue* v = state_key(state, key);
    if (!v || v->kind() != JsonValue::Kind::Array) return {"<missing>"};
    for (const JsonValue& e : v->as_array()) out.push_back(e.kind() == JsonValue::Kind::String ? e.as_string() : "?");
    return out;
}

using SnapshotRect = std::array<int, 4>;  // x, y, w, h

// A list key of rectangles [x, y, w, h] (the document tabs, the floating window bodies:
// whole points); none when the key is absent or no list.
inline std::vector<SnapshotRect> rects_at(const JsonValue& state, std::string_view key) {
    std::vector<SnapshotRect> out;
    const JsonValue* v = state_key(state, key);
    if (!v || v->kind() != JsonValue::Kind::Array) return out;
    for (const JsonValue& r : v->as_array()) {
        SnapshotRect one{};
        for (size_t i = 0; i < 4 && i < r.as_array().size(); ++i) one[i] = int(r.as_array()[i].as_number().as_f64());
        out.push_back(one);
    }
    return out;
}

// The snapshot's "pointer" (whole document pixels); {-99999, -99999} without one.
inline std::array<int, 2> pointer_at(const JsonValue& state) {
    const JsonValue* v = state_key(state, "pointer");
    if (!v || v->kind() != JsonValue::Kind::Array || v->as_array().size() != 2) return {-99999, -99999};
    return {int(v->as_array()[0].as_number().as_f64()), int(v->as_array()[1].as_number().as_f64())};
}

// A control the last frame noted (the snapshot's "type_controls") as its corners
// [x0, y0, x1, y1] in window pixels; {-1, -1, -1, -1} when it was not drawn.
inline std::array<int, 4> noted_rect(const JsonValue& state, std::string_view name) {
    const JsonValue* o = state_key(state, "type_controls");
    const JsonValue* c = o && o->kind() == JsonValue::Kind::Object ? o->find("controls") : nullptr;
    const JsonValue* r = c && c->kind() == JsonValue::Kind::Object ? c->find(name) : nullptr;
    std::array<int, 4> out{-1, -1, -1, -1};
    if (r && r->kind() == JsonValue::Kind::Array && r->as_array().size() == 4)
        for (size_t i = 0; i < 4; ++i) out[i] = int(r->as_array()[i].as_number().as_f64());
    return out;
}

// The centre of a noted control, in window pixels; none when it was not drawn.
inline std::optional<std::array<int, 2>> control_centre(const JsonValue& state, std::string_view name) {
    const JsonValue* o = state_key(state, "type_controls");
    const JsonValue* c = o && o->kind() == JsonValue::Kind::Object ? o->find("controls") : nullptr;
    const JsonValue* r = c && c->kind() == JsonValue::Kind::Object ? c->find(name) : nullptr;
    if (!r || r->kind() != JsonValue::Kind::Array || r->as_array().size() != 4) return std::nullopt;
    const auto at = [&](size_t i) { return r->as_array()[i].as_number().as_f64(); };
    return std::array<int, 2>{int((at(0) + at(2)) / 2), int((at(1) + at(3)) / 2)};
}

// That centre as a click step's point ("x,y", then `modifiers` such as ",c"); "<missing>"
// when the control was not drawn, which no step accepts.
inline std::string control_point(const JsonValue& state, std::string_view name, std::string_view modifiers = "") {
    const std::optional<std::array<int, 2>> p = control_centre(state, name);
    if (!p) return "<missing>";
    return std::to_string((*p)[0]) + "," + std::to_string((*p)[1]) + std::string(modifiers);
}

}  // namespace orvane::test
