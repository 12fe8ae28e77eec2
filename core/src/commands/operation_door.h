#pragma once
// How the runner runs an operation of the operation table on the active layer: the
// operation over the layer's tiles inside the selection, as one undo step titled by the
// operation's menu title without its trailing ellipsis.
#include <string_view>

#include "base/result.h"
#include "model/param_map.h"

namespace orvane {

class EditSession;

// "no active layer" without a usable active layer; the layer's and the operation's own
// errors otherwise.
Status run_operation_on_active_layer(EditSession& session, std::string_view id, const ParamMap& params);

}  // namespace orvane
