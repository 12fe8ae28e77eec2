#pragma once
// What the type commands read of the type layers: the active one's text record and the
// OpenType features in effect (the Type menu's
// commands, its check marks and the state snapshot).
#include <optional>
#include <string>
#include <vector>

#include "base/layer_id.h"
#include "model/text_meta.h"

namespace orvane {

class App;
class EditSession;

// The text record of the active document's active layer (a mask standing for its
// owner) when that layer is a type layer.
// The session's target layer when it is a type layer.
std::optional<LayerId> type_target_layer_id(const EditSession& session);
std::optional<TextMeta> active_type_layer_text(const App& app);

// The OpenType feature entries in effect: the active type layer's, else the type
// tool's options'.
std::vector<std::string> current_opentype_features(const App& app);

}  // namespace orvane
