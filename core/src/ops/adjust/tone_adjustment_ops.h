#pragma once

namespace orvane {

// Attaches the tone adjustments' kernels to the registry's entries: Levels, Curves,
// Exposure, Brightness/Contrast, Posterize, Threshold, Equalize, Auto Tone, Auto Contrast,
// Auto Color and Solarize. Each builds its tables once, then maps the pixels through the
// selection-weighted walk; an id the table does not describe is left out.
void attach_tone_adjustment_kernels();

}  // namespace orvane
