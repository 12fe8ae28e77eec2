// JPEG files whose entropy data is damaged but goes on: stray bytes inside a restart
// interval (with bytes that look like markers among them) or between the interval and
// its restart marker. They open with the pixels libjpeg's djpeg gives, through the byte
// decoder and the document opener alike; the same files cut inside their scan are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "io/flat/image_decode.h"
#include "io/flat/raster_open.h"
#include "io/raster_test_support.h"

namespace orvane {
namespace {

using namespace orvane::test;

// Binary PGM or PPM of a patterned picture of `channels` samples a pixel.
std::string pnm(uint32_t w, uint32_t h, uint32_t channels) {
    std::string out = (channels == 1 ? "P5\n" : "P6\n") + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    uint32_t noise = 7;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (uint32_t c = 0; c < channels; ++c) {
                noise = noise * 1103515245u + 12345u;
                out += char((x * 3 + y * 2 + c * 85) / 2 % 128 + (noise >> 25));
            }
    return out;
}

// Bytes no encoder writes: a fixed noise in which every FF is followed by a code below
// C0, which no segment uses, so that a decoder meets markers that are none.
std::vector<uint8_t> stray_bytes(size_t n, bool marker_like) {
    std::vector<uint8_t> out;
    uint32_t s = 12345;
    const auto next = [&] {
        s = s * 1103515245u + 12345u;
        return uint8_t(s >> 16);
    };
    while (out.size() < n) {
        uint8_t v = next();
        if (v == 0xFF && !marker_like) v = 0xFE;
        out.push_back(v);
        if (v == 0xFF) out.push_back(uint8_t(1 + next() % 0xBF));
    }
    return out;
}

// Where the first restart interval's data begins and where its RST0 marker stands.
std::pair<size_t, size_t> first_interval(const std::vector<uint8_t>& jpg) {
    const uint8_t sos[] = {0xFF, 0xDA}, rst0[] = {0xFF, 0xD0};
    const auto s = std::search(jpg.begin(), jpg.end(), std::begin(sos), std::end(sos)) - jpg.begin();
    const size_t start = size_t(s) + 2 + (size_t(jpg[s + 2]) << 8 | jpg[s + 3]);
    const auto r = std::search(jpg.begin() + ptrdiff_t(start), jpg.end(), std::begin(rst0), std::end(rst0));
    return {start, size_t(r - jpg.begin())};
}

std::vector<uint8_t> djpeg_samples(const TempDir& dir, const fs::path& jpg) {
    const fs::path out = dir.file("djpeg.pnm");
    const ToolRun r = run_tool({"djpeg", "-outfile", out.string(), jpg.string()});
    // djpeg ends with 2 when it warned of corrupt data and wrote the picture all the same.
    EXPECT_TRUE(r.started && (r.exit_code == 0 || r.exit_code == 2)) << "djpeg: " << r.exit_code << " " << r.err;
    std::vector<uint8_t> b = read_bytes(out);
    // The header is three lines: magic, size, maxval.
    size_t pos = 0;
    for (int lines = 0; lines < 3 && pos < b.size(); ++pos)
        if (b[pos] == '\n') ++lines;
    return std::vector<uint8_t>(b.begin() + ptrdiff_t(pos), b.end());
}

struct DamageCase {
    const char* name;
    const char* cjpeg;  // options
    uint32_t channels;
    bool inside;        // the stray bytes go inside the first interval, else just before its marker
    bool marker_like;
};

TEST(JpegDamagedData, StrayBytesInARestartIntervalDecodeAsLibjpegRecoversAndCutFilesAreRefused) {
    ORVANE_REQUIRE_PEER(tool_present("cjpeg", "libjpeg-turbo-progs"));
    ORVANE_REQUIRE_PEER(tool_present("djpeg", "libjpeg-turbo-progs"));
    const uint32_t w = 96, h = 64;
    const std::vector<DamageCase> cases = {
        {"grey, inside the interval", "-grayscale", 1, true, true},
        {"grey, before the restart marker", "-grayscale", 1, false, true},
        {"grey, plain bytes before the restart marker", "-grayscale", 1, false, false},
        {"colour 4:2:0, inside the interval", "-sample 2x2", 3, true, true},
        {"colour 4:4:4, before the restart marker", "-sample 1x1", 3, false, true},
    };
    TempDir dir;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path src = dir.file(c.channels == 1 ? "src.pgm" : "src.ppm");
        write_text(src, pnm(w, h, c.channels));
        std::vector<std::string> argv = {"cjpeg", "-restart", "1", "-quality", "90"};
        for (std::string o = c.cjpeg; !o.empty();) {
            const size_t sp = o.find(' ');
            argv.push_back(o.substr(0, sp));
            o = sp == std::string::npos ? "" : o.substr(sp + 1);
        }
        argv.insert(argv.end(), {"-outfile", dir.file("whole.jpg").string(), src.string()});
        ASSERT_TRUE(succeeded(run_tool(argv), "cjpeg"));
        std::vector<uint8_t> jpg = read_bytes(dir.file("whole.jpg"));
        const auto [start, marker] = first_interval(jpg);
        ASSERT_LT(start, marker);
        ASSERT_LT(marker, jpg.size());
        const std::vector<uint8_t> stray = stray_bytes(1214, c.marker_like);
        jpg.insert(jpg.begin() + ptrdiff_t(c.inside ? (start + marker) / 2 : marker), stray.begin(), stray.end());
        const fs::path damaged = dir.file("damaged.jpg");
        write_bytes(damaged, jpg);
        const std::vector<uint8_t> want = djpeg_samples(dir, damaged);
        ASSERT_EQ(want.size(), size_t(w) * h * c.channels);

        auto decoded = decode_image_bytes(jpg);
        ASSERT_TRUE(decoded.ok()) << decoded.error().fmt();
        ASSERT_EQ(layout_channels(decoded->layout), c.channels);
        EXPECT_TRUE(decoded->u8 == want) << "the pixels differ from djpeg's";
        auto doc = open_raster_image(damaged);
        ASSERT_TRUE(doc.ok()) << doc.error().fmt();
        EXPECT_EQ(doc->width, w);

        // Cut inside the scan, after the damage and before it.
        for (const size_t keep : {jpg.size() * 3 / 4, start + 40}) {
            SCOPED_TRACE(keep);
            const std::vector<uint8_t> cut(jpg.begin(), jpg.begin() + ptrdiff_t(keep));
            write_bytes(dir.file("cut.jpg"), cut);
            auto refused = decode_image_bytes(cut);
            ASSERT_FALSE(refused.ok());
            EXPECT_EQ(refused.error().fmt(), "image error: JPEG: the image data ends before the image");
            auto opened = open_raster_image(dir.file("cut.jpg"));
            ASSERT_FALSE(opened.ok());
            EXPECT_EQ(opened.error().fmt(), "image error: JPEG: the image data ends before the image");
        }
    }
}

}  // namespace
}  // namespace orvane
