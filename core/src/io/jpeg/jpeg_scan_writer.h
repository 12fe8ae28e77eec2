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
// Calls f(component index, block) for every block of MCU row `my` in the order the
// sequential scan codes them: MCU by MCU, component by component, rows then columns.
template <class F>
void for_each_sequential_block(std::span<const JpegComponent> comps, uint32_t my, JpegMcuGrid grid, F&& f) {
    for (uint32_t mx = 0; mx < grid.mcus_per_row; ++mx)
        for (size_t ci = 0; ci < comps.size(); ++ci) {
            const JpegComponent& c = comps[ci];
            const uint32_t s = c.sampling;
            for (uint32_t v = 0; v < s; ++v)
                for (uint32_t h = 0; h < s; ++h) f(ci, c.blocks[size_t(s * my + v) * c.blocks_per_row + (s * mx + h)]);
        }
}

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
