#pragma once
// The move tool's drag: the layer picked under the pointer (auto-select), the move begun
// in the core with its snap targets and (for a large layer) its live preview, each drag
// step shown, and the release committed as one "Move".
#include <optional>

#include "base/layer_id.h"
#include "base/result.h"
#include "canvas/tool_drag.h"

namespace orvane {

class App;
class Document;
struct DocView;

// The topmost shown layer with a pixel of alpha above 0.05 at the whole pixel (groups
// searched, top to bottom; layers of opacity 0 skipped); none when no layer has one.
std::optional<LayerId> topmost_layer_at(const Document& doc, int32_t x, int32_t y);

// Auto-select: with the option on and Ctrl up, or the option off and Ctrl down, the
// layer under the point (or, targeting groups, its top-level entry) becomes active
// without a history step.
void pick_layer_for_move(App& app, DocView& view, ViewPoint at, ModifierFlags mods);

// The press of a move drag at the document point; the drag to record, none when the
// core refused the move (its message queued).
std::optional<drag::MoveLayers> begin_move_drag(App& app, ViewPoint start, ModifierFlags mods);

// One drag step: the whole-pixel offset, snapped unless Ctrl is held, shown live or
// handed to the running preview.
void move_drag_step(App& app, const drag::MoveLayers& drag, ViewPoint at, ModifierFlags mods);

// The release: the preview ends, the offset (snapped unless Ctrl is held) is committed
// as "Move" from the snapshots the press took. In a window, a move of more pixels than a
// frame's share whose layers do not show that offset yet leaves it to be made beside the
// frames, the picture of the drag staying until it is.
Status commit_move_drag(App& app, const drag::MoveLayers& drag, ViewPoint end, ModifierFlags mods);

// Records a released move whose offset is made: each frame looks (`wait` false); a
// command or a press on the canvas, which must see the move as its own step, waits for
// the rest of its making (never longer than making it there).
void finish_released_move(App& app, bool wait);
// A window's pictures of a move drag at the canvas's level taken off the canvas.
void end_move_picture(App& app);
// Whether a released move of an open document waits for its offset.
bool move_released(App& app);

}  // namespace orvane
