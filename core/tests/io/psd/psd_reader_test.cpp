// The PSD reader on crafted files: its failure texts, the import warnings, the
// information it keeps, layer records, channels and the layer tree.
#include <gtest/gtest.h>

#include <zlib.h>

#include "base/memory_limits.h"
#include "io/icc/icc_working_space.h"
#include "io/icc/icc_writer.h"
#include "io/psd/psd_channels.h"
#include "io/psd/psd_cursor.h"
#include "io/psd/psd_keys.h"
#include "io/psd/psd_layer_records.h"
#include "io/psd/psd_open.h"
#include "io/psd/psd_pixels.h"
#include "io/psd/psd_reader.h"
#include "support/claim_files.h"
#include "support/psd_test_files.h"

namespace orvane {
namespace {

using namespace orvane::test;

// Calls the document reader directly, so the section reader cannot rescue the file. A file that
// opens returns "(read)", which matches no expected text and fails its case. text() leaves out the
// "invalid file format: " that fmt() puts in front.
std::string failure_of(const Bytes& bytes) {
    Result<PsdRead> read = read_psd(bytes, "t");
    if (read) return "(read)";
    EXPECT_EQ(read.error().kind(), CoreError::Kind::Format);
    return read.error().text();
}

// An RGB file with one 2 × 2 layer of raw channels, for the cases to change.
TestPsd one_layer_file() {
    TestPsd f;
    TestRecord r;
    r.bottom = 2;
    r.right = 2;
    r.name = "Layer 1";
    // Transparency (-1) and the three colours all hold 200, so an untouched file reads as 200 /
    // 255 in all four components. The cases below address channels by position: index 1 is channel
    // id 0.
    for (int16_t id : {int16_t(-1), int16_t(0), int16_t(1), int16_t(2)}) r.channels.push_back({id, raw_channel(Bytes(4, 200))});
    f.layers = std::vector<TestRecord>{r};
    return f;
}

// compress replaces size with the real length, and the vector is cut to it so that no stray bytes
// follow the stream.
Bytes zlib_of(const Bytes& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    compress(out.data(), &size, raw.data(), uLong(raw.size()));
    out.resize(size);
    return out;
}

TEST(PsdReader, FailureTexts) {
    // The field what is printed when a case fails, since the whole table shares one EXPECT.
    struct Case {
        std::string what;
        Bytes bytes;
        std::string text;
    };
    std::vector<Case> cases;
    cases.push_back({"3 bytes", Bytes{'8', 'B', 'P'}, "PSD: truncated file"});
    cases.push_back({"signature only", Bytes{'8', 'B', 'P', 'S'}, "PSD: truncated file"});
    {
        Bytes b = psd_bytes(TestPsd{});
        // Turns the signature "8BPS" into "8BPT". Cutting at 26 bytes, the length of the PSD
        // header, shows that the signature is judged before the sections after it are needed.
        b[3] = 'T';
        b.resize(26);
        cases.push_back({"8BPT", b, "PSD: not a Photoshop file"});
    }
    {
        Bytes b = psd_bytes(TestPsd{});
        // The version is a big-endian 16-bit number after the four signature bytes, so index 5 is
        // its low byte.
        b[5] = 3;
        cases.push_back({"version 3", b, "PSD: unknown PSD version"});
    }
    {
        TestPsd f;
        // Depth and mode are both unsupported here; the expected text shows that depth is checked
        // first.
        f.depth = 24;
        f.mode = 7;
        cases.push_back({"depth 24 in mode 7", psd_bytes(f), "PSD: only 1, 8, 16 and 32 bit documents are supported"});
        f.depth = 0;
        f.mode = 3;
        cases.push_back({"depth 0", psd_bytes(f), "PSD: only 1, 8, 16 and 32 bit documents are supported"});
    }
    {
        TestPsd f;
        f.mode = 7;
        f.merged = raw_merged(3, 2, 2, {1, 2, 3});
        cases.push_back(
            {"multichannel", psd_bytes(f), "PSD: only RGB, grey, CMYK, Lab, Indexed and Bitmap documents are supported"});
        f.mode = 2;
        f.channels = 1;
        // An Indexed palette takes 256 × 3 = 768 bytes. One byte less and the document counts as
        // an unsupported mode.
        f.mode_data = Bytes(767, 0);
        cases.push_back({"Indexed of 767 bytes", psd_bytes(f),
                         "PSD: only RGB, grey, CMYK, Lab, Indexed and Bitmap documents are supported"});
    }
    {
        // 32768 × 32769 is 32768 pixels above the limit of 2^30, which the check at the end of
        // this test shows is itself accepted.
        TestPsd f = one_layer_file();
        (*f.layers)[0].bottom = 32769;
        (*f.layers)[0].right = 32768;
        cases.push_back({"32768 x 32769", psd_bytes(f), "PSD: bad rectangle"});
        // Starts from a fresh file, so the oversized rectangle does not carry over into the
        // inverted one.
        f = one_layer_file();
        (*f.layers)[0].top = 10;
        (*f.layers)[0].bottom = 5;
        cases.push_back({"inverted", psd_bytes(f), "PSD: bad rectangle"});
    }
    {
        TestPsd f = one_layer_file();
        (*f.layers)[0].channels.assign(57, TestChannel{0, raw_channel(Bytes(4, 1))});
        // The PSD format allows at most 56 channels, so 57 is the first count to refuse.
        cases.push_back({"57 channels", psd_bytes(f), "PSD: too many channels"});
    }
    {
        TestPsd f = one_layer_file();
        (*f.layers)[0].channels[1].data = Bytes{0, 4, 1, 2, 3, 4};
        // A channel begins with a two-byte compression code. Codes 0 to 3 are raw, PackBits, ZIP
        // and ZIP with prediction, so 4 is the first unknown one.
        cases.push_back({"compression 4", psd_bytes(f), "PSD: unknown channel compression"});
        (*f.layers)[0].channels[1].data = Bytes{0, 2, 0x78, 0x9c, 1, 2, 3};
        // Code 2 followed by a valid zlib header, 78 9c, and then bytes that are no deflate
        // stream, so the failure comes from inflating.
        cases.push_back({"broken zlib", psd_bytes(f), "PSD: bad ZIP-compressed channel"});
        (*f.layers)[0].channels[1].data = Bytes{};
        // Not even a compression code, although the 2 × 2 layer has pixels to fill.
        cases.push_back({"empty channel", psd_bytes(f), "PSD: missing channel data"});
        (*f.layers)[0].channels[1].data = Bytes{0, 1, 0};
        // PackBits needs a two-byte count for each row, four bytes here, and just one is present.
        cases.push_back({"short counts", psd_bytes(f), "PSD: truncated RLE counts"});
        (*f.layers)[0].channels[1].data = Bytes{0, 1, 0, 1, 0, 1, 0xFF};
        // The counts are complete and give each row one byte. That byte, 0xFF, asks for two copies
        // of a value that is not there.
        cases.push_back({"lone repeat", psd_bytes(f), "PSD: truncated RLE run"});
    }
    {
        TestPsd f = one_layer_file();
        Bytes b = psd_bytes(f);
        b.resize(b.size() - 7);  // the global mask info and 3 bytes of the last channel
        cases.push_back({"channel cut by the end", b, "PSD: truncated file"});
        TestRecord& r = (*f.layers)[0];
        // The fill opacity block must hold one byte. An empty one makes the read run out of data.
        r.blocks = tagged_block("iOpa", {});
        cases.push_back({"empty iOpa", psd_bytes(f), "PSD: truncated file"});
    }
    {
        TestPsd f;
        Bytes merged;
        put_u16(merged, 2);
        put_bytes(merged, zlib_of(Bytes(12, 9)));
        f.merged = merged;
        // The same kind of merged image opens through assemble_psd_document, because the section
        // reader inflates it; here the refusal itself is checked.
        cases.push_back({"ZIP merged data without layers", psd_bytes(f), "PSD: ZIP-compressed image data is not supported"});
    }
    {
        TestPsd f;
        // One pixel above the limit that holds for PSD and PSB alike. The file is version 1, so
        // the text also shows that this check comes before the 30000 px limit of that version.
        f.width = 300001;
        f.height = 10;
        cases.push_back({"side above 300000", psd_bytes(f), "PSD: documents larger than 300000 px are not supported"});
        f.psb = true;
        f.width = 300000;
        f.height = 300000;
        f.merged = Bytes{0, 0};
        const Rect canvas{0, 0, 300000, 300000};
        // The expected text is computed with the reader's own helpers because usable memory
        // differs between machines. The claim is three 8-bit planes plus the tiles for the canvas,
        // and it is refused although the file holds no pixel data at all.
        cases.push_back({"300000 squared claimed", psd_bytes(f),
                         "PSD: " + document_memory_refusal(psd_plane_memory(300000, 300000, 8) * 3 + psd_tile_memory(canvas),
                                                           usable_memory_bytes() / 2)});
    }
    {
        TestPsd f = one_layer_file();
        Bytes b = psd_bytes(f);
        const size_t sig = std::string(b.begin(), b.end()).find("8BIMnorm");
        // Changes the M of "8BIM", leaving the blend key after it intact, so the signature alone
        // causes the refusal.
        b[sig + 3] = 'X';
        cases.push_back({"record signature", b, "PSD: bad layer record signature"});
    }
    for (const Case& c : cases) EXPECT_EQ(failure_of(c.bytes), c.text) << c.what;

    // The largest rectangle read: 2^30 pixels.
    Bytes rect;
    // The edges come in the order top, left, bottom, right, and read_rect returns them as a
    // position and a size.
    put_u32(rect, 0);
    put_u32(rect, 0);
    put_u32(rect, 32768);
    put_u32(rect, 32768);
    PsdCursor cursor(rect);
    const Rect r = cursor.read_rect();
    EXPECT_TRUE(cursor.ok());
    EXPECT_EQ(r.width, 32768);
    EXPECT_EQ(r.height, 32768);
}

TEST(PsdReader, BothReadersRefuseWithTheSectionReadersText) {
    Result<PsdRead> read = assemble_psd_document(Bytes{'8', 'B', 'P'}, std::nullopt);
    // Three bytes defeat both readers, and the caller gets the section reader's error.
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().fmt(), "invalid file format: PSD: truncated file");
    // A claim no memory holds is refused by both, before anything is allocated for it.
    TestPsd huge;
    huge.psb = true;
    huge.width = 300000;
    huge.height = 300000;
    huge.merged = Bytes(1024, 0);
    // The two readers estimate different amounts for this canvas, so the number in the text tells
    // which one's refusal is returned. The section reader counts 20 bytes a pixel, 1.8 × 10^12 in
    // all, which needs the 64-bit product below.
    read = assemble_psd_document(psd_bytes(huge), std::nullopt);
    ASSERT_FALSE(read);
    // The section reader's: the canvas and its tiles, five times the canvas's bytes.
    EXPECT_EQ(read.error().text(),
              "PSD: " + document_memory_refusal(uint64_t(300000) * 300000 * 20, usable_memory_bytes() / 2));
}

// Sizes a file claims are checked against the bytes it holds before anything is
// allocated for them; the refusal names the claim and both sizes.
TEST(PsdReader, ClaimsBeyondTheFileAreRefusedBeforeAnythingIsAllocated) {
    struct Case {
        std::string what;
        Bytes bytes;
        std::string text;
    };
    std::vector<Case> cases;
    // Kept in a variable because the file is used again below, in the check of the fallback.
    const Bytes damaged = damaged_record_psd();
    cases.push_back({"a damaged record's rectangle", damaged,
                     "PSD: the layer 'x' claims 976.6 MiB of channel data; the file holds " + byte_size_text(damaged.size())});
    // The argument selects PSB. The same tall size breaks the side limit in version 1, while as a
    // PSB it passes that check and fails on the missing pixels: 40 × 262174 × 3 bytes is 30.0 MiB.
    cases.push_back({"version 1 above 30000 px", tall_short_psd(false),
                     "PSD: the header claims 40 x 262174 px; a PSD file (version 1) holds at most 30000 px a side"});
    cases.push_back({"a PSB's raw merged image cut short", tall_short_psd(true),
                     "PSD: the merged image claims 30.0 MiB of pixel data; the file holds 198 bytes"});
    {
        TestPsd f;
        f.width = 2000;
        f.height = 20000;
        // Code 1 is PackBits, and two bytes follow. Three channels of 20000 rows need 3 × 20000 ×
        // 2 = 120000 bytes of counts, or 117.2 KiB.
        f.merged = Bytes{0, 1, 0, 0};
        const Bytes b = psd_bytes(f);
        cases.push_back({"merged RLE counts beyond the file", b,
                         "PSD: the merged image claims 117.2 KiB of RLE counts; the file holds " + byte_size_text(b.size())});
        f.width = 30000;
        f.height = 200;
        f.merged = Bytes{0, 1};
        // The counts are complete this time, so the check on them passes and the check on pixels
        // decides: 30000 × 200 × 3 = 18,000,000 bytes, or 17.2 MiB, cannot come from rows of zero
        // length.
        f.merged.resize(2 + 3 * 200 * 2, 0);  // every row empty
        const Bytes empty_rows = psd_bytes(f);
        cases.push_back({"merged RLE rows that cannot fill their rows", empty_rows,
                         "PSD: the merged image claims 17.2 MiB of pixel data; the file holds " +
                             byte_size_text(empty_rows.size())});
    }
    {
        TestPsd f = one_layer_file();
        TestRecord& r = (*f.layers)[0];
        r.bottom = 4000;
        r.right = 4000;
        // One channel is changed, but the claim covers the four together: 4000 × 4000 × 4 =
        // 64,000,000 bytes, or 61.0 MiB.
        r.channels[2].data = Bytes{0, 1};
        r.channels[2].data.resize(2 + 4000 * 2, 0);  // PackBits counts, every row empty
        cases.push_back({"a PackBits channel of empty rows", psd_bytes(f),
                         "PSD: the layer 'Layer 1' claims 61.0 MiB of channel data; the file holds " +
                             byte_size_text(psd_bytes(f).size())});
    }
    // Pixels without channels, or with channels of an unknown compression, would read as
    // opaque over the whole rectangle.
    std::vector<Bytes> opaque_claims;
    {
        TestPsd f = one_layer_file();
        TestRecord& r = (*f.layers)[0];
        r.bottom = 4000;
        r.right = 4000;
        // With no channel listed, the claim is still one byte per pixel of the rectangle,
        // 16,000,000 bytes or 15.3 MiB.
        r.channels.clear();
        const Bytes none = psd_bytes(f);
        cases.push_back({"pixels without channels", none,
                         "PSD: the layer 'Layer 1' claims 15.3 MiB of channel data; the file holds " +
                             byte_size_text(none.size())});
        // Code 9 does not exist. The expected text is about size, not compression, so the claim is
        // checked before any channel is decoded.
        for (int16_t id : {int16_t(-1), int16_t(0), int16_t(1), int16_t(2)}) r.channels.push_back({id, Bytes{0, 9, 1, 2}});
        const Bytes unknown = psd_bytes(f);
        cases.push_back({"channels of an unknown compression", unknown,
                         "PSD: the layer 'Layer 1' claims 61.0 MiB of channel data; the file holds " +
                             byte_size_text(unknown.size())});
        opaque_claims = {none, unknown};
    }
    for (const Case& c : cases) EXPECT_EQ(failure_of(c.bytes), c.text) << c.what;
    for (const Bytes& b : opaque_claims) {
        // Through the fallback the layer survives, but it must have no tiles. An opaque 4000 ×
        // 4000 rectangle would mean that pixels had been made up.
        Result<PsdRead> left_empty = assemble_psd_document(b, std::nullopt);
        ASSERT_TRUE(left_empty) << left_empty.error().fmt();
        EXPECT_TRUE(left_empty->document.layers.at(0).tiles()->tiles().empty());
    }

    // The section reader opens the damaged file, leaving the damaged layer without pixels.
    Result<PsdRead> fallback = assemble_psd_document(damaged, std::nullopt);
    ASSERT_TRUE(fallback) << fallback.error().fmt();
    ASSERT_EQ(fallback->document.layers.size(), 2u);
    EXPECT_EQ(fallback->document.layers[1].props.name, "x");
    EXPECT_TRUE(fallback->document.layers[1].tiles()->tiles().empty());
    EXPECT_FALSE(fallback->document.layers[0].tiles()->tiles().empty());
    // The document reader's refusal, the same text as in the first case, comes back as the reason
    // for the missing masks.
    EXPECT_EQ(fallback->warnings.back(), "layer masks were not imported (invalid file format: " + cases[0].text + ")");
    // Falling back does not get round the side limit: version 1 with 262174 rows is refused by
    // both readers.
    EXPECT_FALSE(assemble_psd_document(tall_short_psd(false), std::nullopt));

    // Sound data at the best ratios of its compression still reads: a 1024 × 1024 layer of
    // one value as PackBits and as ZIP.
    TestPsd sound = one_layer_file();
    TestRecord& r = (*sound.layers)[0];
    r.bottom = 1024;
    r.right = 1024;
    Bytes packbits{0, 1};
    // A row is eight runs of two bytes, hence the count of 16. The byte 0x81 is 129 and means 257
    // - 129 = 128 copies, so eight runs fill the 1024 pixels. That is 64 to 1, the best PackBits
    // can do.
    for (int row = 0; row < 1024; ++row) put_u16(packbits, 16);
    for (int row = 0; row < 1024; ++row)
        for (int run = 0; run < 8; ++run) put_bytes(packbits, Bytes{0x81, 77});
    Bytes zip{0, 2};
    put_bytes(zip, zlib_of(Bytes(1024 * 1024, 77)));
    // Odd positions get ZIP and even ones PackBits, so red and blue are inflated while
    // transparency and green are unpacked. A size check that is too strict for either one fails
    // here.
    for (size_t c = 0; c < r.channels.size(); ++c) r.channels[c].data = c % 2 ? zip : packbits;
    Result<PsdRead> read = read_psd(psd_bytes(sound), "sound");
    ASSERT_TRUE(read) << read.error().fmt();
    // The last pixel of the last row, which is right only if the whole plane was filled.
    EXPECT_EQ(read->document.layers[0].tiles()->read_pixel(1023, 1023),
              (Rgba{77 / 255.f, 77 / 255.f, 77 / 255.f, 77 / 255.f}));
}

TEST(PsdReader, CursorKeepsItsPlaceOnAShortRead) {
    const Bytes three{1, 2, 3};
    PsdCursor cursor(three);
    // A short read gives 0 and records the error in the status without moving. A zero is therefore
    // no proof of success, and callers have to look at ok() or status().
    EXPECT_EQ(cursor.read_u32(), 0u);
    EXPECT_EQ(cursor.position(), 0u);
    EXPECT_EQ(cursor.status().error().text(), "PSD: truncated file");
    Bytes name;
    // Length byte and text together are padded to a multiple of four: 1 + 1 grows to 4, and 1 + 4
    // grows to 8, which puts the cursor at 12. The padding "xyz" is not zero, to show that it is
    // skipped unread.
    put_u8(name, 1);
    put_u8(name, 233);
    put_u16(name, 0);
    put_u8(name, 4);
    put_text(name, "abcd");
    put_text(name, "xyz");
    PsdCursor names(name);
    // Byte 233 is é in Latin-1 and comes out as its two UTF-8 bytes.
    EXPECT_EQ(names.read_pascal_name(), "\xC3\xA9");
    EXPECT_EQ(names.position(), 4u);
    EXPECT_EQ(names.read_pascal_name(), "abcd");
    EXPECT_EQ(names.position(), 12u);
}

TEST(PsdReader, PlainRgbOpensAsAnOpaqueBackground) {
    TestPsd f;
    // One value per channel, spread over the 2 × 2 plane. With no layer records, the merged image
    // becomes the one layer, named "Background".
    f.merged = raw_merged(3, 2, 2, {255, 128, 0});
    Result<PsdRead> read = read_psd(psd_bytes(f), "plain");
    ASSERT_TRUE(read) << read.error().fmt();
    EXPECT_TRUE(read->warnings.empty());
    const Document& doc = read->document;
    ASSERT_EQ(doc.layers.size(), 1u);
    EXPECT_EQ(doc.layers[0].props.name, "Background");
    EXPECT_EQ(doc.bit_depth, 8);
    const Rgba p = doc.layers[0].tiles()->read_pixel(1, 1);
    EXPECT_EQ(p, (Rgba{1.f, 128 / 255.f, 0.f, 1.f}));
}

TEST(PsdReader, MergedPackBitsRowsStartAfterEveryChannelsCounts) {
    TestPsd f;
    f.channels = 4;  // RGB and an alpha channel
    Bytes merged;
    put_u16(merged, 1);
    // The eight counts stand together before the first row. A reader that passed over just the six
    // counts of RGB would start four bytes early and unpack counts as pixels.
    for (int i = 0; i < 8; ++i) put_u16(merged, 2);  // 4 channels × 2 rows
    for (uint8_t v : {10, 20, 30, 40})
        for (int row = 0; row < 2; ++row) {
            put_u8(merged, 0xFF);  // two copies
            put_u8(merged, v);
        }
    f.merged = merged;
    Result<PsdRead> read = read_psd(psd_bytes(f), "rle");
    ASSERT_TRUE(read) << read.error().fmt();
    // Alpha is 1 although the fourth plane holds 40: in an RGB file with only a merged image, the
    // extra channel is not taken as transparency. Row 1 is read so that the row offsets are tested
    // too.
    EXPECT_EQ(read->document.layers[0].tiles()->read_pixel(0, 1), (Rgba{10 / 255.f, 20 / 255.f, 30 / 255.f, 1.f}));
}

TEST(PsdReader, ModeWarningsInOrder) {
    TestPsd f;
    f.mode = 4;
    f.channels = 4;
    // CMYK samples are stored inverted, 255 for no ink and 0 for full ink.
    f.merged = raw_merged(4, 2, 2, {255, 0, 255, 255});
    Result<PsdRead> read = read_psd(psd_bytes(f), "cmyk");
    ASSERT_TRUE(read) << read.error().fmt();
    EXPECT_EQ(read->warnings, (std::vector<std::string>{"a CMYK document, converted to RGB",
                                                        "no usable colour profile: the inks are mixed plainly"}));
    // No cyan or yellow ink, full magenta ink.
    EXPECT_EQ(read->document.layers[0].tiles()->read_pixel(0, 0), (Rgba{1.f, 0.f, 1.f, 1.f}));

    f.mode = 9;
    f.channels = 3;
    // L at 255 is full lightness and 128 is the zero point of a and b, so this is white. The
    // conversion is computed in floating point, which is why the checks allow 0.01.
    f.merged = raw_merged(3, 2, 2, {255, 128, 128});
    read = read_psd(psd_bytes(f), "lab");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->warnings, std::vector<std::string>{"a Lab document, converted to RGB"});
    const Rgba white = read->document.layers[0].tiles()->read_pixel(0, 0);
    EXPECT_NEAR(white.r, 1.f, 0.01f);
    EXPECT_NEAR(white.g, 1.f, 0.01f);
    EXPECT_NEAR(white.b, 1.f, 0.01f);
}

TEST(PsdReader, InformationFromTheResources) {
    // Builds a file whose resource 1005 starts with the given 16.16 fixed-point resolution and
    // returns the stored text, or nullopt when the reader stored none.
    const auto resolution_of = [](uint32_t fixed) -> std::optional<std::string> {
        TestPsd f;
        Bytes d;
        put_u32(d, fixed);
        put_bytes(d, Bytes(12, 0));
        f.resources = resource_block(1005, d);
        f.merged = raw_merged(3, 2, 2, {0, 0, 0});
        Result<PsdRead> read = read_psd(psd_bytes(f), "r");
        EXPECT_TRUE(read);
        const auto& info = read->document.info;
        if (!info.count("resolution")) return std::nullopt;
        return info.at("resolution");
    };
    EXPECT_EQ(resolution_of(300u << 16), "300");
    EXPECT_EQ(resolution_of(uint32_t(72.5 * 65536)), "72.5");
    // 72.004 rounds to 72, and no entry is expected for it. 299.996 on the next line rounds to 300
    // and is stored without decimals.
    EXPECT_EQ(resolution_of(uint32_t(72.004 * 65536)), std::nullopt);
    EXPECT_EQ(resolution_of(uint32_t(299.996 * 65536)), "300");

    TestPsd f;
    Bytes angle;
    put_u32(angle, 90);
    Bytes guides;
    // Twelve bytes of header come before the guide count. Positions are in 1/32 pixel, so -64 is
    // -2 and 320 is 10. Direction 0 gives a guide with true as its first field, direction 1 one
    // with false.
    put_bytes(guides, Bytes(12, 0));
    // Claims three guides while two follow. The two complete ones must be kept.
    put_u32(guides, 3);
    put_u32(guides, uint32_t(-64));
    put_u8(guides, 0);
    put_u32(guides, 320);
    put_u8(guides, 1);  // the third guide is missing
    Bytes exif_bad;
    put_text(exif_bad, "Exif");
    Bytes exif_good{0x4D, 0x4D, 0x00, 0x2A, 0, 0, 0, 8};
    f.resources = resource_block(1037, angle);
    put_bytes(f.resources, resource_block(1032, guides));
    put_bytes(f.resources, resource_block(1058, exif_good));
    // The malformed block comes second, so the test shows that it does not replace the good one
    // already read.
    put_bytes(f.resources, resource_block(1058, exif_bad));
    put_bytes(f.resources, resource_block(1039, build_rgb_icc_profile(WorkingSpace::DisplayP3)));
    f.merged = raw_merged(3, 2, 2, {10, 20, 30});
    Result<PsdRead> read = read_psd(psd_bytes(f), "info");
    ASSERT_TRUE(read) << read.error().fmt();
    const Document& doc = read->document;
    // The resource holds just the angle, 90. The 30 is the altitude used when the file has none.
    EXPECT_EQ(doc.info.at("global_light"), "90,30");
    EXPECT_EQ(doc.info.at("profile"), "Display P3");
    EXPECT_EQ(doc.guides, (std::vector<Guide>{{true, -2.f}, {false, 10.f}}));
    ASSERT_TRUE(doc.exif);
    EXPECT_EQ(*doc.exif, exif_good);
    // Display P3 pixels are kept as they are.
    EXPECT_EQ(doc.layers[0].tiles()->read_pixel(0, 0), (Rgba{10 / 255.f, 20 / 255.f, 30 / 255.f, 1.f}));
    EXPECT_TRUE(read->warnings.empty());

    // A block cut off keeps the guides before it but loses the global angle.
    Bytes cut = resource_block(1037, angle);
    put_bytes(cut, resource_block(1032, guides));
    put_text(cut, "8BIM");
    put_u16(cut, 1000);
    put_u16(cut, 0);
    // Declares 999 bytes and ends there, so the resource list breaks off inside this block.
    put_u32(cut, 999);
    f.resources = cut;
    read = read_psd(psd_bytes(f), "cut");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->document.info.count("global_light"), 0u);
    EXPECT_EQ(read->document.guides.size(), 2u);
}

TEST(PsdReader, LayerRecordFieldsAndTree) {
    TestPsd f;
    std::vector<TestRecord> records(6);
    // Bottom first: divider, two members, the folder; then a top layer and an unknown key.
    records[0].name = "</Layer group>";
    records[0].blocks = section_block(3);
    records[1].name = "A";
    records[1].bottom = 1;
    records[1].right = 1;
    records[1].channels = {{0, raw_channel({255})}, {1, raw_channel({0})}, {2, raw_channel({0})}};
    // The mask is one row of two pixels with default 255, and flag 0x02 disables it. Its samples
    // are 255 and 64, so the first equals the default and the second does not.
    records[1].mask = TestMask{0, 0, 1, 2, 255, 0x02};
    records[1].channels.push_back({-2, raw_channel({255, 64})});
    records[2].name = "B";
    records[2].clipping = 1;
    records[2].opacity = 128;
    records[2].flags = 0x02;
    Bytes luni;
    // The count is in UTF-16 units, seven here. This Unicode name must win over the plain record
    // name "B".
    put_u32(luni, 7);
    for (char16_t c : std::u16string(u"\u00c9bauche")) put_u16(luni, c);
    records[2].blocks = tagged_block("luni", luni);
    Bytes fill;
    put_u8(fill, 128);
    // Appended to the same block list, so the reader has to step correctly over the name block to
    // find the fill opacity.
    put_bytes(records[2].blocks, tagged_block("iOpa", fill));
    records[3].name = "G";
    records[3].blocks = section_block(1, "pass");
    // Four zero bytes hold no readable effects. On the group they are reported as dropped, and on
    // layer "Odd" as unreadable.
    Bytes effects{0, 0, 0, 0};
    put_bytes(records[3].blocks, tagged_block("lfx2", effects));
    records[4].name = "Top";
    records[4].blend_key = "mul ";
    // Each channel has eight bytes, four for this layer and four for the one below, with the
    // composite grey first. Grey is at full range, while Red (16, 32, 240, 255) and Green (0, 0,
    // 200, 255) are both narrowed. One range can be kept, so Red stays as channel 1 and a warning
    // is given.
    records[4].ranges = {0, 0, 255, 255, 0, 0, 255, 255, 16, 32, 240, 255, 0, 0, 255, 255,
                         0, 0, 200, 255, 0, 0, 255, 255};
    records[5].name = "Odd";
    // Keys are case-sensitive, so "Norm" is unknown. The layer is kept with Normal blending and a
    // warning.
    records[5].blend_key = "Norm";
    records[5].blocks = tagged_block("clrL", Bytes{0, 1, 2});
    put_bytes(records[5].blocks, tagged_block("lfx2", effects));
    f.layers = records;
    Result<PsdRead> read = read_psd(psd_bytes(f), "tree");
    ASSERT_TRUE(read) << read.error().fmt();
    const Document& doc = read->document;
    ASSERT_EQ(doc.layers.size(), 3u);
    const Layer& group = doc.layers[0];
    ASSERT_TRUE(group.is_group());
    EXPECT_EQ(group.props.name, "G");
    EXPECT_EQ(group.props.blend_mode, BlendMode::PassThrough);
    ASSERT_EQ(group.children()->size(), 2u);
    const Layer& a = (*group.children())[0];
    const Layer& b = (*group.children())[1];
    EXPECT_EQ(a.props.name, "A");
    // Alpha is 1 because the record has no transparency channel.
    EXPECT_EQ(a.tiles()->read_pixel(0, 0), (Rgba{1.f, 0.f, 0.f, 1.f}));
    ASSERT_TRUE(a.mask);
    EXPECT_FALSE(a.mask->enabled);
    EXPECT_EQ(a.mask->default_value, 1.f);
    // Only the pixel that differs from the default colour is written.
    EXPECT_EQ(a.mask->layer->tiles()->read_pixel(0, 0).a, 0.f);
    EXPECT_EQ(a.mask->layer->tiles()->read_pixel(1, 0), (Rgba{64 / 255.f, 64 / 255.f, 64 / 255.f, 1.f}));
    EXPECT_EQ(b.props.name, "\u00c9bauche");
    EXPECT_TRUE(b.props.clipped);
    EXPECT_FALSE(b.props.visible);
    EXPECT_EQ(b.props.opacity, 128 / 255.f);
    EXPECT_EQ(b.props.fill, 128 / 255.f);
    const Layer& top = doc.layers[1];
    EXPECT_EQ(top.props.blend_mode, BlendMode::Multiply);
    ASSERT_TRUE(top.props.blend_if);
    EXPECT_EQ(top.props.blend_if->channel, 1);
    EXPECT_EQ(top.props.blend_if->this_range, (std::array<float, 4>{16 / 255.f, 32 / 255.f, 240 / 255.f, 1.f}));
    EXPECT_EQ(doc.layers[2].props.blend_mode, BlendMode::Normal);
    // Ids in the order the layers were made, masks right after their layer.
    EXPECT_EQ(a.id.value, 1u);
    EXPECT_EQ(a.mask->layer->id.value, 2u);
    // A group is created when its folder record is reached, after its members: A is 1, its mask 2,
    // B 3 and the group 4.
    EXPECT_EQ(group.id.value, 4u);
    // Warnings follow the file order of the records, and within "Odd" the order blend key,
    // adjustment, effects.
    EXPECT_EQ(read->warnings,
              (std::vector<std::string>{"the effects of group 'G' were dropped",
                                        "layer 'Top' blends on several channels; only Red was kept",
                                        "layer 'Odd' has an unknown blend mode",
                                        "the adjustment 'clrL' of layer 'Odd' is not supported; it has no effect",
                                        "the layer effects of 'Odd' could not be read"}));
}

// Two dividers and one folder record: "G" closes the inner group and takes "L" into it. The outer
// one is never closed, so what it gathered, here "G", goes to the root.
TEST(PsdReader, UnterminatedGroupsLandAtTheRoot) {
    TestPsd f;
    std::vector<TestRecord> records(4);
    records[0].name = "outer";
    records[0].blocks = section_block(3);
    records[1].name = "inner";
    records[1].blocks = section_block(3);
    records[2].name = "L";
    records[3].name = "G";
    records[3].blocks = section_block(1);
    f.layers = records;
    Result<PsdRead> read = read_psd(psd_bytes(f), "open");
    ASSERT_TRUE(read) << read.error().fmt();
    EXPECT_EQ(read->warnings, std::vector<std::string>{"unterminated group; its layers were placed at the root"});
    ASSERT_EQ(read->document.layers.size(), 1u);
    EXPECT_EQ(read->document.layers[0].props.name, "G");
}

TEST(PsdReader, PsbLengthsAndDepths) {
    TestPsd f = one_layer_file();
    f.psb = true;
    TestRecord& r = (*f.layers)[0];
    // In a PSB the block "Lr16" has an eight-byte length, while "luni" keeps four bytes.
    // Misreading the first length would lose the place, and the name "PB" from the second block
    // would not be found.
    r.blocks = tagged_block("Lr16", Bytes{1, 2, 3}, true);
    Bytes luni;
    put_u32(luni, 2);
    put_u16(luni, 'P');
    put_u16(luni, 'B');
    put_bytes(r.blocks, tagged_block("luni", luni));
    Result<PsdRead> read = read_psd(psd_bytes(f), "psb");
    ASSERT_TRUE(read) << read.error().fmt();
    EXPECT_EQ(read->document.layers[0].props.name, "PB");

    // 16 bits: the document is 16-bit and the samples keep their low bytes.
    TestPsd deep;
    deep.depth = 16;
    Bytes merged;
    put_u16(merged, 0);
    for (uint16_t v : {0x8000, 0x0000, 0xFFFF})
        for (int i = 0; i < 4; ++i) put_u16(merged, v);
    deep.merged = merged;
    read = read_psd(psd_bytes(deep), "deep");
    ASSERT_TRUE(read) << read.error().fmt();
    EXPECT_EQ(read->document.bit_depth, 16);
    // 0x8000 is 32768 / 65535, about 0.50001. From the high byte alone it would be 128 / 255,
    // about 0.50196, so equality proves that the low byte was used.
    EXPECT_EQ(read->document.layers[0].tiles()->read_pixel(0, 0), (Rgba{32768 / 65535.f, 0.f, 1.f, 1.f}));
}

TEST(PsdReader, UnusedChannelsAreSkippedUndecoded) {
    // A real user mask (−3) whose RLE counts belong to a smaller rectangle of its own.
    TestPsd f = one_layer_file();
    (*f.layers)[0].channels.push_back({-3, Bytes{0, 1, 0, 1}});
    // Decoding that channel as 2 × 2 would need four bytes of counts and fail with "truncated RLE
    // counts". The read succeeds only because the channel is skipped by its length.
    Result<PsdRead> read = read_psd(psd_bytes(f), "extra");
    ASSERT_TRUE(read) << read.error().fmt();
    EXPECT_EQ(read->document.layers[0].tiles()->read_pixel(1, 1), (Rgba{200 / 255.f, 200 / 255.f, 200 / 255.f, 200 / 255.f}));
}

TEST(PsdChannels, DecodingEdgeCases) {
    Bytes raw{0, 0};
    // Fifteen of the twenty samples are present. Raw data that ends early is filled up with zeros,
    // and index 15 is the first of those.
    put_bytes(raw, Bytes(15, 7));
    Result<std::vector<uint8_t>> plane = read_psd_channel_data(raw, 10, 2, 8, false);
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->size(), 20u);
    EXPECT_EQ((*plane)[15], 0);
    // Prediction at depth 8.
    Bytes zip{0, 3};
    // Prediction stores differences between neighbours: 0x10, then +1 gives 0x11, +1 gives 0x12,
    // and +0xFF wraps modulo 256 back to 0x11.
    put_bytes(zip, zlib_of({0x10, 0x01, 0x01, 0xFF}));
    plane = read_psd_channel_data(zip, 4, 1, 8, false);
    ASSERT_TRUE(plane);
    EXPECT_EQ(*plane, (Bytes{0x10, 0x11, 0x12, 0x11}));
    // PSB row counts are 4 bytes.
    Bytes rle{0, 1, 0, 0, 0, 2, 0xFE, 7};
    plane = read_psd_channel_data(rle, 3, 1, 8, true);
    ASSERT_TRUE(plane);
    EXPECT_EQ(*plane, (Bytes{7, 7, 7}));
    // An empty layer needs no data; a 1 × 1 one does.
    EXPECT_TRUE(read_psd_channel_data({}, 0, 5, 8, false));
    EXPECT_EQ(read_psd_channel_data({}, 1, 1, 8, false).error().text(), "PSD: missing channel data");
    // A set bit is black. 0x80 makes pixel 0 black and 0x40 makes pixel 9 black, and the last six
    // bits lie beyond the ten pixels of the row and are ignored.
    EXPECT_EQ(psd_samples_to_8bit({0x80, 0x40}, 10, 1), (Bytes{0, 255, 255, 255, 255, 255, 255, 255, 255, 0}));
    // PSD samples are big-endian, so the bytes are taken from the top by shifting, whatever the
    // byte order of the machine.
    const auto float_bytes = [](float v) {
        const uint32_t bits = std::bit_cast<uint32_t>(v);
        return Bytes{uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
    };
    Bytes floats;
    for (float v : {0.5f, 1.5f, -0.2f}) put_bytes(floats, float_bytes(v));
    // Floats are linear and go through the sRGB curve: 0.5 becomes about 0.7354, which is 188.
    // Values outside 0 to 1 are clamped to 255 and 0.
    EXPECT_EQ(psd_samples_to_8bit(floats, 3, 32), (Bytes{188, 255, 0}));
    // The 8-bit form keeps the high byte of a 16-bit sample, and psd_low_bytes returns the other
    // half, so the two together hold the full value.
    EXPECT_EQ(psd_samples_to_8bit({0x12, 0x34}, 1, 16), Bytes{0x12});
    EXPECT_EQ(psd_low_bytes(Bytes{0x12, 0x34}), Bytes{0x34});
}

TEST(PsdKeys, BlendKeysAreExact) {
    EXPECT_EQ(psd_blend_mode_from_key("norm"), BlendMode::Normal);
    EXPECT_EQ(psd_blend_mode_from_key("pass"), BlendMode::PassThrough);
    EXPECT_EQ(psd_blend_mode_from_key("smud"), BlendMode::Exclusion);
    EXPECT_EQ(psd_blend_mode_from_key("idiv"), BlendMode::ColorBurn);
    EXPECT_EQ(psd_blend_mode_from_key("div "), BlendMode::ColorDodge);
    // Matching takes all four characters as they are: case counts, and "mulx" is not accepted for
    // "mul " with its space.
    EXPECT_EQ(psd_blend_mode_from_key("Norm"), std::nullopt);
    EXPECT_EQ(psd_blend_mode_from_key("mulx"), std::nullopt);
    // Goes from mode to key and back for each row of the table, so two modes sharing one key would
    // be noticed here.
    for (const PsdBlendKey& row : psd_blend_keys()) EXPECT_EQ(psd_blend_mode_from_key(psd_key_for_blend_mode(row.mode)), row.mode);
}

}  // namespace
}  // namespace orvane
