#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>

namespace orvane {

// An integer rectangle in document pixels; right and bottom edges are exclusive.
struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int64_t right() const { return int64_t(x) + width; }
    int64_t bottom() const { return int64_t(y) + height; }
    bool contains(int32_t px, int32_t py) const {
        return px >= x && py >= y && px < right() && py < bottom();
    }
    // The overlap, or the all-zero rectangle when the two do not overlap
    // (rectangles that only touch along an edge do not overlap).
    static Rect intersection(const Rect& a, const Rect& b);
    // The smallest rectangle holding both (sides held to the 32-bit range).
    static Rect bounding(const Rect& a, const Rect& b);
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect Rect::intersection(const Rect& a, const Rect& b) {
    const int64_t left = std::max<int64_t>(a.x, b.x);
    const int64_t top = std::max<int64_t>(a.y, b.y);
    const int64_t r = std::min(a.right(), b.right());
    const int64_t bot = std::min(a.bottom(), b.bottom());
    if (r > left && bot > top)
        return Rect{int32_t(left), int32_t(top), int32_t(r - left), int32_t(bot - top)};
    return Rect{};
}

inline Rect Rect::bounding(const Rect& a, const Rect& b) {
    const int64_t left = std::min<int64_t>(a.x, b.x);
    const int64_t top = std::min<int64_t>(a.y, b.y);
    const int64_t w = std::min<int64_t>(std::max(a.right(), b.right()) - left, INT32_MAX);
    const int64_t h = std::min<int64_t>(std::max(a.bottom(), b.bottom()) - top, INT32_MAX);
    return Rect{int32_t(left), int32_t(top), int32_t(w), int32_t(h)};
}

}  // namespace orvane
