#pragma once
// Liquify on the canvas: the session started from the Filter menu, the brush dabs a
// stroke places (spaced by distance, repeated while the pointer rests in the modes that
// work in place), and the commit, cancel and freeze-mask commands.
#include <optional>
#include <vector>

#include "app/app.h"
#include "canvas/canvas_response.h"

struct ImDrawList;

namespace orvane {

// One brush step: where (document pixels) and the pointer's movement it pushes by.
struct LiquifyDab {
    float x = 0.f, y = 0.f, dx = 0.f, dy = 0.f;
};

// The dabs of one frame of a stroke at `p` (`held`: the primary button is down on the
// canvas), updating the stroke record in `state`; `size` is the brush diameter.
std::vector<LiquifyDab> plan_liquify_dabs(LiquifyToolState& state, ViewPoint p, bool held, double now, float size);

// Starts a session on the active layer of the active document.
void begin_liquify(App& app);
// Ends the session: `commit` records one "Liquify" when a warp dab was applied; else,
// and on cancel, the layer gets its pixels back. Nothing without a session.
void finish_liquify(App& app, bool commit);
// 0 clears the freeze mask, 1 freezes everything, 2 inverts it.
void set_liquify_freeze_mask(App& app, uint8_t what);
// Confirms a session whose view is no longer the active one (or is closed).
void confirm_liquify_left_behind(App& app);
// Over the canvas while a session runs: the freeze mask in half-transparent red (made
// again after it changed).
void draw_liquify_overlays(App& app, DocView& view, ImDrawList& painter, const CanvasRect& canvas,
                           const CanvasResponse& response);
// The session's freeze mask holds a value above 0.
bool liquify_has_freeze_mask(const App& app);

}  // namespace orvane
