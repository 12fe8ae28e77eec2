#pragma once
// The Color Lookup adjustment as the registry describes it.
#include <vector>

#include "model/param_spec.h"
#include "ops/registry/op_rows.h"

namespace orvane {

// "image.adjust.color_lookup" ("Color Lookup…"): "look" over the published look names,
// "amount" in percent.
const OpRow& color_lookup_row();

// The one entry as it is now, scope "pixels". Never fails.
std::vector<OpSpec> color_lookup_op_spec();

}  // namespace orvane
