/*
 * Sorts the keys of JSON objects and keeps the last value of a repeated key, on a tree or on text
 * that is parsed and written again.
 */
#include "scripted/snapshot_order.h"

#include "base/json/json_reader.h"
#include "base/json/json_tree.h"

namespace orvane {

void order_snapshot_objects(JsonValue& tree) {
    // Stable, so of the members of one key the last one given is the last of its run.
    sort_json_keys(tree);
    // The lambda takes itself as an argument because it cannot use its own name inside its body.
    const auto keep_last = [](auto& self, JsonValue& v) -> void {
        if (v.kind() == JsonValue::Kind::Array) {
            for (JsonValue& e : v.as_array()) self(self, e);
        } else if (v.kind() == JsonValue::Kind::Object) {
            JsonValue::Object& members = v.as_object();
            JsonValue::Object kept;
            kept.reserve(members.size());
            for (JsonValue::Member& m : members) {
                self(self, m.second);
                // Equal keys are neighbours after the sort: b:1, a:2, b:3 becomes a:2, b:1, b:3
                // and ends as a:2, b:3.
                if (!kept.empty() && kept.back().first == m.first) kept.back().second = std::move(m.second);
                else kept.push_back(std::move(m));
            }
            members = std::move(kept);
        }
    };
    keep_last(keep_last, tree);
}

std::string ordered_snapshot_text(std::string_view compact_text) {
    JsonTextIn in(compact_text);
    JsonValue tree;
    if (!in.read_value(tree) || !in.finish()) return std::string(compact_text);
    order_snapshot_objects(tree);
    return json_tree_text(tree, JsonStyle::Compact);
}

}  // namespace orvane
