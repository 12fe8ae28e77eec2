#pragma once
// Three-dimensional colour lookup tables as .cube texts hold them, and their trilinear
// sampling.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "pixels/rgb.h"

namespace orvane {

// Points per axis a table may have.
inline constexpr size_t kMinCubeSize = 2;
inline constexpr size_t kMaxCubeSize = 256;

// One parsed table; immutable once built, shared between the look library and the passes
// running with it.
struct CubeLut {
    // size³ output colours; red input index fastest, then green, then blue.
    std::vector<Rgb> entries;
    size_t size = 0;
    std::array<float, 3> domain_min{0.f, 0.f, 0.f};
    std::array<float, 3> domain_max{1.f, 1.f, 1.f};
};

// Whether the word reads whole as a finite 32-bit float (std::from_chars, one leading
// "+" allowed); the value into `out`.
bool read_cube_number(std::string_view word, float& out);

// Lines at line feeds (a carriage return before one dropped), trimmed of white space;
// blank and "#" lines skipped. Keywords TITLE, DOMAIN_MIN, DOMAIN_MAX, LUT_3D_SIZE,
// LUT_3D_INPUT_RANGE, LUT_1D_SIZE; any other line is an entry when exactly three of its
// words are numbers. Fails with "1D LUTs are not supported" at a LUT_1D_SIZE line, and
// with "not a valid 3D .cube file" unless the size lies in 2 … 256 and there are exactly
// size³ entries (at once when more entries come than the largest table holds).
Result<CubeLut> parse_cube_lut(std::string_view text);

// The table's colour at `c`, blended trilinearly between the eight grid points around it
// (the input mapped through the domain and held to it). May lie outside 0 … 1 when the
// entries do.
Rgb sample_lut_trilinear(const CubeLut& lut, const Rgb& c);

}  // namespace orvane
