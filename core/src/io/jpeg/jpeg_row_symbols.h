#pragma once
// The sequential scan's Huffman symbols of one MCU row, made once from its blocks: the
// statistics pass counts them as they are made, and once the tables are chosen the coding
// pass turns them into bytes without the blocks, so a picture is sampled and transformed
// once for both passes. Each symbol is kept with its slot and its extra bits.
#include <cstdint>
#include <span>
#include <vector>

#include "io/jpeg/jpeg_scan_writer.h"

namespace orvane {

// One symbol: bits 0–7 the symbol, 8–10 the Huffman slot, 12–15 the count of extra bits,
// 16–31 the extra bits.
using JpegSymbol = uint32_t;

// The symbols of MCU row `my` of the sequential scan (its predictors starting at zero) in
// the order write_sequential_mcu_row codes them, appended to `out`; each one counted in
// `counts` (the slots' symbol counts).
void make_sequential_row_symbols(std::span<const JpegComponent> comps, uint32_t my, JpegMcuGrid grid,
                                 std::vector<JpegSymbol>& out, HuffmanSlots& counts);

// The bytes write_sequential_mcu_row then pad_to_byte give for the same row, appended to
// `out`; false when a symbol has no code in its slot's table.
bool code_row_symbols(const HuffmanSlots& slots, std::span<const JpegSymbol> symbols, std::vector<uint8_t>& out);

}  // namespace orvane
