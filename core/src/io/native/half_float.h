#pragma once
// IEEE 754 binary32 <-> binary16 conversion, round to nearest with ties to even. The
// portable conversion and the processor's F16C instructions give the same bits; the
// batch functions use F16C when the processor has it (checked once, at run time).
#include <cstdint>
#include <span>

namespace orvane {

// One sample, portable. NaNs stay (quiet) NaNs; magnitudes from 65,520 up give infinity.
uint16_t float_to_half_bits(float value);
float half_bits_to_float(uint16_t code);

enum class HalfConversionPath { Portable, F16c };

// Whether this processor (and its operating system) can run the path.
bool half_conversion_path_available(HalfConversionPath path);
// F16C when available, else Portable; decided on the first call and kept.
HalfConversionPath preferred_half_conversion_path();

// Batch conversions; `out` must be at least as long as `in`. The path must be available.
void floats_to_half_bits(std::span<const float> in, std::span<uint16_t> out,
                         HalfConversionPath path = preferred_half_conversion_path());
// The codes split into byte planes, as tile entries store them: each code's high byte to
// `high`, its low byte to `low` (both at least as long as `in`).
void floats_to_half_planes(std::span<const float> in, std::span<uint8_t> high, std::span<uint8_t> low,
                           HalfConversionPath path = preferred_half_conversion_path());
void half_bits_to_floats(std::span<const uint16_t> in, std::span<float> out,
                         HalfConversionPath path = preferred_half_conversion_path());

}  // namespace orvane
