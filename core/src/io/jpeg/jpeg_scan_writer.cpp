/*
 * Codes quantised coefficient blocks as sequential or progressive JPEG scans and chooses the
 * Huffman tables they use. Slots are first marked as used, then symbols are counted, then tables
 * are chosen, and only then can real bytes be written. Counting runs the same coding functions
 * with a bit writer in counting mode, so the statistics match the symbols coded later. Sequential
 * rows are independent of each other and are counted and coded in parallel, while a progressive
 * scan runs through its blocks in order.
 */
#include "io/jpeg/jpeg_scan_writer.h"

#include <bit>
#include <cstdlib>

#include "io/jpeg/jpeg_markers.h"
#include "io/jpeg/jpeg_zigzag_masks.h"
#include "base/parallel.h"

namespace orvane {

namespace {

// DC tables take the slots from 0 and AC tables those from 2, the order jpeg_dht_content relies
// on.
inline int dc_slot(const JpegComponent& c) { return int(c.table); }
inline int ac_slot(uint32_t table) { return 2 + int(table); }

// Number of bits of |v|.
inline int magnitude_bits(int32_t v) { return int(std::bit_width(uint32_t(std::abs(v)))); }

// The size symbol's extra bits: the low bits of v, or of v − 1 when v < 0.
inline void emit_value_bits(JpegBitWriter& w, int32_t v, int size) {
    // For v = 5 and size 3 the bits are 101; for v = -5 they are the low three bits of -6, 010.
    // Size 0 sends nothing.
    if (size > 0) w.put_bits(uint32_t(v < 0 ? v - 1 : v), size);
}

// Only the difference from the component's previous value is coded: predictor 10 and v 7 give -3,
// so size 2 and bits 00. The predictor moves on even when the difference is zero.
void encode_dc(JpegBitWriter& w, int32_t v, int32_t& predictor, int slot) {
    const int32_t d = v - predictor;
    predictor = v;
    const int s = magnitude_bits(d);
    emit_huffman_symbol(w, slot, uint8_t(s));
    emit_value_bits(w, d, s);
}

void encode_sequential_ac(JpegBitWriter& w, const std::array<int16_t, 64>& b, int slot) {
    // The non-zero coefficients as bits of zig-zag positions, visited in order: the zero
    // run before each is the gap since the one before.
    uint64_t nonzero = 0;
    for (size_t k = 1; k < 64; ++k) nonzero |= uint64_t(b[kJpegZigzag[k]] != 0) << k;
    int last = 0;
    while (nonzero != 0) {
        const int k = std::countr_zero(nonzero);
        nonzero &= nonzero - 1;
        // With last 0 and k 20 the run is 19: one 0xF0 stands for sixteen zeros, and the remaining
        // 3 go into the high four bits of the next symbol, 0x32 for a size of 2.
        int run = k - last - 1;
        while (run > 15) {
            emit_huffman_symbol(w, slot, 0xF0);
            run -= 16;
        }
        const int32_t c = b[kJpegZigzag[size_t(k)]];
        const int s = magnitude_bits(c);
        emit_huffman_symbol(w, slot, uint8_t(run * 16 + s));
        emit_value_bits(w, c, s);
        last = k;
    }
    // The end of block replaces trailing zeros, so a block whose position 63 is non-zero has none.
    if (last < 63) emit_huffman_symbol(w, slot, 0x00);
}

// A later DC scan sends bare bits without Huffman symbols, so it needs no table.
bool is_first_dc(const JpegScan& s) { return s.kind == JpegScanKind::dc && s.ah == 0; }

}  // namespace

// Must run before choose_huffman_tables, which passes over unmarked slots. A progressive AC scan
// names its own table, whereas a sequential scan uses the table of each component.
void mark_used_huffman_slots(HuffmanSlots& slots, std::span<const JpegComponent> comps,
                             std::span<const JpegScan> scans) {
    for (const JpegScan& s : scans) {
        if (s.kind == JpegScanKind::sequential) {
            for (const JpegComponent& c : comps) {
                slots[size_t(dc_slot(c))].used = true;
                slots[size_t(ac_slot(c.table))].used = true;
            }
        } else if (is_first_dc(s)) {
            for (const JpegComponent& c : comps) slots[size_t(dc_slot(c))].used = true;
        } else if (s.kind == JpegScanKind::ac) {
            slots[size_t(ac_slot(s.ac_table))].used = true;
        }
    }
}

void add_symbol_counts(HuffmanSlots& into, const HuffmanSlots& from) {
    for (size_t i = 0; i < into.size(); ++i)
        for (size_t sym = 0; sym < 256; ++sym) into[i].counts[sym] += from[i].counts[sym];
}

void count_jpeg_scan_symbols(HuffmanSlots& slots, std::span<const JpegComponent> comps,
                             std::span<const JpegScan> scans, JpegMcuGrid grid) {
    // The scans are counted on the pool, each into slots of its own, added up in scan order.
    std::vector<HuffmanSlots> per_scan(scans.size());
    parallel_for_index(scans.size(), [&](size_t i) {
        if (scans[i].kind == JpegScanKind::sequential) {
            // The sequential scan is counted row by row on the pool rather than through
            // write_jpeg_scan.
            count_sequential_scan_symbols(per_scan[i], comps, grid);
            return;
        }
        JpegBitWriter counter(per_scan[i], true);
        write_jpeg_scan(counter, comps, scans[i], grid);
    });
    for (const HuffmanSlots& counts : per_scan) add_symbol_counts(slots, counts);
}

// Format 0 tries a fixed table for slots 0 to 3 and keeps it only if it has a code for every
// symbol that was counted; other used slots, and those it fails, get a table built from their
// counts. The counts must therefore be complete.
void choose_huffman_tables(HuffmanSlots& slots, uint8_t format, int quality) {
    const int band = jpeg_fixed_huffman_band(quality);
    for (size_t i = 0; i < slots.size(); ++i) {
        HuffmanSlot& slot = slots[i];
        if (!slot.used) continue;
        if (format == 0 && i < 4) {
            HuffmanCodeTable fixed = jpeg_fixed_huffman_table(band, int(i));
            bool covers = true;
            for (size_t sym = 0; sym < 256; ++sym)
                if (slot.counts[sym] != 0 && fixed.code_size[sym] == 0) covers = false;
            if (covers) {
                slot.table = std::move(fixed);
                continue;
            }
        }
        slot.table = build_optimal_huffman_table(slot.counts);
    }
}

std::vector<uint8_t> jpeg_dht_content(const HuffmanSlots& slots) {
    // Indexed by slot: the high four bits are the class, 0 for DC and 1 for AC, and the low four
    // the table id, so slot 3 gives 0x11.
    static constexpr uint8_t kClassAndId[6] = {0x00, 0x01, 0x10, 0x11, 0x12, 0x13};
    std::vector<uint8_t> out;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].used || !slots[i].table) continue;
        const HuffmanCodeTable& t = *slots[i].table;
        out.push_back(kClassAndId[i]);
        out.insert(out.end(), t.bits.begin(), t.bits.end());
        out.insert(out.end(), t.values.begin(), t.values.end());
    }
    return out;
}

// Sends the run of finished blocks, then the correction bits saved up for them. A run of 5 has n =
// 2: symbol 0x20, then the low bits 01, the leading 1 being implied. With no run and no bits
// nothing is written, so callers need not check first.
void emit_eob_run(EobRun& eob, JpegBitWriter& w, int slot) {
    if (eob.run > 0) {
        const int n = int(std::bit_width(eob.run)) - 1;
        emit_huffman_symbol(w, slot, uint8_t(n * 16));
        if (n > 0) w.put_bits(eob.run, n);
    }
    for (uint8_t bit : eob.bits) w.put_bits(bit, 1);
    eob.run = 0;
    eob.bits.clear();
}

namespace {

// Bits k of the two masks, for zig-zag positions ss … se: |coefficient| >> al is at least 1
// (`at_least_one`) and more than 1 (`more_than_one`).
struct MagnitudeMasks {
    uint64_t at_least_one = 0, more_than_one = 0;
};

MagnitudeMasks magnitude_masks(const std::array<int16_t, 64>& b, uint32_t ss, uint32_t se, uint32_t al) {
    // A magnitude shifted by al is at least 1 exactly when it reaches 1 << al, and above 1 when it
    // reaches 2 << al.
    const ZigzagMasks z = zigzag_magnitude_masks(b, int32_t(1) << al, int32_t(2) << al);
    // For ss 1 and se 5 the band is 0x3E. The case of se 63 is apart because shifting a 64-bit
    // value by 64 is undefined.
    const uint64_t band = (se >= 63 ? ~uint64_t(0) : (uint64_t(1) << (se + 1)) - 1) & ~((uint64_t(1) << ss) - 1);
    return {z.first & band, z.second & band};
}

}  // namespace

void encode_ac_first_block(JpegBitWriter& w, const std::array<int16_t, 64>& b, uint32_t ss, uint32_t se,
                           uint32_t al, int slot, EobRun& eob) {
    // Only the coefficients that are not zero at this shift are visited; the zeros between
    // them are the run.
    uint64_t left = magnitude_masks(b, ss, se, al).at_least_one;
    // One before the band, so that zeros starting at ss are counted in the first run.
    int last = int(ss) - 1;
    while (left != 0) {
        const int k = std::countr_zero(left);
        left &= left - 1;
        int run = k - last - 1;
        last = k;
        const int32_t c = b[kJpegZigzag[size_t(k)]];
        // The magnitude is shifted, not the signed value, so that it rounds towards zero: -5 at al
        // 1 becomes -2, where a signed shift would give -3.
        const int32_t mag = std::abs(c) >> al;
        const int32_t v = c < 0 ? -mag : mag;
        // The open run covers earlier blocks, so it has to go out before this block's first
        // symbol.
        emit_eob_run(eob, w, slot);
        while (run > 15) {
            emit_huffman_symbol(w, slot, 0xF0);
            run -= 16;
        }
        const int s = magnitude_bits(v);
        emit_huffman_symbol(w, slot, uint8_t(run * 16 + s));
        emit_value_bits(w, v, s);
    }
    // Trailing zeros are not coded here but lengthen the run shared with the following blocks,
    // which is sent once it reaches the limit.
    if (last < int(se)) {
        ++eob.run;
        if (eob.run == kJpegMaxEobRun) emit_eob_run(eob, w, slot);
    }
}

void encode_ac_refine_block(JpegBitWriter& w, const std::array<int16_t, 64>& b, uint32_t ss, uint32_t se,
                            uint32_t al, int slot, EobRun& eob) {
    // Positions already non-zero before this scan (magnitude above 1) give a correction bit
    // each; those that become non-zero now (magnitude 1) a symbol; the zeros between them
    // count into the run. Only the first two kinds are visited.
    const MagnitudeMasks m = magnitude_masks(b, ss, se, al);
    const uint64_t newly = m.at_least_one & ~m.more_than_one;
    // The last position that becomes non-zero now. Beyond it no 0xF0 is needed, as the end-of-band
    // run covers the remaining zeros.
    const uint32_t end_of_band = newly == 0 ? 0u : uint32_t(63 - std::countl_zero(newly));
    uint8_t pending[64];  // correction bits of this block not yet sent
    size_t n_pending = 0;
    int run = 0;
    int last = int(ss) - 1;
    for (uint64_t left = m.at_least_one; left != 0; left &= left - 1) {
        const uint32_t k = uint32_t(std::countr_zero(left));
        // Coefficients that only get a correction bit do not reset the run: zeros on both sides of
        // one add up.
        run += int(k) - last - 1;
        last = int(k);
        while (run > 15 && k <= end_of_band) {
            // The order matters: the earlier blocks' run and their bits, then the 0xF0, then this
            // block's bits for the positions it passed over.
            emit_eob_run(eob, w, slot);
            emit_huffman_symbol(w, slot, 0xF0);
            run -= 16;
            for (size_t i = 0; i < n_pending; ++i) w.put_bits(pending[i], 1);
            n_pending = 0;
        }
        const int16_t c = b[kJpegZigzag[k]];
        if ((m.more_than_one >> k) & 1) {
            // Only the bit at al is new: a magnitude of 6 at al 1 is 3 after the shift and sends
            // 1.
            pending[n_pending++] = uint8_t((std::abs(int32_t(c)) >> al) & 1);
            continue;
        }
        emit_eob_run(eob, w, slot);
        // The size is always 1 because the shifted magnitude is 1; the single bit after it is the
        // sign, 1 for positive.
        emit_huffman_symbol(w, slot, uint8_t(run * 16 + 1));
        w.put_bits(c < 0 ? 0u : 1u, 1);
        for (size_t i = 0; i < n_pending; ++i) w.put_bits(pending[i], 1);
        n_pending = 0;
        run = 0;
    }
    run += int(se) - last;
    // Correction bits alone also make the block join the run, for instance when position se is
    // already non-zero and no zeros precede it.
    if (run > 0 || n_pending > 0) {
        ++eob.run;
        eob.bits.insert(eob.bits.end(), pending, pending + n_pending);
        // Flushed on either limit, so neither the run nor its saved bits grow on unchecked from
        // block to block.
        if (eob.run == kJpegMaxEobRun || eob.bits.size() >= kJpegMaxCorrectionBits) emit_eob_run(eob, w, slot);
    }
}

// An AC scan covers one component's blocks row by row, a sequential scan puts a restart marker
// between MCU rows, and a DC scan interleaves the components by MCU.
void write_jpeg_scan(JpegBitWriter& w, std::span<const JpegComponent> comps, const JpegScan& scan,
                     JpegMcuGrid grid) {
    if (scan.kind == JpegScanKind::ac) {
        const JpegComponent& c = comps[scan.component];
        const int slot = ac_slot(scan.ac_table);
        EobRun eob;
        for (uint32_t row = 0; row < c.blocks_high; ++row)
            for (uint32_t col = 0; col < c.blocks_wide; ++col) {
                // Rows are blocks_per_row apart in storage, though only blocks_wide of them are
                // coded.
                const auto& b = c.blocks[size_t(row) * c.blocks_per_row + col];
                if (scan.ah == 0)
                    encode_ac_first_block(w, b, scan.ss, scan.se, scan.al, slot, eob);
                else
                    encode_ac_refine_block(w, b, scan.ss, scan.se, scan.al, slot, eob);
            }
        // Without this the blocks of a run still open at the end of the scan would be lost; it has
        // to precede the padding.
        emit_eob_run(eob, w, slot);
        w.pad_to_byte();
        return;
    }
    if (scan.kind == JpegScanKind::sequential) {
        for (uint32_t my = 0; my < grid.mcu_rows; ++my) {
            if (my > 0) emit_restart_marker(w, my - 1);
            write_sequential_mcu_row(w, comps, my, grid);
        }
        w.pad_to_byte();
        return;
    }
    // Unlike in the sequential scan, these predictors carry on across MCU rows, as no restart
    // marker comes between them.
    int32_t predictors[3] = {0, 0, 0};
    for (uint32_t my = 0; my < grid.mcu_rows; ++my) {
        for (uint32_t mx = 0; mx < grid.mcus_per_row; ++mx) {
            for (size_t ci = 0; ci < comps.size(); ++ci) {
                const JpegComponent& c = comps[ci];
                const uint32_t s = c.sampling;
                for (uint32_t v = 0; v < s; ++v)
                    for (uint32_t h = 0; h < s; ++h) {
                        // With sampling 2, MCU column 3 covers block columns 6 and 7.
                        const auto& b = c.blocks[size_t(s * my + v) * c.blocks_per_row + (s * mx + h)];
                        // The signed shift rounds down, which fits the later bits: -5 at al 1 is
                        // sent as -3, and the next scan's low bit 1 gives -3 * 2 + 1 = -5.
                        if (scan.ah == 0)
                            encode_dc(w, int32_t(b[0]) >> scan.al, predictors[ci], dc_slot(c));
                        else
                            w.put_bits(uint32_t((int32_t(b[0]) >> scan.al) & 1), 1);
                    }
            }
        }
    }
    w.pad_to_byte();
}

void write_sequential_mcu_row(JpegBitWriter& w, std::span<const JpegComponent> comps, uint32_t my, JpegMcuGrid grid) {
    // Starting each row at zero is what makes rows independent, and it agrees with the restart
    // marker before each later row.
    int32_t predictors[3] = {0, 0, 0};
    for_each_sequential_block(comps, my, grid, [&](size_t ci, const std::array<int16_t, 64>& b) {
        encode_dc(w, b[0], predictors[ci], dc_slot(comps[ci]));
        encode_sequential_ac(w, b, ac_slot(comps[ci].table));
    });
}

void count_sequential_scan_symbols(HuffmanSlots& slots, std::span<const JpegComponent> comps, JpegMcuGrid grid) {
    // Counts are sums, so the rows may be counted in any order; each row counts into slots
    // of its own, added up in row order.
    std::vector<HuffmanSlots> rows(grid.mcu_rows);
    parallel_for_index(grid.mcu_rows, [&](size_t my) {
        JpegBitWriter counter(rows[my], true);
        write_sequential_mcu_row(counter, comps, uint32_t(my), grid);
    });
    for (const HuffmanSlots& row : rows) add_symbol_counts(slots, row);
}

// Needs the tables already chosen in `slots`. A row that faults makes the result false, but its
// bytes and those of the other rows are still appended.
bool write_sequential_scan(HuffmanSlots& slots, std::span<const JpegComponent> comps, JpegMcuGrid grid,
                           std::vector<uint8_t>& out) {
    // Every row after the first follows a restart marker and starts on a whole byte with its
    // predictors at zero, so the rows are coded apart and joined in order.
    struct Row {
        std::vector<uint8_t> bytes;
        bool faulted = false;
    };
    std::vector<Row> rows = parallel_collect(grid.mcu_rows, [&](size_t my) {
        JpegBitWriter w(slots, false);
        write_sequential_mcu_row(w, comps, uint32_t(my), grid);
        // A marker must start on a whole byte, so each row is padded before the rows are joined.
        w.pad_to_byte();
        return Row{std::move(w.bytes()), w.faulted()};
    });
    bool ok = true;
    for (size_t my = 0; my < rows.size(); ++my) {
        if (my > 0) {
            out.push_back(0xFF);
            // The marker number cycles through eight: row 1 follows D0, row 8 follows D7 and row 9
            // follows D0 again.
            out.push_back(uint8_t(0xD0 + ((my - 1) % 8)));
        }
        out.insert(out.end(), rows[my].bytes.begin(), rows[my].bytes.end());
        ok = ok && !rows[my].faulted;
    }
    return ok;
}

}  // namespace orvane
