#pragma once
// What a gallery filter routine sees: the padded pixels of its rectangle, premultiplied
// RGBA floats row by row, and the document rectangle they cover; and what it hands back.
#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "base/rect.h"
#include "base/recycled_memory.h"

namespace orvane {

struct GalleryBuffer {
    std::span<const float> pixels;  // 4 × rect.width × rect.height floats
    Rect rect;

    size_t pixel_count() const { return size_t(rect.width) * size_t(rect.height); }
};

// A routine's output in recycled memory: a photo's planes are hundreds of megabytes, and a
// plain vector's fresh pages are faulted in and zeroed on one thread before any work. Reads
// as a vector of floats where a caller wants one (a copy).
struct GalleryPixels : UnsetFloats {
    using UnsetFloats::UnsetFloats;
    operator std::vector<float>() const { return {begin(), end()}; }
};

// The buffer's pixels copied into recycled memory, a band of rows per pool task: the start
// of every routine that changes some of the pixels and keeps the rest.
GalleryPixels copy_gallery_pixels(const GalleryBuffer& buffer);

// What the driver takes from a routine: its pixels in either form, moved, never copied.
class GalleryOutput {
public:
    GalleryOutput(std::vector<float>&& floats) : held_(std::move(floats)) {}
    GalleryOutput(UnsetFloats&& floats) : held_(std::move(floats)) {}
    std::span<const float> floats() const {
        return std::visit([](const auto& v) { return std::span<const float>(v.data(), v.size()); }, held_);
    }

private:
    std::variant<std::vector<float>, UnsetFloats> held_;
};

// A filter's prepared routine: new pixels of exactly the buffer's length and layout.
// Under a raised stop flag (base/cancel_flag.h) a routine may end early with any
// buffer: the driver drops it.
using GalleryRoutine = std::function<GalleryOutput(const GalleryBuffer&)>;

}  // namespace orvane
