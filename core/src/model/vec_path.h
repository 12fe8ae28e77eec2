#pragma once
// Vector paths (document paths and vector masks) and a layer's vector mask.
#include <array>
#include <string>
#include <vector>

#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

// A point in document pixels.
struct Point2f {
    float x = 0.f;
    float y = 0.f;
    friend bool operator==(const Point2f&, const Point2f&) = default;
};

// Corners of a placed or warped rectangle: top-left, top-right, bottom-right, bottom-left.
using Quad = std::array<Point2f, 4>;

// One anchor: the point, its in-handle and its out-handle (absolute positions). The
// segment to the next anchor B is the cubic curve p, o, B.i, B.p.
struct Anchor {
    Point2f p;
    Point2f i;
    Point2f o;
    friend bool operator==(const Anchor&, const Anchor&) = default;
};

struct SubPath {
    std::vector<Anchor> anchors;
    bool closed = false;
    friend bool operator==(const SubPath&, const SubPath&) = default;
};

struct VecPath {
    std::string name;
    std::vector<SubPath> subpaths;

    // A plain deep copy; nothing is shared.
    VecPath clone() const { return *this; }
    friend bool operator==(const VecPath&, const VecPath&) = default;
};

// Two lists of paths are equal: names, and per sub-path the closed flag and every
// anchor's six coordinates (as 32-bit floats).
bool named_point_lists_equal(const std::vector<VecPath>& a, const std::vector<VecPath>& b);

// A layer's vector mask. coverage is the path rasterised inside bounds; with invert
// set it is bounds minus the path. Only path, enabled and invert are saved.
struct VectorMask {
    VecPath path;
    MaskTiles coverage;
    Rect bounds;
    bool enabled = true;
    bool invert = false;
};

}  // namespace orvane
