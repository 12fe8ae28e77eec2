/*
 * Numbers the blend modes by their place in the list, so inserting or moving an entry changes the
 * code of those after it.
 */
#pragma once
#include <cstdint>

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

// Must follow the list by hand: the last code, 27, plus one.
inline constexpr int kBlendModeCount = 28;

}  // namespace orvane
