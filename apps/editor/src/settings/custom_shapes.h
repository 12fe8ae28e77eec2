#pragma once
// The process-wide list of custom shapes that the shape tools and the Shapes panel offer
// after the built-in shapes. The GUI thread publishes the settings' list (at start-up and
// after Define Custom Shape); readers on any thread take a copy under the read lock.
#include <string>
#include <vector>

#include "model/vec_path.h"

namespace orvane {

void publish_custom_shapes(std::vector<VecPath> shapes);
std::vector<VecPath> published_custom_shapes();
// The built-in custom shapes, then a copy of the published list: what the Shapes panel's
// custom grid and the shape tools offer.
std::vector<VecPath> all_shape_presets();

// The name a new shape takes: the typed text trimmed, else "Shape" and the new count.
std::string custom_shape_name(const std::string& typed, size_t shapes_so_far);

}  // namespace orvane
