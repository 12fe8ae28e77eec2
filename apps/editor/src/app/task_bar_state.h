#pragma once
// The contextual task bar between frames: its mode this frame, the size and place it was
// last drawn at, and the selection bounds it follows, kept until the selection changes
// (panels/contextual_task_bar.cpp drives it).
#include <array>
#include <cstdint>
#include <optional>

#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

// What the bar offers: the whole image, the selection or the crop box; hidden when none.
enum class TaskBarMode : uint8_t { Image = 0, Selection = 1, Crop = 2, Hidden = 255 };

struct TaskBarState {
    TaskBarMode mode = TaskBarMode::Hidden;
    std::optional<std::array<float, 2>> size;  // width, height as last drawn
    std::optional<std::array<float, 4>> rect;  // x0, y0, x1, y1 in screen points, as last drawn
    // The bounds of the selected pixels and what they were found for: the selection's
    // tiles (held, so that any write to them makes new tiles) and the document's size.
    struct SelectionBounds {
        MaskTiles tiles;
        uint32_t width = 0, height = 0;
        std::optional<Rect> bounds;
    };
    std::optional<SelectionBounds> selection_bounds;
};

}  // namespace orvane
