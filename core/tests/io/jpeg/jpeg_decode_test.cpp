/*
 * Feeds hand-built and encoder-made JPEG files to the decoder and checks what it accepts, what it
 * declines and which pixels come out. A small builder chains segments and entropy-coded bits into
 * files whose coefficients can be worked out by hand; larger pictures come from the encoder. A
 * decode has three outcomes: an image, a file the decoder leaves alone, or an error such as a size
 * over the limit. Some tests call the header and table readers directly and look at the decoder
 * state they fill. Others decode the same bytes with one worker and with fifteen, since the result
 * must not depend on how the work is shared out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "io/jpeg/jpeg_decode.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/jpeg/jpeg_markers.h"
#include "base/byte_writer.h"
#include "base/parallel.h"

namespace orvane {
namespace {

// Builds small JPEG files segment by segment.
struct MiniJpeg {
    // The file begins with the SOI marker. The methods append in the order they are called, so the
    // chain of calls is the order of segments in the file.
    std::vector<uint8_t> f = {0xFF, 0xD8};

    MiniJpeg& seg(uint8_t marker, std::vector<uint8_t> payload) {
        append_jpeg_segment(f, marker, payload);
        return *this;
    }
    // Entropy-coded bits given as '0'/'1' text, padded with 1-bits, FF stuffed.
    MiniJpeg& bits(const std::string& s) {
        // Each call starts with an empty accumulator and ends on a byte boundary, so the bits of
        // one scan must be given in a single call.
        uint32_t acc = 0;
        int n = 0;
        auto put = [&](uint8_t b) {
            f.push_back(b);
            // An FF in the data would be taken for the start of a marker, so a zero byte is put
            // after it.
            if (b == 0xFF) f.push_back(0);
        };
        for (char c : s) {
            acc = (acc << 1) | (c == '1');
            if (++n == 8) {
                put(uint8_t(acc));
                acc = 0;
                n = 0;
            }
        }
        // Fills the low bits of the last byte with ones: for "000000", n is 6 and the byte is (0
        // << 2) | 3 = 0x03. Text whose length is a multiple of 8 gets no extra byte.
        if (n > 0) put(uint8_t((acc << (8 - n)) | ((1u << (8 - n)) - 1)));
        return *this;
    }
    MiniJpeg& eoi() {
        f.push_back(0xFF);
        f.push_back(0xD9);
        return *this;
    }
    // All-equal quantisation table t.
    MiniJpeg& dqt(uint8_t t, uint8_t value) {
        // The high half of the first byte is 0, meaning one byte per value. As the 64 values are
        // equal, their zig-zag order plays no part.
        std::vector<uint8_t> p = {t};
        p.insert(p.end(), 64, value);
        return seg(0xDB, p);
    }
    // DC table 0 with the one symbol `dc_symbol` (code "0"); AC table 0 with EOB "0" and
    // ZRL "10".
    MiniJpeg& dht() {
        // Each table is a class and number byte, 16 counts of codes by length, and then the
        // symbols. dc_symbol is read when this is called, so it has to be set earlier in the
        // chain.
        return seg(0xC4, {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, dc_symbol,
                          0x10, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF0});
    }
    MiniJpeg& sof(uint8_t marker, uint32_t w, uint32_t h, uint8_t y_hv = 0x11, std::array<uint8_t, 3> ids = {1, 2, 3}) {
        std::vector<uint8_t> p = {8};
        // The frame header stores the height before the width. The sampling byte y_hv applies to
        // the first component; the other two stay at 1 × 1, and the three share quantisation table
        // 0.
        ByteWriter(p).put_u16_be(uint16_t(h));
        ByteWriter(p).put_u16_be(uint16_t(w));
        p.push_back(3);
        for (size_t i = 0; i < 3; ++i) {
            p.push_back(ids[i]);
            p.push_back(i == 0 ? y_hv : 0x11);
            p.push_back(0);
        }
        return seg(marker, p);
    }
    // Scan over the given component ids, all with tables 0.
    MiniJpeg& sos(std::vector<uint8_t> ids, uint8_t ss, uint8_t se, uint8_t ahal) {
        std::vector<uint8_t> p = {uint8_t(ids.size())};
        for (uint8_t id : ids) {
            p.push_back(id);
            p.push_back(0x00);
        }
        // Ss and Se are the first and last coefficient of the scan in zig-zag order. ahal holds Ah
        // in its high half and Al in its low half, so 0x10 refines bit 0 after a scan sent with Al
        // = 1.
        p.push_back(ss);
        p.push_back(se);
        p.push_back(ahal);
        return seg(0xDA, p);
    }
    uint8_t dc_symbol = 0;
};

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// 8 × 8 baseline 4:4:4 file whose blocks are all zero ("0" DC, "0" EOB).
MiniJpeg grey_baseline(uint8_t sof = 0xC0) {
    // EOI is left off so that a test can append segments first or leave the file unfinished; the
    // others must add eoi() themselves.
    MiniJpeg j;
    j.dqt(0, 1).sof(sof, 8, 8).dht().sos({1, 2, 3}, 0, 63, 0).bits(repeat("00", 3));
    return j;
}

// not_handled is a successful call with an empty result: the decoder declines the file without
// calling it an error. error is a failed call.
enum class Outcome { image, not_handled, error };

Outcome outcome(const std::vector<uint8_t>& f, uint64_t limit = kJpegDecodeMaxWorkingBytes) {
    auto r = decode_jpeg_rgb8(f, limit);
    if (!r.ok()) return Outcome::error;
    return r->has_value() ? Outcome::image : Outcome::not_handled;
}

JpegRgbImage decoded(const std::vector<uint8_t>& f) {
    auto r = decode_jpeg_rgb8(f);
    // A failed decode is recorded here and an empty image returned, so the calling test carries on
    // and may report further mismatches.
    EXPECT_TRUE(r.ok() && r->has_value());
    return r.ok() && r->has_value() ? **r : JpegRgbImage{};
}

TEST(JpegDecodeTest, MinimalBaselineDecodesToMidGrey) {
    const JpegRgbImage img = decoded(grey_baseline().eoi().f);
    EXPECT_EQ(img.width, 8u);
    EXPECT_EQ(img.height, 8u);
    EXPECT_EQ(img.rgb, std::vector<uint8_t>(8 * 8 * 3, 128));
    EXPECT_EQ(decoded(grey_baseline(0xC1).eoi().f).rgb, img.rgb);  // extended sequential
}

TEST(JpegDecodeTest, SixteenZeroRunPastTheLastCoefficientEndsTheBlock) {
    MiniJpeg j;
    // Four ZRL codes skip 4 × 16 = 64 coefficients, one more than the 63 AC positions of a block.
    // The block has to end there without an EOB, or the bits of the next component would be read
    // out of step.
    j.dqt(0, 1).sof(0xC0, 8, 8).dht().sos({1, 2, 3}, 0, 63, 0).bits(repeat("0" + repeat("10", 4), 3)).eoi();
    EXPECT_EQ(decoded(j.f).rgb, std::vector<uint8_t>(8 * 8 * 3, 128));
}

TEST(JpegDecodeTest, FilesItDeclines) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, const MiniJpeg& j) { cases.push_back({name, j.f}); };
    // C4, C8 and CC are left out of the list because they do not start a frame: C4 defines Huffman
    // tables, C8 is reserved and CC sets arithmetic conditioning.
    for (uint8_t m : {0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF})
        cases.push_back({"lossless, hierarchical or arithmetic frame", grey_baseline(m).eoi().f});
    add("no EOI", grey_baseline());
    {
        MiniJpeg j;
        j.dqt(0, 1).sof(0xC0, 8, 8).dht().sos({1, 2, 3}, 1, 63, 0).bits(repeat("00", 3)).eoi();
        add("sequential scan with Ss = 1", j);
    }
    {
        MiniJpeg j;
        j.dqt(0, 1).sof(0xC0, 8, 8).dht().sos({1, 2, 3}, 0, 62, 0).bits(repeat("00", 3)).eoi();
        add("sequential scan with Se = 62", j);
    }
    {
        MiniJpeg j;
        j.dqt(0, 1).sof(0xC2, 8, 8).dht().sos({1, 2}, 0, 0, 0).bits("00").eoi();
        add("progressive file whose third component is never scanned", j);
    }
    {
        MiniJpeg j;
        // A progressive scan of AC coefficients may hold a single component; just the DC scans may
        // interleave several.
        j.dqt(0, 1).sof(0xC2, 8, 8).dht().sos({1, 2, 3}, 0, 0, 0).bits("000").sos({1, 2}, 1, 63, 0).bits("00").eoi();
        add("progressive AC scan over two components", j);
    }
    {
        MiniJpeg j;
        // These ids mark the samples as RGB, so converting them from YCbCr would give wrong
        // colours. The transform byte 0 in the next case says the same in another way.
        j.dqt(0, 1).sof(0xC0, 8, 8, 0x11, {'R', 'G', 'B'}).dht().sos({'R', 'G', 'B'}, 0, 63, 0).bits("000000").eoi();
        add("components named R, G, B", j);
    }
    {
        MiniJpeg j;
        j.seg(0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 0});
        j.dqt(0, 1).sof(0xC0, 8, 8).dht().sos({1, 2, 3}, 0, 63, 0).bits("000000").eoi();
        add("Adobe transform 0", j);
    }
    {
        MiniJpeg j;
        // The segment stops after 8 bytes, but the colour transform is its twelfth, so the file's
        // colour model cannot be read from it.
        j.seg(0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0});
        j.dqt(0, 1).sof(0xC0, 8, 8).dht().sos({1, 2, 3}, 0, 63, 0).bits("000000").eoi();
        add("short Adobe segment", j);
    }
    {
        MiniJpeg j = grey_baseline();
        j.seg(0xDC, {0, 8}).eoi();
        add("DNL", j);
    }
    {
        MiniJpeg j;
        j.seg(0xDD, {0}).dqt(0, 1).sof(0xC0, 8, 8).dht().sos({1, 2, 3}, 0, 63, 0).bits("000000").eoi();
        add("short DRI", j);
    }
    {
        MiniJpeg j;
        j.dqt(0, 1).sof(0xC0, 8, 8).sos({1, 2, 3}, 0, 63, 0).bits("000000").eoi();
        add("no Huffman tables", j);
    }
    {
        MiniJpeg j;
        j.sof(0xC0, 8, 8).dht().sos({1, 2, 3}, 0, 63, 0).bits("000000").eoi();
        add("no quantisation table", j);
    }
    {
        MiniJpeg j;
        j.dqt(0, 1).dht().sos({1, 2, 3}, 0, 63, 0).bits("000000").eoi();
        add("scan before the frame header", j);
    }
    {
        MiniJpeg j;
        j.dqt(0, 1).sof(0xC0, 8, 8).sof(0xC0, 8, 8).dht().sos({1, 2, 3}, 0, 63, 0).bits("000000").eoi();
        add("second frame header", j);
    }
    {
        MiniJpeg j;
        j.dqt(0, 1).sof(0xC0, 8, 8).dht().sos({1, 2, 4}, 0, 63, 0).bits("000000").eoi();
        add("scan names an unknown component", j);
    }
    {
        MiniJpeg j;
        j.dqt(0, 1).sof(0xC0, 8, 8).dht().seg(0xDA, {0, 0, 63, 0}).eoi();
        add("scan of no component", j);
    }
    {
        MiniJpeg j;
        // There are just two codes of one bit, and the table asks for three.
        j.dqt(0, 1).sof(0xC0, 8, 8).seg(0xC4, {0x00, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3});
        add("over-full Huffman table", j);
    }
    {
        MiniJpeg j;
        j.dqt(0, 1).sof(0xC0, 8, 8).dht().sos({1, 2, 3}, 0, 63, 0).bits("000000").eoi();
        // Takes off the EOI and the single byte of scan data. The comment segment put in their
        // place declares 16 bytes, counting the 2 of the length itself, and only one more follows.
        j.f.resize(j.f.size() - 3);  // segment length beyond the data
        j.f.insert(j.f.end(), {0xFF, 0xFE, 0x00, 0x10, 0x00});
        add("segment running past the end", j);
    }
    for (const Case& c : cases) EXPECT_EQ(outcome(c.file), Outcome::not_handled) << c.name;

    // Controls: the same shapes that are valid decode.
    MiniJpeg adobe1;
    adobe1.seg(0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 1});
    adobe1.dqt(0, 1).sof(0xC0, 8, 8).dht().sos({1, 2, 3}, 0, 63, 0).bits("000000").eoi();
    EXPECT_EQ(outcome(adobe1.f), Outcome::image);
    MiniJpeg three;
    // One DC scan over all three components is enough for a progressive file: coefficients that no
    // scan sends stay zero.
    three.dqt(0, 1).sof(0xC2, 8, 8).dht().sos({1, 2, 3}, 0, 0, 0).bits("000").eoi();
    EXPECT_EQ(outcome(three.f), Outcome::image);
    MiniJpeg other_app;
    // An APP14 segment with other contents, a comment and an empty APP segment must be passed over
    // without affecting the decode.
    other_app.seg(0xEE, {'X', 'Y'}).seg(0xFE, {'h', 'i'}).seg(0xE5, {});
    other_app.dqt(0, 1).sof(0xC0, 8, 8).dht().sos({1, 2, 3}, 0, 63, 0).bits("000000").eoi();
    EXPECT_EQ(outcome(other_app.f), Outcome::image);
}

TEST(JpegDecodeTest, FrameHeaderChecks) {
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
        bool handled;
    };
    // A payload is precision, height, width, component count and then id, sampling and
    // quantisation table for each component. Bytes after the last component are ignored, but a
    // missing one makes the header unusable.
    const std::vector<Case> cases = {
        {"4:4:4", {8, 0, 16, 0, 16, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1}, true},
        {"4:2:0", {8, 0, 16, 0, 16, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}, true},
        {"luma 1x2", {8, 0, 16, 0, 16, 3, 1, 0x12, 0, 2, 0x11, 1, 3, 0x11, 1}, true},
        {"luma 2x1, extra bytes", {8, 0, 16, 0, 16, 3, 1, 0x21, 0, 2, 0x11, 1, 3, 0x11, 1, 9, 9}, true},
        {"empty", {}, false},
        {"12-bit", {12, 0, 16, 0, 16, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1}, false},
        {"greyscale", {8, 0, 16, 0, 16, 1, 1, 0x11, 0}, false},
        {"CMYK", {8, 0, 16, 0, 16, 4, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0, 4, 0x11, 0}, false},
        {"short", {8, 0, 16, 0, 16, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11}, false},
        {"zero height", {8, 0, 0, 0, 16, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1}, false},
        {"zero width", {8, 0, 16, 0, 0, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1}, false},
        {"chroma 2x1", {8, 0, 16, 0, 16, 3, 1, 0x22, 0, 2, 0x21, 1, 3, 0x11, 1}, false},
        {"luma 3x1", {8, 0, 16, 0, 16, 3, 1, 0x31, 0, 2, 0x11, 1, 3, 0x11, 1}, false},
        {"luma 0x1", {8, 0, 16, 0, 16, 3, 1, 0x01, 0, 2, 0x11, 1, 3, 0x11, 1}, false},
        {"table 4", {8, 0, 16, 0, 16, 3, 1, 0x11, 0, 2, 0x11, 4, 3, 0x11, 1}, false},
    };
    for (const Case& c : cases) {
        // A new decoder for each case means that the component count below shows what this header
        // alone left behind; a declined header must leave none.
        JpegDecoder d;
        auto r = read_jpeg_frame_header(d, c.payload, false, 1 << 20);
        ASSERT_TRUE(r.ok()) << c.name;
        EXPECT_EQ(*r, c.handled) << c.name;
        EXPECT_EQ(d.components.size(), c.handled ? 3u : 0u) << c.name;
    }
    // Geometry of a 4:2:0 frame of 17 × 9.
    JpegDecoder d;
    ASSERT_TRUE(*read_jpeg_frame_header(d, std::vector<uint8_t>{8, 0, 9, 0, 17, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1},
                                        true, 1 << 20));
    // An MCU covers 16 × 16 pixels, so 17 × 9 needs two across and one down. Luma planes are
    // padded to 4 blocks per line although 17 pixels use 3. Chroma is 9 × 5 samples, which use 2 ×
    // 1 blocks.
    EXPECT_EQ(d.mcus_per_line, 2u);
    EXPECT_EQ(d.mcu_rows, 1u);
    EXPECT_EQ(d.components[0].blocks_per_line, 4u);
    EXPECT_EQ(d.components[0].blocks_wide, 3u);
    EXPECT_EQ(d.components[0].blocks_high, 2u);
    EXPECT_EQ(d.components[1].blocks_wide, 2u);
    EXPECT_EQ(d.components[1].blocks_high, 1u);
    EXPECT_EQ(d.components[0].samples.size(), 32u * 16u);
    EXPECT_EQ(d.components[0].coefficients.size(), 32u * 16u);
    EXPECT_EQ(d.components[1].samples.size(), 16u * 8u);
}

TEST(JpegDecodeTest, DeclaredSizesAreCheckedBeforeAllocating) {
    // A progressive frame of 65535 × 65535 in a file of a few bytes.
    MiniJpeg huge;
    huge.dqt(0, 1).sof(0xC2, 65535, 65535).dht().sos({1, 2, 3}, 0, 0, 0).bits("000").eoi();
    auto r = decode_jpeg_rgb8(huge.f);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind(), CoreError::Kind::Image);
    EXPECT_EQ(r.error().text(), "JPEG frame of 65535 × 65535 pixels is too large to decode");

    // A sequential frame of 4000 × 4000 (750 000 blocks) cannot be held in 100 bytes of data.
    MiniJpeg thin;
    // With these tables a block takes at least 2 bits, so 750 000 blocks would need 187 500 bytes,
    // and the 600 bits here make 75.
    thin.dqt(0, 1).sof(0xC0, 4000, 4000).dht().sos({1, 2, 3}, 0, 63, 0).bits(repeat("0", 600)).eoi();
    r = decode_jpeg_rgb8(thin.f);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind(), CoreError::Kind::Image);
    EXPECT_EQ(r.error().text(), "JPEG frame of 4000 × 4000 pixels needs more data than the file holds");

    // The working-memory limit is the caller's: 8 × 8 needs 3 planes of 64 and 192 bytes of RGB.
    const std::vector<uint8_t> small = grey_baseline().eoi().f;
    // The limit is inclusive: 3 × 64 + 192 = 384 bytes are just allowed, and one byte less fails.
    EXPECT_EQ(outcome(small, 384), Outcome::image);
    EXPECT_EQ(outcome(small, 383), Outcome::error);
}

TEST(JpegDecodeTest, PaddingUpTo16BitsIsAcceptedBeyondThatDeclined) {
    // 64 × 8, 4:4:4: 8 MCUs of 3 blocks, 2 bits each = 48 bits = 6 bytes.
    auto file = [](int bytes) {
        MiniJpeg j;
        j.dqt(0, 1).sof(0xC0, 64, 8).dht().sos({1, 2, 3}, 0, 63, 0);
        // The bytes are inserted directly, not through bits(), so the data ends exactly where the
        // test wants it. A zero bit is both the DC code and EOB, which is why zeros read past the
        // end complete the blocks. 4 bytes leave 16 bits to supply, 3 bytes leave 24.
        j.f.insert(j.f.end(), size_t(bytes), 0x00);
        j.eoi();
        return j.f;
    };
    EXPECT_EQ(outcome(file(6)), Outcome::image);
    EXPECT_EQ(outcome(file(4)), Outcome::image);  // 16 bits read as zeros
    EXPECT_EQ(outcome(file(3)), Outcome::not_handled);
}

TEST(JpegDecodeTest, QuantisationValuesAreFrozenAtAComponentsFirstScan) {
    // DC symbol 1 ("0" then one bit "1"): every DC is +1, shifted by Al = 1 to 2.
    auto file = [](bool redefine_between, uint8_t first_q) {
        MiniJpeg j;
        j.dc_symbol = 1;
        j.dqt(0, first_q).sof(0xC2, 8, 8).dht().sos({1, 2, 3}, 0, 0, 0x01).bits(repeat("01", 3));
        if (redefine_between) j.dqt(0, 80);
        // The second scan refines the lowest DC bit with one bit per block. Zeros leave each DC at
        // 2, so the scan changes no value and merely gives a redefined table the chance to be
        // picked up by mistake.
        j.sos({1, 2, 3}, 0, 0, 0x10).bits("000").eoi();
        return j.f;
    };
    const JpegRgbImage plain = decoded(file(false, 8));
    // DC 2 × 8 = 16 raises each sample by 16 / 8 = 2, and red is 130 + 1.402 × 2 = 132.8. Had the
    // value 80 been used, the samples would rise by 20 instead.
    EXPECT_EQ(plain.rgb[0], 133);  // Y = Cb = Cr = 130
    EXPECT_EQ(decoded(file(true, 8)).rgb, plain.rgb);
    EXPECT_NE(decoded(file(false, 80)).rgb, plain.rgb);
}

TEST(JpegDecodeTest, TableSegmentsHoldingSeveralTablesAreReadCompletely) {
    JpegDecoder d;
    // The first table is number 2 with one byte per value. The second starts with 0x13, which is
    // number 3 with two bytes per value, high byte first, so the reader must advance by a
    // different length for each.
    std::vector<uint8_t> dqt = {0x02};
    for (int k = 0; k < 64; ++k) dqt.push_back(uint8_t(k + 1));
    dqt.push_back(0x13);
    for (int k = 0; k < 64; ++k) {
        dqt.push_back(uint8_t((1000 + k) >> 8));
        dqt.push_back(uint8_t((1000 + k) & 0xFF));
    }
    ASSERT_TRUE(read_jpeg_tables(d, 0xDB, dqt));
    EXPECT_TRUE(d.quant[2].defined);
    EXPECT_TRUE(d.quant[3].defined);
    EXPECT_FALSE(d.quant[0].defined);
    EXPECT_EQ(d.quant[2].values[0], 1);
    EXPECT_EQ(d.quant[2].values[8], 3);  // zig-zag position 2 is row 1, column 0
    EXPECT_EQ(d.quant[2].values[63], 64);
    EXPECT_EQ(d.quant[3].values[1], 1001);
    EXPECT_EQ(d.quant[3].values[63], 1063);

    // 0x01 is DC table 1 with a single one-bit code. 0x13 is AC table 3 with two codes of two
    // bits, 00 for 0x11 and 01 for 0x22.
    const std::vector<uint8_t> dht = {0x01, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7,
                                      0x13, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x22};
    ASSERT_TRUE(read_jpeg_tables(d, 0xC4, dht));
    ASSERT_TRUE(d.dc_tables[1].has_value());
    ASSERT_TRUE(d.ac_tables[3].has_value());
    EXPECT_EQ(d.ac_tables[3]->symbols, (std::vector<uint8_t>{0x11, 0x22}));
    // The look-up table is indexed by the next 8 bits and holds length × 256 + symbol. 0x40 is
    // 01000000, which starts with the code 01, so it gives length 2 and symbol 0x22.
    EXPECT_EQ(d.ac_tables[3]->fast[0x40], 2 * 256 + 0x22);

    EXPECT_TRUE(read_jpeg_tables(d, 0xDB, {}));
    EXPECT_FALSE(read_jpeg_tables(d, 0xDB, std::vector<uint8_t>{0x04, 1, 2}));       // table 4
    EXPECT_FALSE(read_jpeg_tables(d, 0xDB, std::vector<uint8_t>(64, 0)));            // 64 of 65 bytes
    EXPECT_FALSE(read_jpeg_tables(d, 0xC4, std::vector<uint8_t>{0x14, 0, 0}));       // table 4
    // The counts promise two symbols, but a single byte follows them.
    EXPECT_FALSE(read_jpeg_tables(d, 0xC4, std::vector<uint8_t>{0x00, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}));
}

std::vector<uint8_t> photo(uint32_t w, uint32_t h) {
    std::vector<uint8_t> px(size_t(w) * h * 3);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 3];
            // Red is a smooth wave between 28 and 228, green a fine pattern with hard edges and
            // blue a ramp down the image, so that the encoder gets both flat and busy blocks.
            p[0] = uint8_t(128 + 100 * std::sin(x * 0.05 + y * 0.02));
            p[1] = uint8_t((x ^ y) & 0xFF);
            p[2] = uint8_t(255 - (y * 255) / h);
        }
    return px;
}

TEST(JpegDecodeTest, RestartMarkerNumbersAreNotCheckedButMarkersMustBeRestarts) {
    auto enc = encode_jpeg(photo(40, 40), 40, 40, 3, 1, 0, std::nullopt, false, false);
    ASSERT_TRUE(enc.ok());
    const std::vector<uint8_t> file = *enc;
    size_t rst = 0;
    // The search runs from the end and overwrites rst at each match, so it finishes on the first
    // D0 marker of the file. rst stays 0 if there is none.
    for (size_t i = file.size() - 3; i > 2; --i)
        if (file[i] == 0xFF && file[i + 1] == 0xD0) rst = i;
    ASSERT_GT(rst, 0u);
    const JpegRgbImage base = decoded(file);
    std::vector<uint8_t> renumbered = file;
    renumbered[rst + 1] = 0xD6;
    EXPECT_EQ(decoded(renumbered).rgb, base.rgb);
    std::vector<uint8_t> wrong = file;
    wrong[rst + 1] = 0xE3;  // an APP marker where the restart belongs
    EXPECT_EQ(outcome(wrong), Outcome::not_handled);
}

// The RGB rows made while a scan of all three components decodes must not outlive a later
// scan that sets some of the same samples again: the picture is that of the last scans.
TEST(JpegDecodeTest, ALaterScanOfTheSameComponentsDecidesThePicture) {
    MiniJpeg j;
    j.dqt(0, 1).sof(0xC0, 8, 8).dht().sos({1, 2, 3}, 0, 63, 0).bits(repeat("00", 3));
    // The luma block again with a DC difference of 255 (symbol 8, value bits 11111111).
    j.dc_symbol = 8;
    // The DC prediction starts again from 0 in this scan, so the luma DC becomes 255 and the
    // samples rise by 255 / 8, to about 160. The last "0" is EOB.
    j.dht().sos({1}, 0, 63, 0).bits("0111111110").eoi();
    const JpegRgbImage img = decoded(j.f);
    ASSERT_EQ(img.rgb.size(), 8u * 8 * 3);
    // Neutral chroma: every sample is the brighter luma.
    EXPECT_GT(img.rgb[0], 128);
    for (uint8_t v : img.rgb) ASSERT_EQ(v, img.rgb[0]);
}

TEST(JpegDecodeTest, TruncatedDataIsDeclined) {
    auto enc = encode_jpeg(photo(64, 48), 64, 48, 8, 2, 5, std::nullopt, false, false);
    ASSERT_TRUE(enc.ok());
    std::vector<uint8_t> cut = *enc;
    // Keeping two thirds of the bytes cuts the file within its scan data and also removes the EOI.
    cut.resize(cut.size() * 2 / 3);
    EXPECT_EQ(outcome(cut), Outcome::not_handled);
}

TEST(JpegDecodeTest, OutputIsIdenticalAcrossRunsAndPoolSizes) {
    // Neither size is a multiple of 8, so the right and bottom blocks are only partly visible and
    // the cropping is covered as well.
    const uint32_t w = 333, h = 211;
    for (uint8_t format : {1, 2}) {
        auto enc = encode_jpeg(photo(w, h), w, h, 5, format, 5, std::nullopt, false, false);
        ASSERT_TRUE(enc.ok());
        std::vector<uint8_t> a, b, c;
        {
            // The inner scopes end one pool setting before the next begins. With fifteen workers
            // the file is decoded twice, which could expose a result that depends on the order in
            // which tasks finish.
            ScopedPoolSize pool(1);
            a = decoded(*enc).rgb;
        }
        {
            ScopedPoolSize pool(15);
            b = decoded(*enc).rgb;
            c = decoded(*enc).rgb;
        }
        EXPECT_EQ(a.size(), size_t(w) * h * 3);
        EXPECT_EQ(a, b);
        EXPECT_EQ(b, c);
    }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// AC codes of 12 and 13 bits, longer than any look-up table of the decoder: a progressive
// scan coding two coefficients with them gives the picture of a baseline file coding the
// same coefficients with short codes.
// DC table 0 with the one symbol 0 ("0").
const std::vector<uint8_t> kDcTable = {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00};
// AC table 0: end of block "0", fillers at 2 … 11 bits, then (0, 4) as 111111111110 and
// (1, 4) as 1111111111110.
std::vector<uint8_t> long_ac_table() {
    // One code for each length from 1 to 13: n − 1 ones followed by a zero. The ten fillers take
    // up lengths 2 to 11 and push the two symbols in use to 12 and 13 bits. In a symbol the high
    // half is the zero run and the low half the number of value bits.
    std::vector<uint8_t> t = {0x10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0x00};
    for (uint8_t s = 0x21; s <= 0x2A; ++s) t.push_back(s);
    t.push_back(0x04);
    t.push_back(0x14);
    return t;
}
// AC table 0: end of block "0", (0, 4) "10", (1, 4) "110".
const std::vector<uint8_t> kShortAcTable = {0x10, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x04, 0x14};

// The restart intervals of a sequential scan decode apart on the pool and in one pass on a
// single worker: intact, damaged within an interval, with a restart marker lost, or cut
// short, a file gives the same outcome and the same pixels both ways.
TEST(JpegDecodeTest, RestartIntervalsGiveTheSameOutcomeOnThePoolAndOneWorker) {
    const uint32_t w = 333, h = 211;
    auto enc = encode_jpeg(photo(w, h), w, h, 5, 1, 0, std::nullopt, false, false);
    ASSERT_TRUE(enc.ok());
    const std::vector<uint8_t> file = *enc;
    std::vector<size_t> markers;
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] >= 0xD0 && file[i + 1] <= 0xD7) markers.push_back(i);
    // The cases below use markers[2] and markers[3], and the cut is made at the middle one, so
    // several intervals must exist on both sides.
    ASSERT_GT(markers.size(), 4u);
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
    cases.emplace_back("intact", file);
    std::vector<uint8_t> damaged = file;
    // Starts a few bytes behind a marker so that the marker itself stays whole. Zero bytes are
    // left as they are, the others are changed.
    for (size_t i = markers[2] + 6; i < markers[2] + 12; ++i) damaged[i] = damaged[i] == 0x00 ? 0x00 : uint8_t(damaged[i] ^ 0x5A);
    cases.emplace_back("damaged interval", damaged);
    std::vector<uint8_t> lost = file;
    // Removes both bytes of a marker, so that two intervals run together without a boundary.
    lost.erase(lost.begin() + std::ptrdiff_t(markers[3]), lost.begin() + std::ptrdiff_t(markers[3] + 2));
    cases.emplace_back("marker lost", lost);
    // Keeps the middle marker and five bytes after it, then closes the file with EOI. The markers
    // are in order, but the later intervals are missing.
    std::vector<uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(markers[markers.size() / 2] + 7));
    cut.insert(cut.end(), {0xFF, 0xD9});
    cases.emplace_back("cut short", cut);
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::optional<Outcome> first;
        std::vector<uint8_t> pixels;
        for (const size_t workers : {size_t(1), size_t(15)}) {
            ScopedPoolSize pool(workers);
            auto r = decode_jpeg_rgb8(bytes);
            const Outcome o = !r.ok() ? Outcome::error : r->has_value() ? Outcome::image : Outcome::not_handled;
            const std::vector<uint8_t> px = o == Outcome::image ? (*r)->rgb : std::vector<uint8_t>{};
            // The run on one worker sets the reference, and the run on fifteen is compared with
            // it. Pixels are compared too; they are empty on both sides if no image came out.
            if (!first) {
                first = o;
                pixels = px;
            } else {
                EXPECT_EQ(o, *first);
                EXPECT_EQ(px, pixels);
            }
        }
        // The damaged interval has no fixed outcome, because changed bits may still form valid
        // codes. For that case it is enough that both ways agree.
        if (std::string(name) == "intact") {
            EXPECT_EQ(*first, Outcome::image);
        } else if (std::string(name) != "damaged interval") {
            EXPECT_EQ(*first, Outcome::not_handled);
        }
    }
}

TEST(JpegDecodeTest, ProgressiveCodesLongerThanTheLookUpDecodeAsShortOnes) {
    const std::vector<uint8_t>& dc_table = kDcTable;
    const std::vector<uint8_t> long_ac = long_ac_table();
    const std::vector<uint8_t>& short_ac = kShortAcTable;

    MiniJpeg progressive;
    // 16 × 8 pixels make two blocks per component, so the DC scan needs six one-bit codes. Chroma
    // gets no AC scan, and its coefficients stay zero.
    progressive.dqt(0, 1).sof(0xC2, 16, 8).seg(0xC4, dc_table).sos({1, 2, 3}, 0, 0, 0).bits("000000");
    progressive.seg(0xC4, long_ac).sos({1}, 1, 63, 0);
    // The first code with bits 1111 puts +15 at position 1. The second skips one position and puts
    // −15 at position 3, as value bits starting with 0 are negative. One EOB ends this block, the
    // other the empty second block.
    progressive.bits("111111111110" "1111" "1111111111110" "0000" "0" "0").eoi();

    MiniJpeg baseline;
    baseline.dqt(0, 1).sof(0xC0, 16, 8).seg(0xC4, dc_table).seg(0xC4, short_ac).sos({1, 2, 3}, 0, 63, 0);
    // The same two values with short codes. A baseline scan interleaves the components, so the
    // luma block with its DC and EOB is followed by five blocks of "00".
    baseline.bits("0" "10" "1111" "110" "0000" "0" "00" "00" "00" "00" "00").eoi();

    const JpegRgbImage want = decoded(baseline.f), got = decoded(progressive.f);
    ASSERT_EQ(want.rgb.size(), 16u * 8 * 3);
    EXPECT_NE(want.rgb[0], want.rgb[3 * 3]);  // the coefficients shape the first block
    EXPECT_EQ(got.rgb, want.rgb);
}

// Progressive scans are decoded after the marker walk, side by side where they touch no
// coefficient in common: a table replaced between two scans still decodes the first with
// the old table, and more scans than are held at once still give the picture, on one
// worker and on the pool.
TEST(JpegDecodeTest, ProgressiveScansKeepTheirTablesAndOrder) {
    MiniJpeg progressive;
    progressive.dqt(0, 1).sof(0xC2, 8, 8).seg(0xC4, kDcTable).sos({1, 2, 3}, 0, 0, 0).bits("000");
    // The scan needs the long table: with the short one that replaces it next, no code starts with
    // 111. Decoding it with whichever table came last would therefore fail.
    progressive.seg(0xC4, long_ac_table()).sos({1}, 1, 1, 0).bits("111111111110" "1111");
    progressive.seg(0xC4, kShortAcTable).sos({1}, 2, 2, 0).bits("10" "0000");
    // 37 scans of one coefficient each, all holding just an EOB. They add nothing to the picture
    // but bring the file to 41 scans.
    for (uint8_t k = 3; k < 40; ++k) progressive.sos({1}, k, k, 0).bits("0");
    progressive.sos({2}, 1, 63, 0).bits("0").eoi();

    MiniJpeg baseline;
    baseline.dqt(0, 1).sof(0xC0, 8, 8).seg(0xC4, kDcTable).seg(0xC4, kShortAcTable).sos({1, 2, 3}, 0, 63, 0);
    // Position 1 gets +15 and position 2 gets −15, the values that the second and third
    // progressive scans send separately.
    baseline.bits("0" "10" "1111" "10" "0000" "0" "00" "00").eoi();

    const JpegRgbImage want = decoded(baseline.f);
    ASSERT_EQ(want.rgb.size(), 8u * 8 * 3);
    for (const size_t workers : {size_t(1), size_t(15)}) {
        ScopedPoolSize pool(workers);
        EXPECT_EQ(decoded(progressive.f).rgb, want.rgb) << workers;
    }
}

}  // namespace
}  // namespace orvane
