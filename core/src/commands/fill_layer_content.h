#pragma once
// Layer Content Options of a fill layer: its colour, gradient or pattern changed and
// its pixels rendered again, as one step "Modify <kind> Layer", or nothing when the
// dialog's values equal the fill's.
#include <string_view>

#include "base/result.h"
#include "model/edit_session.h"
#include "model/param_map.h"

namespace orvane {

// `kind` "gradient", "pattern" or anything else for a solid colour; `params` is the
// dialog's resolved map. "no active layer", "not a fill layer".
Status change_fill_layer_content(EditSession& session, std::string_view kind, const ParamMap& params);

// The dialog rows "layer.content_options.solid", ".pattern" and ".gradient".
void register_fill_layer_content_commands();

}  // namespace orvane
