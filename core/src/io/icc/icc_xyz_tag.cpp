/*
 * Builds the tag in a growable buffer, then copies it into a fixed array.
 */
#include "io/icc/icc_xyz_tag.h"

#include <algorithm>
#include <vector>

#include "base/byte_writer.h"
#include "base/numeric.h"

namespace orvane {

std::array<uint8_t, 20> icc_xyz_tag(float x, float y, float z) {
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.put_text("XYZ ");
    w.put_zeros(4);
    for (float v : {x, y, z}) w.put_i32_be(round_to_i32(double(v) * 65536.0));
    std::array<uint8_t, 20> tag;
    // 4 + 4 + 3 × 4 bytes were written, exactly the 20 the array holds.
    std::copy(bytes.begin(), bytes.end(), tag.begin());
    return tag;
}

}  // namespace orvane
