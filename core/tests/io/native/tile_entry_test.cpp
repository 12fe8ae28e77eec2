/*
 * Checks how one tile of float samples becomes a stored entry and comes back: a 4-byte
 * little-endian size, then an LZ4 block holding the samples split into byte planes. Shallow tiles
 * round each sample to a half float, deep ones keep all 32 bits, and the decoder tells them apart
 * by the stated size. The tests share one sample tile with awkward values in it, compare bit
 * patterns where signs or NaN matter, and pin the error texts for broken entries. The last test
 * exchanges entries with python's lz4 and numpy through files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "io/native/half_float.h"
#include "io/native/tile_entry.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::run_tool;
using test::TempDir;
using test::ToolRun;
using test::write_bytes;
using test::write_text;

constexpr const char* kPython = "/usr/bin/python3";

// Puts the size together byte by byte, whatever the host's byte order; the entry must have at
// least 4 bytes. The bytes 00 00 08 00 give 0x00080000, or 524288.
uint32_t prefix_of(const std::vector<uint8_t>& entry) {
    return uint32_t(entry[0]) | (uint32_t(entry[1]) << 8) | (uint32_t(entry[2]) << 16) | (uint32_t(entry[3]) << 24);
}

// Overwrites the stated size in place and leaves the LZ4 block alone, which is how the error tests
// make a prefix that disagrees with its block.
void set_prefix(std::vector<uint8_t>& entry, uint32_t v) {
    for (int b = 0; b < 4; ++b) entry[size_t(b)] = uint8_t(v >> (8 * b));
}

// An RGBA tile with smooth gradients, flat areas and a few special values.
std::vector<float> sample_tile() {
    std::vector<float> s(kColorTileFloats);
    for (size_t i = 0; i < s.size(); ++i) {
        // Samples are interleaved RGBA in rows of 256 pixels, so i / 4 is the pixel, its remainder
        // by 256 the column and its quotient the row. Blue changes every two rows: 0 in rows 0 and
        // 1, 0.1 in rows 2 and 3. The numpy script further down repeats these formulas and has to
        // change with them.
        const size_t px = i / 4;
        const float x = float(px % 256) / 255.f;
        const float y = float(px / 256) / 255.f;
        switch (i % 4) {
            case 0: s[i] = x; break;
            case 1: s[i] = y; break;
            case 2: s[i] = (px / 512) % 2 ? 0.1f : 0.f; break;
            default: s[i] = 1.f;
        }
    }
    // The four channels of pixel 1 take the special values. As half floats, 1e-40 is far below the
    // smallest subnormal and becomes 0, while 70000 is above the largest finite value, 65504, and
    // becomes infinity.
    s[4] = std::numeric_limits<float>::quiet_NaN();
    s[5] = -0.f;
    s[6] = 1e-40f;  // a binary32 subnormal
    s[7] = 70000.f;
    return s;
}

// Turns a result into text for comparison. A decode that wrongly succeeds gives a phrase that
// matches no expected message, so the check fails readably instead of asking a good result for its
// error.
std::string decode_error(Result<std::vector<float>> r) {
    if (r.ok()) return "(decoded without error)";
    EXPECT_EQ(r.error().kind(), CoreError::Kind::Format);
    return r.error().fmt();
}

TEST(TileEntry, HalfFloatEntryRoundsEachSampleToBinary16) {
    const std::vector<float> tile = sample_tile();
    const auto entry = encode_tile_entry(tile, false);
    // The prefix is the unpacked size: 262144 samples of 2 bytes are 524288 bytes, which is
    // 0x00080000.
    EXPECT_EQ(prefix_of(entry), 0x00080000u);
    EXPECT_EQ(tile_entry_encoding(entry), TileEntryEncoding::HalfFloat);
    EXPECT_LT(entry.size(), 524288u / 4);  // planes of smooth data compress well
    auto back = decode_tile_entry(entry);
    ASSERT_TRUE(back.ok()) << back.error().fmt();
    ASSERT_EQ(back->size(), kColorTileFloats);
    for (size_t i = 0; i < tile.size(); ++i) {
        // The expected value goes through the same two conversions, so this loop checks that
        // packing loses nothing beyond the rounding. The rounding itself is pinned by the two
        // literal checks after the loop.
        const float want = half_bits_to_float(float_to_half_bits(tile[i]));
        if (std::isnan(want)) {
            ASSERT_TRUE(std::isnan((*back)[i]));
        } else {
            // Compared as bits, because == would accept 0 where -0 was stored.
            ASSERT_EQ(std::bit_cast<uint32_t>((*back)[i]), std::bit_cast<uint32_t>(want)) << i;
        }
    }
    // Index 2050 is the blue sample of pixel 512, the first of row 2, where the tile holds 0.1.
    // Halves near 0.1 lie 1/16384 apart, and 0.1 * 16384 = 1638.4 rounds to 1638, which gives
    // 0.0999755859375.
    EXPECT_EQ((*back)[2 * 4 * 256 + 2], 0.0999755859375f);  // 0.1 comes back as the nearest half
    EXPECT_EQ((*back)[7], std::numeric_limits<float>::infinity());
}

TEST(TileEntry, DeepEntryKeepsEveryBit) {
    std::vector<float> tile = sample_tile();
    std::mt19937 rng(3);
    // The last index is 4095 * 61 = 249795, inside the 262144 samples. As 61 is odd, the steps
    // reach all four channels.
    for (size_t i = 0; i < 4096; ++i) tile[i * 61] = std::bit_cast<float>(uint32_t(rng()));  // any pattern, NaN payloads too
    const auto entry = encode_tile_entry(tile, true);
    EXPECT_EQ(prefix_of(entry), 0x00100000u);
    EXPECT_EQ(tile_entry_encoding(entry), TileEntryEncoding::BytePlanarF32);
    auto back = decode_tile_entry(entry);
    ASSERT_TRUE(back.ok()) << back.error().fmt();
    // NaN is not equal to itself, so only the bit patterns can show that every sample survived.
    for (size_t i = 0; i < tile.size(); ++i)
        ASSERT_EQ(std::bit_cast<uint32_t>((*back)[i]), std::bit_cast<uint32_t>(tile[i])) << i;
}

TEST(TileEntry, ByteLayouts) {
    // Half floats: high plane then low plane; byte-planar: most significant byte first.
    std::vector<float> mask(kMaskTileFloats, 0.f);
    mask[0] = 1.f;
    mask[1] = 0.5f;
    mask[2] = -0.f;
    const auto entry = encode_half_float_tile(mask);
    // A mask tile has 65536 samples, so its half floats take 131072 bytes, or 0x00020000.
    EXPECT_EQ(prefix_of(entry), 0x00020000u);
    // Eight bytes are two floats in four planes of two bytes each. Float 0 takes the first byte of
    // every plane, 3C 38 80 00, and float 1 the second, which are all zero.
    const uint8_t payload[8] = {0x3C, 0x00, 0x38, 0x00, 0x80, 0x00, 0x00, 0x00};
    const auto planes = unshuffle_byte_planes(payload);
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_EQ(std::bit_cast<uint32_t>(planes[0]), 0x3C388000u);
    EXPECT_EQ(std::bit_cast<uint32_t>(planes[1]), 0x00000000u);
    auto back = decode_half_float_tile(entry, kMaskTileFloats);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ((*back)[0], 1.f);
    EXPECT_EQ((*back)[1], 0.5f);
    // -0 equals 0 under ==, so the sign bit is asked for directly.
    EXPECT_TRUE(std::signbit((*back)[2]));
}

// An all-zero tile gets no shorthand: its prefix states the full size and it decodes to every
// sample. The size stays low because LZ4 packs a long run at nearly 255 to 1, which makes even the
// deep tile's 1048576 bytes a little over 4 KB.
TEST(TileEntry, TransparentTileIsAFullSmallEntry) {
    const std::vector<float> zeros(kColorTileFloats, 0.f);
    for (bool deep : {false, true}) {
        const auto entry = encode_tile_entry(zeros, deep);
        EXPECT_EQ(prefix_of(entry), deep ? 0x00100000u : 0x00080000u);
        EXPECT_LT(entry.size(), 8192u);
        auto back = decode_tile_entry(entry);
        ASSERT_TRUE(back.ok());
        for (float v : *back) ASSERT_EQ(std::bit_cast<uint32_t>(v), 0u);
    }
}

TEST(TileEntry, Errors) {
    const std::vector<float> mask(kMaskTileFloats, 0.25f);
    // A sound entry of mask size. It becomes an error only when handed to the colour tile decoder,
    // which accepts no 131072-byte entries.
    const auto mask_entry = encode_half_float_tile(mask);
    auto planar_short = encode_half_float_tile(std::vector<float>(2000, 1.f));  // 4,000 payload bytes
    // The prefix now states a full deep tile and passes the size check, so the fault shows only
    // once the block has been expanded and its real length is known.
    set_prefix(planar_short, 0x00100000u);
    auto overflowing = encode_half_float_tile(std::vector<float>(kColorTileFloats, 0.5f));
    set_prefix(overflowing, 131072);  // the block expands to more than its prefix states
    // 500 samples make 1000 bytes, the number in the expected message: the size that came out is
    // reported, not the 131072 stated in the prefix.
    auto small = encode_half_float_tile(std::vector<float>(500, 0.5f));
    set_prefix(small, 131072);  // the block expands to less
    auto damaged = encode_tile_entry(std::vector<float>(kColorTileFloats, 0.5f), false);
    set_prefix(damaged, 0xFFFFFFFFu);
    auto truncated = encode_tile_entry(sample_tile(), false);
    truncated.resize(truncated.size() / 2);
    // The first four bytes state 131072, just what the mask decoder wants, so the refusal has to
    // come from the block behind them.
    auto bad_offset = std::vector<uint8_t>{0x00, 0x00, 0x02, 0x00, 0x04, 0x00, 0x10, 0x00};

    EXPECT_EQ(decode_error(decode_tile_entry(std::vector<uint8_t>{1, 2, 3})),
              "invalid file format: tile decompression failed: entry is shorter than its 4-byte size prefix");
    // An empty entry gets the same message as one of three bytes: both end before the size prefix
    // does.
    EXPECT_EQ(decode_error(decode_half_float_tile(std::vector<uint8_t>{}, kMaskTileFloats)),
              "invalid file format: tile decompression failed: entry is shorter than its 4-byte size prefix");
    EXPECT_EQ(decode_error(decode_tile_entry(mask_entry)), "invalid file format: entry has 131072 bytes, expected 524288");
    EXPECT_EQ(decode_error(decode_tile_entry(planar_short)), "invalid file format: bad tile length");
    EXPECT_EQ(decode_error(decode_half_float_tile(overflowing, kMaskTileFloats)),
              "invalid file format: tile decompression failed: the LZ4 block is malformed or expands beyond its stated size");
    EXPECT_EQ(decode_error(decode_half_float_tile(small, kMaskTileFloats)),
              "invalid file format: entry has 1000 bytes, expected 131072");
    // A damaged prefix is refused before anything of its size is allocated.
    EXPECT_EQ(decode_error(decode_tile_entry(damaged)), "invalid file format: entry has 4294967295 bytes, expected 524288");
    // Cut at a sequence boundary the block is a valid shorter block: the size check refuses it.
    EXPECT_EQ(decode_error(decode_tile_entry(truncated)).rfind("invalid file format: ", 0), 0u);
    truncated.pop_back();
    // rfind with position 0 returns 0 only if the text starts with the given words. With one more
    // byte gone, the message must name the decompression itself and not merely a format error.
    EXPECT_EQ(decode_error(decode_tile_entry(truncated)).rfind("invalid file format: tile decompression failed: ", 0), 0u)
        << decode_error(decode_tile_entry(truncated));
    EXPECT_EQ(decode_error(decode_half_float_tile(bad_offset, 65536)),
              "invalid file format: tile decompression failed: the LZ4 block is malformed or expands beyond its stated size");
}

// Damaged entries (cut short, bytes changed) end in an error or in samples, never in a crash.
TEST(TileEntry, DamagedEntriesAreRefusedSafely) {
    const auto good = encode_tile_entry(sample_tile(), false);
    const auto good_deep = encode_tile_entry(sample_tile(), true);
    std::mt19937 rng(11);
    for (const auto* source : {&good, &good_deep}) {
        // The step is larger than a 61st of the entry, so there are at most 61 cuts however long
        // it is. They start at 0 and so include an entry with no prefix at all.
        for (size_t cut = 0; cut < source->size(); cut += source->size() / 61 + 1) {
            std::vector<uint8_t> e(source->begin(), source->begin() + ptrdiff_t(cut));
            (void)decode_tile_entry(e);
        }
        for (int round = 0; round < 100; ++round) {
            std::vector<uint8_t> e = *source;
            // Positions start at 4 to leave the prefix intact; otherwise the size check would turn
            // most entries away before the LZ4 block was looked at. Up to four bytes change, since
            // a position can come up twice.
            for (int k = 0; k < 4; ++k) e[4 + rng() % (e.size() - 4)] = uint8_t(rng());
            auto r = decode_tile_entry(e);
            // A changed literal can still leave a valid block, so success is allowed here. It must
            // then give a complete tile.
            if (r.ok()) {
                EXPECT_EQ(r->size(), kColorTileFloats);
            }
        }
    }
}

// An independent LZ4 implementation and binary16 conversion (python3-lz4 and numpy) read
// our entries and write entries that we read.
TEST(TileEntry, InteroperatesWithAnotherLz4Implementation) {
    ORVANE_REQUIRE_PEER(run_tool({kPython, "-c", "import lz4.block, numpy"}).exit_code == 0
                            ? ::testing::AssertionSuccess()
                            : ::testing::AssertionFailure() << "python3 with lz4 (python3-lz4) and numpy is needed as a peer");
    TempDir dir("orvane_tile_entry");
    ASSERT_TRUE(dir.ok());
    const fs::path ours = dir.file("ours.bin");
    const fs::path theirs = dir.file("theirs.bin");
    const std::vector<float> tile = sample_tile();
    const auto entry = encode_tile_entry(tile, false);
    write_bytes(ours, entry);
    // Builds the sample tile afresh in numpy, rounds it to float16, splits it into high and low
    // planes and compares these with our unpacked bytes. Index i % n == 4 leaves out both bytes of
    // the NaN sample, and errstate keeps numpy quiet about 70000 overflowing. The exit code
    // carries the verdict.
    const std::string script =
        "import lz4.block, numpy as np, sys\n"
        "d = open(sys.argv[1], 'rb').read()\n"
        "raw = lz4.block.decompress(d)\n"  // reads the 4-byte little-endian size prefix itself
        "n = 262144\n"
        "px = np.arange(n) // 4\n"
        "x = (px % 256).astype(np.float32) / np.float32(255)\n"
        "y = (px // 256).astype(np.float32) / np.float32(255)\n"
        "b = np.where((px // 512) % 2 == 1, np.float32(0.1), np.float32(0)).astype(np.float32)\n"
        "s = np.choose(np.arange(n) % 4, [x, y, b, np.ones(n, np.float32)]).astype(np.float32)\n"
        "s[4] = np.nan; s[5] = -0.0; s[6] = 1e-40; s[7] = 70000\n"
        "with np.errstate(all=\"ignore\"):\n    h = s.astype(np.float16).view(np.uint16)\n"
        "want = np.concatenate([(h >> 8).astype(np.uint8), (h & 255).astype(np.uint8)])\n"
        "got = np.frombuffer(raw, np.uint8)\n"
        "diff = np.nonzero(got != want)[0]\n"
        "diff = [i for i in diff if i % n != 4]\n"  // NaN payloads are not compared
        "sys.exit(1 if len(raw) != 2 * n or diff else 0)\n"
        "";
    const fs::path check = dir.file("check.py");
    write_text(check, script);
    const ToolRun checked = run_tool({kPython, check, ours});
    EXPECT_EQ(checked.exit_code, 0) << checked.err;

    // Writes all 65536 half float codes, which exactly fill one mask tile. The high compression
    // mode gives our decoder blocks from another match search than the default one.
    const std::string writer =
        "import lz4.block, numpy as np, sys\n"
        "h = np.arange(65536, dtype=np.uint16)\n"
        "raw = np.concatenate([(h >> 8).astype(np.uint8), (h & 255).astype(np.uint8)]).tobytes()\n"
        "open(sys.argv[1], 'wb').write(lz4.block.compress(raw, store_size=True, mode='high_compression'))\n";
    const fs::path write_py = dir.file("write.py");
    write_text(write_py, writer);
    const ToolRun written = run_tool({kPython, write_py, theirs});
    // The script must have succeeded before its output file is read.
    ASSERT_EQ(written.exit_code, 0) << written.err;
    const std::vector<uint8_t> their_entry = read_bytes(theirs);
    auto decoded = decode_half_float_tile(their_entry, kMaskTileFloats);
    ASSERT_TRUE(decoded.ok()) << decoded.error().fmt();
    // The counter is wider than the 16-bit code, because a uint16_t would wrap to 0 after 65535
    // and the loop would not end. Comparing bits covers the infinity, NaN and negative zero codes
    // as well.
    for (uint32_t code = 0; code < 65536; ++code) {
        const float want = half_bits_to_float(uint16_t(code));
        ASSERT_EQ(std::bit_cast<uint32_t>((*decoded)[code]), std::bit_cast<uint32_t>(want)) << code;
    }
}

}  // namespace
}  // namespace orvane
