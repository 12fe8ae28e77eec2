#pragma once
// The brush dynamics: the control values that drive a jitter, and the colour of a dab.
// BrushStroke::place_dab (brush_dynamics.cpp) builds the dabs of one position from them.
#include <array>
#include <cstdint>

#include "paint/brush_params.h"

namespace orvane {

// The salts of the jitter draws, one per use, so no two jitters move together.
namespace dab_salt {
inline constexpr uint32_t kCount = 0x504BF7DAu;
inline constexpr uint32_t kSize = 0x3871BF19u;
inline constexpr uint32_t kAngle = 0x001F6758u;
inline constexpr uint32_t kRoundness = 0xE8052E9Fu;
inline constexpr uint32_t kFlipX = 0xB032D6DEu;
inline constexpr uint32_t kFlipY = 0x98D89E1Du;
inline constexpr uint32_t kScatterAcross = 0x60C6465Cu;
inline constexpr uint32_t kScatterAlong = 0x48EC0D93u;
inline constexpr uint32_t kOpacity = 0x717D14D6u;
inline constexpr uint32_t kFlow = 0x596ADC15u;
inline constexpr uint32_t kForegroundBackground = 0x109A35D2u;
inline constexpr uint32_t kHue = 0xF883FD11u;
inline constexpr uint32_t kBrightness = 0xA9576C97u;
inline constexpr uint32_t kSaturation = 0xC0A9A550u;
}  // namespace dab_salt

// 1 − n / fade_steps, not below 0 (fade_steps 0 counts as 1).
float dynamics_fade(const BrushDynamics& dyn, uint64_t dab_counter);

// The value a control gives for dab counter n at pressure q (already within 0 … 1):
// Pen Pressure q, Fade the fade, anything else 1.
float dynamics_control_value(const BrushDynamics& dyn, DynamicsControl control, uint64_t dab_counter, float pressure);

// The dab colour: foreground mixed towards the dynamics' background, then hue,
// saturation and brightness jitter, all keyed by `color_key`.
std::array<float, 3> brush_dab_color(const BrushDynamics& dyn, const std::array<float, 3>& foreground,
                                     float pressure, uint64_t dab_counter, uint32_t color_key);


}  // namespace orvane
