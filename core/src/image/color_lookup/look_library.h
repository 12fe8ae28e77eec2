#pragma once
// The process-wide Color Lookup look library: the tables loaded from .cube files for the
// rest of the run. Looks are referred to by index: 0 … 9 the built-in looks, 10 + i the
// i-th loaded look. Two reader/writer locks, always taken in this order: the loaded looks
// (here), then the look names (ops/registry/look_names.h, which the registry offers as
// the options of "look"). Safe on any thread.
#include <cstddef>
#include <memory>
#include <string>

#include "image/color_lookup/cube_lut.h"

namespace orvane {

// Adds the table under the name, or replaces the table of the loaded look whose name is
// the same byte for byte (its index is kept; passes running with the old table keep it
// until they end), then publishes the new names list. Returns the look's index.
size_t register_color_look(const std::string& name, CubeLut lut);

// The table of look index 10 or more, shared; null when no look is loaded there (or the
// index is a built-in one).
std::shared_ptr<const CubeLut> loaded_look_table(size_t look_index);

// How many looks have been loaded.
size_t loaded_look_count();

}  // namespace orvane
