#pragma once
// The runner's refusal of filters and colour adjustments on a type layer, which must be
// rasterized (or made a smart object) first.
#include <string_view>

#include "base/layer_id.h"
#include "base/result.h"

namespace orvane {

class EditSession;

// Success unless the layer is a type layer (found as Document::find_layer finds it) and
// the id begins with "filter." (other than "filter.convert_smart"): "type layer: rasterize
// it or convert it to a smart object before running a filter"; or with "image.adjust." or
// "image.auto_": "type layer: rasterize it before adjusting its colours". Ids shorter than
// 7 bytes always pass.
Status refuse_type_layer_target(const EditSession& session, std::string_view id, LayerId layer);

}  // namespace orvane
