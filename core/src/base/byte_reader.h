#pragma once
// Bounds-checked reading of fixed-width values out of a byte span, at a cursor that moves
// or at a given position. A read, skip or seek that does not fit never touches memory
// outside the span: it gives 0 (or an empty span), moves the cursor to the end and sets
// a fault that stays, so a parser can read a whole record and check ok() once.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/byte_order.h"

namespace orvane {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    std::span<const uint8_t> data() const { return data_; }
    size_t size() const { return data_.size(); }
    size_t position() const { return pos_; }
    size_t remaining() const { return data_.size() - pos_; }
    // Whether `n` bytes lie wholly in the data from `pos`.
    bool fits(size_t pos, size_t n) const { return pos <= data_.size() && n <= data_.size() - pos; }
    // False once anything went past the end.
    bool ok() const { return !fault_; }

    // Moving to the end itself is allowed; past it: fault, cursor at the end.
    void seek(size_t pos);
    void skip(size_t n);

    // The next `n` bytes (empty on a fault).
    std::span<const uint8_t> bytes(size_t n);
    // `n` bytes from `pos`, the cursor staying where it is (empty on a fault).
    std::span<const uint8_t> bytes_at(size_t pos, size_t n);

    // Any value at the cursor, or at `pos` without moving the cursor.
    template <ByteValue T>
    T read(ByteOrder order) {
        if (!fits(pos_, sizeof(T))) return fail<T>();
        const T v = byte_order_detail::load<T>(data_.data() + pos_, order);
        pos_ += sizeof(T);
        return v;
    }
    template <ByteValue T>
    T read_at(size_t pos, ByteOrder order) {
        if (!fits(pos, sizeof(T))) return fail<T>();
        return byte_order_detail::load<T>(data_.data() + pos, order);
    }

    uint8_t u8() { return read<uint8_t>(ByteOrder::Big); }
    int8_t i8() { return read<int8_t>(ByteOrder::Big); }
    uint16_t u16_le() { return read<uint16_t>(ByteOrder::Little); }
    uint16_t u16_be() { return read<uint16_t>(ByteOrder::Big); }
    uint16_t u16(ByteOrder order) { return read<uint16_t>(order); }
    int16_t i16_le() { return read<int16_t>(ByteOrder::Little); }
    int16_t i16_be() { return read<int16_t>(ByteOrder::Big); }
    int16_t i16(ByteOrder order) { return read<int16_t>(order); }
    uint32_t u32_le() { return read<uint32_t>(ByteOrder::Little); }
    uint32_t u32_be() { return read<uint32_t>(ByteOrder::Big); }
    uint32_t u32(ByteOrder order) { return read<uint32_t>(order); }
    int32_t i32_le() { return read<int32_t>(ByteOrder::Little); }
    int32_t i32_be() { return read<int32_t>(ByteOrder::Big); }
    int32_t i32(ByteOrder order) { return read<int32_t>(order); }
    uint64_t u64_le() { return read<uint64_t>(ByteOrder::Little); }
    uint64_t u64_be() { return read<uint64_t>(ByteOrder::Big); }
    uint64_t u64(ByteOrder order) { return read<uint64_t>(order); }
    int64_t i64_le() { return read<int64_t>(ByteOrder::Little); }
    int64_t i64_be() { return read<int64_t>(ByteOrder::Big); }
    int64_t i64(ByteOrder order) { return read<int64_t>(order); }
    float f32_le() { return read<float>(ByteOrder::Little); }
    float f32_be() { return read<float>(ByteOrder::Big); }
    float f32(ByteOrder order) { return read<float>(order); }
    double f64_le() { return read<double>(ByteOrder::Little); }
    double f64_be() { return read<double>(ByteOrder::Big); }
    double f64(ByteOrder order) { return read<double>(order); }

    uint8_t u8_at(size_t pos) { return read_at<uint8_t>(pos, ByteOrder::Big); }
    int8_t i8_at(size_t pos) { return read_at<int8_t>(pos, ByteOrder::Big); }
    uint16_t u16_le_at(size_t pos) { return read_at<uint16_t>(pos, ByteOrder::Little); }
    uint16_t u16_be_at(size_t pos) { return read_at<uint16_t>(pos, ByteOrder::Big); }
    uint16_t u16_at(size_t pos, ByteOrder order) { return read_at<uint16_t>(pos, order); }
    int16_t i16_le_at(size_t pos) { return read_at<int16_t>(pos, ByteOrder::Little); }
    int16_t i16_be_at(size_t pos) { return read_at<int16_t>(pos, ByteOrder::Big); }
    int16_t i16_at(size_t pos, ByteOrder order) { return read_at<int16_t>(pos, order); }
    uint32_t u32_le_at(size_t pos) { return read_at<uint32_t>(pos, ByteOrder::Little); }
    uint32_t u32_be_at(size_t pos) { return read_at<uint32_t>(pos, ByteOrder::Big); }
    uint32_t u32_at(size_t pos, ByteOrder order) { return read_at<uint32_t>(pos, order); }
    int32_t i32_le_at(size_t pos) { return read_at<int32_t>(pos, ByteOrder::Little); }
    int32_t i32_be_at(size_t pos) { return read_at<int32_t>(pos, ByteOrder::Big); }
    int32_t i32_at(size_t pos, ByteOrder order) { return read_at<int32_t>(pos, order); }
    uint64_t u64_le_at(size_t pos) { return read_at<uint64_t>(pos, ByteOrder::Little); }
    uint64_t u64_be_at(size_t pos) { return read_at<uint64_t>(pos, ByteOrder::Big); }
    uint64_t u64_at(size_t pos, ByteOrder order) { return read_at<uint64_t>(pos, order); }
    int64_t i64_le_at(size_t pos) { return read_at<int64_t>(pos, ByteOrder::Little); }
    int64_t i64_be_at(size_t pos) { return read_at<int64_t>(pos, ByteOrder::Big); }
    int64_t i64_at(size_t pos, ByteOrder order) { return read_at<int64_t>(pos, order); }
    float f32_le_at(size_t pos) { return read_at<float>(pos, ByteOrder::Little); }
    float f32_be_at(size_t pos) { return read_at<float>(pos, ByteOrder::Big); }
    float f32_at(size_t pos, ByteOrder order) { return read_at<float>(pos, order); }
    double f64_le_at(size_t pos) { return read_at<double>(pos, ByteOrder::Little); }
    double f64_be_at(size_t pos) { return read_at<double>(pos, ByteOrder::Big); }
    double f64_at(size_t pos, ByteOrder order) { return read_at<double>(pos, order); }

private:
    template <class T>
    T fail() {
        fault_ = true;
        pos_ = data_.size();
        return T(0);
    }

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool fault_ = false;
};

}  // namespace orvane
