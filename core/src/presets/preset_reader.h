#pragma once
// Reading the Photoshop preset files of the six preset adjustments into the parameters
// they set, in order. Values are clamped to what the adjustments accept; a wrong version
// is refused, never guessed at, and bytes after the fields a kind reads are ignored.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "model/named_value.h"

namespace orvane {

// Descriptors of Black & White presets nest at most this deep.
inline constexpr int kMaxPresetDescriptorDepth = 64;

// The parameters of the preset, or a message error: "this adjustment has no preset
// files", "preset file ends early", "not a Photoshop <kind> preset file",
// "unsupported preset item type <type>".
Result<std::vector<NamedValue>> read_adjustment_preset(std::string_view id, std::span<const uint8_t> bytes);

}  // namespace orvane
