#pragma once
// The constants both directions of the PSD codec share: the four-character blend-mode
// keys of layer records and section dividers (one table, in BlendMode order), and the
// header's colour-mode codes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "pixels/blend/blend_mode.h"

namespace orvane {

// The widest and tallest document each version holds (inclusive); the reader refuses
// any side past the larger one.
inline constexpr uint32_t kPsdMaxSide = 30000;
inline constexpr uint32_t kPsbMaxSide = 300000;

// Header colour modes the reader knows (5, 6 and 7 are refused, as is anything above 9).
enum class PsdColorMode : uint16_t { Bitmap = 0, Grayscale = 1, Indexed = 2, Rgb = 3, Cmyk = 4, Duotone = 8, Lab = 9 };

struct PsdBlendKey {
    BlendMode mode;
    std::array<char, 4> key;
};

// The 28 rows, in BlendMode order.
std::span<const PsdBlendKey> psd_blend_keys();

// The mode whose key equals the four bytes exactly (case and trailing spaces matter).
std::optional<BlendMode> psd_blend_mode_from_key(std::span<const uint8_t, 4> key);
std::optional<BlendMode> psd_blend_mode_from_key(std::string_view key);

// The key of a mode ("norm" for a code outside the table).
std::string_view psd_key_for_blend_mode(BlendMode mode);

}  // namespace orvane
