#include "io/jpeg/jpeg_bit_writer.h"

namespace orvane {

void JpegBitWriter::put_bits(uint32_t value, int count) {
    if (counting_ || count <= 0) return;
    acc_ = (acc_ << count) | (value & ((1u << count) - 1u));
    held_ += count;
    while (held_ >= 8) {
        const uint8_t b = uint8_t((acc_ >> (held_ - 8)) & 0xFF);
        bytes_.push_back(b);
        if (b == 0xFF) bytes_.push_back(0x00);
        held_ -= 8;
    }
}

void JpegBitWriter::pad_to_byte() {
    if (held_ > 0) put_bits(0xFF, 8 - held_);
}

void JpegBitWriter::put_raw_byte(uint8_t b) {
    if (!counting_) bytes_.push_back(b);
}

void emit_huffman_symbol(JpegBitWriter& w, int slot, uint8_t symbol) {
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

void emit_restart_marker(JpegBitWriter& w, uint32_t index) {
    w.pad_to_byte();
    w.put_raw_byte(0xFF);
    w.put_raw_byte(uint8_t(0xD0 + (index % 8)));
}

}  // namespace orvane
