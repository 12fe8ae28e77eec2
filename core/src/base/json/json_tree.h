#pragma once
// Value trees: the second writing mode of the engine. A record becomes a JsonValue whose
// objects list their members in ascending byte order of their keys, whatever the order of
// the field list, and whose 32-bit floats are widened to 64 bits exactly (0.8 becomes
// 0.800000011920929, 120 becomes 120.0); the keys a record leaves out stay out. Making a
// tree never fails: text that is not UTF-8 takes its lossy form and a number that is not
// finite its field's default (null outside records). Printed compactly the tree is a style text; pretty, a member of the
// settings file or of the state snapshot. A tree reads back through parse_json_value<T>.
#include <string>
#include <string_view>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "base/json/json_writer.h"

namespace orvane {

// Orders the members of every object in the tree by the bytes of their keys (stable: a
// key given twice keeps its members' order).
void sort_json_keys(JsonValue& tree);

// The sorted tree of a compact text that the writer made (null when it does not read).
JsonValue json_tree_of_text(std::string_view text);

// The text of a tree, never failing (as above).
std::string json_tree_text(const JsonValue& tree, JsonStyle style);

// A record's numbers that are not finite take their fields' defaults first
// (json_mend_non_finite), so that the tree reads back; elsewhere they become null.
template <class T>
JsonValue to_json_tree(const T& value) {
    JsonWriter w(JsonStyle::Compact, JsonUnwritable::Substitute, JsonFloats::Widened);
    if constexpr (JsonRecordType<T>) {
        T mended = value;
        json_mend_non_finite(mended);
        json_write(w, mended);
    } else {
        json_write(w, value);
    }
    auto text = std::move(w).finish();
    return text.ok() ? json_tree_of_text(*text) : JsonValue();
}

template <class T>
std::string to_json_tree_text(const T& value, JsonStyle style = JsonStyle::Compact) {
    return json_tree_text(to_json_tree(value), style);
}

}  // namespace orvane
