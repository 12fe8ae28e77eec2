/*
 * Parses JSON text into a tree whose object keys are sorted at every depth, and writes trees as
 * text, answering failures with fallback values rather than errors.
 */
#include "base/json/json_tree.h"

#include <algorithm>

#include "base/json/json_reader.h"

namespace orvane {

// Array elements keep their places; equal keys keep their relative order, so members b:1, a:2, b:3
// become a:2, b:1, b:3.
void sort_json_keys(JsonValue& tree) {
    switch (tree.kind()) {
        case JsonValue::Kind::Array:
            for (JsonValue& e : tree.as_array()) sort_json_keys(e);
            return;
        case JsonValue::Kind::Object: {
            auto& members = tree.as_object();
            for (auto& m : members) sort_json_keys(m.second);
            // std::string compares its characters as unsigned bytes.
            std::stable_sort(members.begin(), members.end(),
                             [](const JsonValue::Member& a, const JsonValue::Member& b) { return a.first < b.first; });
            return;
        }
        default: return;
    }
}

JsonValue json_tree_of_text(std::string_view text) {
    JsonTextIn in(text);
    JsonValue tree;
    // Anything but white space after the value also discards the tree.
    if (!in.read_value(tree) || !in.finish()) return JsonValue();
    sort_json_keys(tree);
    return tree;
}

std::string json_tree_text(const JsonValue& tree, JsonStyle style) {
    JsonWriter w(style, JsonUnwritable::Substitute, JsonFloats::Widened);
    w.value(tree);
    auto text = std::move(w).finish();
    // A writer failure becomes the text null.
    return text.ok() ? std::move(text).value() : std::string("null");
}

}  // namespace orvane
