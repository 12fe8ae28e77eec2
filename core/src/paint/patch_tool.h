#pragma once
// The Patch Tool: the selected area of the active raster layer repaired with the pixels
// at an offset, their colour first shifted by the difference measured on a thin ring
// around the selection, as one "Patch Tool" step. The selection stays where it is.
#include <cstdint>

#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// Fails, changing nothing, with "no active layer", the group error, "select the area to
// patch first" or "selection is empty".
Status patch_tool(EditSession& session, int32_t dx, int32_t dy);

}  // namespace orvane
