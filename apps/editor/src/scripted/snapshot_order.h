#pragma once
// The state snapshot's objects are ordered maps: whatever builds them, their keys come out
// in ascending byte order, and a key given again replaces the value it had.
#include <string>
#include <string_view>

#include "base/json/json_value.h"

namespace orvane {

// Orders every object of the tree so, nested ones included.
void order_snapshot_objects(JsonValue& tree);

// The compact text of a snapshot written in any key order, its objects ordered; the text
// unchanged when it does not read as JSON.
std::string ordered_snapshot_text(std::string_view compact_text);

}  // namespace orvane
