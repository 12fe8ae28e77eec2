#pragma once
// The pixel density written into exported PNG (pHYs) and JPEG (JFIF APP0) bytes.
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

// dpi > 0 else 72, clamped to 1 … 65535.
float export_file_dpi(float dpi);

// The PNG rebuilt as signature + IHDR, one new pHYs (round(dpi ÷ 0.0254) per metre),
// then every later chunk but the old pHYs ones; unchanged when there is no IHDR first.
std::vector<uint8_t> set_png_density(std::span<const uint8_t> png, float dpi);

// The JFIF APP0 patched to units 1 and density round(dpi), or one inserted after SOI.
std::vector<uint8_t> set_jpeg_density(std::span<const uint8_t> jpeg, float dpi);
// The same on the file itself: patched where it lies when it has the APP0 (no copy of a
// large file is made).
void set_jpeg_density_in_place(std::vector<uint8_t>& jpeg, float dpi);

}  // namespace orvane
