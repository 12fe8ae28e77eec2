#pragma once
// A guide being dragged out of a ruler or moved on the canvas.
#include <cstddef>

namespace orvane {

struct GuideDrag {
    enum class Kind { New, Move } kind = Kind::New;
    size_t index = 0;      // Move: the guide's index in the document's list
    bool vertical = false;
    float position = 0.f;  // document pixels, snapped or rounded
};

}  // namespace orvane
