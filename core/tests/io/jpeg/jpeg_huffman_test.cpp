/*
 * Checks the codec's Huffman coding from both ends: building code tables, writing symbols as a
 * stuffed bit stream and reading them back. A table travels as counts per code length plus the
 * symbols in code order; the encoder looks codes up by symbol, and the decoder builds its own
 * table from the same two lists. The round-trip test joins the two sides, so writer and reader
 * must agree on bit order, byte stuffing and padding. Small hand-made tables and streams pin the
 * edge cases, such as overfull code lengths and reads past a marker.
 */
#include <gtest/gtest.h>

#include <random>

#include "io/jpeg/jpeg_bit_reader.h"
#include "io/jpeg/jpeg_bit_writer.h"
#include "io/jpeg/jpeg_huffman.h"
#include "io/jpeg/jpeg_huffman_decode.h"

namespace orvane {
namespace {

TEST(JpegHuffmanTest, CanonicalCodesDoubleAtEachNewLength) {
    // bits[i] counts the codes of length i + 1. Codes count up within a length and shift left at
    // the next one: 00, 01, then (01 + 1) << 1 = 100.
    std::array<uint8_t, 16> bits{};
    bits[1] = 2;  // two codes of length 2
    bits[2] = 1;  // one of length 3
    const std::vector<uint8_t> values = {5, 9, 200};
    const HuffmanCodeTable t = huffman_code_table(bits, values);
    EXPECT_EQ(t.code[5], 0b00);
    EXPECT_EQ(t.code[9], 0b01);
    EXPECT_EQ(t.code[200], 0b100);
    EXPECT_EQ(t.code_size[5], 2);
    EXPECT_EQ(t.code_size[200], 3);
    EXPECT_EQ(t.code_size[0], 0);
}

TEST(JpegHuffmanTest, ValuesByLengthListsSymbolsInIncreasingOrderPerLength) {
    // Indexed by symbol and holding code lengths. The 257th entry is the reserved symbol 256,
    // which would not fit the uint8_t list.
    std::vector<int> sizes(257, 0);
    sizes[7] = 2;
    sizes[3] = 2;
    sizes[1] = 1;
    sizes[256] = 1;  // reserved symbol is left out
    EXPECT_EQ(huffman_values_by_length(sizes), (std::vector<uint8_t>{1, 3, 7}));
}

TEST(JpegHuffmanTest, OptimalTableTakesTheLargerSymbolFirstOnEqualCounts) {
    std::array<uint32_t, 256> counts{};
    counts[3] = 5;
    counts[7] = 5;
    const HuffmanCodeTable t = build_optimal_huffman_table(counts);
    // The reserved symbol merges with 7 (larger of the tie), so 3 keeps the short code.
    EXPECT_EQ(t.code_size[3], 1);
    // In the tree, 7 and the reserved symbol have two bits each. Only 7 is listed, so bits[1] is 1
    // and the code 11 stays unused.
    EXPECT_EQ(t.code_size[7], 2);
    EXPECT_EQ(t.values, (std::vector<uint8_t>{3, 7}));
    EXPECT_EQ(t.bits[0], 1);
    EXPECT_EQ(t.bits[1], 1);
}

TEST(JpegHuffmanTest, SlotWithoutSymbolsGetsSymbolZeroWithOneBitCodeZero) {
    const HuffmanCodeTable t = build_optimal_huffman_table({});
    EXPECT_EQ(t.values, (std::vector<uint8_t>{0}));
    EXPECT_EQ(t.bits[0], 1);
    EXPECT_EQ(t.code_size[0], 1);
    EXPECT_EQ(t.code[0], 0);
}

// Kraft sum strictly below 1 (no all-ones code), lengths ≤ 16, every counted symbol coded.
void expect_valid_limited_table(const HuffmanCodeTable& t, const std::array<uint32_t, 256>& counts) {
    // A code of length n takes 2^-n of the code space, and a sum of 1 would mean that the all-ones
    // code is in use. The tie example above gives 1/2 + 1/4 = 0.75.
    double kraft = 0;
    size_t n = 0;
    for (int len = 1; len <= 16; ++len) {
        kraft += t.bits[size_t(len - 1)] / double(1 << len);
        n += t.bits[size_t(len - 1)];
    }
    EXPECT_LT(kraft, 1.0);
    EXPECT_EQ(n, t.values.size());
    for (size_t s = 0; s < 256; ++s)
        if (counts[s]) {
            EXPECT_GT(t.code_size[s], 0) << s;
        }
}

TEST(JpegHuffmanTest, SkewedCountsAreLimitedToSixteenBits) {
    std::array<uint32_t, 256> counts{};
    // The counts run 1, 2, 4, 7, 11 and grow by about half each time, so the 40th is still below
    // 23 million and fits uint32_t.
    uint32_t f = 1;
    for (size_t s = 0; s < 40; ++s) {  // Fibonacci-like counts give very deep trees
        counts[s] = f;
        f = f + f / 2 + 1;
    }
    const HuffmanCodeTable t = build_optimal_huffman_table(counts);
    expect_valid_limited_table(t, counts);
    for (size_t s = 0; s < 256; ++s) EXPECT_LE(t.code_size[s], 16);
}

TEST(JpegHuffmanTest, FixedTablesMatchTheirCountsAndCoverage) {
    struct Case {
        int band, slot;
        size_t symbols;
        uint8_t needs;      // a symbol the table must code
        int missing;        // a symbol it must not code, −1 for none
    };
    // An AC symbol has the zero run in its high four bits and the size in the low four, so a full
    // table holds 16 × 10 + 2 = 162 symbols, the 2 being 0x00 and 0xF0. Stopping at size 6 gives
    // 16 × 6 + 2 = 98; the table of 91 is seven short of that, as many as there are symbols of
    // size 6 from 0x96 to 0xF6.
    const Case cases[] = {
        {0, 0, 12, 11, -1},   {4, 1, 12, 11, -1},   {0, 2, 98, 0xF6, 0x07},  {0, 3, 91, 0x86, 0x96},
        {1, 2, 114, 0xF7, 0x08}, {1, 3, 111, 0xC7, 0xD7}, {2, 2, 162, 0xFA, -1}, {3, 3, 162, 0xFA, -1},
        {4, 2, 162, 0xFA, -1},
    };
    for (const Case& c : cases) {
        const HuffmanCodeTable t = jpeg_fixed_huffman_table(c.band, c.slot);
        size_t total = 0;
        for (uint8_t b : t.bits) total += b;
        EXPECT_EQ(total, c.symbols) << c.band << "/" << c.slot;
        EXPECT_EQ(t.values.size(), c.symbols);
        EXPECT_GT(t.code_size[c.needs], 0) << c.band << "/" << c.slot;
        // Slots 2 and 3 hold AC tables, which need end of block (0x00) and the run of sixteen
        // zeros (0xF0) whatever sizes they cover.
        if (c.slot >= 2) {
            EXPECT_GT(t.code_size[0x00], 0);
            EXPECT_GT(t.code_size[0xF0], 0);
        }
        if (c.missing >= 0) {
            EXPECT_EQ(t.code_size[size_t(c.missing)], 0) << c.band << "/" << c.slot;
        }
    }
    EXPECT_EQ(jpeg_fixed_huffman_band(0), 0);
    EXPECT_EQ(jpeg_fixed_huffman_band(2), 0);
    EXPECT_EQ(jpeg_fixed_huffman_band(5), 1);
    EXPECT_EQ(jpeg_fixed_huffman_band(10), 2);
    EXPECT_EQ(jpeg_fixed_huffman_band(11), 3);
    EXPECT_EQ(jpeg_fixed_huffman_band(12), 4);
}

TEST(JpegHuffmanTest, WrittenSymbolsDecodeBackIncludingStuffedBytes) {
    std::mt19937 rng(7);
    std::array<uint32_t, 256> counts{};
    // The 1 gives each byte value a count, so the random symbols below all have a code.
    for (size_t s = 0; s < 256; ++s) counts[s] = 1 + rng() % (s < 16 ? 5000 : 20);
    counts[0xFF] = 100000;  // frequent long runs of 1-bits force FF bytes
    HuffmanSlots slots;
    slots[2].table = build_optimal_huffman_table(counts);
    expect_valid_limited_table(*slots[2].table, counts);
    std::vector<uint8_t> symbols;
    for (int i = 0; i < 5000; ++i) symbols.push_back(uint8_t(rng() % 8 == 0 ? rng() % 256 : 0xFF));
    JpegBitWriter w(slots, false);
    for (uint8_t s : symbols) emit_huffman_symbol(w, 2, s);
    // The last symbols may end in a partial byte, which has to be filled up before bytes() is
    // read.
    w.pad_to_byte();
    ASSERT_FALSE(w.faulted());
    const std::vector<uint8_t>& bytes = w.bytes();
    // No marker has been written, so an FF here can only be data and must be followed by 00.
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF) {
            ASSERT_EQ(bytes[i + 1], 0x00) << "unstuffed FF at " << i;
        }

    const HuffmanCodeTable& t = *slots[2].table;
    auto dt = build_huffman_decode_table(std::span<const uint8_t, 16>(t.bits.data(), 16), t.values);
    ASSERT_TRUE(dt.has_value());
    JpegBitReader r{bytes, 0};
    for (size_t i = 0; i < symbols.size(); ++i) ASSERT_EQ(decode_huffman_symbol(*dt, r), symbols[i]) << i;
    EXPECT_FALSE(jpeg_reader_damaged(r));
}

TEST(JpegHuffmanTest, OverfullShortCodesAreRefused) {
    std::array<uint8_t, 16> counts{};
    counts[0] = 3;  // three 1-bit codes cannot exist
    const std::vector<uint8_t> symbols = {1, 2, 3};
    EXPECT_FALSE(build_huffman_decode_table(counts, symbols).has_value());
    counts = {};
    counts[7] = 255;
    // A 7-bit code takes the room of two 8-bit ones, so 2 + 255 = 257 goes one past the 256 there
    // are.
    counts[6] = 1;  // 128 + 255 eight-bit slots exceed 256
    // As many symbols as the counts name (255 + 1), so the refusal comes from the lengths and not
    // from a short list.
    std::vector<uint8_t> many(256, 0);
    EXPECT_FALSE(build_huffman_decode_table(counts, many).has_value());
}

TEST(JpegHuffmanTest, UnknownCodeIsAFailure) {
    std::array<uint8_t, 16> counts{};
    counts[0] = 1;  // only code "0"
    const std::vector<uint8_t> symbols = {42};
    auto dt = build_huffman_decode_table(counts, symbols);
    ASSERT_TRUE(dt.has_value());
    // 0x7F starts with a 0 bit, which decodes as 42. The ones after it match no code, and -1 lies
    // outside the byte range of symbols.
    const std::vector<uint8_t> data = {0x7F, 0xFF, 0x00};
    JpegBitReader r{data, 0};
    EXPECT_EQ(decode_huffman_symbol(*dt, r), 42);
    EXPECT_EQ(decode_huffman_symbol(*dt, r), -1);
}

TEST(JpegHuffmanTest, RestartMarkersAreWrittenUnstuffedAfterPadding) {
    HuffmanSlots slots;
    JpegBitWriter w(slots, false);
    // 101 is filled up with ones to 10111111 = 0xBF, and index 9 wraps modulo 8 to the marker D1.
    w.put_bits(0b101, 3);
    emit_restart_marker(w, 9);
    EXPECT_EQ(w.bytes(), (std::vector<uint8_t>{0xBF, 0xFF, 0xD1}));
}

TEST(JpegHuffmanTest, BitReaderStopsAtMarkersAndCountsPadding) {
    const std::vector<uint8_t> data = {0xAB, 0xFF, 0x00, 0xCD, 0xFF, 0xFF, 0xD9};
    JpegBitReader r{data, 0};
    EXPECT_EQ(receive_jpeg_bits(r, 8), 0xABu);
    EXPECT_EQ(receive_jpeg_bits(r, 8), 0xFFu);  // stuffed
    EXPECT_EQ(receive_jpeg_bits(r, 8), 0xCDu);
    // Already set although no padding has been asked for: the reader loads ahead of the bits it
    // hands out.
    EXPECT_TRUE(r.marker_reached);
    EXPECT_EQ(r.pos, 5u);  // the fill byte passed over, on the FF of EOI
    EXPECT_EQ(receive_jpeg_bits(r, 16), 0u);
    EXPECT_FALSE(jpeg_reader_damaged(r));  // 16 padding bits consumed
    receive_jpeg_bits(r, 1);
    EXPECT_TRUE(jpeg_reader_damaged(r));
}

// A stuffed FF and a marker at every byte position relative to the reader's 8-byte loads:
// the bits read, topped up as the decoder tops up and taken in widths of 1 … 16, are the
// data's bytes without the stuffing, then zeros; the reader never moves past the marker.
TEST(JpegHuffmanTest, StuffingAndMarkersAtEveryPositionOfTheRefill) {
    for (size_t stuffed = 0; stuffed < 18; ++stuffed)
        for (size_t gap = 1; gap < 14; ++gap) {
            SCOPED_TRACE("stuffed at " + std::to_string(stuffed) + ", marker " + std::to_string(gap) + " later");
            std::vector<uint8_t> data, plain;
            for (size_t i = 0; i < stuffed; ++i) data.push_back(uint8_t((i * 37 + 11) & 0x7F));
            data.insert(data.end(), {0xFF, 0x00});
            // None of these bytes reaches FF for a gap up to 13, and the ones before the stuffed
            // pair are masked to 0x7F, so the only FFs are the stuffed one and the marker's.
            for (size_t i = 0; i < gap; ++i) data.push_back(uint8_t(0x80 | ((i * 53 + 5) & 0x7F)));
            for (size_t i = 0; i < data.size(); ++i)
                if (!(data[i] == 0x00 && i > 0 && data[i - 1] == 0xFF)) plain.push_back(data[i]);
            const size_t marker = data.size();
            // The eight bytes behind the marker keep an 8-byte load that starts on it inside the
            // buffer, and they would show up in the bits if they were taken as data.
            data.insert(data.end(), {0xFF, 0xD9, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0});
            JpegBitReader r{data, 0};
            const size_t total_bits = plain.size() * 8 + 40;
            size_t at = 0;
            for (int width = 1; at < total_bits; width = width % 16 + 1) {
                top_up_jpeg_bits(r);
                // One top-up has to cover the widest take, 16 bits, behind the marker as well.
                ASSERT_GE(r.bits, 16);
                const uint32_t got = receive_jpeg_bits(r, width);
                uint32_t want = 0;
                for (int b = 0; b < width; ++b, ++at) {
                    const size_t byte = at / 8;
                    const uint32_t bit = byte < plain.size() ? (plain[byte] >> (7 - at % 8)) & 1u : 0u;
                    want = (want << 1) | bit;
                }
                ASSERT_EQ(got, want) << "bits " << at;
                ASSERT_LE(r.pos, marker);
            }
            EXPECT_TRUE(r.marker_reached);
            EXPECT_EQ(r.pos, marker);
        }
}

}  // namespace
}  // namespace orvane
