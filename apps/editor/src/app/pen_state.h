#pragma once
// The pen tools' state for the run (never saved): the sub-path being drawn, the selected
// anchor, the freehand stroke, the private path list a drag edits, the drag, and the two
// options.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "model/vec_path.h"

namespace orvane {

struct PenDrag {
    enum class Kind { PlaceAnchor, MoveAnchor, MoveHandle, MovePath, Freeform };
    Kind kind = Kind::PlaceAnchor;
    size_t sub = 0, anchor = 0;
    Point2f start{};
    Anchor anchor_before{};
    std::vector<Anchor> anchors_before;  // MovePath
    bool out_handle = true;              // MoveHandle: the out handle, else the in handle
    bool alt = false;                    // MoveHandle: Alt at the press moves one handle alone

    static PenDrag of(Kind kind, size_t sub = 0, size_t anchor = 0, Point2f start = {}) {
        PenDrag d;
        d.kind = kind;
        d.sub = sub;
        d.anchor = anchor;
        d.start = start;
        return d;
    }
};

struct PenState {
    std::optional<size_t> sub;
    std::optional<std::pair<size_t, size_t>> selected;  // sub-path, anchor
    std::vector<Point2f> freeform_points;
    std::optional<std::vector<VecPath>> edit_paths;
    std::optional<PenDrag> drag;
    bool auto_add_delete = true;
    bool magnetic = false;
};

}  // namespace orvane
