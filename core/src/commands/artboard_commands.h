#pragma once
// Artboards: groups named "Artboard …" holding at the bottom an opaque white "Background"
// over the artboard's rectangle, made from a rectangle (the canvas grows to hold it), the
// selection, a group or the selected layers. Each command is one history entry (the
// steps it recorded itself, merged), and its group becomes the active layer.
#include <optional>
#include <string>

#include "base/layer_id.h"
#include "base/rect.h"
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// "Artboard N", N = 1 + the layers anywhere in the tree whose name begins with "Artboard".
std::string default_artboard_name(const Document& doc);

// "New Artboard" over the rectangle, above the active layer; a rectangle reaching outside
// the canvas grows it (every layer moved to keep its place). "the artboard has no size",
// "size must be 1..30000 px".
Result<LayerId> new_artboard(EditSession& session, const Rect& rect, std::optional<std::string> name);
// new_artboard over the bounds of the selection (the canvas without one).
Result<LayerId> new_artboard_at_selection(EditSession& session);
// "Artboard from Group": the active group renamed with a white "Background" under its
// content. "no active layer", "select a group first".
Result<LayerId> artboard_from_group(EditSession& session, std::optional<std::string> name);
// "Artboard from Layers": the selected layers (or the active one) grouped, then made an
// artboard, as one entry.
Result<LayerId> artboard_from_layers(EditSession& session, std::optional<std::string> name);

}  // namespace orvane
