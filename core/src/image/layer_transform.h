#pragma once
// Moving, nudging and free-transforming the layers the active layer stands for (its move
// targets), from snapshots of their tiles, committed as one step; and Transform Again.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/layer_id.h"
#include "base/rect.h"
#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

class EditSession;

// An affine transform about a centre: scales (1 = unchanged), angle in degrees clockwise
// on screen, then an offset in pixels.
struct LayerTransform {
    float scale_x = 1.f;
    float scale_y = 1.f;
    float angle = 0.f;
    float offset_x = 0.f;
    float offset_y = 0.f;
    friend bool operator==(const LayerTransform&, const LayerTransform&) = default;
};

// What a move or transform starts from: each target's tiles (shared clones), in target
// order, the pivot (centre of the joint bounds) and the joint content bounds.
struct LayerSnapshots {
    std::vector<std::pair<LayerId, TileMap>> snapshots;
    float centre_x = 0.f;
    float centre_y = 0.f;
    Rect bounds{};
};

// The move tool's pending move (session tool state); the snapshots are the truth while
// the layers show a preview.
struct MoveInProgress {
    LayerSnapshots snapshots;
};

// The last "Free Transform" commit, for Transform Again (session tool state). A flip or
// turn of layers clears it; a free transform clears the remembered flip or turn.
struct LastFreeTransform {
    LayerTransform transform;
};

// The union of the content bounds of the move targets; none without an active layer,
// when the targets cannot be resolved, or when they hold no pixel.
std::optional<Rect> joint_content_bounds(const EditSession& session);
// Whether joint_content_bounds gives a rectangle (asked every frame: each layer's bounds are
// kept by its tiles until they change).
bool joint_content_exists(const EditSession& session);

// Whether the move targets resolve and none of them (or their owner) is locked.
bool move_targets_unlocked(const EditSession& session);

// Snapshots the move targets for a free transform. Errors: those of resolve_move_targets,
// "layer '<name>' is locked" (locked or position-locked target or owner), layer not
// found, is a group, "layer is empty". Changes nothing.
Result<LayerSnapshots> begin_layers_transform(EditSession& session);

// Cancels a pending move, then snapshots the targets as the session's MoveInProgress.
// Refuses the bottom root "Background" layer: "the Background layer is locked; convert
// it to a layer first" (after the lock rule).
Status begin_layers_move(EditSession& session);

// Shows the pending move at a whole-pixel offset, recording nothing; "no move in
// progress" without one.
Status preview_layers_move(EditSession& session, int32_t dx, int32_t dy);

// A pending move's layers at a whole-pixel offset made apart from the session (on any
// thread): each snapshot shifted as preview_layers_move shifts it.
std::vector<std::pair<LayerId, TileMap>> shifted_move_snapshots(const LayerSnapshots& snapshots, int32_t dx,
                                                                int32_t dy);

// Shows layers made by shifted_move_snapshots in their places, recording nothing, and hands
// the tiles they showed before back in `layers` (for the caller to drop where it suits); "no
// move in progress" without one (the move ended while they were made).
Status show_shifted_move(EditSession& session, std::vector<std::pair<LayerId, TileMap>>& layers);
// The swap both do: every layer found before any is written (no layer shows a state the
// others do not), then each takes its tiles and hands back the ones it showed.
Status swap_layer_tiles(EditSession& session, std::vector<std::pair<LayerId, TileMap>>& layers);

// Writes each snapshot, transformed, into its layer without history; the first layer that
// cannot be written ends it with its error, every target put back to its snapshot.
Status render_move_preview(EditSession& session, const LayerSnapshots& snapshots, const LayerTransform& transform);

// The one commit of every move and free transform: puts the snapshots back, then records
// one step named `label` (nothing for an identity). A pure translation shifts by rounded
// whole pixels; anything else resamples. Type layers keep their text record, rewritten
// (position, size, leading, box width, angle, horizontal scale). A smart object moved by
// whole pixels with no enabled filter shifts its pixels and quad; under any other
// transform its quad is transformed and its contents rendered there again. Under "Free
// Transform" a committed transform is remembered for Transform Again.
Status commit_layers_transform(EditSession& session, LayerSnapshots snapshots, const LayerTransform& transform,
                               const std::string& label);

// The commit of a pending whole-pixel move whose layers show it already at (dx, dy) (made
// by shifted_move_snapshots and shown by show_shifted_move): the same step and pixels as
// commit_layers_transform's, the shown pixels taken as they are rather than shifted again.
Status commit_shown_move(EditSession& session, LayerSnapshots snapshots, int32_t dx, int32_t dy,
                         const std::string& label);

// Moves the targets by whole pixels as one "Move"; (0, 0) does nothing.
Status nudge_active_layers(EditSession& session, int32_t dx, int32_t dy);

// Ends a pending move, putting its snapshots back; no step.
void cancel_layers_move(EditSession& session);

// Writes the tiles back into their layers; missing layers and groups are skipped.
void restore_move_snapshots(EditSession& session, const std::vector<std::pair<LayerId, TileMap>>& snapshots);

// begin_layers_transform, then the commit of (sx, sy, angle, dx, dy) as "Free Transform".
Status free_transform_numeric(EditSession& session, float scale_x, float scale_y, float angle, float dx, float dy);

// Repeats the last flip or turn of layers, the last live transform's projective map on
// the current targets' box, or the last free transform about the current targets'
// centre; "no previous transform" when none was remembered.
Status transform_again(EditSession& session);

// Whether Transform Again has something to repeat.
bool has_remembered_transform(const EditSession& session);

// The rounding of whole-pixel offsets: half away from zero, NaN as 0, saturated.
int32_t round_offset(float v);

}  // namespace orvane
