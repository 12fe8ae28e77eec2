#pragma once
// The process-wide brush library: sampled brush tips behind one read-write lock, in the
// order they were added. Safe to call from any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/sampled_brush.h"

namespace orvane {

// The names of the library's brushes, in library order.
std::vector<std::string> brush_library_names();

// Appends a brush; returns its index.
size_t brush_library_add(SampledBrush brush);

// A copy of the brush at the index; none past the end.
std::optional<SampledBrush> brush_library_get(size_t index);

// Removes the brush at the index, closing the gap; an index past the end does nothing.
void brush_library_remove(size_t index);

// A copy of every brush, in library order (what saving the store writes).
std::vector<SampledBrush> brush_library_snapshot();

// Makes the given brushes the whole library (what loading the brush store does).
void replace_brush_library(std::vector<SampledBrush> brushes);

}  // namespace orvane
