/*
 * Checks the entropy coding of the JPEG encoder at the points where it changes course: long runs,
 * the choice of Huffman tables, restart numbering and byte stuffing. Some tests build coefficient
 * blocks by hand, pass them to the scan writer and compare its symbol counts or bytes with numbers
 * worked out beforehand or with a slow second coder. Others encode whole pictures and search the
 * resulting file for tables and markers. HuffmanSlots links the steps: counting fills it, tables
 * are chosen in it, and the bit writer takes its codes from it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>

#include "base/byte_reader.h"
#include "io/jpeg/jpeg_decode.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/jpeg/jpeg_markers.h"
#include "io/jpeg/jpeg_scan_writer.h"

namespace orvane {
namespace {

// The row stride equals the width, so there are no padding blocks, and the coefficients all start
// at zero. Tests set just the ones they need.
JpegComponent zero_component(uint32_t blocks_wide, uint32_t blocks_high) {
    JpegComponent c;
    c.blocks_per_row = blocks_wide;
    c.blocks_wide = blocks_wide;
    c.blocks_high = blocks_high;
    c.blocks.assign(size_t(blocks_wide) * blocks_high, std::array<int16_t, 64>{});
    return c;
}

// The slots are new on each call, so counts never add up across scans. Slots 0 and 1 belong to DC
// tables and AC tables start at slot 2: ac_table 1 is read from slot 3.
std::array<uint32_t, 256> count_scan(const JpegComponent& c, const JpegScan& scan, int slot) {
    HuffmanSlots slots;
    const std::vector<JpegComponent> comps = {c};
    count_jpeg_scan_symbols(slots, comps, std::span<const JpegScan>(&scan, 1), JpegMcuGrid{c.blocks_wide, c.blocks_high});
    return slots[size_t(slot)].counts;
}

TEST(JpegScanWriterTest, EndOfBandRunsAreFlushedAt32767) {
    // The empty blocks form a single end-of-band run of 40000. The longest run one symbol can
    // state is 2^15 − 1 = 32767, so it has to be split.
    const JpegComponent c = zero_component(40000, 1);
    JpegScan s;
    s.kind = JpegScanKind::ac;
    s.ss = 1;
    s.se = 63;
    s.ac_table = 1;
    const auto counts = count_scan(c, s, 3);
    // 32767 = 2^14 + 16383 → symbol E0; the rest, 7233 = 2^12 + 3137 → symbol C0.
    EXPECT_EQ(counts[0xE0], 1u);
    EXPECT_EQ(counts[0xC0], 1u);
    // The total rules out stray symbols, such as an end of block written for each block.
    uint32_t total = 0;
    for (uint32_t n : counts) total += n;
    EXPECT_EQ(total, 2u);
}

TEST(JpegScanWriterTest, CorrectionBitsFlushTheRunAt938) {
    // Every coefficient of every block is 2: in a refinement with Al = 0 each block adds 63
    // correction bits and no new coefficient, so the 15th block reaches 945 ≥ 938 bits.
    JpegComponent c = zero_component(16, 1);
    // At the earlier bit position 2 >> 1 = 1 was already nonzero, so this scan sends only the low
    // bit, 0, as a correction.
    for (auto& b : c.blocks) b.fill(2);
    JpegScan s;
    s.kind = JpegScanKind::ac;
    s.ss = 1;
    s.se = 63;
    s.ah = 1;
    s.al = 0;
    const auto counts = count_scan(c, s, 2);
    // The high digit is the power of two in the run: 15 = 2^3 + 7 gives 30, 1 = 2^0 gives 00, and
    // 16 = 2^4 would give 40.
    EXPECT_EQ(counts[0x30], 1u);  // run of 15, flushed by the bit limit
    EXPECT_EQ(counts[0x00], 1u);  // run of 1 at the end of the scan
    EXPECT_EQ(counts[0x40], 0u);  // no run of 16
}

TEST(JpegScanWriterTest, UsedSlotWithoutSymbolsGetsTheOneSymbolTable) {
    HuffmanSlots slots;
    slots[5].used = true;
    choose_huffman_tables(slots, 2, 10);
    ASSERT_TRUE(slots[5].table.has_value());
    EXPECT_EQ(jpeg_dht_content(slots), (std::vector<uint8_t>{0x13, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Returns the symbols of the first table whose class and id byte is cls, and puts its 16 length
// counts into bits. Without a match the test fails and bits keeps its old content. The walk steps
// by segment lengths, which entropy-coded data does not have, so the table must stand before the
// first scan.
std::vector<uint8_t> dht_table(const std::vector<uint8_t>& file, uint8_t cls, std::array<uint8_t, 16>& bits) {
    for (size_t p = 2; p + 4 < file.size();) {
        const uint8_t m = file[p + 1];
        const size_t len = ByteReader(file).u16_be_at(p + 2);
        if (m == 0xC4) {
            // One DHT segment may hold several tables. Each takes 1 + 16 bytes plus one byte per
            // symbol, and the sum of the counts gives the number of symbols.
            for (size_t q = p + 4; q < p + 2 + len;) {
                size_t n = 0;
                for (size_t i = 0; i < 16; ++i) n += file[q + 1 + i];
                if (file[q] == cls) {
                    std::copy(file.begin() + ptrdiff_t(q + 1), file.begin() + ptrdiff_t(q + 17), bits.begin());
                    return std::vector<uint8_t>(file.begin() + ptrdiff_t(q + 17), file.begin() + ptrdiff_t(q + 17 + n));
                }
                q += 17 + n;
            }
        }
        p += 2 + len;
    }
    ADD_FAILURE() << "no DHT class " << int(cls);
    return {};
}

TEST(JpegScanWriterTest, FixedTableMissingASymbolIsReplacedByAnOptimalOne) {
    // A one-pixel black and white checkerboard at quality 0 needs AC size 7, which the band-0
    // luma table does not code.
    const uint32_t w = 32, h = 32;
    std::vector<uint8_t> px(size_t(w) * h * 3);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) px[(size_t(y) * w + x) * 3 + size_t(k)] = (x + y) % 2 ? 255 : 0;
    auto file = encode_jpeg(px, w, h, 0, 0, 0, std::nullopt, false, false);
    ASSERT_TRUE(file.ok());
    std::array<uint8_t, 16> bits{};
    const HuffmanCodeTable fixed_ac = jpeg_fixed_huffman_table(0, 2);
    dht_table(*file, 0x10, bits);
    EXPECT_NE(bits, fixed_ac.bits);
    // Replacement goes table by table: the luma DC table of the same file is still the fixed one.
    const HuffmanCodeTable fixed_dc = jpeg_fixed_huffman_table(0, 0);
    EXPECT_EQ(dht_table(*file, 0x00, bits), fixed_dc.values);
    EXPECT_EQ(bits, fixed_dc.bits);
    auto d = decode_jpeg_rgb8(*file);
    ASSERT_TRUE(d.ok());
    EXPECT_TRUE(d->has_value());

    // A smooth picture keeps every fixed table of its band.
    std::vector<uint8_t> smooth(size_t(w) * h * 3, 90);
    auto plain = encode_jpeg(smooth, w, h, 11, 0, 0, std::nullopt, false, false);
    ASSERT_TRUE(plain.ok());
    for (int slot = 0; slot < 4; ++slot) {
        // The class and id byte of each slot: the high digit is 0 for DC and 1 for AC, the low
        // digit is the table id.
        static constexpr uint8_t kClass[4] = {0x00, 0x01, 0x10, 0x11};
        const HuffmanCodeTable t = jpeg_fixed_huffman_table(3, slot);
        EXPECT_EQ(dht_table(*plain, kClass[slot], bits), t.values) << slot;
        EXPECT_EQ(bits, t.bits) << slot;
    }
}

TEST(JpegScanWriterTest, RestartMarkersCycleThroughEight) {
    // Ten MCU rows of 8 × 8: RST0 … RST7, then RST0 again.
    const std::vector<uint8_t> px(8 * 80 * 3, 77);
    auto file = encode_jpeg(px, 8, 80, 8, 1, 0, std::nullopt, true, false);
    ASSERT_TRUE(file.ok());
    std::vector<uint8_t> seen;
    // Inside a scan an FF data byte is followed by a stuffed 00, so FF D0 … FF D7 can be found
    // there by a plain byte search. Ten rows give nine markers, as none follows the last.
    for (size_t i = 0; i + 1 < file->size(); ++i)
        if ((*file)[i] == 0xFF && (*file)[i + 1] >= 0xD0 && (*file)[i + 1] <= 0xD7) seen.push_back((*file)[i + 1]);
    EXPECT_EQ(seen, (std::vector<uint8_t>{0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD0}));
}

// A sequential MCU row written the plain way: every coefficient visited in zig-zag order,
// zero runs counted one by one, each byte written as soon as it is complete.
std::vector<uint8_t> plain_sequential_row(const JpegComponent& c, const HuffmanCodeTable& dc, const HuffmanCodeTable& ac) {
    std::vector<uint8_t> out;
    uint64_t acc = 0;
    int held = 0;
    // Writes the low n bits of v, highest first. An FF byte gets a 00 after it, so that it cannot
    // be read as a marker.
    auto put = [&](uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) {
            acc = (acc << 1) | ((v >> i) & 1);
            if (++held == 8) {
                out.push_back(uint8_t(acc));
                if (uint8_t(acc) == 0xFF) out.push_back(0);
                acc = 0;
                held = 0;
            }
        }
    };
    auto bits_of = [](int32_t v) { return int(std::bit_width(uint32_t(std::abs(v)))); };
    // A negative value is sent as the low bits of v − 1: −5 has size 3, −6 ends in 010, so 010 is
    // written. Size 0 writes nothing.
    auto value = [&](int32_t v, int s) { put(uint32_t(v < 0 ? v - 1 : v), s); };
    int32_t predictor = 0;
    for (const auto& b : c.blocks) {
        const int32_t d = b[0] - predictor;
        predictor = b[0];
        put(dc.code[size_t(bits_of(d))], dc.code_size[size_t(bits_of(d))]);
        value(d, bits_of(d));
        int run = 0;
        for (size_t k = 1; k < 64; ++k) {
            const int32_t v = b[kJpegZigzag[k]];
            if (v == 0) {
                ++run;
                continue;
            }
            // Zero runs are written only once a nonzero value follows. A run of 40 gives two F0
            // symbols and leaves 8 for the symbol of the value.
            for (; run > 15; run -= 16) put(ac.code[0xF0], ac.code_size[0xF0]);
            const size_t sym = size_t(run * 16 + bits_of(v));
            put(ac.code[sym], ac.code_size[sym]);
            value(v, bits_of(v));
            run = 0;
        }
        // A block whose coefficient at position 63 is nonzero ends without an end-of-block code.
        if (run > 0) put(ac.code[0], ac.code_size[0]);
    }
    if (held > 0) put(0xFF, 8 - held);
    return out;
}

TEST(JpegScanWriterTest, SequentialRowsGiveThePlainCoding) {
    // Blocks with long zero runs (ZRL), a last coefficient at position 63, empty blocks,
    // extremes, and codes that make FF bytes.
    JpegComponent c = zero_component(64, 1);
    uint32_t state = 5;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (size_t i = 0; i < c.blocks.size(); ++i) {
        auto& b = c.blocks[i];
        b[0] = int16_t(int(next() % 2047) - 1023);
        const size_t terms = i % 4 == 0 ? 0 : next() % (i % 5 == 0 ? 64 : 6);
        for (size_t t = 0; t < terms; ++t) b[kJpegZigzag[1 + next() % 63]] = int16_t(int(next() % 2047) - 1023);
        // Set after the random terms, so these values overwrite them. They also reach blocks with
        // i % 4 == 0, which otherwise have no AC terms.
        if (i % 7 == 0) b[kJpegZigzag[63]] = -1;
        if (i % 11 == 0) b[kJpegZigzag[40]] = 1023;
    }
    // Giving each symbol a count of 1 makes sure that none lacks a code, whatever the blocks need.
    std::array<uint32_t, 256> all{};
    all.fill(1);
    HuffmanSlots slots;
    slots[0].table = build_optimal_huffman_table(all);
    slots[2].table = build_optimal_huffman_table(all);
    JpegBitWriter w(slots, false);
    const std::vector<JpegComponent> comps = {c};
    write_sequential_mcu_row(w, comps, 0, JpegMcuGrid{64, 1});
    // The reference fills its last byte with one bits, so the writer has to be padded before the
    // bytes are compared.
    w.pad_to_byte();
    EXPECT_FALSE(w.faulted());
    EXPECT_EQ(w.bytes(), plain_sequential_row(c, *slots[0].table, *slots[2].table));
}

}  // namespace
}  // namespace orvane
