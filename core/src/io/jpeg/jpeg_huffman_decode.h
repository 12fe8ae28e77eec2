#pragma once
// Huffman tables of the JPEG decoder: an 8-bit look-up table for short codes and the
// max-code search for the longer ones.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "io/jpeg/jpeg_bit_reader.h"

namespace orvane {

struct HuffmanDecodeTable {
    std::vector<uint8_t> symbols;          // in code order
    std::array<uint16_t, 256> fast{};      // code length × 256 + symbol; 0 = no short code
    std::array<int32_t, 17> max_code{};    // per length 1 … 16, −1 when none
    std::array<int32_t, 17> value_offset{};
};

// Builds the table from the 16 code-length counts and the symbols; none when a code of at
// most 8 bits would fall beyond the look-up table (an over-full table).
std::optional<HuffmanDecodeTable> build_huffman_decode_table(std::span<const uint8_t, 16> counts,
                                                             std::span<const uint8_t> symbols);

// The next symbol (0 … 255), or −1 for a code that the table does not hold.
int decode_huffman_symbol(const HuffmanDecodeTable& t, JpegBitReader& r);

}  // namespace orvane
