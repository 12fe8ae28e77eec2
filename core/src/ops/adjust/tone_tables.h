#pragma once
// The tone tables the tone adjustments build before their pixel pass: the gamma curve
// with a linear-start toe, the built-in tone curves, the brightness curve and contrast
// step of Brightness/Contrast and its 1025-entry table.
#include <cstddef>
#include <vector>

namespace orvane {

inline constexpr size_t kToneCurveCount = 60;
inline constexpr size_t kToneCurvePoints = 129;
inline constexpr size_t kBrightnessContrastEntries = 1025;

// x^(1/g) for x ≥ 0; for g > 1 the first d levels (d from the toe table) follow a cubic
// Hermite toe instead, so that the curve starts with a finite slope.
float gamma_with_toe(float x, float g);

// Built-in tone curve c (< 60) at x, by Catmull–Rom over its 129 samples. Curves 0 … 29
// are the brightening family of Brightness/Contrast.
float tone_curve_table_value(float x, size_t c);
// Sample j of built-in tone curve c as stored (value / 65535).
unsigned tone_curve_sample(size_t c, size_t j);

// Brightness curve of strength s ≥ 0 (at most 150 is meaningful) at x.
float tone_curve_lookup(float s, float x);
// x + (c / 50) · shape(x), the contrast shape interpolated over its 257 entries.
float contrast_curve_step(float c, float x);
// Entry k (0 … 256) of the contrast shape, in units of 1/65280.
int contrast_shape_entry(size_t k);

// 1025 entries for inputs i / 1024: the brightness curve (its inverse for negative
// brightness, |brightness| at most 150), then the contrast step (contrast clamped to
// −50 … 100), clamped to 0 … 1.
std::vector<float> brightness_contrast_table(float brightness, float contrast);

}  // namespace orvane
