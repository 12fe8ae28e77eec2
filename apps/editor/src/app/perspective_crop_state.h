#pragma once
// The perspective crop's quadrilateral and its drag between frames
// (tools/perspective_crop_tool.cpp drives it).
#include <array>
#include <cstdint>
#include <optional>

#include "canvas/doc_view.h"

namespace orvane {

struct PerspectiveCropState {
    bool has_quad = false;
    // Top-left, top-right, bottom-right, bottom-left as drawn; moving a corner keeps the order.
    std::array<ViewPoint, 4> corners{};
    ViewPoint drag_start;
    // What the drag moves: -1 a new box, -2 the whole quadrilateral, 0 … 3 one corner.
    int32_t drag_handle = -1;
    struct Snapshot {
        bool has_quad = false;
        std::array<ViewPoint, 4> corners{};
    };
    std::optional<Snapshot> drag_snapshot;  // the state when the drag began

    void drop() { *this = PerspectiveCropState{}; }
};

}  // namespace orvane
