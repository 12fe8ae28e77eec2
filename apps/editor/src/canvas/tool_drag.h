#pragma once
// The gesture records the canvas tool phase keeps from one frame to the next: the drag
// of the generic tools (written when a drag starts, updated while it runs, handed to
// the tool commits when it ends), the modifier word handed to those commits, and the
// polygonal lasso being clicked.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "canvas/doc_view.h"
#include "selection/mask_combine.h"

namespace orvane {

// The modifier word the tool commits receive: Shift bit 0, Alt bit 8, Ctrl bit 16.
using ModifierFlags = uint32_t;
inline constexpr ModifierFlags kModShift = 1u << 0;
inline constexpr ModifierFlags kModAlt = 1u << 8;
inline constexpr ModifierFlags kModCtrl = 1u << 16;

inline ModifierFlags modifier_flags(bool shift, bool alt, bool ctrl) {
    return (shift ? kModShift : 0u) | (alt ? kModAlt : 0u) | (ctrl ? kModCtrl : 0u);
}

// Shift adds, Alt subtracts, both intersect.
inline SelectionMode selection_mode_from(ModifierFlags mods) {
    return static_cast<SelectionMode>(((mods & kModShift) ? 1 : 0) + ((mods & kModAlt) ? 2 : 0));
}

// One record per kind of drag; the variant's index is the drag's tag (None is 0).
namespace drag {
struct None {};
struct Pan {
    ViewPoint pan_at_start;   // the view's pan, points
    ViewPoint screen_start;   // the pointer, screen points
};
struct Marquee {
    SelectionMode mode = SelectionMode::Replace;
    bool ellipse = false;
    ViewPoint start;
};
struct Lasso {
    SelectionMode mode = SelectionMode::Replace;
    bool magnetic = false;
    std::vector<ViewPoint> points;  // the press point first
};
struct ToolRect {
    std::string tool;  // "slice", "frame", "artboard" or "object_select"
    ViewPoint start;
};
struct MoveSelectedPixels {
    bool content_aware = false;  // "content_aware_move"; false for "patch"
    ViewPoint start;
};
struct HealStroke {
    bool remove = false;  // "remove"; false for "spot_heal"
    std::vector<ViewPoint> points;
};
struct QuickSelect {
    bool subtract = false;
    int32_t x = 0, y = 0;  // the last whole pixel a step ran at
};
struct MoveLayers {
    ViewPoint start;
};
struct PaintStroke {};  // the stroke itself lives in the view's `stroke`
struct Gradient {
    ViewPoint start;
};
struct BasicShape {
    bool ellipse = false;
    ViewPoint start;
};
struct Shape {
    std::string tool;  // "line", "polygon", "triangle" or "custom_shape"
    ViewPoint start;
};
}  // namespace drag

using ToolDrag = std::variant<drag::None, drag::Pan, drag::Marquee, drag::Lasso, drag::ToolRect,
                              drag::MoveSelectedPixels, drag::HealStroke, drag::QuickSelect, drag::MoveLayers,
                              drag::PaintStroke, drag::Gradient, drag::BasicShape, drag::Shape>;

// The polygonal lasso between its first click and its commit.
struct PolygonLasso {
    std::vector<ViewPoint> points;
    SelectionMode mode = SelectionMode::Replace;
};

}  // namespace orvane
