/*
 * A read first asks take whether its bytes are there, and only then touches data_ and moves pos_.
 * Once a failure is recorded, take refuses everything, so the reads built on it yield zeros or
 * empty values until a caller looks at status. Multi-byte numbers are assembled high byte first.
 */
#include "io/psd/psd_cursor.h"

#include <bit>
#include <cstring>

namespace orvane {

CoreError psd_error(std::string_view text) { return CoreError::format("PSD: " + std::string(text)); }

void PsdCursor::fail(std::string_view text) {
    if (!failure_) failure_ = std::string(text);
}

Status PsdCursor::status() const {
    if (failure_) return psd_error(*failure_);
    return {};
}

bool PsdCursor::take(uint64_t n) {
    if (!ok()) return false;
    // Comparing n with the bytes left cannot wrap, whereas pos_ + n could for a huge 64-bit n. The
    // first test keeps the subtraction from underflowing after set_position went past the end.
    if (pos_ > data_.size() || n > data_.size() - pos_) {
        fail("truncated file");
        return false;
    }
    return true;
}

uint8_t PsdCursor::read_u8() {
    if (!take(1)) return 0;
    return data_[pos_++];
}

uint16_t PsdCursor::read_u16() {
    if (!take(2)) return 0;
    const uint16_t v = uint16_t((data_[pos_] << 8) | data_[pos_ + 1]);
    pos_ += 2;
    return v;
}

uint32_t PsdCursor::read_u32() {
    if (!take(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | data_[pos_ + i];
    pos_ += 4;
    return v;
}

uint64_t PsdCursor::read_u64() {
    if (!take(8)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | data_[pos_ + i];
    pos_ += 8;
    return v;
}

double PsdCursor::read_f64() { return std::bit_cast<double>(read_u64()); }

std::span<const uint8_t> PsdCursor::read_bytes(uint64_t n) {
    if (!take(n)) return {};
    const std::span<const uint8_t> out = data_.subspan(size_t(pos_), size_t(n));
    pos_ += n;
    return out;
}

Rect PsdCursor::read_rect() {
    const int32_t top = read_i32();
    const int32_t left = read_i32();
    const int32_t bottom = read_i32();
    const int32_t right = read_i32();
    if (!ok()) return {};
    const int64_t h = int64_t(bottom) - top;
    const int64_t w = int64_t(right) - left;
    // A rectangle of zero height passes the pixel limit at any width, so the sides need their own
    // INT32_MAX tests before they are narrowed.
    if (h < 0 || w < 0 || uint64_t(h) * uint64_t(w) > kPsdMaxRectPixels || w > INT32_MAX || h > INT32_MAX) {
        fail("bad rectangle");
        return {};
    }
    return Rect{left, top, int32_t(w), int32_t(h)};
}

std::string latin1_to_utf8(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (uint8_t b : bytes) {
        if (b < 0x80) {
            out.push_back(char(b));
        } else {
            // For example, 0xE9 becomes 0xC3 0xA9.
            out.push_back(char(0xC0 | (b >> 6)));
            out.push_back(char(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

std::string PsdCursor::read_pascal_name() {
    const uint64_t start = pos_;
    const uint8_t k = read_u8();
    const std::span<const uint8_t> raw = read_bytes(k);
    if (!ok()) return {};
    const uint64_t used = 1 + uint64_t(k);
    // The length byte counts towards the padding: k = 4 uses 5 bytes, so the position ends 8 past
    // start.
    pos_ = start + (used + 3) / 4 * 4;
    return latin1_to_utf8(raw);
}

}  // namespace orvane
