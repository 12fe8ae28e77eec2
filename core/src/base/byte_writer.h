#pragma once
// Appending fixed-width values to a byte vector in either byte order, and patching one
// over bytes written earlier (lengths and offsets known only later). A patch that does
// not lie wholly inside the vector writes nothing and sets a fault that stays.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/byte_order.h"

namespace orvane {

class ByteWriter {
public:
    // Appends to `out`, after whatever it already holds; `out` must outlive the writer.
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

    // The offset the next value goes to: the vector's size.
    size_t position() const { return out_.size(); }
    // False once a patch fell outside the vector.
    bool ok() const { return !fault_; }

    template <ByteValue T>
    void put(T value, ByteOrder order) {
        const size_t at = out_.size();
        out_.resize(at + sizeof(T));
        byte_order_detail::store<T>(out_.data() + at, value, order);
    }
    template <ByteValue T>
    void patch(size_t at, T value, ByteOrder order) {
        if (!fits(at, sizeof(T))) {
            fault_ = true;
            return;
        }
        byte_order_detail::store<T>(out_.data() + at, value, order);
    }

    void put_bytes(std::span<const uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    void put_text(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
    void put_zeros(size_t n) { out_.insert(out_.end(), n, uint8_t(0)); }
    // Zeros up to the next multiple of `alignment` bytes.
    void pad_to(size_t alignment) { put_zeros((alignment - out_.size() % alignment) % alignment); }

    void put_u8(uint8_t v) { out_.push_back(v); }
    void put_i8(int8_t v) { out_.push_back(uint8_t(v)); }
    void put_u16_le(uint16_t v) { put(v, ByteOrder::Little); }
    void put_u16_be(uint16_t v) { put(v, ByteOrder::Big); }
    void put_u16(uint16_t v, ByteOrder order) { put(v, order); }
    void put_i16_le(int16_t v) { put(v, ByteOrder::Little); }
    void put_i16_be(int16_t v) { put(v, ByteOrder::Big); }
    void put_i16(int16_t v, ByteOrder order) { put(v, order); }
    void put_u32_le(uint32_t v) { put(v, ByteOrder::Little); }
    void put_u32_be(uint32_t v) { put(v, ByteOrder::Big); }
    void put_u32(uint32_t v, ByteOrder order) { put(v, order); }
    void put_i32_le(int32_t v) { put(v, ByteOrder::Little); }
    void put_i32_be(int32_t v) { put(v, ByteOrder::Big); }
    void put_i32(int32_t v, ByteOrder order) { put(v, order); }
    void put_u64_le(uint64_t v) { put(v, ByteOrder::Little); }
    void put_u64_be(uint64_t v) { put(v, ByteOrder::Big); }
    void put_u64(uint64_t v, ByteOrder order) { put(v, order); }
    void put_i64_le(int64_t v) { put(v, ByteOrder::Little); }
    void put_i64_be(int64_t v) { put(v, ByteOrder::Big); }
    void put_i64(int64_t v, ByteOrder order) { put(v, order); }
    void put_f32_le(float v) { put(v, ByteOrder::Little); }
    void put_f32_be(float v) { put(v, ByteOrder::Big); }
    void put_f32(float v, ByteOrder order) { put(v, order); }
    void put_f64_le(double v) { put(v, ByteOrder::Little); }
    void put_f64_be(double v) { put(v, ByteOrder::Big); }
    void put_f64(double v, ByteOrder order) { put(v, order); }

    // Signed and floating values patch through patch<T>.
    void patch_bytes(size_t at, std::span<const uint8_t> bytes);
    void patch_text(size_t at, std::string_view text);
    void patch_u8(size_t at, uint8_t v) { patch(at, v, ByteOrder::Big); }
    void patch_u16_le(size_t at, uint16_t v) { patch(at, v, ByteOrder::Little); }
    void patch_u16_be(size_t at, uint16_t v) { patch(at, v, ByteOrder::Big); }
    void patch_u16(size_t at, uint16_t v, ByteOrder order) { patch(at, v, order); }
    void patch_u32_le(size_t at, uint32_t v) { patch(at, v, ByteOrder::Little); }
    void patch_u32_be(size_t at, uint32_t v) { patch(at, v, ByteOrder::Big); }
    void patch_u32(size_t at, uint32_t v, ByteOrder order) { patch(at, v, order); }
    void patch_u64_le(size_t at, uint64_t v) { patch(at, v, ByteOrder::Little); }
    void patch_u64_be(size_t at, uint64_t v) { patch(at, v, ByteOrder::Big); }
    void patch_u64(size_t at, uint64_t v, ByteOrder order) { patch(at, v, order); }

private:
    bool fits(size_t at, size_t n) const { return at <= out_.size() && n <= out_.size() - at; }

    std::vector<uint8_t>& out_;
    bool fault_ = false;
};

}  // namespace orvane
