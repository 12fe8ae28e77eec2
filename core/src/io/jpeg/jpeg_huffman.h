#pragma once
// Huffman code tables of the JPEG encoder: canonical codes from BITS and symbol lists,
// optimal tables from symbol statistics, the fixed tables chosen by quality band, and the
// six table slots shared by all scans of one file.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvane {

struct HuffmanCodeTable {
    std::vector<uint8_t> values;           // HUFFVAL: symbols in code order
    std::array<uint8_t, 16> bits{};        // BITS: number of codes of length 1 … 16
    std::array<uint16_t, 256> code{};      // per symbol: its code
    std::array<uint8_t, 256> code_size{};  // per symbol: its code length, 0 = no code
};

// Slot t (0, 1) is DC table t; slot 2 + t (t = 0 … 3) is AC table t.
struct HuffmanSlot {
    std::optional<HuffmanCodeTable> table;
    bool used = false;
    std::array<uint32_t, 256> counts{};
};
using HuffmanSlots = std::array<HuffmanSlot, 6>;

// Canonical codes (code 0 for the first symbol, +1 per symbol, doubled at each new length).
HuffmanCodeTable huffman_code_table(const std::array<uint8_t, 16>& bits, std::span<const uint8_t> values);

// For each length 1 … the longest, the symbols 0 … 255 of that length in increasing order.
// `code_sizes` holds one entry per symbol (at most 257; entries beyond 255 are left out).
std::vector<uint8_t> huffman_values_by_length(std::span<const int> code_sizes);

// The optimal table of T.81 Annex K.2 for the 256 symbol counts, limited to 16-bit codes.
HuffmanCodeTable build_optimal_huffman_table(const std::array<uint32_t, 256>& counts);

// Quality band of the fixed baseline tables: 0 for quality 0 … 2, 1 for 3 … 5, 2 for 6 … 10,
// 3 for 11, 4 for 12 (and above).
int jpeg_fixed_huffman_band(int quality);
// The fixed table of a band for slot 0 (DC luma), 1 (DC chroma), 2 (AC luma) or 3 (AC chroma).
HuffmanCodeTable jpeg_fixed_huffman_table(int band, int slot);

}  // namespace orvane
