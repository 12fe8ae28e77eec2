#pragma once
// Small functions the PSD reader and writer, the gradient and fill-layer readers, the
// layer commands and the updater share.
#include <string>
#include <string_view>
#include <vector>

#include "base/core_error.h"
#include "base/rect.h"
#include "model/param_map.h"
#include "model/param_spec.h"

namespace orvane {

// The part after the last "=" (all of it without one; empty when it ends with "=").
std::string plain_preset_name(std::string_view text);

// Appends "layer '<name>' has an unknown blend mode".
void warn_unknown_blend_mode(std::vector<std::string>& warnings, std::string_view layer_name);

// "update: <name> is missing", a format error; the failed open's own error is dropped.
CoreError update_missing_file_error(std::string_view file_name, const CoreError& open_error);

// Every parameter of the spec at its default, ordered by key.
ParamMap default_op_param_map(const OpSpec& spec);

// "left", "top", "right", "hcenter", "vcenter"; anything else is the bottom edge.
float rect_edge_coordinate(std::string_view edge, const Rect& rect);

}  // namespace orvane
