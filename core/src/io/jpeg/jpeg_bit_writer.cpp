/*
 * Moves whole bytes from the accumulator to the output, with a 00 after each FF, and writes
 * restart markers unstuffed on a byte boundary.
 */
#include "io/jpeg/jpeg_bit_writer.h"

namespace orvane {

void JpegBitWriter::flush_whole_bytes() {
    while (held_ >= 8) {
        const uint8_t b = uint8_t((acc_ >> (held_ - 8)) & 0xFF);
        bytes_.push_back(b);
        if (b == 0xFF) bytes_.push_back(0x00);
        held_ -= 8;
    }
}

void JpegBitWriter::pad_to_byte() {
    // With 13 bits held, three 1-bits complete the second byte.
    if (held_ % 8 != 0) put_bits(0xFF, 8 - held_ % 8);
    flush_whole_bytes();
}

void JpegBitWriter::put_raw_byte(uint8_t b) {
    // Held bytes must go out first to keep their order.
    flush_whole_bytes();
    if (!counting_) bytes_.push_back(b);
}

void emit_restart_marker(JpegBitWriter& w, uint32_t index) {
    w.pad_to_byte();
    w.put_raw_byte(0xFF);
    w.put_raw_byte(uint8_t(0xD0 + (index % 8)));
}

}  // namespace orvane
