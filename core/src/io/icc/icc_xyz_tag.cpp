#include "io/icc/icc_xyz_tag.h"

#include "base/numeric.h"

namespace orvane {

std::array<uint8_t, 20> icc_xyz_tag(float x, float y, float z) {
    std::array<uint8_t, 20> tag{'X', 'Y', 'Z', ' '};
    const float v[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        const uint32_t fixed = uint32_t(round_to_i32(double(v[i]) * 65536.0));
        for (int b = 0; b < 4; ++b) tag[size_t(8 + 4 * i + b)] = uint8_t(fixed >> (24 - 8 * b));
    }
    return tag;
}

}  // namespace orvane
