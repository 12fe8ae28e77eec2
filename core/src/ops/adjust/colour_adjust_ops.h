#pragma once

namespace orvane {

// Gives the colour adjustments' registry entries their kernels (Vibrance,
// Hue/Saturation, Color Balance, Black & White, Photo Filter, Channel Mixer): each
// prepares its tables once from the resolved parameters, then runs its pixel function
// through the selection-weighted pixel walk. Called by start_core after the descriptions.
void attach_colour_adjustment_kernels();

}  // namespace orvane
