/*
 * Builds a little-endian TIFF-style file in memory: an 8-byte header, one directory of entries,
 * the values too long for their entry, then the pixels. The pixels' offset is itself an entry's
 * value, so the entries are made twice, first to measure and then with the real offset. Both
 * passes and the writing must agree on order and padding, or the offsets point at the wrong bytes.
 */
#include "io/raw/test_dng.h"

#include <string>

#include "base/byte_writer.h"
#include "io/atomic_file.h"

namespace orvane {

namespace {

enum Type : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kSRational = 10 };

struct Entry {
    // The count is in elements of the type, not bytes, and must be kept in step with the value:
    // nine signed rationals are 72 bytes, and "Test" counts 5 with its closing zero.
    uint16_t tag;
    Type type;
    uint32_t count;
    std::vector<uint8_t> value;  // little-endian, as stored
};

std::vector<uint8_t> u16s(std::initializer_list<uint16_t> values) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    for (uint16_t v : values) w.put_u16_le(v);
    return out;
}
std::vector<uint8_t> u32s(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    for (uint32_t v : values) w.put_u32_le(v);
    return out;
}
std::vector<uint8_t> i32s(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    for (int32_t v : values) w.put_i32_le(v);
    return out;
}
std::vector<uint8_t> text(std::string_view s) {
    std::vector<uint8_t> out(s.begin(), s.end());
    out.push_back(0);
    return out;
}

constexpr uint32_t kWidth = 64, kHeight = 32;

// The offset changes what one value holds but not its size, so entries(0) measures correctly.
// Entries stay in ascending tag order, as TIFF requires.
std::vector<Entry> entries(uint32_t pixels_at) {
    // The common denominator of the signed rationals: 32404542 over it is 3.2404542.
    const int32_t d = 10000000;
    return {
        {254, kLong, 1, u32s({0})},
        {256, kLong, 1, u32s({kWidth})},
        {257, kLong, 1, u32s({kHeight})},
        {258, kShort, 1, u16s({16})},
        {259, kShort, 1, u16s({1})},
        {262, kShort, 1, u16s({32803})},
        {271, kAscii, 7, text("Orvane")},
        {272, kAscii, 5, text("Test")},
        {273, kLong, 1, u32s({pixels_at})},
        {277, kShort, 1, u16s({1})},
        {278, kLong, 1, u32s({kHeight})},
        {279, kLong, 1, u32s({kWidth * kHeight * 2})},
        {284, kShort, 1, u16s({1})},
        {33421, kShort, 2, u16s({2, 2})},
        {33422, kByte, 4, {0, 1, 1, 2}},
        {50706, kByte, 4, {1, 4, 0, 0}},
        {50708, kAscii, 12, text("Orvane Test")},
        {50714, kLong, 1, u32s({0})},
        {50717, kLong, 1, u32s({65535})},
        {50721, kSRational, 9,
         i32s({32404542, d, -15371385, d, -4985314, d, -9692660, d, 18760108, d, 415560, d, 556434, d, -2040259, d,
               10572252, d})},
        {50728, kRational, 3, u32s({1, 1, 1, 1, 1, 1})},
        {50778, kShort, 1, u16s({21})},
    };
}

// Red sits at even x and y, blue at odd x and y. (0, 0) gives 50000 and (32, 0) gives 2000; green
// is 4000 in both halves.
uint16_t sample_at(uint32_t x, uint32_t y) {
    const bool red = y % 2 == 0 && x % 2 == 0;
    const bool blue = y % 2 == 1 && x % 2 == 1;
    const bool left = x < kWidth / 2;
    if (red) return left ? 50000 : 2000;
    if (blue) return left ? 2000 : 50000;
    return 4000;
}

}  // namespace

std::vector<uint8_t> test_dng_bytes() {
    // Where the values that do not fit their entry go, and so where the pixels start.
    const std::vector<Entry> sizes = entries(0);
    // Header, entry count, 12 bytes an entry and the closing offset: 22 entries end at 278.
    const uint32_t directory_end = 8 + 2 + uint32_t(sizes.size()) * 12 + 4;
    // Five values are longer than 4 bytes and take 122 bytes with their padding to even length, so
    // the pixels start at 400.
    uint32_t pixels_at = directory_end;
    for (const Entry& e : sizes)
        if (e.value.size() > 4) pixels_at += uint32_t(e.value.size() + e.value.size() % 2);
    const std::vector<Entry> list = entries(pixels_at);

    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.put_text("II");
    w.put_u16_le(42);
    w.put_u32_le(8);
    w.put_u16_le(uint16_t(list.size()));
    uint32_t next_value = directory_end;
    for (const Entry& e : list) {
        w.put_u16_le(e.tag);
        w.put_u16_le(e.type);
        w.put_u32_le(e.count);
        // A short value sits in the entry itself, filled up with zeros to 4 bytes; a longer one
        // leaves its offset there.
        if (e.value.size() <= 4) {
            w.put_bytes(e.value);
            w.put_zeros(4 - e.value.size());
        } else {
            w.put_u32_le(next_value);
            next_value += uint32_t(e.value.size() + e.value.size() % 2);
        }
    }
    // No further directory follows.
    w.put_u32_le(0);
    // Same order and padding as the offsets handed out above.
    for (const Entry& e : list) {
        if (e.value.size() <= 4) continue;
        w.put_bytes(e.value);
        if (e.value.size() % 2) w.put_u8(0);
    }
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) w.put_u16_le(sample_at(x, y));
    return out;
}

Status write_test_dng(const std::filesystem::path& path) { return write_file_atomically(path, test_dng_bytes()); }

}  // namespace orvane
