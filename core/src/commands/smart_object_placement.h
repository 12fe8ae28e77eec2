#pragma once
// Placing a document as a new smart-object layer: fitted into the host canvas (never
// enlarged), centred on a point or the canvas centre, above the active layer as one
// "Add <name>" step. File placing (embedded or linked) and Place into Frame build on it.
#include <array>
#include <optional>
#include <string>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/document.h"
#include "model/edit_session.h"
#include "model/vec_path.h"

namespace orvane {

// Where contents of w × h land on a host canvas of W × H: scaled by min(W / w, H / h)
// capped at 1 and centred on `centre` (the canvas centre without one). At full size the
// top-left is rounded to whole pixels (halves away from zero), so the contents are not
// resampled; a scaled-down placement keeps its exact corners.
Quad smart_object_placement_quad(float host_width, float host_height, float width, float height,
                                 std::optional<std::array<float, 2>> centre);

// The new layer (the host's next id, `name`) holds `contents` as a smart object, linked
// to `link` when given; it becomes active and its id is returned.
Result<LayerId> place_document_as_smart_object(EditSession& session, std::string name, Document contents,
                                               std::optional<std::array<float, 2>> centre,
                                               std::optional<std::string> link);

}  // namespace orvane
