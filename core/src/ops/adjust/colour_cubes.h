#pragma once
// The colour lookup cubes of Vibrance: sixteen built-in 33 × 33 × 33 byte cubes (Vibrance
// and Saturation, each raising and lowering, at strengths 25, 50, 75 and 100), the blend
// of two of them for a given amount, and the tetrahedral lookup of a pixel.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pixels/pixel.h"

namespace orvane {

inline constexpr size_t kCubeSide = 33;
inline constexpr size_t kCubePoints = kCubeSide * kCubeSide * kCubeSide;

enum class CubeKind { Vibrance, Saturation };

// A blended cube: three floats (levels / 255) per lattice point, point (r, g, b) at
// (r · 33 + g) · 33 + b; lattice step n stands for level 8 n (n < 32) and 255 (n = 32).
struct ColorCube {
    std::vector<float> rgb;  // kCubePoints · 3
};

// The built-in cube of a kind, raising or lowering, strength index 0 … 3 (25 … 100):
// three bytes per lattice point, in the layout above. Built once from a fixed formula.
std::span<const uint8_t> builtin_color_cube(CubeKind kind, bool raising, size_t strength);

// The cube for an amount (clamped to −100 … 100): none when |amount| < 0.5.
std::optional<ColorCube> blend_color_lut(CubeKind kind, float amount);

// The pixel looked up in the cube by tetrahedral interpolation, clamped; alpha kept.
Rgba apply_color_cube(const ColorCube& cube, const Rgba& p);

// Vibrance: the vibrance cube, then the saturation cube; an absent cube is skipped.
Rgba vibrance_pixel(const std::optional<ColorCube>& vibrance, const std::optional<ColorCube>& saturation,
                    const Rgba& p);

}  // namespace orvane
