#pragma once
// The encoder of one ICC 'XYZ ' tag, shared by the profile writer and the PSD writer.
#include <array>
#include <cstdint>

namespace orvane {

// "XYZ ", four zero bytes, then X, Y and Z as big-endian s15Fixed16 (× 65536, rounded
// half away from zero, saturated; NaN gives 0).
std::array<uint8_t, 20> icc_xyz_tag(float x, float y, float z);

}  // namespace orvane
