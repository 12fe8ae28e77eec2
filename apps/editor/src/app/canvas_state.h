#pragma once
// What the canvas keeps between frames besides the views: where its textures are made
// and the checkerboard texture.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "canvas/canvas_input.h"
#include "canvas/move_preview.h"

#include "platform/texture_host.h"

namespace orvane {

// What the canvas shows beyond the saved view preferences; these last while the
// program runs.
struct ViewFlags {
    bool show_selection_edges = true;
    bool show_grid = false;
    bool show_pixel_grid = true;
    bool show_rulers = false;
    bool show_slices = false;
    bool show_layer_edges = false;
    bool show_count = true;
    bool show_pattern_preview = false;
    bool show_target_path = true;
    bool show_brush_preview = true;
    bool show_notes = false;
};

struct CanvasState {
    // The frame's texture host (the window's renderer or the windowless store); none
    // when no frame draws.
    std::shared_ptr<platform::TextureHost> textures;
    platform::OwnedTexture checker_texture;
    ViewFlags flags;
    // The canvas rectangle of the last frame (min x, min y, max x, max y, points).
    std::optional<std::array<float, 4>> canvas_rect;
    // The pointer over the canvas in document pixels; none when it is elsewhere.
    std::optional<ViewPoint> pointer;
    BrushResize brush_resize;
    // Set when the brush picker closes: tool input waits until no button is down.
    bool canvas_input_held = false;
    // The running live preview of a layer move (at most one); the move tool fills it.
    std::optional<MovePreview> move_preview_state;

    // The overlays: whether the marching ants follow the clock (not in windowless runs,
    // so that their snapshots stay the same), and the overlays' wish for another frame soon
    // (a brush working in place), taken by the frame loop.
    bool overlay_clock = true;
    bool overlays_want_frame = false;
};

}  // namespace orvane
