/*
 * Keeps a preview record in the session and brings its tiles up to date when the effect stack
 * changes. Beginning a preview stores the layer's tiles as the base; each update matches the new
 * stack against the cached steps, runs the rest on top of the last match, and trims the cache to
 * the history budget. Updates need a begun preview, and ending it drops base and cache together.
 */
#include "gallery/gallery_preview.h"

#include <utility>

#include "gallery/gallery_stack_reader.h"
#include "layers/apply_op_to_layer_copy.h"

namespace orvane {
namespace {

// Bytes of the tiles of `tiles` that `previous` does not share.
uint64_t own_tile_bytes(const TileMap& tiles, const TileMap& previous) {
    // Walks only the coordinates in tiles, so a tile that exists in previous alone adds nothing.
    uint64_t bytes = 0;
    for (const TileCoord c : tiles.sorted_coords())
        if (tiles.shared_tile(c.tx, c.ty) != previous.shared_tile(c.tx, c.ty)) bytes += kColorTileFloats * sizeof(float);
    return bytes;
}

// The steps cut to the longest beginning whose own tiles fit the budget.
void trim_to_budget(std::vector<GalleryPreviewStep>& steps, const TileMap& before, uint64_t budget) {
    uint64_t held = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        // Each step is charged for what it adds to the one before, and the first for what it adds
        // to the base. With steps of 40 bytes each and a budget of 100, the third brings held to
        // 120, so two stay.
        held += own_tile_bytes(steps[i].tiles, i == 0 ? before : steps[i - 1].tiles);
        if (held > budget) {
            steps.resize(i);
            return;
        }
    }
}

}  // namespace

Status begin_gallery_preview(EditSession& session) {
    if (!session.active_layer) return CoreError::message("no active layer");
    const Layer* layer = session.document.find_layer(*session.active_layer);
    if (!layer || !layer->tiles()) return CoreError::message("the active layer has no pixels");
    // Replaces the whole record, so no cached step of an earlier preview survives. The checks
    // above come first: a failed begin leaves a running preview as it was.
    session.tool_state<GalleryPreviewState>() = GalleryPreviewState{*session.active_layer, *layer->tiles(), {}, {}};
    return {};
}

const GalleryPreviewState* gallery_preview(const EditSession& session) {
    return session.find_tool_state<GalleryPreviewState>();
}

void end_gallery_preview(EditSession& session) { session.tool_state<GalleryPreviewState>().reset(); }

Result<TileMap> update_gallery_preview(EditSession& session, const ParamMap& params) {
    std::optional<GalleryPreviewState>& state = session.tool_state<GalleryPreviewState>();
    if (!state) return CoreError::message("no preview");
    std::vector<GalleryEffect> effects;
    for (GalleryEffect& effect : read_gallery_stack(params))
        if (effect.enabled) effects.push_back(std::move(effect));

    // Counts the matching steps from the start. With A, B, C cached and B's parameters changed,
    // only A matches; C has to run again because its input changed. Disabled effects were left out
    // above, so switching one off counts as removing it.
    size_t unchanged = 0;
    while (unchanged < effects.size() && unchanged < state->steps.size() &&
           state->steps[unchanged].op_id == effects[unchanged].op_id &&
           state->steps[unchanged].params == effects[unchanged].params)
        ++unchanged;
    // A copy, not a move, because the cache has to stay whole if an effect fails below.
    std::vector<GalleryPreviewStep> steps(state->steps.begin(), state->steps.begin() + std::ptrdiff_t(unchanged));
    // With nothing to run, this is already the answer: the last matching step's tiles, or the
    // untouched base for an empty stack.
    TileMap working = unchanged > 0 ? steps.back().tiles : state->before;
    std::vector<std::string> ran;
    for (size_t i = unchanged; i < effects.size(); ++i) {
        Result<TileMap> next = apply_op_to_layer_copy(session, effects[i].op_id, working, effects[i].params);
        if (!next.ok()) return std::move(next).error();
        working = std::move(next.value());
        steps.push_back({effects[i].op_id, effects[i].params, working});
        ran.push_back(effects[i].op_id);
    }
    // Trimming affects only what is cached. The full result is still returned from working, and a
    // dropped step simply runs again next time.
    trim_to_budget(steps, state->before, session.history.budget());
    state->effects_run = std::move(ran);
    state->steps = std::move(steps);
    return working;
}

}  // namespace orvane
