#pragma once
// The entropy-coding half of the JPEG encoder: the scan script's records, the use of the
// six Huffman slots, the statistics pass, the choice of tables, the DHT content and the
// entropy-coded data of sequential and progressive scans.
#include <cstdint>
#include <span>
#include <vector>

#include "io/jpeg/jpeg_bit_writer.h"
#include "io/jpeg/jpeg_component.h"
#include "io/jpeg/jpeg_huffman.h"

namespace orvane {

enum class JpegScanKind { sequential, dc, ac };

struct JpegScan {
    JpegScanKind kind = JpegScanKind::sequential;
    uint8_t ah = 0, al = 0;
    uint32_t component = 0;  // ac only: 0 Y, 1 Cb, 2 Cr
    uint8_t ac_table = 0;    // ac only: AC table 0 … 3
    uint32_t ss = 0, se = 63;
};

// Longest end-of-band run, and the buffered correction bits that force a flush.
inline constexpr uint32_t kJpegMaxEobRun = 32767;
inline constexpr size_t kJpegMaxCorrectionBits = 938;

struct EobRun {
    uint32_t run = 0;
    std::vector<uint8_t> bits;  // buffered correction bits, each 0 or 1
};

// The MCU grid of the image.
struct JpegMcuGrid {
    uint32_t mcus_per_row = 0, mcu_rows = 0;
};

void mark_used_huffman_slots(HuffmanSlots& slots, std::span<const JpegComponent> comps,
                             std::span<const JpegScan> scans);
// Adds the symbol counts of `from` to those of `into`, slot by slot.
void add_symbol_counts(HuffmanSlots& into, const HuffmanSlots& from);
// Runs every scan in counting mode (no bits) to fill the slots' symbol counts.
void count_jpeg_scan_symbols(HuffmanSlots& slots, std::span<const JpegComponent> comps,
                             std::span<const JpegScan> scans, JpegMcuGrid grid);
// Format 0: the fixed tables of the quality band for slots 0 … 3, replaced by an optimal
// table when a counted symbol has no code in it. Every other used slot: an optimal table.
void choose_huffman_tables(HuffmanSlots& slots, uint8_t format, int quality);
// Per used slot in slot order: class-and-id byte, 16 BITS bytes, the symbol list.
std::vector<uint8_t> jpeg_dht_content(const HuffmanSlots& slots);

// Writes (or counts) the entropy-coded data of one scan, padded to a whole byte.
void write_jpeg_scan(JpegBitWriter& w, std::span<const JpegComponent> comps, const JpegScan& scan,
                     JpegMcuGrid grid);

// The sequential scan in rows: MCU row `my` with its predictors starting at zero (no
// restart marker, no padding); the symbol counts of every row, counted on the pool; and the
// whole scan's data (rows coded on the pool, joined by their restart markers and appended to
// `out`), false when a symbol had no code.
void write_sequential_mcu_row(JpegBitWriter& w, std::span<const JpegComponent> comps, uint32_t my, JpegMcuGrid grid);
void count_sequential_scan_symbols(HuffmanSlots& slots, std::span<const JpegComponent> comps, JpegMcuGrid grid);
bool write_sequential_scan(HuffmanSlots& slots, std::span<const JpegComponent> comps, JpegMcuGrid grid,
                           std::vector<uint8_t>& out);

void emit_eob_run(EobRun& eob, JpegBitWriter& w, int slot);
void encode_ac_first_block(JpegBitWriter& w, const std::array<int16_t, 64>& block, uint32_t ss, uint32_t se,
                           uint32_t al, int slot, EobRun& eob);
void encode_ac_refine_block(JpegBitWriter& w, const std::array<int16_t, 64>& block, uint32_t ss, uint32_t se,
                            uint32_t al, int slot, EobRun& eob);

}  // namespace orvane
