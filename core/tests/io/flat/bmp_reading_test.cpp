// BMP files opened beside the readers the common viewers use: every kind the fixture
// script makes (palettes, 16/24/32-bit pixels, bit-field masks, RLE8 and RLE4, top-down
// rows, the OS/2 header, Pillow's own files) and every file of the fuzz corpus decodes to
// the pixels Pillow reads, or is refused where Pillow refuses it. Where Pillow misreads
// run-length packets (deltas, literal groups of odd length in RLE4), ImageMagick is the peer.
#include <gtest/gtest.h>

#include <set>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/byte_writer.h"
#include "io/flat/bmp_fixtures_script.h"
#include "io/flat/image_decode.h"
#include "io/flat/raster_open.h"
#include "io/raster_test_support.h"
#include "support/python_peer.h"

namespace orvane {
namespace {

using namespace orvane::test;

struct PeerPicture {
    bool refused = false;
    std::string message;
    uint32_t width = 0, height = 0;
    std::string mode;
    std::vector<uint8_t> rgba;
};

PeerPicture read_pillow_picture(const fs::path& path) {
    const std::vector<uint8_t> b = read_bytes(path);
    PeerPicture p;
    const auto newline = std::find(b.begin(), b.end(), uint8_t('\n'));
    const std::string head(b.begin(), newline);
    if (head.rfind("refused: ", 0) == 0) {
        p.refused = true;
        p.message = head.substr(9);
        return p;
    }
    std::istringstream in(head);
    in >> p.width >> p.height >> p.mode;
    if (newline != b.end()) p.rgba.assign(newline + 1, b.end());
    return p;
}

// The decoded picture as 8-bit RGBA, whatever its layout.
std::vector<uint8_t> as_rgba(const DecodedImage& img) {
    const uint32_t ch = layout_channels(img.layout);
    std::vector<uint8_t> out;
    out.reserve(size_t(img.width) * img.height * 4);
    for (size_t i = 0; i < size_t(img.width) * img.height; ++i) {
        const uint8_t* p = img.u8.data() + i * ch;
        if (ch == 1) out.insert(out.end(), {p[0], p[0], p[0], 255});
        else out.insert(out.end(), {p[0], p[1], p[2], ch == 4 ? p[3] : uint8_t(255)});
    }
    return out;
}

// The layout a Pillow mode stands for.
PixelLayout layout_of_mode(const std::string& mode) {
    if (mode == "L" || mode == "1") return PixelLayout::Grey8;
    return mode == "RGBA" ? PixelLayout::Rgba8 : PixelLayout::Rgb8;
}

// The first pixel where two RGBA pictures of `width` pixels a row differ, as text.
std::string first_difference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want, uint32_t width) {
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i]) {
            const size_t px = i / 4;
            return "pixel (" + std::to_string(px % width) + ", " + std::to_string(px / width) + ") channel " +
                   std::to_string(i % 4) + ": " + std::to_string(got[i]) + " where the peer has " +
                   std::to_string(want[i]);
        }
    return got.size() == want.size() ? "" : "the sizes differ";
}

// Makes the fixtures, copies the corpus beside them and has Pillow read them all.
std::vector<fs::path> fixtures_read_by_pillow(const TempDir& dir, const std::vector<std::string>& names) {
    std::vector<std::string> argv = {kSystemPython, "-c", kBmpFixturesScript, dir.path().string()};
    argv.insert(argv.end(), names.begin(), names.end());
    std::vector<fs::path> files;
    for (const std::string& name : names) files.push_back(dir.file(name + ".bmp"));
    for (const auto& entry : fs::directory_iterator(fs::path(ORVANE_FUZZ_CORPUS_DIR) / "bmp_decode")) {
        files.push_back(dir.file("corpus-" + entry.path().filename().string()));
        fs::copy_file(entry.path(), files.back());
    }
    argv.push_back("--read");
    for (const fs::path& f : files) argv.push_back(f.string());
    const ToolRun made = run_tool(argv);
    EXPECT_TRUE(succeeded(made, "making and reading the fixtures")) << made.out;
    return files;
}

TEST(BmpReading, EveryKindAndTheCorpusOpenAsPillowReadsThem) {
    ORVANE_REQUIRE_PEER(python_imports("PIL", "python3-pil"));
    TempDir dir;
    const std::vector<std::string> names = {
        "pal1_bw", "pal1_colour", "pal4", "pal4_top_down", "pal8", "pal8_grey", "pal8_short_palette",
        "pal8_offset_0", "pal8_offset_at_header", "rgb555", "bitfields565", "bitfields555", "rgb24",
        "rgb24_top_down", "bgrx32", "bitfields32_40", "bitfields32_v4_bgra", "bitfields32_v5_rgba",
        "bitfields32_v5_xbgr", "bitfields32_no_masks", "os2_rgb24", "os2_pal8", "rle8", "rle8_top_down",
        "rle8_no_end_packet", "rle4", "rle8_ends_early", "rle8_cut", "jpeg_compression", "two_bit",
        "pil_1", "pil_L", "pil_P", "pil_RGB", "pil_RGBA",
    };
    // The fixtures that no reader opens: a stream that ends early or is cut, compressions
    // and depths outside the format's common kinds.
    const std::set<std::string> refused_fixtures = {"rle8_ends_early.bmp", "rle8_cut.bmp", "jpeg_compression.bmp",
                                                    "two_bit.bmp"};
    const std::vector<fs::path> files = fixtures_read_by_pillow(dir, names);
    if (::testing::Test::HasFailure()) return;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const PeerPicture peer = read_pillow_picture(file.string() + ".pil");
        if (file.filename().string().rfind("corpus-", 0) != 0) {
            EXPECT_EQ(peer.refused, refused_fixtures.count(file.filename().string()) == 1) << peer.message;
        }
        auto decoded = decode_image_bytes(read_bytes(file));
        if (peer.refused) {
            ASSERT_FALSE(decoded.ok()) << "Pillow refuses it: " << peer.message;
            EXPECT_EQ(decoded.error().kind(), CoreError::Kind::Image) << decoded.error().fmt();
            std::printf("%-34s refused: %s (Pillow: %s)\n", file.filename().c_str(), decoded.error().fmt().c_str(),
                        peer.message.c_str());
            continue;
        }
        ASSERT_TRUE(decoded.ok()) << decoded.error().fmt();
        ASSERT_EQ(decoded->width, peer.width);
        ASSERT_EQ(decoded->height, peer.height);
        EXPECT_EQ(int(decoded->layout), int(layout_of_mode(peer.mode))) << "Pillow's mode " << peer.mode;
        EXPECT_EQ(first_difference(as_rgba(*decoded), peer.rgba, peer.width), "");
        // The document opener takes the same pixels.
        auto doc = open_raster_image(file);
        ASSERT_TRUE(doc.ok()) << doc.error().fmt();
        EXPECT_EQ(doc->width, peer.width);
        std::printf("%-34s opened as %s\n", file.filename().c_str(), peer.mode.c_str());
    }
}

// Run-length packets that Pillow reads wrongly: a delta (Pillow takes its two bytes from
// the packet after it) and literal groups of odd length in RLE4 (Pillow drops their last
// pixel). ImageMagick reads them as the format describes them.
TEST(BmpReading, RunLengthDeltasAndOddLiteralsReadAsImageMagickReadsThem) {
    ORVANE_REQUIRE_PEER(tool_present(kConvert, "imagemagick"));
    const auto palette = [](ByteWriter& w, int n) {
        for (int i = 0; i < n; ++i) w.put_bytes(std::vector<uint8_t>{uint8_t(53 * i + 200), uint8_t(91 * i + 5), uint8_t(37 * i + 11), 0});
    };
    // A 6 × 3 bitmap of `bits` (8: RLE8, 4: RLE4) from the packets.
    const auto rle_bmp = [&](uint16_t bits, const std::vector<uint8_t>& packets) {
        const int entries = 1 << bits;
        std::vector<uint8_t> b;
        ByteWriter w(b);
        w.put_text("BM");
        w.put_u32_le(uint32_t(54 + 4 * entries + packets.size()));
        w.put_u32_le(0);
        w.put_u32_le(uint32_t(54 + 4 * entries));
        w.put_u32_le(40);
        w.put_i32_le(6);
        w.put_i32_le(3);
        w.put_u16_le(1);
        w.put_u16_le(bits);
        w.put_u32_le(bits == 8 ? 1 : 2);
        w.put_u32_le(uint32_t(packets.size()));
        w.put_u32_le(2835);
        w.put_u32_le(2835);
        w.put_u32_le(0);
        w.put_u32_le(0);
        palette(w, entries);
        w.put_bytes(packets);
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        // two pixels, a delta of 3 right and 1 up, three pixels, end of line, a full row
        {"rle8_delta.bmp", rle_bmp(8, {2, 1, 0, 2, 3, 1, 3, 5, 0, 0, 6, 9, 0, 1})},
        // a leading end of line leaves the first stored row at index 0
        {"rle8_leading_end_of_line.bmp", rle_bmp(8, {0, 0, 6, 4, 0, 0, 6, 7, 0, 1})},
        // literal groups of 3 and 5 nibbles, each padded to a whole word
        {"rle4_odd_literals.bmp", rle_bmp(4, {0, 3, 0x56, 0x70, 3, 0x88, 0, 0, 0, 5, 0x9A, 0xBC, 0xD0, 0, 1, 0x33,
                                              0, 0, 6, 0xEF, 0, 1})},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(dir.file(c.name), c.bytes);
        const ToolRun peer = run_tool({kConvert, dir.file(c.name).string(), "-depth", "8", "rgba:-"});
        ASSERT_TRUE(succeeded(peer, "ImageMagick"));
        auto decoded = decode_image_bytes(c.bytes);
        ASSERT_TRUE(decoded.ok()) << decoded.error().fmt();
        ASSERT_EQ(decoded->width, 6u);
        ASSERT_EQ(decoded->height, 3u);
        EXPECT_EQ(first_difference(as_rgba(*decoded), std::vector<uint8_t>(peer.out.begin(), peer.out.end()), 6), "");
    }
}

// A header that claims a large picture over a few run-length packets is refused before
// anything is allocated for it; one past the decoder's limit at once.
TEST(BmpReading, RunLengthHeadersThatClaimMoreThanTheirPacketsAreRefusedAtOnce) {
    const auto rle8 = [](int32_t width, int32_t height, const std::vector<uint8_t>& packets) {
        std::vector<uint8_t> b;
        ByteWriter w(b);
        w.put_text("BM");
        w.put_u32_le(uint32_t(54 + 1024 + packets.size()));
        w.put_u32_le(0);
        w.put_u32_le(54 + 1024);
        w.put_u32_le(40);
        w.put_i32_le(width);
        w.put_i32_le(height);
        w.put_u16_le(1);
        w.put_u16_le(8);
        w.put_u32_le(1);
        w.put_u32_le(uint32_t(packets.size()));
        w.put_u32_le(2835);
        w.put_u32_le(2835);
        w.put_u32_le(0);
        w.put_u32_le(0);
        w.put_zeros(1024);
        w.put_bytes(packets);
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"rows of one run each", rle8(16000, 16000, {255, 1, 0, 0, 255, 2, 0, 0}),
         "image error: BMP: the image data ends before the image"},
        {"an end of bitmap after one row", rle8(16000, 16000, {255, 1, 0, 1}),
         "image error: BMP: the image data ends before the image"},
        {"past the limit", rle8(1 << 20, 1 << 20, {0, 1}), "image error: the image is too large (1048576 x 1048576 pixels)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = decode_image_bytes(c.bytes);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().fmt(), c.message);
    }
}

}  // namespace
}  // namespace orvane
