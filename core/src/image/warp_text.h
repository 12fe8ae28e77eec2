#pragma once
// Type > Warp Text: the active layer's pixels bent by one of fifteen styles through a
// 4 × 4 control mesh over their bounds; a type layer keeps the settings in its text.
#include <array>
#include <cstdint>

#include "base/rect.h"
#include "base/result.h"
#include "pixels/mesh_warp.h"

namespace orvane {

class EditSession;

// The moved control mesh over `bounds` for the style (modulo 100; 100 and above bend
// vertically), bend b and distortions hd, vd (fractions, −1 … 1).
WarpMesh text_warp_mesh(const Rect& bounds, uint64_t style, float bend, float hdist, float vdist);

// "Warp Text" of the active layer; on a type layer its `warp` becomes [style, b, hd, vd].
// Errors: "no active layer", is a group, "the layer is empty".
Status warp_text(EditSession& session, uint64_t style, float bend, float hdist, float vdist);

}  // namespace orvane
