// The bytes of PNG export pinned by hashes taken from today's encoder: a faster encoder
// (rows filtered on the pool) must give exactly these files, on one thread and on all;
// and the fast compression of snapshots, whose bytes are its own but whose pixels are not.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "base/parallel.h"
#include "io/flat/png_file.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

uint64_t fnv1a(const void* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Smooth runs, noise and flat areas, so every row filter wins somewhere.
uint32_t sample(uint32_t x, uint32_t y, uint32_t c) {
    const uint32_t h = x * 73856093u ^ y * 19349663u ^ c * 83492791u;
    if ((y / 16) % 3 == 0) return (x * (c + 1) + y) & 0xFFFF;
    if ((y / 16) % 3 == 1) return (h >> 7) & 0xFFFF;
    return (x / 50) * 4000u;
}

// The samples of a picture in both widths (8-bit ones the 16-bit ones shifted down).
struct TestPicture {
    TestPicture(uint32_t width, uint32_t height, uint32_t channels, bool sixteen_bit)
        : width(width), height(height), channels(channels), sixteen_bit(sixteen_bit),
          s8(size_t(width) * height * channels), s16(s8.size()) {
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                for (uint32_t ch = 0; ch < channels; ++ch) {
                    const size_t i = (size_t(y) * width + x) * channels + ch;
                    s16[i] = uint16_t(sample(x, y, ch));
                    s8[i] = uint8_t(s16[i] >> 3);
                }
    }
    PngEncodeInput input() const {
        PngEncodeInput in;
        in.width = width;
        in.height = height;
        in.channels = channels;
        in.sixteen_bit = sixteen_bit;
        in.samples8 = s8;
        in.samples16 = s16;
        return in;
    }
    uint32_t width, height, channels;
    bool sixteen_bit;
    std::vector<uint8_t> s8;
    std::vector<uint16_t> s16;
};

TEST(PngBytes, ExportGivesThePinnedBytesOnEveryPoolSize) {
    struct Case {
        uint32_t width, height, channels;
        bool sixteen_bit;
        bool icc;
        uint64_t hash;
    };
    const Case cases[] = {
        {333, 211, 3, false, false, 16230733822665626717ull}, {333, 211, 4, false, true, 15116901072665123746ull},
        {190, 97, 1, false, false, 839397457053766675ull},  {190, 97, 2, true, false, 158175774520295225ull},
        {257, 130, 4, true, false, 2903392136916188088ull},
    };
    const std::vector<uint8_t> profile(600, 7);
    for (const Case& c : cases) {
        const TestPicture picture(c.width, c.height, c.channels, c.sixteen_bit);
        PngEncodeInput in = picture.input();
        if (c.icc) in.icc_profile = std::span<const uint8_t>(profile);
        for (size_t workers : {size_t(1), size_t(0)}) {
            std::optional<ScopedPoolSize> pool;
            if (workers > 0) pool.emplace(workers);
            const Result<std::vector<uint8_t>> png = encode_png(in);
            ASSERT_TRUE(png.ok());
            EXPECT_EQ(fnv1a(png->data(), png->size()), c.hash)
                << c.width << " x " << c.height << " channels " << c.channels << " workers " << workers;
        }
    }
}

// The fast compression (snapshots): bands deflated apart and joined into one zlib stream
// must make a file that an independent checker accepts (pngcheck inflates the stream and
// checks its Adler-32 and every CRC), that reads back to exactly the samples written,
// and whose bytes depend on the picture alone, never on the pool's size.
TEST(PngFastCompression, ReadsBackExactlyPassesPngcheckAndKeepsItsBytesOnEveryPool) {
    ORVANE_REQUIRE_PEER(test::tool_present("pngcheck", "pngcheck"));
    struct Case {
        uint32_t width, height, channels;
        bool sixteen_bit;
    };
    // One band, several bands with a short last one (a band is about 256 KiB of rows),
    // a single row and a single column (other filter sets), 16 bits.
    const Case cases[] = {
        {333, 211, 3, false}, {333, 500, 4, false}, {1, 300000, 1, false},
        {2000, 1, 4, false},  {190, 97, 2, true},   {1440, 900, 4, false},
    };
    test::TempDir dir("png-fast");
    ASSERT_TRUE(dir.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " channels " << c.channels
                                        << (c.sixteen_bit ? " 16-bit" : ""));
        const TestPicture picture(c.width, c.height, c.channels, c.sixteen_bit);
        const PngEncodeInput in = picture.input();

        std::vector<std::vector<uint8_t>> files;
        for (size_t workers : {size_t(1), size_t(0)}) {
            std::optional<ScopedPoolSize> pool;
            if (workers > 0) pool.emplace(workers);
            Result<std::vector<uint8_t>> png = encode_png(in, PngCompression::Fast);
            ASSERT_TRUE(png.ok());
            files.push_back(std::move(png).value());
        }
        EXPECT_TRUE(files[0] == files[1]) << "the bytes depend on the pool";

        const Result<DecodedImage> back = decode_png(files[0]);
        ASSERT_TRUE(back.ok()) << back.error().text();
        ASSERT_EQ(back->width, c.width);
        ASSERT_EQ(back->height, c.height);
        if (c.sixteen_bit) EXPECT_TRUE(back->u16 == picture.s16);
        else EXPECT_TRUE(back->u8 == picture.s8);

        const auto path = dir.file("fast.png");
        test::write_bytes(path, files[0]);
        const test::ToolRun check = test::run_tool({"pngcheck", "-v", path.string()});
        EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    }
}

}  // namespace
}  // namespace orvane
