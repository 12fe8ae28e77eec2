/*
 * Pins down the byte layout, the cursor movement and the lasting fault of ByteReader and
 * ByteWriter. The larger tests are tables of named cases run through one loop; each case gets a
 * fresh reader or writer, so a fault cannot carry over to the next, and its name is printed on
 * failure. Reader cases take their input from one eight-byte pattern, while writer cases compare
 * the whole output vector. One test joins the two classes by reading back what was written.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace orvane {
namespace {

using Bytes = std::vector<uint8_t>;

// The bit pattern of any value read, so that integers and floats share one table.
template <class T>
uint64_t bits_of(T v) {
    // Comparing bits and not values lets a NaN equal itself and tells -0.0 from 0.0.
    if constexpr (std::is_floating_point_v<T>) {
        if constexpr (sizeof(T) == 4) return std::bit_cast<uint32_t>(v);
        else return std::bit_cast<uint64_t>(v);
    } else {
        // Made unsigned at its own width before widening: an int8_t of -127 gives 0x81, where a
        // direct cast to uint64_t would fill the upper bytes with ones.
        return uint64_t(std::make_unsigned_t<T>(v));
    }
}

// Eight bytes with the top bit set at both ends, so that signedness shows in either order.
const Bytes kEight = {0x81, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};

// One read in its two forms: at the cursor, which moves on by `width`, and at position 0, which
// leaves the cursor alone. The expected bits are zero-extended to 64.
struct NamedRead {
    const char* name;
    size_t width;
    uint64_t expected_bits;
    std::function<uint64_t(ByteReader&)> at_cursor;
    std::function<uint64_t(ByteReader&)> at_zero;
};

// Pasting _at onto the call makes one row test both forms. The name is turned into text, so it may
// hold a space, as in "u16 little".
#define READ(name, width, expected, call)                                                        \
    NamedRead {                                                                                  \
        #name, width, expected, [](ByteReader& r) { return bits_of(r.call()); },                 \
            [](ByteReader& r) { return bits_of(r.call##_at(0)); }                                \
    }
// The same for reads that take the byte order as an argument; the positioned form takes the
// position first, then the order.
#define READ_ORDER(name, width, expected, call, order)                                           \
    NamedRead {                                                                                  \
        #name, width, expected, [](ByteReader& r) { return bits_of(r.call(order)); },            \
            [](ByteReader& r) { return bits_of(r.call##_at(0, order)); }                         \
    }

TEST(ByteReader, ReadsEveryWidthOrderAndSignedness) {
    // These are constexpr so that the lambdas in the table can use them without a capture.
    constexpr ByteOrder L = ByteOrder::Little, B = ByteOrder::Big;
    const NamedRead reads[] = {
        READ(u8, 1, 0x81, u8),
        READ(i8, 1, 0x81, i8),  // -127
        READ(u16_le, 2, 0x0281, u16_le),
        READ(u16_be, 2, 0x8102, u16_be),
        READ_ORDER(u16 little, 2, 0x0281, u16, L),
        READ_ORDER(u16 big, 2, 0x8102, u16, B),
        READ(i16_le, 2, 0x0281, i16_le),
        READ(i16_be, 2, 0x8102, i16_be),
        READ_ORDER(i16 little, 2, 0x0281, i16, L),
        READ_ORDER(i16 big, 2, 0x8102, i16, B),
        READ(u32_le, 4, 0x04030281, u32_le),
        READ(u32_be, 4, 0x81020304, u32_be),
        READ_ORDER(u32 little, 4, 0x04030281, u32, L),
        READ_ORDER(u32 big, 4, 0x81020304, u32, B),
        READ(i32_le, 4, 0x04030281, i32_le),
        READ(i32_be, 4, 0x81020304, i32_be),
        READ_ORDER(i32 little, 4, 0x04030281, i32, L),
        READ_ORDER(i32 big, 4, 0x81020304, i32, B),
        READ(u64_le, 8, 0x8807060504030281, u64_le),
        READ(u64_be, 8, 0x8102030405060788, u64_be),
        READ_ORDER(u64 little, 8, 0x8807060504030281, u64, L),
        READ_ORDER(u64 big, 8, 0x8102030405060788, u64, B),
        READ(i64_le, 8, 0x8807060504030281, i64_le),
        READ(i64_be, 8, 0x8102030405060788, i64_be),
        READ_ORDER(i64 little, 8, 0x8807060504030281, i64, L),
        READ_ORDER(i64 big, 8, 0x8102030405060788, i64, B),
        READ(f32_le, 4, 0x04030281, f32_le),
        READ(f32_be, 4, 0x81020304, f32_be),
        READ_ORDER(f32 little, 4, 0x04030281, f32, L),
        READ_ORDER(f32 big, 4, 0x81020304, f32, B),
        READ(f64_le, 8, 0x8807060504030281, f64_le),
        READ(f64_be, 8, 0x8102030405060788, f64_be),
        READ_ORDER(f64 little, 8, 0x8807060504030281, f64, L),
        READ_ORDER(f64 big, 8, 0x8102030405060788, f64, B),
    };
    for (const NamedRead& c : reads) {
        ByteReader r(kEight);
        // The cursor read comes first, so the positioned read below starts with the cursor already
        // off zero and would show it if it read from there.
        EXPECT_EQ(c.at_cursor(r), c.expected_bits) << c.name;
        EXPECT_EQ(r.position(), c.width) << c.name;
        EXPECT_EQ(c.at_zero(r), c.expected_bits) << c.name;
        EXPECT_EQ(r.position(), c.width) << c.name << ": a positioned read leaves the cursor";
        EXPECT_TRUE(r.ok()) << c.name;
    }
}

#undef READ
#undef READ_ORDER

// The table above compares bits only; here the results are compared as signed and floating values.
TEST(ByteReader, SignedAndFloatingValuesComeOutAsTheirTypes) {
    ByteReader r(kEight);
    // 0x81 is 129, and 129 - 256 = -127.
    EXPECT_EQ(r.i8_at(0), -127);
    // 0x8102 is 33026, and 33026 - 65536 = -32510.
    EXPECT_EQ(r.i16_be_at(0), -32510);
    // In little-endian order the last byte, 0x88, becomes the top one, so the value is negative.
    EXPECT_EQ(r.i64_le_at(0), int64_t(0x8807060504030281ull));
    // Holds two floats: 0x3F800000 big-endian in the first four bytes, and 0xBF800000
    // little-endian in the last four.
    const Bytes one = {0x3F, 0x80, 0x00, 0x00, 0x00, 0x00, 0x80, 0xBF};
    ByteReader f(one);
    EXPECT_EQ(f.f32_be_at(0), 1.0f);
    EXPECT_EQ(f.f32_le_at(4), -1.0f);
    // Read little-endian this is 0xC000000000000000, which is -2.0.
    const Bytes minus_two = {0, 0, 0, 0, 0, 0, 0, 0xC0};
    EXPECT_EQ(ByteReader(minus_two).f64_le(), -2.0);
}

TEST(ByteReader, ReadsUpToTheEndAndFailsPastIt) {
    // `size` is how many bytes of kEight the reader gets. `step` checks the values it reads
    // itself; `ok` and `position` describe the reader afterwards.
    struct Case {
        const char* name;
        size_t size;
        std::function<void(ByteReader&)> step;
        bool ok;
        size_t position;
    };
    // A read that does not fit gives zero or an empty span, sets the fault and leaves the cursor
    // at the end, even when it was a positioned read. That is why each failing case expects a
    // position equal to its size. An empty span is allowed at position 8, the end, but not at 9.
    // The wrapping cases use sums that overflow to small numbers: 2 + (max - 1) comes out as 0,
    // which a plain comparison with the size would let through.
    const Case cases[] = {
        {"u32 ending at the end", 4, [](ByteReader& r) { EXPECT_EQ(r.u32_be(), 0x81020304u); }, true, 4},
        {"u32 with three bytes left", 3, [](ByteReader& r) { EXPECT_EQ(r.u32_be(), 0u); }, false, 3},
        {"u8 on nothing", 0, [](ByteReader& r) { EXPECT_EQ(r.u8(), 0u); }, false, 0},
        {"u64 after a fitting u16", 8,
         [](ByteReader& r) {
             EXPECT_EQ(r.u16_le(), 0x0281u);
             // Six bytes are left after the u16 and eight are needed, so the u16 keeps its value
             // and only this read fails.
             EXPECT_EQ(r.u64_le(), 0u);
         },
         false, 8},
        {"the fault stays though the next read would fit", 8,
         [](ByteReader& r) {
             // Eight bytes from position 1 would end at 9, one past the data, so this sets the
             // fault that the u8 below then meets.
             r.u64_be_at(1);
             EXPECT_EQ(r.u8(), 0u);
         },
         false, 8},
        {"u32 at the last four bytes", 8, [](ByteReader& r) { EXPECT_EQ(r.u32_le_at(4), 0x88070605u); }, true, 0},
        {"u32 one byte further", 8, [](ByteReader& r) { EXPECT_EQ(r.u32_le_at(5), 0u); }, false, 8},
        {"u8 at the size", 8, [](ByteReader& r) { EXPECT_EQ(r.u8_at(8), 0u); }, false, 8},
        {"u16 at a position that wraps", 8,
         [](ByteReader& r) { EXPECT_EQ(r.u16_be_at(std::numeric_limits<size_t>::max()), 0u); }, false, 8},
        {"seek to the end", 8, [](ByteReader& r) { r.seek(8); }, true, 8},
        {"seek past the end", 8, [](ByteReader& r) { r.seek(9); }, false, 8},
        {"skip to the end", 8,
         [](ByteReader& r) {
             r.skip(3);
             // 3 + 5 lands exactly on the end, which is still a valid position.
             r.skip(5);
         },
         true, 8},
        {"skip past the end", 8,
         [](ByteReader& r) {
             r.skip(3);
             // 3 plus the largest size_t wraps to 2, a position inside the data, so the check must
             // not rely on the plain sum.
             r.skip(std::numeric_limits<size_t>::max());
         },
         false, 8},
        {"bytes to the end", 8, [](ByteReader& r) { EXPECT_EQ(r.bytes(8).size(), 8u); }, true, 8},
        {"bytes past the end", 8, [](ByteReader& r) { EXPECT_TRUE(r.bytes(9).empty()); }, false, 8},
        {"no bytes at the end", 8, [](ByteReader& r) { EXPECT_TRUE(r.bytes_at(8, 0).empty()); }, true, 0},
        {"bytes at a position past the end", 8, [](ByteReader& r) { EXPECT_TRUE(r.bytes_at(9, 0).empty()); },
         false, 8},
        {"bytes whose length wraps", 8,
         [](ByteReader& r) { EXPECT_TRUE(r.bytes_at(2, std::numeric_limits<size_t>::max() - 1).empty()); }, false,
         8},
    };
    for (const Case& c : cases) {
        // The reader sees only the first c.size bytes, so a short input needs no data of its own.
        ByteReader r(std::span<const uint8_t>(kEight).first(c.size));
        c.step(r);
        EXPECT_EQ(r.ok(), c.ok) << c.name;
        EXPECT_EQ(r.position(), c.position) << c.name;
        EXPECT_EQ(r.remaining(), c.size - c.position) << c.name;
    }
}

TEST(ByteReader, SpansPointIntoTheData) {
    ByteReader r(kEight);
    r.skip(2);
    const auto mid = r.bytes(3);
    ASSERT_EQ(mid.size(), 3u);
    // Equal pointers show that the span is a view and not a copy; the data must therefore outlive
    // the spans taken from it.
    EXPECT_EQ(mid.data(), kEight.data() + 2);
    EXPECT_EQ(r.position(), 5u);
    const auto tail = r.bytes_at(6, 2);
    EXPECT_EQ(tail.data(), kEight.data() + 6);
    // Still 5, since bytes_at does not move the cursor.
    EXPECT_EQ(r.position(), 5u);
    // 6 + 2 = 8 ends exactly at the size; 7 + 2 = 9 is one byte too far.
    EXPECT_TRUE(r.fits(6, 2));
    EXPECT_FALSE(r.fits(7, 2));
}

// One write and everything the vector should hold after it, since each case starts from an empty
// vector.
struct NamedPut {
    const char* name;
    std::function<void(ByteWriter&)> put;
    Bytes expected;
};

TEST(ByteWriter, WritesEveryWidthAndOrder) {
    constexpr ByteOrder L = ByteOrder::Little, B = ByteOrder::Big;
    // The unsigned rows produce the byte pattern the reader tests start from. In the signed rows
    // -2 is one FE among FF bytes, so the place of the FE shows the byte order. The negative zero
    // row expects 80 00 00 00, a sign that a comparison of values would miss, as -0.0 == 0.0.
    const NamedPut puts[] = {
        {"u8", [](ByteWriter& w) { w.put_u8(0x81); }, {0x81}},
        {"i8", [](ByteWriter& w) { w.put_i8(-127); }, {0x81}},
        {"u16_le", [](ByteWriter& w) { w.put_u16_le(0x0281); }, {0x81, 0x02}},
        {"u16_be", [](ByteWriter& w) { w.put_u16_be(0x8102); }, {0x81, 0x02}},
        {"u16 little", [](ByteWriter& w) { w.put_u16(0x0281, L); }, {0x81, 0x02}},
        {"u16 big", [](ByteWriter& w) { w.put_u16(0x8102, B); }, {0x81, 0x02}},
        {"i16_le", [](ByteWriter& w) { w.put_i16_le(-2); }, {0xFE, 0xFF}},
        {"i16_be", [](ByteWriter& w) { w.put_i16_be(-2); }, {0xFF, 0xFE}},
        {"i16 big", [](ByteWriter& w) { w.put_i16(-32510, B); }, {0x81, 0x02}},
        {"u32_le", [](ByteWriter& w) { w.put_u32_le(0x04030281); }, {0x81, 0x02, 0x03, 0x04}},
        {"u32_be", [](ByteWriter& w) { w.put_u32_be(0x81020304); }, {0x81, 0x02, 0x03, 0x04}},
        {"u32 little", [](ByteWriter& w) { w.put_u32(0x04030281, L); }, {0x81, 0x02, 0x03, 0x04}},
        {"i32_le", [](ByteWriter& w) { w.put_i32_le(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"i32_be", [](ByteWriter& w) { w.put_i32_be(-2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"i32 little", [](ByteWriter& w) { w.put_i32(-2, L); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"u64_le", [](ByteWriter& w) { w.put_u64_le(0x8807060504030281); }, kEight},
        {"u64_be", [](ByteWriter& w) { w.put_u64_be(0x8102030405060788); }, kEight},
        {"u64 big", [](ByteWriter& w) { w.put_u64(0x8102030405060788, B); }, kEight},
        {"i64_le", [](ByteWriter& w) { w.put_i64_le(-2); }, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"i64_be", [](ByteWriter& w) { w.put_i64_be(-2); }, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}},
        {"i64 little", [](ByteWriter& w) { w.put_i64(-2, L); }, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"f32_le", [](ByteWriter& w) { w.put_f32_le(-1.0f); }, {0x00, 0x00, 0x80, 0xBF}},
        {"f32_be", [](ByteWriter& w) { w.put_f32_be(1.0f); }, {0x3F, 0x80, 0x00, 0x00}},
        {"f32 big", [](ByteWriter& w) { w.put_f32(1.0f, B); }, {0x3F, 0x80, 0x00, 0x00}},
        {"f64_le", [](ByteWriter& w) { w.put_f64_le(-2.0); }, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
        {"f64_be", [](ByteWriter& w) { w.put_f64_be(-2.0); }, {0xC0, 0, 0, 0, 0, 0, 0, 0}},
        {"f64 little", [](ByteWriter& w) { w.put_f64(-2.0, L); }, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
        {"negative zero keeps its sign bit", [](ByteWriter& w) { w.put_f32_be(-0.0f); }, {0x80, 0, 0, 0}},
        {"bytes and text", [](ByteWriter& w) {
             const uint8_t b[2] = {1, 2};
             w.put_bytes(b);
             w.put_text("ab");
             w.put_zeros(2);
         },
         {1, 2, 'a', 'b', 0, 0}},
    };
    // The position is compared with the full output size, so a write that adds the right bytes but
    // miscounts them fails too.
    for (const NamedPut& c : puts) {
        Bytes out;
        ByteWriter w(out);
        c.put(w);
        EXPECT_EQ(out, c.expected) << c.name;
        EXPECT_EQ(w.position(), c.expected.size()) << c.name;
        EXPECT_TRUE(w.ok()) << c.name;
    }
}

TEST(ByteWriter, WhatItWritesReadsBackUnchanged) {
    // A NaN with extra bits set in its low part, 0x123, to show that the bits pass through
    // untouched.
    const double nan_bits = std::bit_cast<double>(uint64_t(0x7FF8000000000123));
    for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        Bytes out;
        ByteWriter w(out);
        // The widths 2, 4, 8, 4 and 8 put the values at offsets 0, 2, 6, 14 and 18, so each one
        // after the first lies at an offset that is not a multiple of its width.
        w.put<int16_t>(-12345, order);
        w.put<uint32_t>(0xDEADBEEF, order);
        // The lowest int64_t has only its top bit set, so a lost sign bit would turn it into 0.
        w.put<int64_t>(std::numeric_limits<int64_t>::min(), order);
        w.put<float>(3.25f, order);
        w.put<double>(nan_bits, order);
        ByteReader r(out);
        EXPECT_EQ(r.i16(order), -12345);
        EXPECT_EQ(r.u32(order), 0xDEADBEEFu);
        EXPECT_EQ(r.i64(order), std::numeric_limits<int64_t>::min());
        // 3.25 has an exact binary form, so plain equality is enough here.
        EXPECT_EQ(r.f32(order), 3.25f);
        // Compared as bits because a NaN is not equal even to itself.
        EXPECT_EQ(std::bit_cast<uint64_t>(r.f64(order)), 0x7FF8000000000123u);
        // Nothing left over means that the reader took exactly as many bytes as the writer put.
        EXPECT_EQ(r.remaining(), 0u);
        EXPECT_TRUE(r.ok());
    }
}

TEST(ByteWriter, AppendsAfterWhatTheVectorHolds) {
    Bytes out = {9, 9};
    ByteWriter w(out);
    // The position counts from the start of the vector and not from where the writer began.
    EXPECT_EQ(w.position(), 2u);
    w.put_u16_be(0x0102);
    // The vector is already 4 bytes long, so nothing is added. Counted from the writer's own start
    // it would be 2 long and gain two zeros.
    w.pad_to(4);
    EXPECT_EQ(out, (Bytes{9, 9, 1, 2}));
    w.put_u8(3);
    // pad_to takes a multiple, not a length: 5 bytes grow to 8 with three zeros.
    w.pad_to(4);
    EXPECT_EQ(out, (Bytes{9, 9, 1, 2, 3, 0, 0, 0}));
}

// A patch writes over bytes already there and never lengthens the vector. One that does not fit
// wholly changes nothing: a u32 at 3 would cover positions 3 to 6, and although 3 to 5 exist they
// keep their values. An empty patch at the very end is accepted.
TEST(ByteWriter, PatchesEarlierBytesAndRefusesOutsideThem) {
    struct Case {
        const char* name;
        std::function<void(ByteWriter&)> patch;
        Bytes expected;
        bool ok;
    };
    // Every case starts from the six bytes 00 11 22 33 44 55.
    const Case cases[] = {
        {"u16_le", [](ByteWriter& w) { w.patch_u16_le(1, 0xBBAA); }, {0x00, 0xAA, 0xBB, 0x33, 0x44, 0x55}, true},
        {"u16_be", [](ByteWriter& w) { w.patch_u16_be(1, 0xAABB); }, {0x00, 0xAA, 0xBB, 0x33, 0x44, 0x55}, true},
        {"u16 little", [](ByteWriter& w) { w.patch_u16(4, 0xBBAA, ByteOrder::Little); },
         {0x00, 0x11, 0x22, 0x33, 0xAA, 0xBB}, true},
        {"u32_le at the last four", [](ByteWriter& w) { w.patch_u32_le(2, 0xDDCCBBAA); },
         {0x00, 0x11, 0xAA, 0xBB, 0xCC, 0xDD}, true},
        {"u32_be", [](ByteWriter& w) { w.patch_u32_be(0, 0xAABBCCDD); }, {0xAA, 0xBB, 0xCC, 0xDD, 0x44, 0x55}, true},
        {"u32 big", [](ByteWriter& w) { w.patch_u32(1, 0xAABBCCDD, ByteOrder::Big); },
         {0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0x55}, true},
        {"u8", [](ByteWriter& w) { w.patch_u8(5, 0xEE); }, {0x00, 0x11, 0x22, 0x33, 0x44, 0xEE}, true},
        {"signed through the template", [](ByteWriter& w) { w.patch<int16_t>(0, -2, ByteOrder::Big); },
         {0xFF, 0xFE, 0x22, 0x33, 0x44, 0x55}, true},
        {"text", [](ByteWriter& w) { w.patch_text(2, "ab"); }, {0x00, 0x11, 'a', 'b', 0x44, 0x55}, true},
        {"nothing at the end", [](ByteWriter& w) { w.patch_bytes(6, {}); }, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
         true},
        {"u32 one byte too far", [](ByteWriter& w) { w.patch_u32_le(3, 0xDDCCBBAA); },
         {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, false},
        {"u8 at the size", [](ByteWriter& w) { w.patch_u8(6, 0xEE); }, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, false},
        {"u64 on six bytes", [](ByteWriter& w) { w.patch_u64_be(0, 1); }, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
         false},
        {"u16 at a position that wraps", [](ByteWriter& w) { w.patch_u16_le(std::numeric_limits<size_t>::max(), 1); },
         {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, false},
        {"text past the end", [](ByteWriter& w) { w.patch_text(5, "ab"); }, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
         false},
    };
    for (const Case& c : cases) {
        Bytes out = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
        ByteWriter w(out);
        c.patch(w);
        EXPECT_EQ(out, c.expected) << c.name;
        // The fault lasts as long as the writer does, so this check needs the new writer made for
        // each case.
        EXPECT_EQ(w.ok(), c.ok) << c.name;
    }
}

// Unlike the reader, which gives zeros once it has failed, the writer goes on working after a
// fault; only ok() remembers it.
TEST(ByteWriter, APatchFaultStaysAfterLaterWrites) {
    Bytes out;
    ByteWriter w(out);
    w.put_u32_le(0);
    // Needs eight bytes where only four exist, so it is refused whole and sets the fault.
    w.patch_u64_le(0, 1);
    w.put_u32_le(0);
    // Fits, and is carried out despite the fault: the 7 in the first byte below comes from here,
    // and the last four zeros from the write before it.
    w.patch_u32_le(0, 7);
    EXPECT_FALSE(w.ok());
    EXPECT_EQ(out, (Bytes{7, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace orvane
