#pragma once
// The preview of a large warp: each warped layer is rendered once into a picture that the
// overlays draw through the mesh, and the layers themselves are emptied while the warp
// runs, so a drag frame moves 25 × 25 vertices instead of warping every pixel again. The
// commit and the cancel both start from the layers' saved pixels.
#include <cstdint>
#include <vector>

#include "app/app.h"
#include "canvas/canvas_response.h"

struct ImDrawList;

namespace orvane {

// Warps of a box of more pixels than this many are previewed; smaller ones re-render.
inline constexpr int64_t kWarpPreviewMaxRenderedPixels = 1'500'000;
inline constexpr uint32_t kWarpPreviewMaxSide = 1600;
inline constexpr int kWarpPreviewSteps = 24;  // 25 × 25 vertices

// Whether a warp of this box drags through pictures (width × height in 64 bits).
bool warp_wants_preview(const Rect& box);

// Once per warp: the pictures of its layers (mask layers left out) over the whole
// document, at most 1600 pixels on the longer side, each drawn at its layer's opacity,
// then the layers emptied. When no picture can be made the layers stay as they are and go
// on being re-rendered.
void start_warp_preview(App& app, DocView& view, WarpSession& s);

struct WarpPreviewVertex {
    ViewPoint at;  // document pixels, on the mesh's surface
    float u = 0.f, v = 0.f;
};
// The 25 × 25 vertices row by row: vertex (i, j) at the surface point (j/24, i/24), its
// texture coordinate the point (j/24, i/24) of the source box in the document's picture.
std::vector<WarpPreviewVertex> warp_preview_vertices(const WarpGrid& mesh, const Rect& source, uint32_t doc_width,
                                                     uint32_t doc_height);
// Two triangles per cell (k, k + 1, k + 26) and (k, k + 26, k + 25), k = 25·row + column.
std::vector<uint16_t> warp_preview_indices();

// Each picture through the mesh, white at the layer's opacity; cut to the document when
// the view is not turned.
void draw_warp_preview(const WarpSession& s, const DocView& view, ImDrawList& painter, const CanvasRect& canvas);

}  // namespace orvane
