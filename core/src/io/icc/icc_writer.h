#pragma once
// Writing a compact ICC version 2 display profile (matrix/TRC, D50 PCS) for a working space.
#include <cstdint>
#include <vector>

#include "io/icc/icc_working_space.h"

namespace orvane {

// The profile: header, nine tags (desc, cprt, wtpt, r/g/bXYZ, r/g/bTRC) and their data.
// 6644 bytes for Srgb, 6640 for DisplayP3, 510 for AdobeRgb, 506 for ProPhotoRgb.
std::vector<uint8_t> build_rgb_icc_profile(WorkingSpace ws);

}  // namespace orvane
