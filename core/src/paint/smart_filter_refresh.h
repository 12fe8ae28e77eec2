#pragma once
// Painting a smart object's filter mask shows its effect at once: the smart-object
// layer's pixels under the painted rectangle are mixed again from the cached unfiltered
// and filtered renderings, weighted by the mask, without running the filters.
#include "base/layer_id.h"
#include "base/rect.h"
#include "model/edit_session.h"

namespace orvane {

// Remixes the owner of the filter mask `painted` inside `rect`. Does nothing unless
// `painted` is a filter-mask layer whose smart object has its filters and filter mask
// on, an enabled filter and both renderings in the session's cache. The owner's tiles
// change outside the undo history; the session keeps the owner's tiles from before the
// first remix.
void refresh_smart_filter_rect(EditSession& session, LayerId painted, const Rect& rect);

}  // namespace orvane
