#pragma once
// What a gallery filter routine sees: the padded pixels of its rectangle, premultiplied
// RGBA floats row by row, and the document rectangle they cover.
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "base/rect.h"

namespace orvane {

struct GalleryBuffer {
    std::span<const float> pixels;  // 4 × rect.width × rect.height floats
    Rect rect;

    size_t pixel_count() const { return size_t(rect.width) * size_t(rect.height); }
};

// A filter's prepared routine: new pixels of exactly the buffer's length and layout.
// Under a raised stop flag (base/cancel_flag.h) a routine may end early with any
// buffer: the driver drops it.
using GalleryRoutine = std::function<std::vector<float>(const GalleryBuffer&)>;

}  // namespace orvane
