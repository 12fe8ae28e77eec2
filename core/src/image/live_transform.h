#pragma once
// The live free transform and warp: the target layers are snapshotted, shown warped onto
// a quadrilateral or through a mesh from those snapshots without history, then committed
// as one "Free Transform" or "Warp" step, or put back. Also the transform of the
// Properties panel's X, Y, W, H fields and the bounds those fields show.
#include <cstdint>
#include <optional>

#include "base/rect.h"
#include "base/result.h"
#include "image/layer_transform.h"
#include "pixels/mesh_warp.h"
#include "pixels/tile_transform.h"

namespace orvane {

class EditSession;

// The running live transform or warp (session tool state): each target's tiles as they
// were when it began, the box (union of their content bounds) and its centre.
struct TransformInProgress {
    LayerSnapshots snapshots;
};

// The last committed live transform, for Transform Again (session tool state): the
// untouched box corners and where the commit put them, both top-left, top-right,
// bottom-right, bottom-left.
struct LastDistort {
    QuadPoints source{};
    QuadPoints destination{};
};

// The box's corners in quadrilateral order: the untouched quadrilateral.
QuadPoints box_corners(const Rect& box);

// Cancels a running transform, then snapshots the move targets and starts a new one;
// returns the box. Errors of begin_layers_transform ("layer '<name>' is locked", "layer
// is empty" …) start nothing.
Result<Rect> begin_live_transform(EditSession& session);

// What the layers show when the transform or warp is committed: their snapshots or an
// earlier show, or already the committed quad's or mesh's warp (which the step then takes
// as it is instead of warping every pixel again; smart objects of a transform are rendered
// again either way).
enum class LiveTransformShows : uint8_t { Other, Committed };

// Shows every target's snapshot warped onto `quad` (or through `mesh`), recording
// nothing. "no transform in progress" without one; when a target cannot be written, every
// remaining snapshot is put back, the transform ends and the error is returned.
Status update_live_transform(EditSession& session, const QuadPoints& quad);
Status update_live_warp(EditSession& session, const WarpMesh& mesh);

// The targets' snapshots warped onto `quad` as update_live_transform shows them, made
// apart from the session (on any thread, from copies sharing the snapshots' tiles).
Result<std::vector<std::pair<LayerId, TileMap>>> live_transform_layers(const LayerSnapshots& snapshots,
                                                                       const QuadPoints& quad);
// Shows layers made by live_transform_layers in their places, recording nothing, and hands
// the tiles they showed back in `layers` (for the caller to drop where it suits); "no
// transform in progress" without one (it ended while they were made).
Status show_live_transform_layers(EditSession& session, std::vector<std::pair<LayerId, TileMap>>& layers);

// Ends the transform with one step "Free Transform": pixel layers get their snapshot
// warped onto `quad`, smart objects their quad mapped and their contents rendered again,
// type layers become pixel layers (undo gives the text back). Remembered for Transform
// Again. Nothing running: nothing done. On failure the layers hold their snapshots.
Status commit_live_transform(EditSession& session, const QuadPoints& quad,
                             LiveTransformShows shows = LiveTransformShows::Other);

// The targets' snapshots through `mesh` as update_live_warp shows them, made apart from
// the session (on any thread).
std::vector<std::pair<LayerId, TileMap>> live_warp_layers(const LayerSnapshots& snapshots, const WarpMesh& mesh);

// Ends the warp with one step "Warp": every target its snapshot through `mesh`; a smart
// object becomes a pixel layer, a type layer too. Not remembered for Transform Again. A
// target that no longer exists fails it after every other snapshot is put back. Layers
// that show the warp through `mesh` already give the step their pixels as they are.
Status commit_live_warp(EditSession& session, const WarpMesh& mesh,
                        LiveTransformShows shows = LiveTransformShows::Other);

// Puts every snapshot back (missing layers skipped) and ends the transform; no step.
void cancel_live_transform(EditSession& session);

// The first target's content bounds mapped onto the entered box (a width or height of 0
// counts as 1), about the centre of all targets' box, as one "Free Transform".
// "layer is empty" when no target has content.
Status free_transform_from_properties(EditSession& session, int32_t x, int32_t y, uint32_t w, uint32_t h);

// The content bounds of the first move target that has a visible pixel; none when the
// targets cannot be resolved or none has content.
std::optional<Rect> target_content_bounds(const EditSession& session);

// Repeats the remembered live transform on the current targets: their box corners mapped
// through the remembered projective map, committed as a live transform. "no previous
// transform" when the map cannot be solved.
Status repeat_last_distort(EditSession& session, const LastDistort& last);

}  // namespace orvane
