/*
 * Holds the zig-zag lookup table and writes length-prefixed marker segments onto the end of a byte
 * vector.
 */
#include "io/jpeg/jpeg_markers.h"

#include <cassert>

#include "base/byte_writer.h"

namespace orvane {

const std::array<uint8_t, 80> kJpegZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33,
    40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36,
    29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54,
    47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63,
};

void append_jpeg_segment(std::vector<uint8_t>& out, uint8_t marker, std::span<const uint8_t> payload) {
    assert(payload.size() <= 65533);
    ByteWriter w(out);
    w.put_u8(0xFF);
    w.put_u8(marker);
    // The length counts its own two bytes but not the marker: 5 payload bytes give 7, and 65533
    // give 65535, the 16-bit limit.
    w.put_u16_be(uint16_t(payload.size() + 2));
    w.put_bytes(payload);
}

}  // namespace orvane
