#pragma once
// The warp on the canvas: a 4 × 4 mesh of control points over the target layers' box,
// one point or the whole mesh dragged; the core re-renders the layers through the mesh
// and records one "Warp" on commit.
#include <optional>

#include "app/app.h"

namespace orvane {

// The untouched mesh over a box: point (row j, column i) at (x + i·w/3, y + j·h/3).
WarpGrid warp_mesh_over(const Rect& box);
// The surface point of the mesh's bicubic patch at u (along the columns), v (along the
// rows), both 0 … 1.
ViewPoint eval_warp_patch(const WarpGrid& mesh, float u, float v);
// The control point nearest to `p` within `radius`; the lower index on a tie.
std::optional<uint32_t> hit_test_warp_handle(const WarpGrid& mesh, ViewPoint p, float radius);

// Commits any running transform or warp, then starts a warp of the active layers.
// Failures are queued as messages.
void begin_warp(App& app);
// Ends the warp: with `commit` and a mesh that moved, one "Warp" step; else the layers
// get their pixels back. Nothing without a warp.
void finish_warp(App& app, bool commit);

}  // namespace orvane
