#pragma once
// A smart object's filter mask while it is shown and painted: the hidden side layer
// that shows it as grey, the session's render cache that lets a painted mask re-blend
// two stored renderings instead of running the filters again, and execute's follow-up
// that turns what was painted on the side layer back into the filter mask.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "model/undo_command.h"
#include "pixels/tile_map.h"

namespace orvane {

// The layer's smart object rendered with every live filter and no filter mask, with
// its unfiltered content: from the session's cache when it holds this layer, else
// rendered and cached. None when the layer is missing or not a smart object.
std::optional<std::pair<std::shared_ptr<const TileMap>, std::shared_ptr<const TileMap>>> cached_smart_render(
    EditSession& session, LayerId layer);

// Writes the owner's filter mask into the side layer `side` as grey (without a mask,
// white over the content's bounds and the canvas) and records the view. With `force`
// off an unchanged mask (the very same tiles) leaves the side layer alone.
void evaluate_filter_mask(EditSession& session, LayerId side, bool force);

// evaluate_filter_mask with force off for every side layer, in list order.
void refresh_filter_mask_views(EditSession& session);

// Execute's follow-up: for every shown side layer whose tiles were painted since they
// were written, the owner gets the painted mask and its pixels re-blended (from the
// cache when filters are live), as one applied PixelStep named `step_name` appended to
// `applied`. A failing step is returned; lookups that fail skip the view.
Status follow_filter_masks(EditSession& session, const std::string& step_name, std::vector<UndoCommandPtr>& applied);

}  // namespace orvane
