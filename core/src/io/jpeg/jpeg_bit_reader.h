#pragma once
// The bit reader of JPEG entropy-coded data: removes stuffed zero bytes, stops at markers
// (then feeds zero bits, counted as padding) and finds restart markers.
#include <cstddef>
#include <cstdint>
#include <span>

namespace orvane {

struct JpegBitReader {
    std::span<const uint8_t> data;  // the whole file
    size_t pos = 0;
    uint64_t acc = 0;      // next unread bits at the low end
    int bits = 0;          // valid bits in acc
    int64_t padding = 0;   // zero bits appended past the data
    bool marker_reached = false;
};

// Appends bytes until more than 48 bits are held.
void refill_jpeg_bits(JpegBitReader& r);

// The next `n` bits (1 … 16) without consuming them; refills as needed.
inline uint32_t peek_jpeg_bits(JpegBitReader& r, int n) {
    if (r.bits < n) refill_jpeg_bits(r);
    return uint32_t(r.acc >> (r.bits - n)) & ((1u << n) - 1u);
}
inline void skip_jpeg_bits(JpegBitReader& r, int n) { r.bits -= n; }
// Receives `n` bits (0 … 16) as an unsigned value.
inline uint32_t receive_jpeg_bits(JpegBitReader& r, int n) {
    if (n == 0) return 0;
    const uint32_t v = peek_jpeg_bits(r, n);
    r.bits -= n;
    return v;
}
// Receives `s` bits and extends them to a signed value (EXTEND of T.81).
inline int32_t receive_extend(JpegBitReader& r, int s) {
    if (s == 0) return 0;
    const int32_t v = int32_t(receive_jpeg_bits(r, s));
    return v < (1 << (s - 1)) ? v - (1 << s) + 1 : v;
}

// True when more padding bits were appended than 16 plus the bits still held.
inline bool jpeg_reader_damaged(const JpegBitReader& r) { return r.padding > 16 + int64_t(r.bits); }

// Empties the reader and moves past the next marker, which must be RST0 … RST7.
bool restart_jpeg_scan(JpegBitReader& r);

}  // namespace orvane
