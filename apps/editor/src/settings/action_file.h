#pragma once
// Action files: JSON texts holding an array of actions, as the settings' "actions" does,
// or one action. Read by the same field lists as the settings file.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "model/action.h"

namespace orvane {

// Far beyond any real action file (a step is a few hundred bytes of text).
inline constexpr uint64_t kMaxActionFileBytes = uint64_t(64) << 20;

// The actions of the text: as an array of Action, else as one Action standing alone; the
// error of the array reading when neither reads.
Result<std::vector<Action>> parse_action_file_text(std::string_view text);

}  // namespace orvane
