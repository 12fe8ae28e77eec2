#pragma once
// The bit reader of JPEG entropy-coded data: removes stuffed zero bytes, stops at markers
// (then feeds zero bits, counted as padding) and finds restart markers.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The common case of refill_jpeg_bits on a reader's state held apart (in a decoder's
// locals): when the next eight bytes hold no FF, the bytes refill_jpeg_bits would take are
// taken from one 64-bit load. False (nothing changed) otherwise. `bits` ≤ 48, no marker
// reached.
inline bool refill_plain_jpeg_bytes(const uint8_t* data, size_t size, size_t& pos, uint64_t& acc, int& bits) {
    if (pos + 8 > size) return false;
    uint64_t v;
    std::memcpy(&v, data + pos, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    const uint64_t inverted = ~v;  // a zero byte where v holds FF
    if (((inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull) != 0) return false;
    const int k = (48 - bits) / 8 + 1;  // 1 … 7 bytes
    acc = (acc << (8 * k)) | (v >> (64 - 8 * k));
    bits += 8 * k;
    pos += size_t(k);
    return true;
}

// refill_jpeg_bits with the common case inline.
inline void top_up_jpeg_bits(JpegBitReader& r) {
    if (!r.marker_reached && r.bits <= 48 && refill_plain_jpeg_bytes(r.data.data(), r.data.size(), r.pos, r.acc, r.bits))
        return;
    refill_jpeg_bits(r);
}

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
