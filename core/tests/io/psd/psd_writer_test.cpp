// Whole PSD and PSB files from documents: the background-only form, the layer tree as
// records, depth, size limits, image resources, patterns, effects, masks, adjustment
// layers, bytes equal at every pool size, and replacing the target.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "io/psd/psd_reader.h"
#include "io/psd/psd_writer.h"
#include "io/psd/psd_writer_compress.h"
#include "io/psd/psd_writer_fixtures.h"
#include "io/psd/psd_written_file.h"
#include "model/pattern_library.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

using namespace orvane::test;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Documents are turned into the bytes of a file, and those bytes are parsed into plain records
// that the tests check field by field. Most tests go through written(), which reports a refused
// document and returns the parsed file; those about limits, errors or equal bytes call
// check_psd_size themselves, and those about the target on disk use the save functions. The
// fixture sets the process-wide pattern library to one known pattern, on which the tests for
// effects and fills depend. The read-only test starts this program a second time and reads the
// answer from a pipe.
const Rgba kRed{1.f, 0.f, 0.f, 1.f};
const Rgba kBlue{0.f, 0.f, 1.f, 1.f};

// Despite its name, check_psd_size returns the bytes of the whole file, or an error. A refusal is
// recorded as a failure and gives an empty WrittenPsd, so a test should assert the number of
// records before it indexes them.
WrittenPsd written(const Document& doc, bool psb = false) {
    Result<Bytes> bytes = check_psd_size(doc, psb);
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().fmt());
    if (!bytes) return {};
    WrittenPsd f = read_written_psd(*bytes);
    EXPECT_TRUE(f.complete);
    return f;
}

// The names stay in file order, which runs from the bottom layer to the top.
std::vector<std::string> record_names(const WrittenPsd& f) {
    std::vector<std::string> names;
    for (const WrittenRecord& r : f.records) names.push_back(r.pascal_name);
    return names;
}

// Meets every condition of the form without layer records: one visible layer named "Background",
// opaque over the whole canvas and not beyond it. Tests break one condition at a time to leave
// that form.
Document background_document(uint32_t w = 8, uint32_t h = 6) {
    Document doc = blank_document(w, h);
    doc.layers.push_back(colour_layer(doc, "Background", Rect{0, 0, int32_t(w), int32_t(h)}, kRed));
    return doc;
}

// Reads a big-endian number; the caller must make sure that four bytes exist from `at`. The casts
// come before the shifts because a byte of 0x80 or more, shifted by 24 as an int, would not fit.
// Bytes 00 48 00 00 give 0x00480000.
uint32_t be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The library is shared by the whole process. Each test starts with "Dots", a single pixel, as its
// only pattern, so any other name is known to be missing; afterwards the library is emptied to
// keep the pattern from later tests.
class PsdWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(replace_library_patterns({Pattern{"Dots", 1, 1, {0.2f, 0.4f, 0.6f, 1.f}}})); }
    void TearDown() override { replace_library_patterns({}); }
};

TEST_F(PsdWriterTest, LoneOpaqueBackgroundHasNoLayerRecords) {
    const WrittenPsd f = written(background_document());
    EXPECT_EQ(f.version, 1);
    EXPECT_EQ(f.channels, 3);
    EXPECT_EQ(f.depth, 8);
    EXPECT_EQ(f.mode, 3);
    EXPECT_EQ(f.layer_section_length, 0u);
    EXPECT_TRUE(f.records.empty());
    EXPECT_EQ(f.merged_compression, kPsdPackBits);
    // Row counts of three planes of six rows, then each plane's rows: red 255, green and blue 0.
    ASSERT_EQ(f.merged.size(), 3u * 6 * 2 + 3u * 6 * 2);
    // The row counts take 3 · 6 · 2 = 36 bytes, so the first packed row starts at index 36. As a
    // signed byte 0xF9 is -7, which repeats the next byte 1 + 7 = 8 times, the width of the
    // canvas.
    EXPECT_EQ(f.merged[36], 0xF9);  // a run of eight
    EXPECT_EQ(f.merged[37], 0xFF);

    struct Case {
        const char* label;
        Document doc;
    };
    // Each variant breaks one condition of the background form, and each must then be written as a
    // real layer with transparency.
    std::vector<Case> layered;
    layered.push_back({"one transparent pixel", background_document()});
    layered.back().doc.layers[0].tiles()->write_pixel(3, 3, Rgba{0.f, 0.f, 0.f, 0.f});
    layered.push_back({"another name", background_document()});
    layered.back().doc.layers[0].props.name = "Paper";
    layered.push_back({"hidden", background_document()});
    layered.back().doc.layers[0].props.visible = false;
    layered.push_back({"pixels past the canvas", background_document()});
    // The canvas is 8 wide, so x = 8 is the first column outside it.
    layered.back().doc.layers[0].tiles()->write_pixel(8, 0, kRed);
    for (const Case& c : layered) {
        const WrittenPsd g = written(c.doc);
        EXPECT_EQ(g.channels, 4) << c.label;
        EXPECT_EQ(g.records.size(), 1u) << c.label;
        // The size is one record; the minus sign marks the fourth merged channel as the
        // transparency of the image.
        EXPECT_EQ(g.layer_count, -1) << c.label;
    }
}

// A group is written as a divider, its children, then the group itself. Outer therefore opens at
// record 0 and closes at 5, with Inner's pair at 3 and 4.
TEST_F(PsdWriterTest, GroupsBecomeFramedRecordsBottomFirst) {
    Document doc = blank_document(10, 10);
    Layer lower = colour_layer(doc, "Lower", Rect{0, 0, 4, 4}, kRed);
    Layer upper = colour_layer(doc, "Upper", Rect{2, 2, 4, 4}, kBlue);
    // A group without children still gets both of its records.
    Layer inner = group_of(doc, "Inner", {});
    Layer outer = group_of(doc, "Outer", {std::move(lower), std::move(upper), std::move(inner)});
    outer.props.visible = false;
    doc.layers.push_back(std::move(outer));
    const WrittenPsd f = written(doc);
    EXPECT_EQ(record_names(f), (std::vector<std::string>{"</Layer group>", "Lower", "Upper", "</Layer group>",
                                                          "Inner", "Outer"}));
    const WrittenRecord& group = f.records[5];
    // 0x18, which the other group records carry too, plus 2 for hidden.
    EXPECT_EQ(group.flags, 0x1A);
    EXPECT_EQ(group.blend_key, "pass");
    // Four bytes of section type, 1 for an open group, then a signature and the blend key again.
    EXPECT_EQ(*group.block("lsct"), (Bytes{0, 0, 0, 1, '8', 'B', 'I', 'M', 'p', 'a', 's', 's'}));
    EXPECT_EQ(f.records[0].flags, 0x18);
    // Inner lies in the hidden Outer but keeps its own visibility: hiding is not passed down to
    // the records.
    EXPECT_EQ(f.records[4].flags, 0x18);
    const WrittenRecord& upper_record = f.records[2];
    EXPECT_EQ(upper_record.left, 2);
    EXPECT_EQ(upper_record.top, 2);
    // Right and bottom are exclusive: the layer starts at 2 and is 4 wide, so it ends at 6.
    EXPECT_EQ(upper_record.right, 6);
    EXPECT_EQ(upper_record.bottom, 6);
    ASSERT_EQ(upper_record.channels.size(), 4u);
    // Transparency (-1) comes first, then red, green and blue as 0, 1 and 2.
    EXPECT_EQ(upper_record.channels[0].id, -1);
    EXPECT_EQ(upper_record.channels[3].id, 2);
}

TEST_F(PsdWriterTest, LayerPropertiesReachTheirFields) {
    Document doc = blank_document(6, 6);
    Layer a = colour_layer(doc, "A", Rect{0, 0, 6, 6}, kRed);
    // Opacity and fill get the same value but go to different places, the record itself and the
    // iOpa block; both round 127.5 up to 128.
    a.props.opacity = 0.5f;
    a.props.fill = 0.5f;
    a.props.blend_mode = BlendMode::Luminosity;
    a.props.locked = true;
    a.props.lock_pixels = true;
    Layer b = colour_layer(doc, "B", Rect{1, 1, 2, 2}, kBlue);
    b.props.clipped = true;
    b.props.blend_if = BlendIf{};  // at its defaults: not written
    b.props.lock_transparency = true;
    b.props.lock_position = true;
    Layer empty = doc.new_raster_layer("Empty");
    doc.layers.push_back(std::move(a));
    doc.layers.push_back(std::move(b));
    doc.layers.push_back(std::move(empty));
    const WrittenPsd f = written(doc);
    ASSERT_EQ(f.records.size(), 3u);
    EXPECT_EQ(f.records[0].blend_key, "lum ");
    EXPECT_EQ(f.records[0].opacity, 128);
    EXPECT_EQ(*f.records[0].block("iOpa"), (Bytes{128, 0, 0, 0}));
    // A full lock sets the top bit and all three low bits, although lock_pixels is the only single
    // lock set on this layer.
    EXPECT_EQ(*f.records[0].block("lspf"), (Bytes{0x80, 0, 0, 7}));
    EXPECT_EQ(f.records[1].clipping, 1);
    EXPECT_TRUE(f.records[1].blend_ranges.empty());
    // Fill was left at its default on B, so the block is omitted.
    EXPECT_EQ(f.records[1].block("iOpa"), nullptr);
    // Transparency is 1 and position is 4, together 5.
    EXPECT_EQ(*f.records[1].block("lspf"), (Bytes{0, 0, 0, 5}));
    const WrittenRecord& e = f.records[2];
    EXPECT_EQ(e.top, 0);
    EXPECT_EQ(e.right, 0);
    ASSERT_EQ(e.channels.size(), 4u);
    // A layer without pixels keeps its four channels, each just the two bytes that name the
    // compression.
    for (const WrittenChannel& c : e.channels) EXPECT_EQ(c.length, 2u);
}

TEST_F(PsdWriterTest, SixteenAndThirtyTwoBitDocuments) {
    Document doc = blank_document(4, 2, 16);
    doc.layers.push_back(colour_layer(doc, "L", Rect{0, 0, 4, 2}, Rgba{0.5f, 0.25f, 1.f, 1.f}));
    const WrittenPsd f = written(doc);
    EXPECT_EQ(f.depth, 16);
    EXPECT_EQ(f.channels, 4);
    ASSERT_EQ(f.records.size(), 1u);
    // Layer channels of a 16-bit document are zipped with prediction, while the merged image below
    // is stored raw.
    for (const WrittenChannel& c : f.records[0].channels) EXPECT_EQ(c.compression, kPsdZipPredicted);
    EXPECT_EQ(f.merged_compression, kPsdRaw);
    ASSERT_EQ(f.merged.size(), 4u * 8 * 2);
    // round(0.5 · 65535) = 32768 in the red plane, 65535 in alpha.
    EXPECT_EQ(f.merged[0], 0x80);
    EXPECT_EQ(f.merged[1], 0x00);
    // Each plane takes 8 pixels · 2 bytes = 16 bytes, so green starts at 16 and alpha at 48. Green
    // is round(0.25 · 65535) = 16384, or 0x4000.
    EXPECT_EQ(f.merged[16], 0x40);
    EXPECT_EQ(f.merged[17], 0x00);
    EXPECT_EQ(f.merged[48], 0xFF);
    EXPECT_FALSE(psd_write_16bit());

    // The same document at 32 bits is written with 8-bit samples, and its layer channels go back
    // to PackBits.
    doc.bit_depth = 32;
    const WrittenPsd g = written(doc);
    EXPECT_EQ(g.depth, 8);
    EXPECT_EQ(g.records[0].channels[0].compression, kPsdPackBits);
}

TEST_F(PsdWriterTest, SizeLimitsOfPsdAndPsb) {
    // 30000 is still accepted and 30001 is the first size refused. This document has no layers at
    // all, which is no error.
    EXPECT_TRUE(check_psd_size(blank_document(30000, 1), false));
    const Document wide = blank_document(30001, 10);
    Result<Bytes> refused = check_psd_size(wide, false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().fmt(), "invalid file format: PSD: documents larger than 30000 px need PSB (Large Document Format)");
    Result<Bytes> large = check_psd_size(wide, true);
    ASSERT_TRUE(large);
    // The version is a two-byte number after the four-byte signature, so byte 5 is its low half.
    EXPECT_EQ((*large)[5], 2);  // version 2
    Result<Bytes> too_large = check_psd_size(blank_document(300001, 10), true);
    ASSERT_FALSE(too_large);
    EXPECT_EQ(too_large.error().fmt(), "invalid file format: PSD: documents larger than 300000 px are not supported");

    // What counts is the last extension of the last path component, in any case. A name that is
    // nothing but ".psb" has no extension, and a folder's suffix does not matter.
    const std::pair<const char*, bool> paths[] = {
        {"a.psb", true}, {"a.PSB", true}, {"image.psd.psb", true}, {"image.psb.psd", false},
        {"a.psd", false}, {".psb", false}, {"dir.psb/a", false}, {"a.PsB", true},
    };
    for (const auto& [path, psb] : paths) EXPECT_EQ(psd_path_is_psb(path), psb) << path;

    TempDir dir;
    // A refused document must not create the target, and the check at the end shows that neither
    // save leaves a temporary file behind.
    EXPECT_FALSE(save_psd_document(wide, dir.file("wide.psd")));
    EXPECT_FALSE(fs::exists(dir.file("wide.psd")));
    ASSERT_TRUE(save_psd_document(wide, dir.file("wide.PSB")));
    EXPECT_EQ(read_bytes(dir.file("wide.PSB"))[5], 2);
    EXPECT_TRUE(hidden_temporary_files(dir.path()).empty());
}

TEST_F(PsdWriterTest, ImageResources) {
    struct Case {
        const char* resolution;  // null: no entry
        uint32_t fixed;
    };
    // The resolution is a 16.16 fixed point number: 72.5 is 0x48 in the upper half and 0x8000, a
    // half, in the lower. A missing, unreadable or zero entry falls back to 72.
    const Case cases[] = {{nullptr, 0x00480000u}, {"abc", 0x00480000u}, {"0", 0x00480000u},
                          {"300", 0x012C0000u}, {"72.5", 0x00488000u}};
    for (const Case& c : cases) {
        Document doc = background_document();
        if (c.resolution) doc.info["resolution"] = c.resolution;
        const WrittenPsd f = written(doc);
        const WrittenResource* r = f.resource(1005);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->size, 16u);
        EXPECT_EQ(be32(r->data, 0), c.fixed) << (c.resolution ? c.resolution : "none");
        // The vertical resolution sits at offset 8 and repeats the horizontal one; byte 5 is the
        // low half of the unit, 1 for pixels per inch.
        EXPECT_EQ(be32(r->data, 8), c.fixed);
        EXPECT_EQ(r->data[5], 1);
    }

    Document doc = background_document();
    doc.info["global_light"] = "90,30";
    doc.info["profile"] = "Display P3";
    // Five bytes, an odd length, to show that any padding in the file stays out of the resource's
    // data.
    doc.exif = Bytes{'M', 'M', 0, 42, 0};
    doc.guides = {Guide{true, 10.5f}, Guide{false, 3.f}, Guide{true, 0.f}};
    WrittenPsd f = written(doc);
    std::vector<uint16_t> ids;
    for (const WrittenResource& r : f.resources) ids.push_back(r.id);
    // The vectors are compared in order, so moving a resource in the writer fails here. The one
    // "global_light" entry becomes two resources, 1037 for the angle 90 and 1049 for the altitude
    // 30.
    EXPECT_EQ(ids, (std::vector<uint16_t>{1037, 1049, 1005, 1039, 1058, 1032}));
    EXPECT_EQ(be32(f.resource(1037)->data, 0), 90u);
    EXPECT_EQ(be32(f.resource(1049)->data, 0), 30u);
    EXPECT_EQ(f.resource(1058)->data, *doc.exif);
    const WrittenResource* guides = f.resource(1032);
    // A header of 16 bytes and three guides of 5 each make 31, padded to the even 32. With two
    // guides, as checked at the end, 26 is even already and gets no padding.
    ASSERT_EQ(guides->size, 32u);
    EXPECT_EQ(be32(guides->data, 12), 3u);
    // The first guide has its position at 16 to 19 and its direction at 20; the second starts at
    // 21 and so has its direction at 25.
    EXPECT_EQ(be32(guides->data, 16), 336u);  // 10.5 × 32
    EXPECT_EQ(guides->data[20], 0);           // vertical
    EXPECT_EQ(guides->data[25], 1);           // horizontal
    EXPECT_EQ(guides->data.back(), 0);
    doc.guides.pop_back();
    doc.info["profile"] = "sRGB IEC61966-2.1";
    f = written(doc);
    EXPECT_EQ(f.resource(1032)->size, 26u);
    // A document whose profile is named as sRGB gets no profile resource.
    EXPECT_EQ(f.resource(1039), nullptr);
}

TEST_F(PsdWriterTest, PatternsAndEffects) {
    Document doc = blank_document(40, 40);
    LayerStyle overlay;
    // A and B share this style, so the file must hold "Dots" once while both records refer to it.
    overlay.pattern_overlay = PatternOverlay{BlendMode::Normal, 1.f, "Dots", 1.f};
    Layer a = colour_layer(doc, "A", Rect{10, 10, 5, 5}, kRed);
    a.style = overlay;
    Layer b = colour_layer(doc, "B", Rect{20, 20, 5, 5}, kBlue);
    b.style = overlay;
    Layer missing = colour_layer(doc, "Missing", Rect{18, 18, 4, 4}, kRed);
    LayerStyle drawn;
    // No such pattern is in the library, so the whole style is drawn into the pixels, the shadow
    // included. The record then has no lfx2, and no iOpa either, although fill is 0.5.
    drawn.pattern_overlay = PatternOverlay{BlendMode::Normal, 1.f, "Nowhere", 1.f};
    drawn.drop_shadow = Shadow{};
    drawn.drop_shadow->distance = 10.f;
    drawn.drop_shadow->size = 5.f;
    missing.style = drawn;
    missing.props.fill = 0.5f;
    doc.layers.push_back(std::move(a));
    doc.layers.push_back(std::move(b));
    doc.layers.push_back(std::move(missing));
    const WrittenPsd f = written(doc);
    ASSERT_EQ(f.records.size(), 3u);
    EXPECT_NE(f.records[0].block("lfx2"), nullptr);
    EXPECT_NE(f.records[1].block("lfx2"), nullptr);
    EXPECT_EQ(f.records[2].block("lfx2"), nullptr);
    EXPECT_EQ(f.records[2].block("iOpa"), nullptr);
    // The drawn effects lie inside the 4 × 4 layer grown by 10 + 5 + 2 on every side.
    EXPECT_GE(f.records[2].left, 18 - 17);
    EXPECT_LE(f.records[2].right, 22 + 17);
    // Wider than the layer's own 4 pixels, so the shadow really was drawn.
    EXPECT_GT(f.records[2].right - f.records[2].left, 4);
    ASSERT_EQ(f.global_blocks.size(), 1u);
    EXPECT_EQ(f.global_blocks[0].first, "Patt");
    const Bytes& patt = f.global_blocks[0].second;
    const uint32_t first = be32(patt, 0);
    // The first record's length, its 4-byte prefix and the rounding up to a multiple of 4 fill the
    // block exactly: a length of 101 would need 105, rounded to 108. A second record would make
    // the block longer.
    EXPECT_EQ((4 + first + 3) / 4 * 4, patt.size());  // one record only
    // The tail that pattern ids end with here, 28 characters; the 8 before it vary, which makes 36
    // in all.
    const std::string id = "-0000-11d5-838b-ff55e75fb875";
    const std::string lfx(f.records[0].block("lfx2")->begin(), f.records[0].block("lfx2")->end());
    const std::string block(patt.begin(), patt.end());
    bool id_in_both = false;
    // Tries every dash until the fixed tail follows it. The lower bound of 16 also keeps `at - 8`
    // inside the block.
    for (size_t at = block.find('-'); at != std::string::npos; at = block.find('-', at + 1)) {
        if (at < 16 || block.compare(at, id.size(), std::string(id.begin(), id.end())) != 0) continue;
        const std::string full = block.substr(at - 8, 36);
        std::string utf16;
        // Puts a zero byte before each character, which is big-endian UTF-16 for plain ASCII. The
        // effects block may hold the id in this form or as single bytes.
        for (char c : full) utf16 += std::string{'\0', c};
        id_in_both = lfx.find(utf16) != std::string::npos || lfx.find(full) != std::string::npos;
        break;
    }
    EXPECT_TRUE(id_in_both);
}

// Effects the file cannot carry (a pattern it cannot find) are drawn into the layer's
// pixels; an inner shadow among them is drawn from the transparent pixels beyond the
// layer's edge, so it must be there when the file is read back.
TEST_F(PsdWriterTest, AnInnerShadowDrawnIntoThePixelsIsKept) {
    Document doc = blank_document(40, 40);
    Layer layer = colour_layer(doc, "Missing", Rect{10, 10, 20, 20}, Rgba{1.f, 1.f, 1.f, 1.f});
    LayerStyle drawn;
    drawn.pattern_overlay = PatternOverlay{BlendMode::Normal, 1.f, "Nowhere", 1.f};
    drawn.inner_shadow.emplace();
    layer.style = drawn;
    doc.layers.push_back(std::move(layer));
    // Uses the program's own reader instead of written(), because the check needs decoded pixels
    // and not the fields of the records.
    Result<Bytes> bytes = check_psd_size(doc, false);
    ASSERT_TRUE(bytes);
    Result<PsdRead> back = read_psd(*bytes, "back");
    ASSERT_TRUE(back) << back.error().fmt();
    ASSERT_EQ(back->document.layers.size(), 1u);
    const TileMap& tiles = *back->document.layers[0].tiles();
    // The shadow darkens the rows along the top edge; the middle stays white.
    EXPECT_LT(tiles.read_pixel(20, 11).r, 0.6f);
    // Row 25 is 15 rows below the layer's top edge at 10, out of the shadow's reach.
    EXPECT_GT(tiles.read_pixel(20, 25).r, 0.99f);
}

TEST_F(PsdWriterTest, MasksFillsAndAdjustments) {
    Document doc = blank_document(20, 10);
    doc.layers.push_back(colour_layer(doc, "Base", Rect{0, 0, 20, 10}, Rgba{0.8f, 0.4f, 0.2f, 1.f}));
    Layer reveal = colour_layer(doc, "Reveal", Rect{0, 0, 2, 2}, kRed);
    // The mask layer has no pixels, so the second argument, the value wherever nothing is painted,
    // decides alone: 1 reveals everything and 0 hides everything.
    reveal.mask = LayerMask(doc.new_raster_layer("m"), 1.f);
    reveal.mask->density = 0.5f;
    Layer hide = colour_layer(doc, "Hide", Rect{0, 0, 2, 2}, kRed);
    hide.mask = LayerMask(doc.new_raster_layer("m"), 0.f);
    hide.mask->density = 0.5f;
    hide.mask->enabled = false;
    Layer painted = colour_layer(doc, "Painted", Rect{5, 5, 2, 2}, kRed);
    Layer mask_pixels = colour_layer(doc, "m", Rect{0, 0, 3, 3}, Rgba{1.f, 1.f, 1.f, 1.f});
    // White is painted in the top left 3 × 3 pixels only, away from the layer at (5, 5), and the
    // rest of the mask hides.
    painted.mask = LayerMask(std::move(mask_pixels), 0.f);
    Layer solid = colour_layer(doc, "Solid", Rect{0, 0, 20, 10}, kBlue);
    solid.fill = FillSource{};
    solid.fill->kind = "solid";
    solid.fill->color = Rgb{0.f, 0.f, 1.f};
    Layer pattern = colour_layer(doc, "Pattern", Rect{0, 0, 1, 1}, kBlue);
    pattern.fill = FillSource{};
    pattern.fill->kind = "pattern";
    pattern.fill->pattern = "Not in the library";
    Layer levels = adjustment_layer(doc, "Levels", "image.adjust.levels", {{"gamma", 1.5f}});
    Layer equalize = adjustment_layer(doc, "Equalize", "image.adjust.equalize", {});
    equalize.props.blend_mode = BlendMode::Multiply;
    equalize.props.opacity = 0.5f;
    // This order fixes the record indices below: Base is 0, reveal 1, and so on to equalize at 7.
    for (Layer* l : {&reveal, &hide, &painted, &solid, &pattern, &levels, &equalize}) doc.layers.push_back(std::move(*l));
    const WrittenPsd f = written(doc);
    ASSERT_EQ(f.records.size(), 8u);
    // Finds the channel of the layer mask, id -2, or gives null if the record has none.
    const auto mask_channel = [](const WrittenRecord& r) -> const WrittenChannel* {
        for (const WrittenChannel& c : r.channels)
            if (c.id == -2) return &c;
        return nullptr;
    };
    EXPECT_EQ(f.records[1].mask_data[16], 255);  // reveal all at half density
    EXPECT_EQ(f.records[1].mask_data[17], 0);
    // The first 16 bytes are the mask's rectangle. It is empty for an unpainted mask, so the
    // default value in byte 16 covers everything and the channel holds no more than its
    // compression.
    EXPECT_EQ(Bytes(f.records[1].mask_data.begin(), f.records[1].mask_data.begin() + 16), Bytes(16, 0));
    ASSERT_NE(mask_channel(f.records[1]), nullptr);
    EXPECT_EQ(mask_channel(f.records[1])->length, 2u);
    // Density pulls the mask towards white: 1 - 0.5 · (1 - 0) = 0.5, stored as 128. The mask that
    // reveals all is white already and stays 255.
    EXPECT_EQ(f.records[2].mask_data[16], 128);  // hide all at half density
    EXPECT_EQ(f.records[2].mask_data[17], 2);    // disabled
    const WrittenRecord& p = f.records[3];
    EXPECT_EQ(be32(p.mask_data, 8), 10u);  // the whole canvas, whatever the layer's bounds
    EXPECT_EQ(be32(p.mask_data, 12), 20u);
    ASSERT_NE(mask_channel(p), nullptr);
    // Ten row counts; three rows of a white and a black run, seven of one black run.
    EXPECT_EQ(mask_channel(p)->body.size(), 10u * 2 + 3 * 4 + 7 * 2);
    EXPECT_NE(f.records[4].block("SoCo"), nullptr);
    EXPECT_NE(f.records[5].block("PtFl"), nullptr);  // fell back to the library's last pattern
    const WrittenRecord& l = f.records[6];
    EXPECT_NE(l.block("levl"), nullptr);
    // An adjustment written as a block has no pixels and so an empty rectangle.
    EXPECT_EQ(l.right - l.left, 0);
    // Equalize gets no adjustment block. It is written as a layer over the whole canvas with
    // "norm" and 255, although the document asks for Multiply at 0.5.
    const WrittenRecord& e = f.records[7];
    EXPECT_EQ(e.blend_key, "norm");
    EXPECT_EQ(e.opacity, 255);
    EXPECT_EQ(e.right, 20);
    EXPECT_EQ(e.bottom, 10);
    EXPECT_EQ(e.block_keys(), (std::vector<std::string>{"luni", "lspf"}));
}

TEST_F(PsdWriterTest, TooManyLayerRecordsFail) {
    Document doc = blank_document(2, 2);
    // Each empty group needs two records, so 16384 groups make 32768, one more than a signed
    // 16-bit count can hold. With one group less, 32766 fits.
    for (int i = 0; i < 16384; ++i) doc.layers.push_back(doc.new_group_layer("g"));
    Result<Bytes> r = check_psd_size(doc, false);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().fmt(), "invalid file format: PSD: too many layers");
    doc.layers.pop_back();
    EXPECT_TRUE(check_psd_size(doc, false));
}

// Gives the pool plenty to divide: three large overlapping layers of varying pixels, each with a
// mask and effects. They start 100 pixels apart and are 320 wide, so the last one ends at 520,
// inside the canvas.
Document busy_document(uint8_t depth) {
    Document doc = blank_document(600, 300, depth);
    for (int i = 0; i < 3; ++i) {
        Layer l = doc.new_raster_layer("L" + std::to_string(i));
        for (int32_t y = 0; y < 300; ++y)
            for (int32_t x = i * 100; x < i * 100 + 320; ++x)
                l.tiles()->write_pixel(x, y, Rgba{float(x % 97) / 96.f, float(y % 31) / 30.f, float(i) / 3.f,
                                                  float((x + y) % 11) / 10.f});
        LayerStyle s;
        s.drop_shadow = Shadow{};
        // The middle layer names a missing pattern, so its effects are drawn into pixels while the
        // other two keep theirs as data; both routes are compared.
        s.pattern_overlay = PatternOverlay{BlendMode::Multiply, 0.5f, i == 1 ? "Gone" : "Dots", 1.f};
        l.style = s;
        l.mask = LayerMask(colour_layer(doc, "m", Rect{40, 40, 100, 100}, Rgba{0.3f, 0.3f, 0.3f, 1.f}), 1.f);
        // Only the last mask is feathered, which adds blurring to the work.
        l.mask->feather = i == 2 ? 4.f : 0.f;
        doc.layers.push_back(std::move(l));
    }
    doc.layers.push_back(adjustment_layer(doc, "Curves", "image.adjust.curves", {{"p50", 160.f}}));
    doc.layers.push_back(adjustment_layer(doc, "Equalize", "image.adjust.equalize", {}));
    return doc;
}

TEST_F(PsdWriterTest, BytesEqualAtEveryPoolSize) {
    for (uint8_t depth : {uint8_t(8), uint8_t(16)}) {
        const Document doc = busy_document(depth);
        Result<Bytes> all = check_psd_size(doc, false);
        // The lambda limits the pool of one to this single call; the write after it runs at the
        // normal size again and shows that repeating a write gives the same bytes.
        Result<Bytes> one = [&] {
            const ScopedPoolSize single(1);
            return check_psd_size(doc, false);
        }();
        ASSERT_TRUE(all && one);
        EXPECT_EQ(*all, *one) << int(depth);
        EXPECT_EQ(*all, *check_psd_size(doc, false)) << int(depth);
    }
}

// The save run as a user who may not write into the folder (root may write anywhere). The
// save runs in a fresh copy of this test program rather than a fork: a fork of a process whose
// pool threads are alive may inherit a lock no thread will release, and the child then hangs.
constexpr const char* kReadOnlySaveTarget = "ORVANE_TEST_READ_ONLY_SAVE_TARGET";
// The child is a whole test program and prints its own progress to the same pipe, so its answer
// needs a mark to be found by.
constexpr const char* kChildAnswer = "read-only save answered: ";

void save_here_as_the_child(const fs::path& target) {
    // The group has to go first: once the user is no longer root, the process may not change its
    // group. A run that is not root skips both calls.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        std::printf("%s<could not drop root>\n", kChildAnswer);
        return;
    }
    Result<Bytes> bytes = check_psd_size(background_document(), false);
    if (!bytes) {
        std::printf("%s<no bytes>\n", kChildAnswer);
        return;
    }
    // The bytes exist already, so an error printed here comes from writing the target.
    const Status s = save_psd_atomically(target, *bytes);
    std::printf("%s%s\n", kChildAnswer, s ? "ok" : s.error().fmt().c_str());
    std::fflush(stdout);
}

// Returns what the child printed after the mark, or a text in angle brackets if something went
// wrong on the way. Such a text does not start with "I/O error: ", so the test fails on it and
// shows it.
std::string save_without_write_permission(const fs::path& target) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return "<no pipe>";
    // These strings are built before the fork because allocating memory in the child could wait
    // for a lock held by a thread that was not copied. putenv keeps the pointer it gets, so the
    // text has to live until exec.
    const std::string filter = "--gtest_filter=PsdWriterTest.ReadOnlyFolderKeepsTheTarget";
    const std::string variable = std::string(kReadOnlySaveTarget) + "=" + target.string();
    const pid_t child = fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        dup2(pipe_fds[1], 1);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        putenv(const_cast<char*>(variable.c_str()));
        char* argv[] = {const_cast<char*>("psd-read-only-save"), const_cast<char*>(filter.c_str()), nullptr};
        // Starts the running program itself, with a filter that leaves this one test.
        execv("/proc/self/exe", argv);
        // Reached only if exec failed; _exit skips the exit handlers and output buffers inherited
        // from the parent.
        _exit(127);
    }
    // While the parent holds a write end of its own, read would never report the end of the
    // stream.
    close(pipe_fds[1]);
    std::string text;
    char buf[512];
    // Reads to the end before waiting: a child with more output than the pipe holds would block,
    // and waitpid with it.
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const size_t at = text.find(kChildAnswer);
    if (at == std::string::npos) return "<the child gave no answer>";
    const size_t from = at + std::string(kChildAnswer).size();
    return text.substr(from, text.find('\n', from) - from);
}

TEST_F(PsdWriterTest, ReadOnlyFolderKeepsTheTarget) {
    // The same test serves as parent and child. The variable is set only for the child, which must
    // leave here before it could start another one.
    if (const char* child_target = std::getenv(kReadOnlySaveTarget)) {
        save_here_as_the_child(child_target);
        return;
    }
    TempDir dir;
    const fs::path folder = dir.file("ro");
    fs::create_directory(folder);
    const fs::path target = folder / "poster.psd";
    { std::ofstream(target) << "old"; }
    // The child may run as another user, who has to pass through the temporary folder to reach the
    // target.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    // Takes the write permission from the owner as well, because without root the child is the
    // owner.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    Result<Bytes> bytes = check_psd_size(background_document(), false);
    ASSERT_TRUE(bytes);
    const std::string error = save_without_write_permission(target);
    // Restored before the checks, so that the folder can be cleaned up and the save at the end can
    // work.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_TRUE(error.starts_with("I/O error: ")) << error;
    EXPECT_EQ(read_bytes(target), (Bytes{'o', 'l', 'd'}));
    EXPECT_TRUE(hidden_temporary_files(folder).empty());

    // With the permission back, the same kind of save replaces the old content, which shows that
    // the refusal came from the folder.
    ASSERT_TRUE(save_psd_document(background_document(), target));
    EXPECT_EQ(read_bytes(target), *bytes);
    EXPECT_TRUE(hidden_temporary_files(folder).empty());
}

}  // namespace
}  // namespace orvane
