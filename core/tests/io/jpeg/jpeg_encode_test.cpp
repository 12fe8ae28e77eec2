/*
 * Checks the JPEG encoder on pictures and ICC profiles generated in memory, so no sample files are
 * read. One group of tests encodes a picture, splits the bytes into segments and compares header
 * fields, tables, scan headers and restart markers with expected values. Another decodes the
 * result and measures how far the pixels moved. The rest run the three entry points, encode_jpeg
 * on a whole buffer, encode_jpeg_rows on a row callback and encode_jpeg_bands on a callback that
 * may run on several threads, and demand identical bytes from them. Recording row sources supply
 * the callbacks and log which rows were requested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "io/jpeg/jpeg_decode.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/jpeg/jpeg_markers.h"
#include "io/jpeg/jpeg_quant.h"
#include "base/byte_reader.h"
#include "base/parallel.h"

namespace orvane {
namespace {

// One marker segment, with payload holding the bytes after the two-byte length field. For SOS that
// is the scan header alone; the entropy-coded data is skipped and leaves no trace but its restart
// codes.
struct Segment {
    uint8_t marker;
    std::vector<uint8_t> payload;
    std::vector<uint8_t> restarts;  // SOS only: the RST codes in its entropy-coded data
};

// Splits a JPEG file into its segments; each SOS also records the restart markers that
// follow it in the entropy-coded data.
std::vector<Segment> parse_segments(const std::vector<uint8_t>& f) {
    // The checks here are EXPECT_ and not ASSERT_ because gtest's fatal assertions need a function
    // returning void.
    std::vector<Segment> out;
    EXPECT_GE(f.size(), 4u);
    EXPECT_EQ(f[0], 0xFF);
    EXPECT_EQ(f[1], 0xD8);
    size_t p = 2;
    while (p + 1 < f.size()) {
        EXPECT_EQ(f[p], 0xFF) << "at " << p;
        const uint8_t m = f[p + 1];
        // EOI has no length field, so it has to be handled before the length is read. It must also
        // be the last two bytes of the file.
        if (m == 0xD9) {
            out.push_back({m, {}, {}});
            EXPECT_EQ(p + 2, f.size()) << "bytes after EOI";
            break;
        }
        // The length field counts its own two bytes but not the marker. A DRI segment has length
        // 4: its payload is the 2 bytes from p + 4, and the next marker starts at p + 6.
        const size_t len = ByteReader(f).u16_be_at(p + 2);
        Segment s{m, std::vector<uint8_t>(f.begin() + ptrdiff_t(p + 4), f.begin() + ptrdiff_t(p + 2 + len)), {}};
        p += 2 + len;
        if (m == 0xDA) {
            while (p + 1 < f.size()) {
                // Inside entropy-coded data FF 00 is a stuffed data byte, so it is stepped over
                // like other data. RST0 to RST7 (D0 to D7) belong to the scan and are recorded;
                // another marker ends the scan, with p left on its FF for the outer loop.
                if (f[p] == 0xFF && f[p + 1] != 0x00) {
                    if (f[p + 1] >= 0xD0 && f[p + 1] <= 0xD7) {
                        s.restarts.push_back(f[p + 1]);
                        p += 2;
                        continue;
                    }
                    break;
                }
                ++p;
            }
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Returns pointers into segs in file order, so segs has to be a named vector that outlives the
// result; a temporary would leave them dangling.
std::vector<const Segment*> find(const std::vector<Segment>& segs, uint8_t marker) {
    std::vector<const Segment*> r;
    for (const Segment& s : segs)
        if (s.marker == marker) r.push_back(&s);
    return r;
}

// A smooth photo-like picture with some detail.
std::vector<uint8_t> test_image(uint32_t w, uint32_t h) {
    std::vector<uint8_t> px(size_t(w) * h * 3);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 3];
            // Red ramps from 0 to 255 across the width: at w = 70, x = 69 gives 69 * 255 / 69 =
            // 255. The max keeps the divisor at 1 for a picture one pixel wide, and the green ramp
            // does the same for height.
            p[0] = uint8_t((x * 255) / std::max(1u, w - 1));
            p[1] = uint8_t((y * 255) / std::max(1u, h - 1));
            // The wave stays between 38 and 218, so the conversion to uint8_t cannot wrap and add
            // hard edges.
            p[2] = uint8_t(128 + 90 * std::sin(x * 0.21) * std::cos(y * 0.17));
        }
    return px;
}

// Takes grey before icc, while encode_jpeg takes icc before grey. A failed encoding is recorded as
// a test failure with its error text, and an empty vector comes back.
std::vector<uint8_t> encode_ok(const std::vector<uint8_t>& px, uint32_t w, uint32_t h, uint8_t q, uint8_t format,
                               uint8_t scans, bool grey, std::optional<std::span<const uint8_t>> icc = {},
                               bool large = false) {
    auto r = encode_jpeg(px, w, h, q, format, scans, icc, grey, large);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().fmt());
    return r.ok() ? *r : std::vector<uint8_t>{};
}

TEST(JpegEncodeTest, FileLayoutPerFormat) {
    // Expected layout for one parameter set. y_sampling holds the horizontal factor in the high
    // nibble and the vertical one in the low nibble; each entry of dht_classes has the table class
    // (0 DC, 1 AC) in the high nibble and the slot in the low one.
    struct Case {
        uint8_t quality, format, scans;
        bool grey;
        uint8_t sof;
        uint8_t y_sampling;
        size_t sos_count;
        std::vector<uint8_t> dht_classes;
    };
    // The rows straddle the switch from 0x22 to 0x11 sampling between quality 6 and 7, and grey
    // files expect 0x11 even at low quality. Unusual parameters are covered too: format 9 must
    // give a baseline file, and a scans value of 0 or 200 must still give a valid progressive one.
    // For 200 the six grey scans equal the number of scans that include component 1 in the
    // fourteen-scan script.
    const Case cases[] = {
        {6, 0, 0, false, 0xC0, 0x22, 1, {0x00, 0x01, 0x10, 0x11}},
        {7, 0, 0, false, 0xC0, 0x11, 1, {0x00, 0x01, 0x10, 0x11}},
        {10, 1, 0, false, 0xC0, 0x11, 1, {0x00, 0x01, 0x10, 0x11}},
        {3, 9, 0, true, 0xC0, 0x11, 1, {0x00, 0x10}},
        {4, 2, 3, false, 0xC2, 0x22, 7, {0x00, 0x01, 0x10, 0x11, 0x12}},
        {8, 2, 4, false, 0xC2, 0x11, 10, {0x00, 0x01, 0x10, 0x11, 0x12, 0x13}},
        {12, 2, 5, false, 0xC2, 0x11, 14, {0x00, 0x01, 0x10, 0x11, 0x12, 0x13}},
        {12, 2, 0, true, 0xC2, 0x11, 3, {0x00, 0x10, 0x11}},
        {5, 2, 4, true, 0xC2, 0x11, 4, {0x00, 0x10, 0x11, 0x13}},
        {2, 2, 200, true, 0xC2, 0x11, 6, {0x00, 0x10, 0x11, 0x13}},
    };
    // Neither side is a multiple of 8 or 16, so the last MCU column and row are partly filled for
    // both MCU sizes.
    const uint32_t w = 70, h = 45;
    const std::vector<uint8_t> px = test_image(w, h);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "q" << int(c.quality) << " f" << int(c.format) << " s" << int(c.scans)
                                        << (c.grey ? " grey" : ""));
        const auto segs = parse_segments(encode_ok(px, w, h, c.quality, c.format, c.scans, c.grey));
        ASSERT_GE(segs.size(), 2u);
        EXPECT_EQ(segs[0].marker, 0xE0);
        EXPECT_EQ(segs[0].payload, (std::vector<uint8_t>{'J', 'F', 'I', 'F', 0, 1, 1, 1, 0, 0x48, 0, 0x48, 0, 0}));
        EXPECT_EQ(segs.back().marker, 0xD9);

        const size_t ncomp = c.grey ? 1 : 3;
        auto sof = find(segs, c.sof);
        ASSERT_EQ(sof.size(), 1u);
        const std::vector<uint8_t>& f = sof[0]->payload;
        // Six fixed bytes (precision, height, width, component count), then three per component:
        // id, sampling factors, quantisation table. Colour gives 15 bytes, grey 9. Height is
        // stored ahead of width.
        ASSERT_EQ(f.size(), 6 + 3 * ncomp);
        EXPECT_EQ(f[0], 8);
        EXPECT_EQ(uint32_t(ByteReader(f).u16_be_at(1)), h);
        EXPECT_EQ(uint32_t(ByteReader(f).u16_be_at(3)), w);
        EXPECT_EQ(f[5], ncomp);
        EXPECT_EQ(f[6], 1);
        EXPECT_EQ(f[7], c.y_sampling);
        EXPECT_EQ(f[8], 0);
        for (size_t i = 1; i < ncomp; ++i) {
            EXPECT_EQ(f[6 + 3 * i], i + 1);
            EXPECT_EQ(f[7 + 3 * i], 0x11);
            EXPECT_EQ(f[8 + 3 * i], 1);
        }

        // DQT: the divisor tables of the clamped quality in zig-zag order.
        auto dqt = find(segs, 0xDB);
        ASSERT_EQ(dqt.size(), 1u);
        // Each table takes 65 bytes: one byte for precision and table id, then 64 one-byte
        // divisors. Grey files carry just the luma table.
        ASSERT_EQ(dqt[0]->payload.size(), 65 * (c.grey ? 1 : 2));
        for (size_t t = 0; t < (c.grey ? 1u : 2u); ++t) {
            EXPECT_EQ(dqt[0]->payload[65 * t], t);
            const JpegQuantTables q = jpeg_quant_tables(c.quality, t == 1, false);
            for (size_t k = 0; k < 64; ++k) EXPECT_EQ(dqt[0]->payload[65 * t + 1 + k], q.divisor[kJpegZigzag[k]]);
        }

        // DRI: one MCU row per restart interval, baseline only.
        auto dri = find(segs, 0xDD);
        auto sos = find(segs, 0xDA);
        const uint32_t mcu = c.y_sampling == 0x22 ? 16 : 8;
        // Rounds up so that partial MCUs count. For 70 x 45 that is 5 per row in 3 rows with
        // 16-pixel MCUs, and 9 per row in 6 rows with 8-pixel ones.
        const uint32_t mcus_per_row = (w + mcu - 1) / mcu, mcu_rows = (h + mcu - 1) / mcu;
        if (c.format == 2) {
            EXPECT_TRUE(dri.empty());
            for (const Segment* s : sos) EXPECT_TRUE(s->restarts.empty());
        } else {
            ASSERT_EQ(dri.size(), 1u);
            EXPECT_EQ(uint32_t(ByteReader(dri[0]->payload).u16_be_at(0)), mcus_per_row);
            ASSERT_EQ(sos.size(), 1u);
            // Restart markers stand between MCU rows, with none after the last, so 6 rows give 5
            // markers.
            EXPECT_EQ(sos[0]->restarts.size(), mcu_rows - 1);
            const std::vector<uint8_t> seq = sos[0]->restarts;
            // The codes cycle through D0 to D7, and the first marker of the scan is D0.
            for (size_t i = 0; i < seq.size(); ++i) EXPECT_EQ(seq[i], 0xD0 + i % 8);
        }
        EXPECT_EQ(sos.size(), c.sos_count);

        // DHT: the used slots in slot order.
        auto dht = find(segs, 0xC4);
        ASSERT_EQ(dht.size(), 1u);
        std::vector<uint8_t> classes;
        const std::vector<uint8_t>& d = dht[0]->payload;
        // All the Huffman tables share one DHT segment. Each is a class and slot byte, 16 counts
        // of codes per length, and then as many symbols as the counts add up to, so the next table
        // starts 17 + n bytes on.
        for (size_t p = 0; p < d.size();) {
            classes.push_back(d[p]);
            size_t n = 0;
            for (size_t i = 1; i <= 16; ++i) n += d[p + i];
            p += 17 + n;
        }
        EXPECT_EQ(classes, c.dht_classes);

        // Header order: APP0, DQT, SOF, [DRI], DHT, then the scans.
        std::vector<uint8_t> order;
        for (const Segment& s : segs)
            if (s.marker != 0xDA && s.marker != 0xD9) order.push_back(s.marker);
        std::vector<uint8_t> expected = {0xE0, 0xDB, c.sof};
        if (c.format != 2) expected.push_back(0xDD);
        expected.push_back(0xC4);
        EXPECT_EQ(order, expected);
    }
}

TEST(JpegEncodeTest, ProgressiveScanHeadersFollowTheScriptC) {
    const std::vector<uint8_t> px = test_image(33, 20);
    const auto segs = parse_segments(encode_ok(px, 33, 20, 10, 2, 5, false));
    const auto sos = find(segs, 0xDA);
    ASSERT_EQ(sos.size(), 14u);
    // {Ns, first id, selector, Ss, Se, AhAl}
    const std::vector<std::vector<uint8_t>> expected = {
        {3, 1, 0x00, 0, 0, 0x01}, {1, 1, 0, 1, 5, 0x02},  {1, 2, 0, 1, 5, 0x02},  {1, 3, 0, 1, 5, 0x02},
        {1, 2, 2, 6, 63, 0x02},   {1, 3, 2, 6, 63, 0x02}, {1, 1, 1, 6, 63, 0x02}, {1, 1, 3, 1, 63, 0x21},
        {1, 2, 3, 1, 63, 0x21},   {1, 3, 3, 1, 63, 0x21}, {3, 1, 0x00, 0, 0, 0x10}, {1, 1, 3, 1, 63, 0x10},
        {1, 2, 3, 1, 63, 0x10},   {1, 3, 3, 1, 63, 0x10},
    };
    for (size_t i = 0; i < sos.size(); ++i) {
        const std::vector<uint8_t>& p = sos[i]->payload;
        const size_t ns = p[0];
        ASSERT_EQ(p.size(), 4 + 2 * ns);
        // Ns is followed by Ns pairs of component id and table selector, so Ss, Se and AhAl start
        // at 1 + 2 * Ns: bytes 3 to 5 for one component, 7 to 9 for three.
        EXPECT_EQ((std::vector<uint8_t>{p[0], p[1], p[2], p[1 + 2 * ns], p[2 + 2 * ns], p[3 + 2 * ns]}), expected[i])
            << "scan " << i + 1;
        if (ns == 3) {
            EXPECT_EQ(p[4], 0x10);  // chroma DC table 1
            EXPECT_EQ(p[6], 0x10);
        }
    }
}

TEST(JpegEncodeTest, SizeLimitsAndTheirErrorText) {
    // Large enough for 65536 x 1 and 1 x 65536, so those calls are refused for their side length
    // and not for a short buffer.
    const std::vector<uint8_t> px(65536 * 3, 100);
    struct Case {
        uint32_t w, h;
    };
    for (const Case c : {Case{65536, 1}, Case{0, 5}, Case{5, 0}, Case{1, 65536}}) {
        auto r = encode_jpeg(px, c.w, c.h, 10, 1, 0, std::nullopt, false, false);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().kind(), CoreError::Kind::Format);
        EXPECT_EQ(r.error().fmt(), "invalid file format: JPEG holds 1 to 65535 pixels a side, not " +
                                       std::to_string(c.w) + " × " + std::to_string(c.h));
    }
    EXPECT_TRUE(encode_jpeg(px, 65535, 1, 10, 0, 0, std::nullopt, false, false).ok());
    EXPECT_TRUE(encode_jpeg(px, 1, 65535, 3, 2, 5, std::nullopt, false, false).ok());
    // A pixel buffer shorter than the image is refused, not read past.
    auto shortbuf = encode_jpeg(std::span<const uint8_t>(px.data(), 11), 2, 2, 10, 1, 0, std::nullopt, false, false);
    ASSERT_FALSE(shortbuf.ok());
    EXPECT_EQ(shortbuf.error().kind(), CoreError::Kind::Image);
}

TEST(JpegEncodeTest, OnePixelBaselineHasIntervalOneAndNoRestart) {
    const std::vector<uint8_t> px = {200, 10, 30};
    for (uint8_t format : {0, 1}) {
        const std::vector<uint8_t> file = encode_ok(px, 1, 1, 4, format, 0, false);
        const auto segs = parse_segments(file);
        ASSERT_EQ(find(segs, 0xDD).size(), 1u);
        EXPECT_EQ(ByteReader(find(segs, 0xDD)[0]->payload).u16_be_at(0), 1u);
        EXPECT_TRUE(find(segs, 0xDA)[0]->restarts.empty());
        auto d = decode_jpeg_rgb8(file);
        // The decoder's result has two layers: ok() says that no error occurred, has_value() that
        // it took on the file. Both are needed before the pixels can be read.
        ASSERT_TRUE(d.ok() && d->has_value());
        EXPECT_NEAR((*d)->rgb[0], 200, 6);
        EXPECT_NEAR((*d)->rgb[1], 10, 6);
        EXPECT_NEAR((*d)->rgb[2], 30, 6);
    }
}

TEST(JpegEncodeTest, IccProfileIsCutIntoNumberedChunks) {
    const std::vector<uint8_t> px = test_image(8, 8);
    struct Case {
        size_t bytes;
        std::vector<size_t> chunk_lengths;  // segment length fields
    };
    // Each chunk spends 16 bytes of its length field on overhead: 2 for the length, 12 for the
    // signature, 2 for number and total. That leaves 65535 - 16 = 65519 for data, so 65520 bytes
    // spill one byte into a second chunk of length 17. A profile that is present but empty writes
    // no APP2 at all.
    const Case cases[] = {{0, {}}, {100, {116}}, {65519, {65535}}, {65520, {65535, 17}}};
    for (const Case& c : cases) {
        std::vector<uint8_t> icc(c.bytes);
        for (size_t i = 0; i < icc.size(); ++i) icc[i] = uint8_t(i * 7);
        const auto segs = parse_segments(encode_ok(px, 8, 8, 10, 1, 0, false, icc));
        auto app2 = find(segs, 0xE2);
        ASSERT_EQ(app2.size(), c.chunk_lengths.size()) << c.bytes;
        std::vector<uint8_t> joined;
        for (size_t i = 0; i < app2.size(); ++i) {
            const std::vector<uint8_t>& p = app2[i]->payload;
            EXPECT_EQ(p.size() + 2, c.chunk_lengths[i]);
            // The explicit length of 12 keeps the terminating zero that is part of the signature;
            // building the string from the pointer alone would stop before it.
            EXPECT_EQ(std::string(p.begin(), p.begin() + 12), std::string("ICC_PROFILE\0", 12));
            // Chunk numbers start at 1, and each chunk also repeats the total.
            EXPECT_EQ(p[12], i + 1);
            EXPECT_EQ(p[13], app2.size());
            joined.insert(joined.end(), p.begin() + 14, p.end());
        }
        EXPECT_EQ(joined, icc);
        if (!app2.empty()) {
            EXPECT_EQ(segs[1].marker, 0xE2);  // right after APP0
        }
    }
}

TEST(JpegEncodeTest, ProfileBeyond255ChunksIsRefusedNotWrapped) {
    const std::vector<uint8_t> px = test_image(8, 8);
    // Number and total are single bytes, which caps a profile at 255 * 65519 = 16707345 bytes. The
    // exact maximum must pass with 255 chunks; one byte more gives the 16707346 in the error text.
    std::vector<uint8_t> icc(kJpegMaxIccProfileBytes, 5);
    const auto segs = parse_segments(encode_ok(px, 8, 8, 10, 1, 0, false, icc));
    auto app2 = find(segs, 0xE2);
    ASSERT_EQ(app2.size(), 255u);
    EXPECT_EQ(app2.back()->payload[12], 255);
    EXPECT_EQ(app2.back()->payload[13], 255);
    icc.push_back(5);
    auto r = encode_jpeg(px, 8, 8, 10, 1, 0, std::span<const uint8_t>(icc), false, false);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind(), CoreError::Kind::Image);
    EXPECT_EQ(r.error().text(), "an ICC profile of 16707346 bytes is too large to embed in a JPEG file");
}

TEST(JpegEncodeTest, LargeImageSetChangesTheTablesFromQuality3) {
    const std::vector<uint8_t> px = test_image(16, 16);
    for (uint8_t q : {2, 3, 11}) {
        const auto segs_std = parse_segments(encode_ok(px, 16, 16, q, 1, 0, false, {}, false));
        const auto segs_large = parse_segments(encode_ok(px, 16, 16, q, 1, 0, false, {}, true));
        const auto dqt_std = find(segs_std, 0xDB)[0]->payload;
        const auto dqt_large = find(segs_large, 0xDB)[0]->payload;
        // One line checks both directions: at quality 2 the tables must be equal, at 3 and 11 they
        // must differ.
        EXPECT_EQ(dqt_std == dqt_large, q < 3) << int(q);
    }
}

TEST(JpegEncodeTest, OutputIsIdenticalForPoolSizes1And15) {
    const std::vector<uint8_t> px = test_image(300, 170);
    std::vector<uint8_t> a, b;
    {
        // Each pool size lives in its own block, so the first override is destroyed before the
        // second is set up.
        ScopedPoolSize pool(1);
        a = encode_ok(px, 300, 170, 5, 2, 5, false);
    }
    {
        ScopedPoolSize pool(15);
        b = encode_ok(px, 300, 170, 5, 2, 5, false);
    }
    EXPECT_EQ(a, b);
}

TEST(JpegEncodeTest, OwnFilesDecodeWithTheOwnDecoder) {
    const uint32_t w = 123, h = 77;
    const std::vector<uint8_t> px = test_image(w, h);
    struct Case {
        uint8_t q, format, scans;
        double min_psnr;
    };
    // The PSNR floors rise with quality, from 26 dB at quality 0 to 44 dB at 12.
    for (const Case c : {Case{0, 0, 0, 26}, Case{6, 1, 0, 33}, Case{7, 2, 3, 33}, Case{10, 2, 4, 40}, Case{12, 2, 5, 44}}) {
        const std::vector<uint8_t> file = encode_ok(px, w, h, c.q, c.format, c.scans, false);
        auto d = decode_jpeg_rgb8(file);
        ASSERT_TRUE(d.ok() && d->has_value()) << int(c.q);
        ASSERT_EQ((*d)->rgb.size(), px.size());
        double se = 0;
        for (size_t i = 0; i < px.size(); ++i) se += std::pow(double((*d)->rgb[i]) - px[i], 2);
        // The mean squared error is taken over all samples of the three channels. A floor of 40 dB
        // allows a mean of about 6.5, since 65025 / 6.5 is close to 10000. A perfect match divides
        // by zero and yields infinity, which still passes.
        const double psnr = 10 * std::log10(255.0 * 255.0 / (se / double(px.size())));
        EXPECT_GT(psnr, c.min_psnr) << int(c.q);
    }
    // Grey files have one component, which the own decoder leaves to the image codecs.
    auto grey = decode_jpeg_rgb8(encode_ok(px, w, h, 10, 1, 0, true));
    ASSERT_TRUE(grey.ok());
    EXPECT_FALSE(grey->has_value());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The rows a row-by-row encoding asks for, served from a whole picture.
struct RecordedRows {
    const std::vector<uint8_t>* px = nullptr;
    uint32_t width = 0;
    std::vector<std::pair<uint32_t, uint32_t>> asked;  // (first row, count)
    JpegRowSource source() {
        return [this](uint32_t y0, uint32_t count, uint8_t* out) -> Status {
            asked.emplace_back(y0, count);
            const size_t row = size_t(width) * 3;
            std::copy(px->begin() + ptrdiff_t(y0 * row), px->begin() + ptrdiff_t((y0 + count) * row), out);
            return {};
        };
    }
};

TEST(JpegEncodeTest, RowByRowEncodingGivesTheWholePictureBytes) {
    // Heights around the 256-row bands for both MCU heights, quality 0 (fixed tables,
    // 4:2:0), 5 (4:2:0), 8 (4:4:4, rounded samples), 10; grey; the progressive format;
    // a profile and the large-image tables.
    struct Case {
        uint32_t w, h;
        uint8_t q, format, scans;
        bool grey, icc, large;
    };
    const Case cases[] = {
        {37, 1, 10, 1, 0, false, false, false},    {300, 255, 5, 1, 0, false, false, false},
        {300, 256, 10, 1, 0, false, false, false}, {301, 257, 5, 0, 0, false, false, false},
        {123, 530, 8, 1, 0, false, true, false},   {17, 1040, 0, 0, 0, false, false, true},
        {64, 513, 10, 1, 0, true, false, false},   {90, 600, 5, 2, 4, false, false, false},
        {33, 270, 10, 2, 5, true, false, true},
    };
    // More than the 65519 bytes one chunk can hold, so the cases with a profile also cover a split
    // one.
    const std::vector<uint8_t> profile(70000, 0x5A);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " quality " + std::to_string(c.q) +
                     " format " + std::to_string(c.format));
        const std::vector<uint8_t> px = test_image(c.w, c.h);
        std::optional<std::span<const uint8_t>> icc;
        if (c.icc) icc = std::span<const uint8_t>(profile);
        const std::vector<uint8_t> whole = encode_ok(px, c.w, c.h, c.q, c.format, c.scans, c.grey, icc, c.large);
        RecordedRows rows{&px, c.w, {}};
        auto banded = encode_jpeg_rows(rows.source(), c.w, c.h, c.q, c.format, c.scans, icc, c.grey, c.large);
        ASSERT_TRUE(banded.ok()) << banded.error().fmt();
        EXPECT_EQ(*banded, whole);
        // Bands of at most 256 rows top to bottom, every row once per pass (sequential
        // formats count and code apart; the progressive one gathers once).
        const uint32_t passes = c.format == 2 ? 1 : 2;
        // next is the row the following request must start at, and it returns to 0 when a request
        // reaches the bottom. With 257 rows in a sequential format the log reads (0, 256), (256,
        // 1), (0, 256), (256, 1), and seen ends at 514 = 2 * 257. A gap, an overlap or a missing
        // pass breaks one of the checks.
        uint32_t next = 0, seen = 0;
        for (const auto& [y0, count] : rows.asked) {
            EXPECT_LE(count, 256u);
            EXPECT_EQ(y0, next);
            next = y0 + count == c.h ? 0 : y0 + count;
            seen += count;
        }
        EXPECT_EQ(seen, passes * c.h);
    }
}

TEST(JpegEncodeTest, ARowSourceFailureEndsTheEncodingWithItsError) {
    const std::vector<uint8_t> px = test_image(40, 600);
    for (uint8_t format : {1, 2}) {
        auto r = encode_jpeg_rows(
            [&](uint32_t y0, uint32_t, uint8_t*) -> Status {
                // Requests starting above row 256 succeed, so the failure arrives in the middle of
                // the encoding. The 600 rows exceed one band of 256, which guarantees a later
                // request that fails.
                if (y0 >= 256) return CoreError::io("the canvas went away");
                return {};
            },
            40, 600, 10, format, 3, std::nullopt, false, false);
        ASSERT_FALSE(r.ok());
        // Searches for the message inside the formatted error, so text added around it does not
        // matter.
        EXPECT_NE(r.error().fmt().find("the canvas went away"), std::string::npos) << r.error().fmt();
    }
    // The size checks come before any row is asked for.
    bool asked = false;
    const JpegRowSource note_asking = [&](uint32_t, uint32_t, uint8_t*) -> Status {
        asked = true;
        return {};
    };
    auto r = encode_jpeg_rows(note_asking, 70000, 4, 10, 1, 3, std::nullopt, false, false);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(asked);
}

// Noise with bright and dark runs: large coefficients (DC steps of many bits, codes that
// make FF bytes) beside blocks whose few coefficients lie far apart (sixteen-zero runs).
std::vector<uint8_t> rough_image(uint32_t w, uint32_t h) {
    std::vector<uint8_t> px(size_t(w) * h * 3);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (uint32_t c = 0; c < 3; ++c) {
                // A linear congruential step with a fixed seed, so each run gets the same picture.
                // Unsigned overflow wraps by definition. The step runs for flat samples too, and
                // the noise uses the top byte because the low bits of such a generator repeat
                // quickly.
                seed = seed * 1103515245u + 12345u;
                // Cells of 24 x 16 pixels, one in three of them noisy, in a diagonal pattern. The
                // others take 3 or 250 by 40-pixel columns, raised by 1 at scattered samples; the
                // highest value is 251, so nothing wraps.
                const bool noisy = ((x / 24) + (y / 16)) % 3 == 0;
                const uint8_t flat = (x / 40) % 2 ? 250 : 3;
                px[(size_t(y) * w + x) * 3 + c] = noisy ? uint8_t(seed >> 24) : uint8_t(flat + ((x * y + c) % 7 == 0));
            }
    return px;
}

// Rows served from a whole picture to an encoder that may ask from several threads at once.
struct SharedRows {
    const std::vector<uint8_t>* px = nullptr;
    uint32_t width = 0;
    std::mutex lock;
    std::vector<uint32_t> times_asked;  // per row
    uint32_t largest = 0;
    JpegRowSource source() {
        return [this](uint32_t y0, uint32_t count, uint8_t* out) -> Status {
            {
                // The lock covers just the counters. The copy below runs outside it so that
                // requests can really overlap; px is not modified during the encoding.
                std::lock_guard<std::mutex> hold(lock);
                for (uint32_t y = y0; y < y0 + count; ++y) ++times_asked.at(y);
                largest = std::max(largest, count);
            }
            const size_t row = size_t(width) * 3;
            std::copy(px->begin() + ptrdiff_t(y0 * row), px->begin() + ptrdiff_t((y0 + count) * row), out);
            return {};
        };
    }
};

TEST(JpegEncodeTest, BandsAskedSideBySideGiveTheBytesOfTheRowByRowEncoder) {
    // Heights of one and of several 32-row bands, both MCU heights, every format and quality band,
    // grey, a profile and the large-image tables; smooth and rough pictures. The row-by-row
    // encoder codes each band's blocks in two passes, so it checks the kept symbols.
    struct Case {
        uint32_t w, h;
        uint8_t q, format, scans;
        bool grey, icc, large, rough;
    };
    // Heights 63, 64 and 65 sit around two full bands of 32 rows: the last one is a row short,
    // exactly full, or followed by a band of a single row.
    const Case cases[] = {
        {37, 1, 10, 1, 0, false, false, false, false},  {300, 63, 5, 1, 0, false, false, false, true},
        {300, 64, 10, 1, 0, false, false, false, true},  {301, 65, 5, 0, 0, false, false, false, false},
        {123, 530, 8, 1, 0, false, true, false, true},   {17, 1040, 0, 0, 0, false, false, true, true},
        {64, 129, 10, 1, 0, true, false, false, true},   {90, 600, 5, 2, 4, false, false, false, false},
        {33, 270, 10, 2, 5, true, false, true, true},    {200, 150, 12, 1, 0, false, false, false, true},
        {200, 150, 0, 1, 0, false, false, false, true},  {200, 150, 12, 0, 0, false, false, true, true},
    };
    const std::vector<uint8_t> profile(70000, 0x5A);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " quality " + std::to_string(c.q) +
                     " format " + std::to_string(c.format) + (c.rough ? " rough" : " smooth"));
        const std::vector<uint8_t> px = c.rough ? rough_image(c.w, c.h) : test_image(c.w, c.h);
        std::optional<std::span<const uint8_t>> icc;
        if (c.icc) icc = std::span<const uint8_t>(profile);
        RecordedRows one_by_one{&px, c.w, {}};
        auto want = encode_jpeg_rows(one_by_one.source(), c.w, c.h, c.q, c.format, c.scans, icc, c.grey, c.large);
        ASSERT_TRUE(want.ok()) << want.error().fmt();
        // The whole-buffer encoder is held to the same reference, so all three entry points must
        // agree on each case.
        EXPECT_EQ(encode_ok(px, c.w, c.h, c.q, c.format, c.scans, c.grey, icc, c.large), *want);
        // One worker and many workers must give the same file, so the order in which bands finish
        // may not show in the bytes.
        for (size_t pool_size : {size_t(1), size_t(15)}) {
            ScopedPoolSize pool(pool_size);
            SharedRows rows{&px, c.w, {}, std::vector<uint32_t>(c.h, 0), 0};
            auto banded = encode_jpeg_bands(rows.source(), c.w, c.h, c.q, c.format, c.scans, icc, c.grey, c.large);
            ASSERT_TRUE(banded.ok()) << banded.error().fmt();
            EXPECT_EQ(*banded, *want) << "pool " << pool_size;
            EXPECT_LE(rows.largest, 32u);
            // Counts the rows requested exactly once, so a skipped row and a repeated one both
            // lower the total. This holds for sequential formats too, where encode_jpeg_rows reads
            // the picture twice.
            EXPECT_EQ(std::count(rows.times_asked.begin(), rows.times_asked.end(), 1u), std::ptrdiff_t(c.h))
                << "every row asked for once";
        }
    }
}

TEST(JpegEncodeTest, ABandSourceFailureEndsTheBandEncodingWithItsError) {
    for (uint8_t format : {0, 1, 2}) {
        auto r = encode_jpeg_bands(
            [&](uint32_t y0, uint32_t, uint8_t*) -> Status {
                // With bands of at most 32 rows, several succeed before the first failure, and
                // many of the later ones fail, possibly at the same time. They all return the same
                // text, so the check does not depend on which error is reported.
                if (y0 >= 128) return CoreError::io("the canvas went away");
                return {};
            },
            40, 600, 10, format, 3, std::nullopt, false, false);
        ASSERT_FALSE(r.ok()) << int(format);
        EXPECT_NE(r.error().fmt().find("the canvas went away"), std::string::npos) << r.error().fmt();
    }
    bool asked = false;
    auto r = encode_jpeg_bands(
        [&](uint32_t, uint32_t, uint8_t*) -> Status {
            asked = true;
            return {};
        },
        70000, 4, 10, 1, 3, std::nullopt, false, false);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace orvane
