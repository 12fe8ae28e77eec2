#pragma once
// The byte order of a TIFF-structured EXIF block and the fixed-width loads and stores in it.
// Loads take a position that the caller has already checked against the data.
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

enum class ExifByteOrder { Little, Big };

// "II" at the start means little-endian; anything else (normally "MM") big-endian.
inline ExifByteOrder exif_byte_order(std::span<const uint8_t> block) {
    return block.size() >= 2 && block[0] == 'I' && block[1] == 'I' ? ExifByteOrder::Little : ExifByteOrder::Big;
}

inline uint16_t exif_load_u16(std::span<const uint8_t> d, size_t pos, ExifByteOrder order) {
    return order == ExifByteOrder::Little ? uint16_t(d[pos] | (d[pos + 1] << 8))
                                          : uint16_t((d[pos] << 8) | d[pos + 1]);
}

inline uint32_t exif_load_u32(std::span<const uint8_t> d, size_t pos, ExifByteOrder order) {
    if (order == ExifByteOrder::Little)
        return uint32_t(d[pos]) | uint32_t(d[pos + 1]) << 8 | uint32_t(d[pos + 2]) << 16 | uint32_t(d[pos + 3]) << 24;
    return uint32_t(d[pos]) << 24 | uint32_t(d[pos + 1]) << 16 | uint32_t(d[pos + 2]) << 8 | uint32_t(d[pos + 3]);
}

inline void exif_append_u16(std::vector<uint8_t>& out, uint16_t v, ExifByteOrder order) {
    if (order == ExifByteOrder::Little) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    } else {
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    }
}

inline void exif_store_u32(uint8_t* dst, uint32_t v, ExifByteOrder order) {
    for (int i = 0; i < 4; ++i) {
        const int shift = order == ExifByteOrder::Little ? 8 * i : 8 * (3 - i);
        dst[i] = uint8_t(v >> shift);
    }
}

inline void exif_append_u32(std::vector<uint8_t>& out, uint32_t v, ExifByteOrder order) {
    uint8_t b[4];
    exif_store_u32(b, v, order);
    out.insert(out.end(), b, b + 4);
}

}  // namespace orvane
