#include "io/jpeg/jpeg_zigzag_masks.h"

#include "io/jpeg/jpeg_markers.h"

namespace orvane {

namespace {

// For byte b of a natural-order mask: its eight bits moved to their zig-zag positions.
struct ZigzagBits {
    std::array<std::array<uint64_t, 256>, 8> of_byte{};
    ZigzagBits() {
        std::array<int, 64> position{};
        for (int k = 0; k < 64; ++k) position[kJpegZigzag[size_t(k)]] = k;
        for (size_t b = 0; b < 8; ++b)
            for (uint32_t v = 0; v < 256; ++v)
                for (uint32_t bit = 0; bit < 8; ++bit)
                    if (v & (1u << bit)) of_byte[b][v] |= 1ull << position[b * 8 + bit];
    }
};

const ZigzagBits& zigzag_bits() {
    static const ZigzagBits z;
    return z;
}

// Eight flags of 0 or 1 (byte i the flag of coefficient i) as the bits of one byte.
inline uint64_t flag_bits(const uint8_t* flags) {
    uint64_t x;
    std::memcpy(&x, flags, sizeof x);
    // Byte i moved to bit 56 + i; no two partial products meet, so nothing carries.
    return (x * 0x0102040810204080ull) >> 56;
}

inline uint64_t to_zigzag(const uint8_t* flags, const ZigzagBits& z) {
    uint64_t mask = 0;
    for (size_t i = 0; i < 8; ++i) mask |= z.of_byte[i][flag_bits(flags + 8 * i)];
    return mask;
}

}  // namespace

uint64_t zigzag_nonzero_mask(const std::array<int16_t, 64>& block) {
    uint8_t nonzero[64];
    for (size_t i = 0; i < 64; ++i) nonzero[i] = uint8_t(block[i] != 0);
    return to_zigzag(nonzero, zigzag_bits());
}

ZigzagMasks zigzag_magnitude_masks(const std::array<int16_t, 64>& block, int32_t first_threshold,
                                   int32_t second_threshold) {
    // Natural order first, a loop the compiler turns into vector compares.
    uint8_t first[64], second[64];
    for (size_t i = 0; i < 64; ++i) {
        const int32_t a = std::abs(int32_t(block[i]));
        first[i] = uint8_t(a >= first_threshold);
        second[i] = uint8_t(a >= second_threshold);
    }
    const ZigzagBits& z = zigzag_bits();
    return {to_zigzag(first, z), to_zigzag(second, z)};
}

}  // namespace orvane
