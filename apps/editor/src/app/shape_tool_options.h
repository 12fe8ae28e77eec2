#pragma once
// The shape tools' options for the run (never saved): the options bar's row edits them,
// a drag's outline reads them.
#include <cstdint>

namespace orvane {

struct ShapeToolOptions {
    uint64_t custom_shape_index = 0;  // into all_shape_presets
    uint32_t sides = 5;
    float star_ratio = 0.5f;  // the inner radius of a star over the outer
    float line_weight = 2.f;  // pixels
    bool star = false;
    bool arrowhead_start = false;
    bool arrowhead_end = false;
};

}  // namespace orvane
