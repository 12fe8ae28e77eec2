#pragma once
// The sequential scan's Huffman symbols of one MCU row, made once from its blocks: the
// statistics pass counts them as they are made, and once the tables are chosen the coding
// pass turns them into bytes without the blocks, so a picture is sampled and transformed
// once for both passes. A picture's symbols are held until its tables are chosen, beside
// its pixels, so they are packed as bits: each symbol's 8 bits, most significant first,
// then as many extra bits as its size says (a DC symbol is its size, an AC symbol's size
// is its low four bits). Which Huffman slot a symbol is coded in follows from its place:
// each block of an MCU in order (jpeg_mcu_slots), its DC symbol, then its AC symbols up
// to its end of block or its last coefficient.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "io/jpeg/jpeg_scan_writer.h"

namespace orvane {

// The Huffman slots of one MCU's blocks in scan order: {DC slot, AC slot} per block.
using JpegMcuSlots = std::vector<std::array<uint8_t, 2>>;

// The slots of the components' blocks in a sequential scan's MCU (sampling² blocks each).
JpegMcuSlots jpeg_mcu_slots(std::span<const JpegComponent> comps);

// The packed symbols of MCU row `my` of the sequential scan (its predictors starting at
// zero) in the order write_sequential_mcu_row codes them, written at the front of
// `scratch` (grown when it could be too short, never shrunk); each one counted in `counts`
// (the slots' symbol counts). Returns the number of bytes written.
size_t make_sequential_row_symbols(std::span<const JpegComponent> comps, uint32_t my, JpegMcuGrid grid,
                                   std::vector<uint8_t>& scratch, HuffmanSlots& counts);

// The bytes write_sequential_mcu_row then pad_to_byte give for a row of `mcus` MCUs whose
// packed symbols are `symbols`, appended to `out`; false when a symbol has no code in its
// slot's table.
bool code_row_symbols(const HuffmanSlots& slots, const JpegMcuSlots& mcu, uint32_t mcus,
                      std::span<const uint8_t> symbols, std::vector<uint8_t>& out);

}  // namespace orvane
