#pragma once
// The 43 filters of the Filter Gallery as the registry describes them. Every parameter
// steps by 1 and has no unit except "scaling" ("%"); the pattern choice follows the
// pattern library.
#include <vector>

#include "model/param_spec.h"
#include "ops/registry/op_rows.h"

namespace orvane {

// The rows, in the gallery's order (photocopy … grain).
const std::vector<OpRow>& gallery_rows();

// The 43 entries as they are now, scope "pixels". Never fails.
std::vector<OpSpec> build_gallery_op_specs();

}  // namespace orvane
