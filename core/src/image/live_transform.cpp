/*
 * Runs the live warp of the move targets. Beginning puts their snapshots in the session's
 * TransformInProgress slot, updates and shows write preview tiles straight into the layers, and a
 * commit or cancel takes the slot and puts the snapshots back. Updates warp from the snapshots,
 * not from the pixels on show, so a long drag does not resample its own output. Commits restore
 * first and then execute one CompoundStep, so the step is recorded over the untouched layers. The
 * Properties panel transform skips the slot and goes through commit_layers_transform instead.
 */
#include "image/live_transform.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "image/canvas_rotation.h"
#include "image/smart_object_quad.h"
#include "layers/move_targets.h"
#include "layers/smart_objects.h"
#include "model/edit_session.h"
#include "model/smart_object.h"
#include "model/undo_steps.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"
#include "model/warp_steps.h"
#include "layers/smart_filter_render.h"

namespace orvane {
namespace {

constexpr const char* kFreeTransformLabel = "Free Transform";
constexpr const char* kWarpLabel = "Warp";

// Takes the running transform out of the session; none when nothing runs.
std::optional<TransformInProgress> take_transform(EditSession& session) {
    std::optional<TransformInProgress>& slot = session.tool_state<TransformInProgress>();
    std::optional<TransformInProgress> state = std::move(slot);
    // Moving out of an optional leaves it engaged, so without the reset the slot would still read
    // as a running transform, holding moved-from snapshots.
    slot.reset();
    return state;
}

Quad to_quad(const QuadPoints& q) {
    Quad out;
    for (size_t i = 0; i < 4; ++i) out[i] = Point2f{q[i].x, q[i].y};
    return out;
}

// Every snapshot warped by `warp` into its layer, from the snapshots, without history. A
// failure puts every snapshot back and ends the transform.
template <class Warp>
Status update_from_snapshots(EditSession& session, Warp&& warp) {
    // The state is held locally while the layers are written and goes back into the slot only
    // after the last one succeeds. An early error return therefore ends the transform without
    // further cleanup.
    std::optional<TransformInProgress> state = take_transform(session);
    if (!state) return CoreError::message("no transform in progress");
    const LayerSnapshots& snaps = state->snapshots;
    for (const auto& [id, tiles] : snaps.snapshots) {
        Result<TileMap> warped = warp(tiles, snaps.bounds);
        Result<TileMap*> target = session.document.layer_tiles_mut(id);
        // Layers earlier in the loop may already show the new warp, so a failure restores every
        // snapshot, not just the one that failed. When both results failed, the warp's error is
        // the one reported.
        if (!warped.ok() || !target.ok()) {
            restore_move_snapshots(session, snaps.snapshots);
            return !warped.ok() ? std::move(warped).error() : std::move(target).error();
        }
        **target = std::move(*warped);
    }
    session.document.clear_mask_caches();
    session.tool_state<TransformInProgress>() = std::move(state);
    return {};
}

// The steps that turn the transformed type layers into pixel layers, in target order.
void append_text_removals(const Document& doc, const LayerSnapshots& snaps, std::vector<UndoCommandPtr>& steps) {
    // Removing the text belongs in the same compound step as the new pixels, so that one undo
    // brings back both.
    for (const auto& [id, tiles] : snaps.snapshots) {
        const Layer* layer = doc.find_layer(id);
        if (layer && layer->text) steps.push_back(std::make_unique<SetText>(id, std::nullopt));
    }
}

}  // namespace

QuadPoints box_corners(const Rect& box) {
    const float x = float(box.x), y = float(box.y), w = float(box.width), h = float(box.height);
    // The far corners lie on the exclusive edges: a box at (10, 20) sized 30 by 40 gives (10, 20),
    // (40, 20), (40, 60), (10, 60). Callers pair corners by index, so this order must match that
    // of the destination quad.
    return QuadPoints{MeshPoint{x, y}, MeshPoint{x + w, y}, MeshPoint{x + w, y + h}, MeshPoint{x, y + h}};
}

Result<Rect> begin_live_transform(EditSession& session) {
    // Must come before the snapshots: a transform still running has its preview in the layers, and
    // that preview would otherwise be captured as the starting pixels.
    cancel_live_transform(session);
    Result<LayerSnapshots> snaps = begin_layers_transform(session);
    if (!snaps.ok()) return std::move(snaps).error();
    const Rect box = snaps->bounds;
    session.tool_state<TransformInProgress>() = TransformInProgress{std::move(*snaps)};
    return box;
}

Status update_live_transform(EditSession& session, const QuadPoints& quad) {
    return update_from_snapshots(session, [&](const TileMap& tiles, const Rect& box) {
        return tiles.warped_by_quad(box, quad);
    });
}

Status update_live_warp(EditSession& session, const WarpMesh& mesh) {
    // The mesh warp returns plain tiles with no error, so an update here can fail only on a target
    // that cannot be written.
    return update_from_snapshots(session, [&](const TileMap& tiles, const Rect& box) -> Result<TileMap> {
        return mesh_warp_raster(tiles, box, mesh);
    });
}

// Works from its arguments alone and touches no session state. One failed warp discards the layers
// already made, so the caller gets the full set or an error.
Result<std::vector<std::pair<LayerId, TileMap>>> live_transform_layers(const LayerSnapshots& snapshots,
                                                                       const QuadPoints& quad) {
    std::vector<std::pair<LayerId, TileMap>> out;
    out.reserve(snapshots.snapshots.size());
    for (const auto& [id, tiles] : snapshots.snapshots) {
        Result<TileMap> warped = tiles.warped_by_quad(snapshots.bounds, quad);
        if (!warped.ok()) return std::move(warped).error();
        out.emplace_back(id, std::move(*warped));
    }
    return out;
}

Status show_live_transform_layers(EditSession& session, std::vector<std::pair<LayerId, TileMap>>& layers) {
    // The slot is tested but not taken, so the transform goes on after the swap and its snapshots
    // stay the source for later warps.
    if (!session.tool_state<TransformInProgress>()) return CoreError::message("no transform in progress");
    return swap_layer_tiles(session, layers);
}

Status commit_live_transform(EditSession& session, const QuadPoints& quad, LiveTransformShows shows) {
    std::optional<TransformInProgress> state = take_transform(session);
    if (!state) return {};
    const LayerSnapshots& snaps = state->snapshots;
    // The warp the layers show, taken before they get their snapshots back.
    std::map<LayerId, TileMap> shown;
    // A layer whose tiles cannot be read is left out of the map and falls through to a fresh warp
    // of its snapshot below.
    if (shows == LiveTransformShows::Committed)
        for (const auto& [id, tiles] : snaps.snapshots)
            if (Result<const TileMap*> now = session.document.layer_tiles(id); now.ok()) shown.emplace(id, **now);
    restore_move_snapshots(session, snaps.snapshots);
    const Document& doc = session.document;
    std::vector<UndoCommandPtr> steps;
    for (const auto& [id, tiles] : snaps.snapshots) {
        const Layer* layer = doc.find_layer(id);
        // Tested before `shown`, so a smart object gets a new quad even when its layer already
        // displays the committed warp.
        if (layer && layer->smart) {
            SmartObject moved = smart_with_transformed_quad(*layer->smart, snaps.bounds, to_quad(quad));
            steps.push_back(make_smart_object_change(session, id, std::move(moved), kFreeTransformLabel));
            continue;
        }
        if (auto taken = shown.find(id); taken != shown.end()) {
            steps.push_back(std::make_unique<ReplaceLayerTiles>(id, std::move(taken->second), kFreeTransformLabel));
            continue;
        }
        Result<TileMap> warped = tiles.warped_by_quad(snaps.bounds, quad);
        // Nothing has been executed yet and the snapshots are already back, so returning here
        // leaves the layers as they were before the transform, with no step.
        if (!warped.ok()) return std::move(warped).error();
        steps.push_back(std::make_unique<ReplaceLayerTiles>(id, std::move(*warped), kFreeTransformLabel));
    }
    append_text_removals(doc, snaps, steps);
    ORVANE_TRY(session.execute(std::make_unique<CompoundStep>(kFreeTransformLabel, std::move(steps))));
    // Recorded only once the step has gone in. The other two remembered slots are emptied so that
    // Transform Again does not find an older transform beside this one.
    session.tool_state<LastDistort>() = LastDistort{box_corners(snaps.bounds), quad};
    session.tool_state<LastFreeTransform>().reset();
    session.tool_state<LastTransformCommand>().reset();
    return {};
}

std::vector<std::pair<LayerId, TileMap>> live_warp_layers(const LayerSnapshots& snapshots, const WarpMesh& mesh) {
    std::vector<std::pair<LayerId, TileMap>> out;
    out.reserve(snapshots.snapshots.size());
    for (const auto& [id, tiles] : snapshots.snapshots) out.emplace_back(id, mesh_warp_raster(tiles, snapshots.bounds, mesh));
    return out;
}

Status commit_live_warp(EditSession& session, const WarpMesh& mesh, LiveTransformShows shows) {
    std::optional<TransformInProgress> state = take_transform(session);
    if (!state) return {};
    const LayerSnapshots& snaps = state->snapshots;
    // The warp the layers show, taken before they get their snapshots back.
    std::vector<std::pair<LayerId, TileMap>> shown;
    if (shows == LiveTransformShows::Committed)
        for (const auto& [id, tiles] : snaps.snapshots)
            if (Result<const TileMap*> now = session.document.layer_tiles(id); now.ok()) shown.emplace_back(id, **now);
    restore_move_snapshots(session, snaps.snapshots);
    const Document& doc = session.document;
    // An unreadable target was merely left out of `shown`, so without this check the step would
    // quietly cover only the remaining layers. It follows the restore, so the others already hold
    // their snapshots when the error returns.
    for (const auto& [id, tiles] : snaps.snapshots)
        if (Result<const TileMap*> found = doc.layer_tiles(id); !found.ok()) return std::move(found).error();
    // Only the chosen branch is evaluated: with Committed the mesh is not applied again.
    std::vector<UndoCommandPtr> steps = warp_steps_for_warped(
        doc, shows == LiveTransformShows::Committed ? std::move(shown) : live_warp_layers(snaps, mesh));
    append_text_removals(doc, snaps, steps);
    return session.execute(std::make_unique<CompoundStep>(kWarpLabel, std::move(steps)));
}

void cancel_live_transform(EditSession& session) {
    // With nothing running this does nothing, which lets begin_live_transform call it
    // unconditionally.
    if (std::optional<TransformInProgress> state = take_transform(session))
        restore_move_snapshots(session, state->snapshots.snapshots);
}

std::optional<Rect> target_content_bounds(const EditSession& session) {
    Result<std::vector<LayerId>> targets = resolve_move_targets(session);
    if (!targets.ok()) return std::nullopt;
    for (const LayerId id : *targets) {
        const Layer* layer = session.document.find_layer(id);
        // Targets without tiles or without visible pixels are passed over; the result is the first
        // usable target's own box, not a union.
        if (!layer || !layer->tiles()) continue;
        if (const std::optional<Rect> bounds = layer->tiles()->alpha_bounds(); bounds && !bounds->empty())
            return bounds;
    }
    return std::nullopt;
}

Status free_transform_from_properties(EditSession& session, int32_t x, int32_t y, uint32_t w, uint32_t h) {
    const std::optional<Rect> b = target_content_bounds(session);
    if (!b) return CoreError::message("layer is empty");
    Result<LayerSnapshots> snaps = begin_layers_transform(session);
    if (!snaps.ok()) return std::move(snaps).error();
    // The floor of 1 keeps the scale from becoming zero. The divisors below are nonzero because
    // target_content_bounds skips empty boxes.
    const float wide = float(w == 0 ? 1u : w), high = float(h == 0 ? 1u : h);
    LayerTransform t;
    t.scale_x = wide / float(b->width);
    t.scale_y = high / float(b->height);
    // Scaling happens about a centre, so the offset is the distance between box centres, not
    // corners. For a single target at (10, 20) sized 100 by 50, entering 30, 20, 200, 50 gives
    // scales 2 and 1 and offsets 130 - 60 = 70 and 45 - 45 = 0.
    t.offset_x = (float(x) + float(w) / 2.f) - (float(b->x) + float(b->width) / 2.f);
    t.offset_y = (float(y) + float(h) / 2.f) - (float(b->y) + float(b->height) / 2.f);
    return commit_layers_transform(session, std::move(*snaps), t, kFreeTransformLabel);
}

Status repeat_last_distort(EditSession& session, const LastDistort& last) {
    const std::optional<Homography> map = solve_perspective_transform(last.source, last.destination);
    if (!map) return CoreError::message("no previous transform");
    Result<LayerSnapshots> snaps = begin_layers_transform(session);
    if (!snaps.ok()) return std::move(snaps).error();
    QuadPoints quad = box_corners(snaps->bounds);
    // The map acts on document coordinates, not relative to the box: if the last distort doubled a
    // box spanning (0, 0) to (10, 10), a current corner at (30, 30) goes to (60, 60).
    for (MeshPoint& p : quad) p = map_through_homography(*map, p);
    cancel_live_transform(session);
    // commit_live_transform reads its snapshots from the slot, so they are placed there even
    // though no preview is shown; its default `shows` makes it warp them itself.
    session.tool_state<TransformInProgress>() = TransformInProgress{std::move(*snaps)};
    return commit_live_transform(session, quad);
}

}  // namespace orvane
