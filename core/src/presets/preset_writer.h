#pragma once
// Writing the Photoshop preset files of the six preset adjustments from their
// parameters. Missing keys take the defaults of each format; values out of range are
// clamped, never refused.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "model/param_map.h"

namespace orvane {

// The preset file of the id's adjustment ("layer." and bare "adjust." forms accepted);
// the message "this adjustment has no preset files" for any other id.
Result<std::vector<uint8_t>> write_adjustment_preset(std::string_view id, const ParamMap& params);

}  // namespace orvane
