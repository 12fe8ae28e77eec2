// The own JPEG encoder and decoder against independent programs: libjpeg-turbo's cjpeg and
// djpeg, and ImageMagick's convert. Fixtures are made at test time in a temporary folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "io/jpeg/jpeg_decode.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/jpeg/jpeg_markers.h"
#include "base/parallel.h"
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
using test::tool_present;
using test::ToolRun;
using test::write_bytes;

// The options of a table row ("-sample 2x1 -progressive") as separate arguments.
void append_words(std::vector<std::string>& argv, std::string_view words) {
    // Splitting is on white space, so an empty string adds no argument at all. The "" row of the
    // restart test depends on this: it has to run cjpeg with no extra word.
    std::istringstream in{std::string(words)};
    for (std::string w; in >> w;) argv.push_back(w);
}

// Expands to three statements and leaves the last semicolon to the caller. It belongs directly in
// a test body; under an if without braces only the first check would be conditional.
#define REQUIRE_PEERS()                                                  \
    ORVANE_REQUIRE_PEER(tool_present("cjpeg", "libjpeg-turbo-progs"));   \
    ORVANE_REQUIRE_PEER(tool_present("djpeg", "libjpeg-turbo-progs"));   \
    ORVANE_REQUIRE_PEER(tool_present("convert", "imagemagick"))

// channels is 0 for a file that is neither P5 nor P6. samples stays empty then, and also when the
// file holds fewer bytes than its header announces.
struct Pnm {
    uint32_t width = 0, height = 0, channels = 0;
    std::vector<uint8_t> samples;
};

// Reads binary PGM (P5) or PPM (P6) with maxval 255.
Pnm read_pnm(const std::string& path) {
    const std::vector<uint8_t> b = read_bytes(path);
    Pnm p;
    size_t pos = 0;
    // Gives the next header word. White space before a word and comments from # to the line end
    // are skipped. White space after a word ends it but is left unread, so pos then stands on the
    // separator.
    auto token = [&]() {
        std::string t;
        while (pos < b.size()) {
            if (b[pos] == '#') {
                while (pos < b.size() && b[pos] != '\n') ++pos;
            } else if (std::isspace(b[pos])) {
                if (!t.empty()) break;
                ++pos;
            } else {
                t += char(b[pos++]);
            }
        }
        return t;
    };
    const std::string magic = token();
    p.channels = magic == "P6" ? 3 : magic == "P5" ? 1 : 0;
    // std::stoul throws on an empty word, so a header that is cut short ends the test with an
    // exception and not with a zero size.
    p.width = uint32_t(std::stoul(token()));
    p.height = uint32_t(std::stoul(token()));
    token();  // maxval
    // One separator byte stands between maxval and the samples. Skipping more would eat a first
    // sample that happens to have the value of a space or a newline.
    ++pos;
    const size_t n = size_t(p.width) * p.height * p.channels;
    if (p.channels && pos + n <= b.size()) p.samples.assign(b.begin() + ptrdiff_t(pos), b.begin() + ptrdiff_t(pos + n));
    return p;
}

// rgb has to hold w * h * 3 bytes, because the header is written from w and h alone. Binary mode
// keeps samples of value 10 from being translated as line ends.
void write_ppm(const std::string& path, const std::vector<uint8_t>& rgb, uint32_t w, uint32_t h) {
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << w << " " << h << "\n255\n";
    f.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
}

// Photo-like: smooth gradients, texture and a few hard edges.
std::vector<uint8_t> photo(uint32_t w, uint32_t h) {
    std::vector<uint8_t> px(size_t(w) * h * 3);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // The seed is fixed and unsigned arithmetic wraps, so a given size yields the same
            // noise on each run. The low bits of such a generator repeat with short periods, so
            // the noise starts at bit 16; % 9 and − 4 bring it to −4 … 4.
            seed = seed * 1103515245u + 12345u;
            const int noise = int((seed >> 16) % 9) - 4;
            const double u = double(x) / std::max(1u, w), v = double(y) / std::max(1u, h);
            // Tiles of 37 × 23 pixels, shifted where tile column plus tile row is a multiple of 5.
            // In the top row that is x = 0 … 36, then 185 … 221, and so on.
            const bool edge = ((x / 37) + (y / 23)) % 5 == 0;
            uint8_t* p = &px[(size_t(y) * w + x) * 3];
            // Clamping comes before the cast, which would wrap: red can come to 229 + 4 + 40 =
            // 273, and 273 as a byte is 17. Raising red while lowering blue gives the edges a step
            // in chroma as well as in luma.
            p[0] = uint8_t(std::clamp(int(60 + 150 * u + 20 * std::sin(y * 0.3)) + noise + (edge ? 40 : 0), 0, 255));
            p[1] = uint8_t(std::clamp(int(90 + 100 * v * u + 30 * std::cos(x * 0.11)) + noise, 0, 255));
            p[2] = uint8_t(std::clamp(int(200 - 140 * v) + noise - (edge ? 50 : 0), 0, 255));
        }
    return px;
}

// b is indexed by the positions of a, so it must be at least as long. The result is in decibels:
// an error of 1 in each sample gives 48.1, an error of 8 gives 30.1.
double psnr(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    double se = 0;
    for (size_t i = 0; i < a.size(); ++i) se += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    // Equal samples would divide by zero below; 99 lies above each min_psnr in the table.
    if (se == 0) return 99;
    return 10 * std::log10(255.0 * 255.0 * double(a.size()) / se);
}

// The two numbers catch different faults: max a single wrong pixel or block, mean a small shift
// spread over the whole picture.
struct Diff {
    int max = 0;
    double mean = 0;
};
Diff diff(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    Diff d;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int e = std::abs(int(a[i]) - int(b[i]));
        d.max = std::max(d.max, e);
        sum += e;
    }
    d.mean = a.empty() ? 0 : sum / double(a.size());
    return d;
}

TEST(JpegPeersTest, OwnFilesDecodeWithDjpegAndImageMagickWithoutWarnings) {
    REQUIRE_PEERS();
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // scans is nonzero only in the rows with format 2. min_psnr is a floor for the loss of the
    // compression itself, so it rises with quality: 27 at quality 0 and 45 at quality 12 for the
    // 250 × 170 picture.
    struct Case {
        uint32_t w, h;
        uint8_t quality, format, scans;
        bool grey;
        double min_psnr;
    };
    // The long sides sit on limits: 65535 is the largest side a JPEG header can state in its 16
    // bits, 65500 and 16000 are the limits of the other programs. 250 × 170 and 17 × 9 are not
    // multiples of 8, so blocks at the right and bottom are only partly covered; 17 × 9 has one
    // pixel past a block edge each way.
    const Case cases[] = {
        {1, 1, 10, 1, 0, false, 30},     {1, 1, 0, 2, 5, true, 20},        {65535, 1, 10, 0, 0, false, 30},
        {65535, 1, 3, 2, 4, true, 25},   {65500, 1, 10, 0, 0, false, 30},  {65500, 1, 3, 2, 4, true, 25},
        {1, 65500, 6, 2, 5, false, 28},  {16000, 1, 10, 2, 5, false, 30},   {1, 300, 6, 2, 3, false, 28},     {250, 170, 0, 0, 0, false, 27},
        {250, 170, 2, 1, 0, false, 29},  {250, 170, 4, 2, 3, false, 31},   {250, 170, 6, 0, 0, false, 33},
        {250, 170, 7, 2, 4, false, 34},  {250, 170, 8, 1, 0, true, 37},    {250, 170, 9, 2, 5, false, 38},
        {250, 170, 10, 0, 0, false, 40}, {250, 170, 11, 2, 5, true, 43},   {250, 170, 12, 1, 0, false, 45},
        {250, 170, 12, 2, 4, false, 45}, {17, 9, 0, 2, 5, false, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " q" << int(c.quality) << " f" << int(c.format)
                                        << " s" << int(c.scans) << (c.grey ? " grey" : ""));
        const std::vector<uint8_t> px = photo(c.w, c.h);
        auto enc = encode_jpeg(px, c.w, c.h, c.quality, c.format, c.scans, std::nullopt, c.grey, false);
        ASSERT_TRUE(enc.ok()) << enc.error().fmt();
        const std::string jpg = dir.file("own.jpg");
        write_bytes(jpg, *enc);

        if (c.w > 65500 || c.h > 65500) {
            // libjpeg-turbo (and ImageMagick through it) stop at 65500 pixels a side; the
            // file is checked with the own decoder instead, which reads colour files only.
            const ToolRun dj = run_tool({"djpeg", "-outfile", dir.file("dj.pnm"), jpg});
            // The refusal itself is expected. It shows that djpeg read the header with the full
            // size and stopped at its own limit, not at a malformed marker before it.
            EXPECT_NE(dj.err.find("Maximum supported image dimension is 65500 pixels"), std::string::npos) << dj.err;
            if (!c.grey) {
                auto own = decode_jpeg_rgb8(*enc);
                ASSERT_TRUE(own.ok() && own->has_value());
                EXPECT_GT(psnr((*own)->rgb, px), c.min_psnr);
            }
            continue;
        }

        const ToolRun dj = run_tool({"djpeg", "-outfile", dir.file("dj.pnm"), jpg});
        EXPECT_EQ(dj.exit_code, 0);
        EXPECT_EQ(dj.err, "") << "djpeg warned";
        const Pnm out = read_pnm(dir.file("dj.pnm"));
        ASSERT_EQ(out.width, c.w);
        ASSERT_EQ(out.height, c.h);
        ASSERT_EQ(out.channels, c.grey ? 1u : 3u);
        if (c.grey) {
            // djpeg writes one sample per pixel for a grey file, so the colour picture is first
            // reduced with the JFIF luma weights. Pure red gives 0.299 · 255 = 76.2, rounded to
            // 76.
            std::vector<uint8_t> luma(size_t(c.w) * c.h);
            for (size_t i = 0; i < luma.size(); ++i)
                luma[i] = uint8_t(std::clamp(
                    std::round(0.299f * px[3 * i] + 0.587f * px[3 * i + 1] + 0.114f * px[3 * i + 2]), 0.f, 255.f));
            EXPECT_GT(psnr(out.samples, luma), c.min_psnr);
        } else {
            EXPECT_GT(psnr(out.samples, px), c.min_psnr);
        }

        // The system's ImageMagick policy allows 16000 pixels a side at most.
        if (c.w <= 16000 && c.h <= 16000) {
            const ToolRun im = run_tool({"convert", jpg, dir.file("im.ppm")});
            EXPECT_EQ(im.exit_code, 0);
            EXPECT_EQ(im.err, "") << "ImageMagick warned";
            const Pnm im_out = read_pnm(dir.file("im.ppm"));
            EXPECT_EQ(im_out.width, c.w);
            EXPECT_EQ(im_out.height, c.h);
        }

        if (!c.grey) {
            // The own decoder reads its own files like djpeg without smoothing.
            const ToolRun plain =
                run_tool({"djpeg", "-nosmooth", "-dct", "float", "-outfile", dir.file("djn.ppm"), jpg});
            ASSERT_EQ(plain.exit_code, 0);
            auto own = decode_jpeg_rgb8(*enc);
            ASSERT_TRUE(own.ok() && own->has_value());
            // Both pictures come from the same lossy file, so these limits measure the decoders
            // against each other and not the compression. With 250 × 170 × 3 = 127500 samples, a
            // mean below 0.1 allows fewer than 12750 samples to be off by one.
            const Diff d = diff((*own)->rgb, read_pnm(dir.file("djn.ppm")).samples);
            EXPECT_LE(d.max, 4);
            EXPECT_LT(d.mean, 0.1);
        }
    }
}

TEST(JpegPeersTest, OwnDecoderMatchesDjpegOnCjpegFiles) {
    REQUIRE_PEERS();
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const uint32_t w = 301, h = 197;  // not a multiple of any MCU size
    const std::vector<uint8_t> px = photo(w, h);
    const std::string src = dir.file("src.ppm");
    write_ppm(src, px, w, h);
    // Both sides round differently inside the inverse transform; coarse quantisation
    // (large dequantised values) widens the gap a little.
    struct Case {
        const char* opt;
        int max_diff;
        double max_mean;
    };
    // In cjpeg's -restart, a plain number counts MCU rows and a number with B counts single MCUs.
    // -baseline holds quantiser steps to 8 bits: quality 5 scales the tables by ten, and steps
    // above 255 are cut to 255. That row has the coarsest steps here and so the wider limits.
    const Case cases[] = {
        {"-sample 2x2", 4, 0.1},           {"-sample 1x1", 4, 0.1},
        {"-sample 2x1", 4, 0.1},           {"-sample 1x2", 4, 0.1},
        {"-progressive", 4, 0.1},          {"-progressive -sample 1x1", 4, 0.1},
        {"-progressive -sample 2x1", 4, 0.1}, {"-optimize -sample 1x2", 4, 0.1},
        {"-restart 1", 4, 0.1},            {"-restart 3B -sample 2x1", 4, 0.1},
        {"-progressive -restart 2B", 4, 0.1}, {"-quality 30", 4, 0.1},
        {"-quality 98 -sample 1x1", 4, 0.1}, {"-baseline -quality 5", 6, 0.5},
    };
    for (const auto& [opt, max_diff, max_mean] : cases) {
        SCOPED_TRACE(opt);
        const std::string jpg = dir.file("c.jpg");
        std::vector<std::string> cjpeg = {"cjpeg"};
        append_words(cjpeg, opt);
        // The source comes last, since cjpeg expects its switches before the file name.
        cjpeg.insert(cjpeg.end(), {"-outfile", jpg, src});
        const ToolRun cj = run_tool(cjpeg);
        ASSERT_EQ(cj.exit_code, 0) << cj.err;
        // -nosmooth turns off djpeg's interpolation of chroma. With it on, pixels at colour edges
        // would differ by far more than rounding, and the limits could not be this tight.
        const ToolRun dj = run_tool({"djpeg", "-nosmooth", "-dct", "float", "-outfile", dir.file("d.ppm"), jpg});
        ASSERT_EQ(dj.exit_code, 0) << dj.err;
        const Pnm ref = read_pnm(dir.file("d.ppm"));
        const std::vector<uint8_t> file = read_bytes(jpg);
        // The same file is decoded with a pool of 1, with a pool of 15, and once more with 15.
        // Exact equality is demanded: how the work is divided, or which thread ends first, must
        // not show in a single byte.
        std::vector<uint8_t> one, fifteen, again;
        {
            ScopedPoolSize pool(1);
            auto r = decode_jpeg_rgb8(file);
            ASSERT_TRUE(r.ok() && r->has_value());
            one = (*r)->rgb;
        }
        {
            ScopedPoolSize pool(15);
            auto r = decode_jpeg_rgb8(file);
            ASSERT_TRUE(r.ok() && r->has_value());
            fifteen = (*r)->rgb;
            again = (*decode_jpeg_rgb8(file))->rgb;
        }
        EXPECT_EQ(one, fifteen);
        EXPECT_EQ(fifteen, again);
        // This has to stop the test on a mismatch, because diff indexes the second picture by the
        // length of the first.
        ASSERT_EQ(one.size(), ref.samples.size());
        const Diff d = diff(one, ref.samples);
        EXPECT_LE(d.max, max_diff);
        EXPECT_LT(d.mean, max_mean);
    }
}

TEST(JpegPeersTest, RestartMarkersDoNotChangeThePixels) {
    REQUIRE_PEERS();
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // With 2x2 sampling an MCU covers 16 × 16 pixels, so the picture has 13 × 8 = 104 MCUs.
    // "-restart 5B" therefore puts restarts in the middle of rows, and "-restart 1B" makes each
    // MCU an interval of its own.
    const uint32_t w = 200, h = 120;
    const std::string src = dir.file("src.ppm");
    write_ppm(src, photo(w, h), w, h);
    std::vector<uint8_t> reference;
    // The row without restarts must stay first, as its picture becomes the reference for the
    // others. A restart resets the DC prediction but leaves the coefficients alone, so the pixels
    // have to be equal, not merely close.
    for (const char* opt : {"", "-restart 1", "-restart 5B", "-restart 1B"}) {
        std::vector<std::string> cjpeg = {"cjpeg", "-sample", "2x2"};
        append_words(cjpeg, opt);
        cjpeg.insert(cjpeg.end(), {"-outfile", dir.file("r.jpg"), src});
        ASSERT_EQ(run_tool(cjpeg).exit_code, 0);
        auto r = decode_jpeg_rgb8(read_bytes(dir.file("r.jpg")));
        ASSERT_TRUE(r.ok() && r->has_value()) << opt;
        if (reference.empty())
            reference = (*r)->rgb;
        else
            EXPECT_EQ((*r)->rgb, reference) << opt;
    }
}

// A scan that no other follows turns its rows into RGB through strips of their own; one
// that may be followed keeps its samples in the planes. A comment holding the bytes of an
// SOS marker after the scan makes the decoder take the second way: both give the same
// picture at every pool size, with the chroma subsampled and not, with restart intervals
// of whole MCU rows and without.
TEST(JpegPeersTest, SamplesInStripsOrPlanesGiveTheSamePicture) {
    REQUIRE_PEERS();
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // One pixel past a multiple of 16 across (75 · 16 + 1) and three past it down (56 · 16 + 3),
    // so the last MCU of a row and the last row are mostly padding.
    const uint32_t w = 1201, h = 899;
    const std::string src = dir.file("src.ppm");
    write_ppm(src, photo(w, h), w, h);
    for (const char* opt : {"-sample 2x2", "-sample 1x1", "-sample 2x1 -restart 1", "-sample 1x2 -restart 2"}) {
        SCOPED_TRACE(opt);
        std::vector<std::string> cjpeg = {"cjpeg"};
        append_words(cjpeg, opt);
        cjpeg.insert(cjpeg.end(), {"-outfile", dir.file("s.jpg"), src});
        ASSERT_EQ(run_tool(cjpeg).exit_code, 0);
        const std::vector<uint8_t> file = read_bytes(dir.file("s.jpg"));
        ASSERT_GE(file.size(), 2u);
        std::vector<uint8_t> kept = file;
        const std::vector<uint8_t> text = {'F', 0xFF, 0xDA, '!'};
        std::vector<uint8_t> comment;
        append_jpeg_segment(comment, 0xFE, text);
        // The last two bytes of the file are the EOI marker. The comment goes in front of it,
        // after the scan data, where a search for a further FF DA will meet it.
        kept.insert(kept.end() - 2, comment.begin(), comment.end());
        // A fatal assertion cannot be used in a lambda that returns a value, so a failed decode is
        // recorded and gives an empty vector. The size check on reference below stops two such
        // empty results from passing as equal pictures.
        auto rgb = [](const std::vector<uint8_t>& f) {
            auto r = decode_jpeg_rgb8(f);
            EXPECT_TRUE(r.ok() && r->has_value());
            return r.ok() && r->has_value() ? (*r)->rgb : std::vector<uint8_t>{};
        };
        std::vector<uint8_t> reference;
        {
            ScopedPoolSize pool(1);
            reference = rgb(file);
            EXPECT_EQ(rgb(kept), reference);
        }
        ASSERT_EQ(reference.size(), size_t(w) * h * 3);
        ScopedPoolSize pool(15);
        EXPECT_EQ(rgb(file), reference);
        EXPECT_EQ(rgb(kept), reference);
    }
}

TEST(JpegPeersTest, FilesForTheImageCodecsAreDeclined) {
    REQUIRE_PEERS();
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const uint32_t w = 64, h = 40;
    const std::string src = dir.file("src.ppm");
    write_ppm(src, photo(w, h), w, h);
    const std::string x = dir.file("x.jpg");
    // A -sample list gives the factors of the components in order, so "2x2,2x1,1x1" makes the two
    // chroma planes differ in size. Each of these files is a JPEG that its tool writes without
    // complaint.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"greyscale", {"cjpeg", "-grayscale", "-outfile", x, src}},
        {"RGB-coded", {"cjpeg", "-rgb", "-outfile", x, src}},
        {"arithmetic", {"cjpeg", "-arithmetic", "-outfile", x, src}},
        {"chroma sampled 2x1", {"cjpeg", "-sample", "2x2,2x1,1x1", "-outfile", x, src}},
        {"luma 1x1 under chroma 2x2", {"cjpeg", "-sample", "1x1,2x2,2x2", "-outfile", x, src}},
        {"CMYK", {"convert", src, "-colorspace", "CMYK", x}},
    };
    for (const auto& [name, argv] : cases) {
        // The cases share one output path. A tool that failed without stopping the test would
        // leave the file of the case before to be read under the wrong name.
        const ToolRun r = run_tool(argv);
        ASSERT_EQ(r.exit_code, 0) << name << ": " << r.err;
        auto d = decode_jpeg_rgb8(read_bytes(dir.file("x.jpg")));
        // The decoder has two ways to say no: an error, and an ok result without a value. These
        // files must take the second, which leaves them to another decoder.
        ASSERT_TRUE(d.ok()) << name;
        EXPECT_FALSE(d->has_value()) << name;
    }
}

}  // namespace
}  // namespace orvane
