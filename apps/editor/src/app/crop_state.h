#pragma once
// The crop tool's box between frames: how it was laid out, its drag and its angle, and
// the options bar's ratio, fill and options (tools/crop_tool.cpp drives it).
#include <array>
#include <cstdint>
#include <optional>

#include "canvas/doc_view.h"

namespace orvane {

// What a crop drag does: -1 none, 0 new box, 1 move box, 2 move image, 3 resize, 4 rotate.
enum class CropDragKind : int32_t { None = -1, NewBox = 0, MoveBox = 1, MoveImage = 2, Resize = 3, Rotate = 4 };

// The view and canvas size the automatic box was laid out for. The view is named by
// its id: an index would point at another document once a tab before it closes.
struct CropLayoutKey {
    uint64_t view_id = 0;
    uint32_t width = 0, height = 0;
    bool operator==(const CropLayoutKey&) const = default;
};

// x0 < x1, y0 < y1 in document pixels, before the rotation about its centre.
struct CropBox {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    bool operator==(const CropBox&) const = default;
};

struct CropState {
    std::optional<CropLayoutKey> layout_key;
    uint64_t preset = 0;       // 0 "Ratio" … 6 "16 : 9"
    uint64_t fill_choice = 0;  // 0 background colour, 1 transparent, 2 content-aware
    std::optional<CropBox> box;
    CropDragKind drag_kind = CropDragKind::None;
    // Per drag kind, as the drag start set them: start point or handle sides, the box's
    // corners (or the view's pan and the box's corner when the image moves).
    ViewPoint drag_a, drag_b, drag_c, drag_d;
    float angle = 0.f;  // degrees clockwise on screen, (-180, 180], one decimal
    float custom_ratio_w = 0.f, custom_ratio_h = 0.f;
    bool untouched = true;
    bool swap_ratio = false;
    bool delete_cropped_pixels = false;
    bool classic_mode = false;
};

}  // namespace orvane
