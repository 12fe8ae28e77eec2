#pragma once
// The bit writer of JPEG entropy-coded data: codes enter most significant bit first and a
// 00 byte follows every FF byte. In counting mode it writes nothing and only counts the
// symbols per Huffman slot (the statistics pass).
#include <cstdint>
#include <vector>

#include "io/jpeg/jpeg_huffman.h"

namespace orvane {

class JpegBitWriter {
public:
    JpegBitWriter(HuffmanSlots& slots, bool counting) : slots_(slots), counting_(counting) {}

    bool counting() const { return counting_; }
    HuffmanSlots& slots() { return slots_; }
    // The low `count` bits of `value` (count ≤ 16). Whole bytes leave the accumulator once
    // 32 bits are held (and whenever the bytes are asked for), which gives the same bytes as
    // writing each byte as soon as it is complete.
    void put_bits(uint32_t value, int count) {
        if (counting_ || count <= 0) return;
        acc_ = (acc_ << count) | (value & ((1u << count) - 1u));
        held_ += count;
        if (held_ >= 32) flush_whole_bytes();
    }
    // Pads with 1-bits to a byte boundary.
    void pad_to_byte();
    // Appends bytes without stuffing (restart markers).
    void put_raw_byte(uint8_t b);
    // Set when a symbol was asked of a slot without a table.
    bool faulted() const { return faulted_; }
    void set_faulted() { faulted_ = true; }

    std::vector<uint8_t>& bytes() {
        flush_whole_bytes();
        return bytes_;
    }

private:
    void flush_whole_bytes();

    HuffmanSlots& slots_;
    bool counting_;
    bool faulted_ = false;
    uint64_t acc_ = 0;
    int held_ = 0;
    std::vector<uint8_t> bytes_;
};

// Appends the symbol's code from the slot's table (counting mode: counts it in the slot).
inline void emit_huffman_symbol(JpegBitWriter& w, int slot, uint8_t symbol) {
    HuffmanSlot& s = w.slots()[size_t(slot)];
    if (w.counting()) {
        ++s.counts[symbol];
        return;
    }
    if (!s.table || s.table->code_size[symbol] == 0) {
        w.set_faulted();
        return;
    }
    w.put_bits(s.table->code[symbol], s.table->code_size[symbol]);
}
// Pads to a byte and appends FF D0 + (index mod 8).
void emit_restart_marker(JpegBitWriter& w, uint32_t index);

}  // namespace orvane
