#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane {

// The 28 blend modes, in their fixed code order 0 … 27.
enum class BlendMode : uint8_t {
    Normal,
    PassThrough,
    Dissolve,
    Darken,
    Multiply,
    ColorBurn,
    LinearBurn,
    DarkerColor,
    Lighten,
    Screen,
    ColorDodge,
    LinearDodge,
    LighterColor,
    Overlay,
    SoftLight,
    HardLight,
    VividLight,
    LinearLight,
    PinLight,
    HardMix,
    Difference,
    Exclusion,
    Subtract,
    Divide,
    Hue,
    Saturation,
    Color,
    Luminosity,
};

inline constexpr int kBlendModeCount = 28;

// The name the interface shows ("Linear Dodge (Add)"); a code above 27 shows as "Normal".
std::string_view blend_mode_display_name(BlendMode mode);

// The snake_case name saved documents use ("linear_dodge"); a code above 27 is written as "normal".
std::string_view blend_mode_json_name(BlendMode mode);

// The mode whose saved name is exactly `name` (case-sensitive), or nothing.
std::optional<BlendMode> blend_mode_from_name(std::string_view name);

// The mode with this code, or nothing for codes outside 0 … 27.
std::optional<BlendMode> blend_mode_from_code(int code);

// The modes whose fill opacity acts inside the blend: Color Burn, Linear Burn, Color Dodge,
// Linear Dodge (Add), Vivid Light, Linear Light, Hard Mix and Difference.
inline constexpr uint32_t kSpecialFillModeBits = 0x1B0C60;
constexpr bool is_special_fill_mode(BlendMode mode) {
    const auto code = uint32_t(mode);
    return code <= 20 && ((kSpecialFillModeBits >> code) & 1u) != 0;
}

}  // namespace orvane
