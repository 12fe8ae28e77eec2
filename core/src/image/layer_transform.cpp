/*
 * Moves, scales and rotates the target layers, with a live preview and a single undo step at the
 * end. Every operation starts from snapshots of the tiles: previews write into the document from
 * them, and a commit puts them back before it executes its steps. An interactive move keeps its
 * snapshots in the session's MoveInProgress, which must be filled by begin_layers_move before a
 * preview is asked for. A transform hands its snapshots to the caller instead. Committed free
 * transforms are remembered so that transform_again can repeat them.
 */
#include "image/layer_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "image/canvas_move.h"
#include "image/canvas_rotation.h"
#include "image/live_transform.h"
#include "image/smart_object_quad.h"
#include "layers/move_targets.h"
#include "layers/smart_objects.h"
#include "model/edit_session.h"
#include "model/smart_object.h"
#include "model/undo_steps.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

// Serves for scale factors and for degrees alike, and is also the smallest divisor in
// transformed_text.
constexpr float kUnitTolerance = 1e-4f;
// The smallest factor handed to the resampler: 0 or a negative scale becomes 0.001.
constexpr float kMinScale = 0.001f;
// More than a label: commit_transform compares its label with this one to decide whether the
// transform is remembered.
constexpr const char* kFreeTransformLabel = "Free Transform";

// The offset is not looked at. A full turn of 360 degrees does not count as pure, since the angle
// is compared as given.
bool is_pure_translation(const LayerTransform& t) {
    return std::fabs(t.scale_x - 1.f) < kUnitTolerance && std::fabs(t.scale_y - 1.f) < kUnitTolerance &&
           std::fabs(t.angle) < kUnitTolerance;
}

// Offsets that round to zero whole pixels count as no move: 0.4 is dropped, while 0.5 rounds to 1
// and is kept.
bool is_identity(const LayerTransform& t) {
    return is_pure_translation(t) && std::fabs(t.offset_x) < 0.5f && std::fabs(t.offset_y) < 0.5f;
}

// A pure translation moves by whole pixels and is never resampled, so an offset of 2.6 shifts by
// 3. Any other transform passes the fractional offset on to the resampler.
Result<TileMap> transformed_snapshot(const TileMap& tiles, const LayerSnapshots& snaps, const LayerTransform& t) {
    if (is_pure_translation(t)) return tiles.shifted(round_offset(t.offset_x), round_offset(t.offset_y));
    return tiles.rotated(snaps.centre_x, snaps.centre_y, std::max(t.scale_x, kMinScale),
                         std::max(t.scale_y, kMinScale), t.angle, t.offset_x, t.offset_y, false);
}

// `out` set to the transformed snapshot; the resampler's error otherwise.
Status assign_transformed(TileMap& out, const TileMap& tiles, const LayerSnapshots& snaps, const LayerTransform& t) {
    Result<TileMap> moved = transformed_snapshot(tiles, snaps, t);
    if (!moved.ok()) return moved.error();
    // Written only after success, so a failed transform leaves `out` as it was.
    out = std::move(moved).value();
    return {};
}

// A target's owner when it is a mask layer, else the layer itself; null when not found.
const Layer* lock_holder(const Document& doc, LayerId id) {
    if (const std::optional<LayerId> owner = doc.find_mask_owner(id)) return doc.find_layer(*owner);
    return doc.find_layer(id);
}

// One locked target refuses the whole set. The error names the owner when the target is a mask,
// and an id that is not found is passed over.
Status check_locks(const Document& doc, const std::vector<LayerId>& targets) {
    for (const LayerId id : targets) {
        const Layer* layer = lock_holder(doc, id);
        if (layer && (layer->props.locked || layer->props.lock_position)) return locked_layer_error(*layer);
    }
    return {};
}

Result<std::vector<LayerId>> unlocked_targets(const EditSession& session) {
    Result<std::vector<LayerId>> targets = resolve_move_targets(session);
    if (!targets.ok()) return std::move(targets).error();
    ORVANE_TRY(check_locks(session.document, *targets));
    return targets;
}

// Holds the tiles by value, so later writes to the layers do not change the snapshot. The first id
// without tiles fails the whole call.
Result<std::vector<std::pair<LayerId, TileMap>>> snapshot_layers(const Document& doc,
                                                                 const std::vector<LayerId>& ids) {
    std::vector<std::pair<LayerId, TileMap>> snaps;
    for (const LayerId id : ids) {
        Result<const TileMap*> tiles = doc.layer_tiles(id);
        if (!tiles.ok()) return std::move(tiles).error();
        snaps.emplace_back(id, **tiles);
    }
    return snaps;
}

std::optional<Rect> united_content_bounds(const std::vector<std::pair<LayerId, TileMap>>& snaps) {
    std::optional<Rect> united;
    for (const auto& [id, tiles] : snaps) {
        const std::optional<Rect> bounds = tiles.alpha_bounds();
        // Layers without visible content are left out, so they do not pull the box, and with it
        // the centre of rotation, away from the others.
        if (!bounds || bounds->empty()) continue;
        united = united ? Rect::bounding(*united, *bounds) : *bounds;
    }
    return united;
}

bool has_enabled_smart_filter(const SmartObject& smart) {
    // The switch for the whole stack comes first: with it off, the filters' own flags do not
    // matter.
    if (!smart.filters_enabled) return false;
    return std::any_of(smart.filters.begin(), smart.filters.end(), [](const SmartFilter& f) { return f.enabled; });
}

// The text record carried through the transform: the anchor moves with the pixels, the
// sizes follow the vertical scale and the width-to-height ratio goes into hscale.
TextMeta transformed_text(TextMeta text, const LayerSnapshots& snaps, const LayerTransform& t, bool pure) {
    // Uses the same rounding as the tiles, so the anchor stays on the pixels it belongs to.
    if (pure) {
        text.x += float(round_offset(t.offset_x));
        text.y += float(round_offset(t.offset_y));
    } else {
        // The anchor is scaled about the centre, then turned, then offset. With centre (100, 100),
        // anchor (110, 100), scale 2, 90 degrees and no offset, a is 20 and b is 0, which gives
        // (100, 120).
        const float a = std::max(t.scale_x, kMinScale) * (text.x - snaps.centre_x);
        const float b = std::max(t.scale_y, kMinScale) * (text.y - snaps.centre_y);
        const float c = std::cos(t.angle * 0.017453292f), s = std::sin(t.angle * 0.017453292f);
        text.x = snaps.centre_x + c * a - s * b + t.offset_x;
        text.y = snaps.centre_y + s * a + c * b + t.offset_y;
    }
    text.size *= t.scale_y;
    text.leading *= t.scale_y;
    text.box_width *= t.scale_y;
    text.angle += t.angle;
    // Scales of 3 across and 1.5 down make the size 1.5 times as large and hscale twice as large.
    // The floor keeps a vertical scale of 0 from dividing by zero.
    text.hscale *= t.scale_x / std::max(t.scale_y, kUnitTolerance);
    return text;
}

}  // namespace

// Looks at the same three records transform_again can repeat; a new kind of record has to be added
// in both places.
bool has_remembered_transform(const EditSession& session) {
    return session.find_tool_state<LastTransformCommand>() || session.find_tool_state<LastDistort>() ||
           session.find_tool_state<LastFreeTransform>();
}

// Converting a float outside the int32 range is undefined, so such values stop at the limits and
// NaN becomes 0. float(INT32_MAX) is really 2147483648, hence the comparison includes equality.
// Halves go away from zero: -2.5 gives -3.
int32_t round_offset(float v) {
    if (std::isnan(v)) return 0;
    const float r = std::round(v);
    if (r <= float(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (r >= float(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

// Measures the live tiles, so a preview in progress counts as it is shown. Locks are not
// considered, and no result means either that nothing has content or that a target could not be
// read.
std::optional<Rect> joint_content_bounds(const EditSession& session) {
    Result<std::vector<LayerId>> targets = resolve_move_targets(session);
    if (!targets.ok()) return std::nullopt;
    std::optional<Rect> united;
    for (const LayerId id : *targets) {
        Result<const TileMap*> tiles = session.document.layer_tiles(id);
        if (!tiles.ok()) return std::nullopt;
        const std::optional<Rect> bounds = (*tiles)->alpha_bounds();
        if (!bounds || bounds->empty()) continue;
        united = united ? Rect::bounding(*united, *bounds) : *bounds;
    }
    return united;
}

bool joint_content_exists(const EditSession& session) {
    Result<std::vector<LayerId>> targets = resolve_move_targets(session);
    if (!targets.ok()) return false;
    bool found = false;
    for (const LayerId id : *targets) {
        Result<const TileMap*> tiles = session.document.layer_tiles(id);
        if (!tiles.ok()) return false;
        // Once content is found later layers are no longer measured, but the loop goes on because
        // an unreadable target still turns the answer to false.
        found = found || (*tiles)->alpha_bounds().has_value();
    }
    return found;
}

// False also when the move targets cannot be resolved at all.
bool move_targets_unlocked(const EditSession& session) { return unlocked_targets(session).ok(); }

// Stores nothing in the session: the caller owns the snapshots and hands them back to preview or
// commit. The centre can fall on half a pixel, as x 10 with width 5 gives 12.5.
Result<LayerSnapshots> begin_layers_transform(EditSession& session) {
    Result<std::vector<LayerId>> targets = unlocked_targets(session);
    if (!targets.ok()) return std::move(targets).error();
    Result<std::vector<std::pair<LayerId, TileMap>>> snaps = snapshot_layers(session.document, *targets);
    if (!snaps.ok()) return std::move(snaps).error();
    const std::optional<Rect> bounds = united_content_bounds(*snaps);
    if (!bounds) return CoreError::message("layer is empty");
    LayerSnapshots out;
    out.snapshots = std::move(*snaps);
    out.bounds = *bounds;
    out.centre_x = float(bounds->x) + float(bounds->width) * 0.5f;
    out.centre_y = float(bounds->y) + float(bounds->height) * 0.5f;
    return out;
}

Status begin_layers_move(EditSession& session) {
    // An earlier move is undone first; otherwise the new snapshots would be taken from its preview
    // and the true originals would be lost.
    cancel_layers_move(session);
    Result<std::vector<LayerId>> targets = unlocked_targets(session);
    if (!targets.ok()) return std::move(targets).error();
    const Document& doc = session.document;
    for (const LayerId id : *targets)
        if (doc.is_background_layer(id))
            return CoreError::message("the Background layer is locked; convert it to a layer first");
    Result<std::vector<std::pair<LayerId, TileMap>>> snaps = snapshot_layers(doc, *targets);
    if (!snaps.ok()) return std::move(snaps).error();
    // Bounds and centre are left unset and no content is asked for, so empty layers can be moved
    // too.
    MoveInProgress pending;
    pending.snapshots.snapshots = std::move(*snaps);
    session.tool_state<MoveInProgress>() = std::move(pending);
    return {};
}

// The offset counts from the start of the move, not from the last preview: calls with 5 and then 8
// show the layers at 8, because each one renders from the snapshots.
Status preview_layers_move(EditSession& session, int32_t dx, int32_t dy) {
    std::optional<MoveInProgress>& slot = session.tool_state<MoveInProgress>();
    if (!slot) return CoreError::message("no move in progress");
    MoveInProgress pending = std::move(*slot);
    slot.reset();
    const Status result = render_move_preview(session, pending.snapshots, LayerTransform{1.f, 1.f, 0.f, float(dx), float(dy)});
    // The move goes back into its slot even when the preview failed, so it can still be cancelled
    // or committed.
    session.tool_state<MoveInProgress>() = std::move(pending);
    return result;
}

// Only makes the shifted copies and leaves the document alone; show_shifted_move can then put them
// on display.
std::vector<std::pair<LayerId, TileMap>> shifted_move_snapshots(const LayerSnapshots& snapshots, int32_t dx,
                                                                int32_t dy) {
    std::vector<std::pair<LayerId, TileMap>> out;
    out.reserve(snapshots.snapshots.size());
    for (const auto& [id, tiles] : snapshots.snapshots) out.emplace_back(id, tiles.shifted(dx, dy));
    return out;
}

Status show_shifted_move(EditSession& session, std::vector<std::pair<LayerId, TileMap>>& layers) {
    // Without a move in progress no snapshots would be held to bring the original pixels back.
    if (!session.tool_state<MoveInProgress>()) return CoreError::message("no move in progress");
    return swap_layer_tiles(session, layers);
}

// Afterwards `layers` holds the tiles the document had before, so a second call with the same list
// exchanges them back.
Status swap_layer_tiles(EditSession& session, std::vector<std::pair<LayerId, TileMap>>& layers) {
    std::vector<TileMap*> targets;
    for (const auto& [id, tiles] : layers) {
        Result<TileMap*> target = session.document.layer_tiles_mut(id);
        if (!target.ok()) return std::move(target).error();
        targets.push_back(*target);
    }
    // Swapping starts only once every target has been found, so a missing layer fails the call
    // with nothing changed. The collected pointers have to stay valid until this loop is done.
    for (size_t i = 0; i < layers.size(); ++i) std::swap(*targets[i], layers[i].second);
    // Targets may be mask layers, and tiles swapped in directly would otherwise leave cached masks
    // out of date.
    session.document.clear_mask_caches();
    return {};
}

void restore_move_snapshots(EditSession& session, const std::vector<std::pair<LayerId, TileMap>>& snapshots) {
    for (const auto& [id, tiles] : snapshots) {
        Result<TileMap*> target = session.document.layer_tiles_mut(id);
        // A layer that is gone is skipped so that the rest are still restored. The tiles are
        // copied, leaving the snapshots usable for another preview.
        if (target.ok()) **target = tiles;
    }
    session.document.clear_mask_caches();
}

Status render_move_preview(EditSession& session, const LayerSnapshots& snapshots, const LayerTransform& transform) {
    for (const auto& [id, tiles] : snapshots.snapshots) {
        Result<TileMap*> target = session.document.layer_tiles_mut(id);
        Status written = target.ok() ? assign_transformed(**target, tiles, snapshots, transform)
                                     : Status(std::move(target).error());
        if (!written.ok()) {
            // No layer keeps a preview the others do not show.
            restore_move_snapshots(session, snapshots.snapshots);
            return written;
        }
    }
    session.document.clear_mask_caches();
    return {};
}

// Does nothing when no move is in progress, so it may be called at any time.
void cancel_layers_move(EditSession& session) {
    std::optional<MoveInProgress>& slot = session.tool_state<MoveInProgress>();
    if (!slot) return;
    const MoveInProgress pending = std::move(*slot);
    slot.reset();
    restore_move_snapshots(session, pending.snapshots.snapshots);
}

namespace {

// The one commit of a move or transform; `shown` holds a pure translation's layers already
// shifted, by id.
Status commit_transform(EditSession& session, LayerSnapshots snapshots, const LayerTransform& transform,
                        const std::string& label, std::map<LayerId, TileMap> shown) {
    // Undo has to lead back to the pixels from before the preview, so these are in place before
    // any step is executed. It comes ahead of the identity test so that a drag back to its start
    // clears the preview and records nothing.
    restore_move_snapshots(session, snapshots.snapshots);
    if (is_identity(transform)) return {};
    const Document& doc = session.document;
    const bool pure = is_pure_translation(transform);

    const int32_t dx = round_offset(transform.offset_x), dy = round_offset(transform.offset_y);
    std::vector<UndoCommandPtr> steps;
    for (const auto& [id, tiles] : snapshots.snapshots) {
        const Layer* layer = doc.find_layer(id);
        // An enabled smart filter sends even a whole-pixel move to the next branch, where the
        // contents are placed and rendered anew.
        if (layer && layer->smart && pure && !has_enabled_smart_filter(*layer->smart)) {
            // A whole-pixel move shifts the rendered pixels with the quad.
            Result<UndoCommandPtr> step = move_one_layer_step(*layer, shift_move(dx, dy, std::nullopt), label);
            if (!step.ok()) return std::move(step).error();
            steps.push_back(std::move(*step));
        } else if (layer && layer->smart) {
            // Anything else places the contents anew and renders them there.
            SmartObject placed =
                transform_smart_object_quad(*layer->smart, snapshots.centre_x, snapshots.centre_y, transform);
            steps.push_back(make_smart_object_change(session, id, std::move(placed), label));
        } else if (pure) {
            std::optional<TileMap> made;
            // A layer without a shifted copy leaves `made` empty, and the step then has only the
            // distances to go by.
            if (auto it = shown.find(id); it != shown.end()) made = std::move(it->second);
            steps.push_back(std::make_unique<ShiftLayerStep>(label, id, dx, dy, std::move(made)));
        } else {
            // Resampled from the snapshot and not from the previewed pixels, so the loss of
            // repeated previews does not add up.
            Result<TileMap> resampled = transformed_snapshot(tiles, snapshots, transform);
            if (!resampled.ok()) return std::move(resampled).error();
            steps.push_back(std::make_unique<ReplaceLayerTiles>(id, std::move(*resampled), label));
        }
        // The text record travels in the same compound step as the pixels, so one undo takes both
        // back together.
        if (layer && layer->text)
            steps.push_back(std::make_unique<SetText>(id, transformed_text(*layer->text, snapshots, transform, pure)));
    }
    // All steps are built before this point, so a failure while building one returns with the
    // snapshots in place and nothing recorded.
    ORVANE_TRY(session.execute(std::make_unique<CompoundStep>(label, std::move(steps))));
    // Reached only after the step went in. The other two records are cleared because
    // transform_again looks at them first and would repeat an older command; a plain "Move" leaves
    // all three alone.
    if (label == kFreeTransformLabel) {
        session.tool_state<LastFreeTransform>() = LastFreeTransform{transform};
        session.tool_state<LastTransformCommand>().reset();
        session.tool_state<LastDistort>().reset();
    }
    return {};
}

}  // namespace

Status commit_layers_transform(EditSession& session, LayerSnapshots snapshots, const LayerTransform& transform,
                               const std::string& label) {
    return commit_transform(session, std::move(snapshots), transform, label, {});
}

// The document must already show the layers shifted by exactly dx and dy, since the tiles on
// display are taken as the result.
Status commit_shown_move(EditSession& session, LayerSnapshots snapshots, int32_t dx, int32_t dy,
                         const std::string& label) {
    std::map<LayerId, TileMap> shown;
    // These have to be read before commit_transform, which begins by putting the unshifted
    // snapshots back.
    for (const auto& [id, tiles] : snapshots.snapshots)
        if (Result<const TileMap*> now = session.document.layer_tiles(id); now.ok()) shown.emplace(id, **now);
    return commit_transform(session, std::move(snapshots), LayerTransform{1.f, 1.f, 0.f, float(dx), float(dy)}, label,
                            std::move(shown));
}

Status nudge_active_layers(EditSession& session, int32_t dx, int32_t dy) {
    // Leaves before begin_layers_move, so a zero nudge neither cancels a move in progress nor
    // reports a locked layer.
    if (dx == 0 && dy == 0) return {};
    ORVANE_TRY(begin_layers_move(session));
    // begin_layers_move has just filled the slot, so it can be dereferenced. Emptying it
    // afterwards matters: left filled, a later cancel would write the old pixels over the
    // committed ones.
    MoveInProgress pending = std::move(*session.tool_state<MoveInProgress>());
    session.tool_state<MoveInProgress>().reset();
    return commit_layers_transform(session, std::move(pending.snapshots),
                                   LayerTransform{1.f, 1.f, 0.f, float(dx), float(dy)}, "Move");
}

// Scales and turns about the centre of the targets' joint content, not the centre of the canvas.
Status free_transform_numeric(EditSession& session, float scale_x, float scale_y, float angle, float dx, float dy) {
    Result<LayerSnapshots> snaps = begin_layers_transform(session);
    if (!snaps.ok()) return std::move(snaps).error();
    return commit_layers_transform(session, std::move(*snaps), LayerTransform{scale_x, scale_y, angle, dx, dy},
                                   kFreeTransformLabel);
}

Status transform_again(EditSession& session) {
    if (const LastTransformCommand* flip = session.find_tool_state<LastTransformCommand>()) {
        // Copied because the repeated command may rewrite or clear the record this pointer looks
        // at; the two cases below do the same.
        const LastTransformCommand repeated = *flip;
        return flip_rotate_layers(session, repeated.kind, repeated.label);
    }
    if (const LastDistort* distort = session.find_tool_state<LastDistort>()) {
        const LastDistort repeated = *distort;
        return repeat_last_distort(session, repeated);
    }
    if (const LastFreeTransform* last = session.find_tool_state<LastFreeTransform>()) {
        // Repeats the same factors and offset on the present targets, about the centre of their
        // content as it is now: an offset of 10 moves them another 10.
        const LayerTransform repeated = last->transform;
        return free_transform_numeric(session, repeated.scale_x, repeated.scale_y, repeated.angle,
                                      repeated.offset_x, repeated.offset_y);
    }
    return CoreError::message("no previous transform");
}

}  // namespace orvane
