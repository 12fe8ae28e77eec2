// Serialising PSD layer records: names, flags, blending ranges, the tagged blocks and
// their order, and the channel lengths of PSD and PSB.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/psd/psd_layer_record_writer.h"
#include "io/psd/psd_written_file.h"

namespace orvane {
namespace {

using namespace orvane::test;
using Bytes = std::vector<uint8_t>;

// A file of just the layer info, so the test reader's record walk can be reused.
WrittenPsd records_as_file(const std::vector<PsdWriterRecord>& records, bool psb) {
    Bytes info;
    write_psd_layer_records(info, records, psb);
    while (info.size() % 4) info.push_back(0);
    // The version is 1 for PSD and 2 for PSB. The rest of the header describes a 1 × 1 RGB image
    // with four channels of 8 bits.
    Bytes file = {'8', 'B', 'P', 'S', 0, uint8_t(psb ? 2 : 1), 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 3,
                  0, 0, 0, 0,   // colour mode data
                  0, 0, 0, 0};  // resources
    // The section length covers the layer info's own length field, the padded info and the 4-byte
    // global mask length, but not itself. For 40 bytes of info that is 48 in PSD and 52 in PSB.
    const uint64_t section = info.size() + (psb ? 8 : 4) + 4;
    // Both lengths are big-endian, 4 bytes wide in PSD and 8 in PSB. The section length must come
    // before the layer info length.
    for (int i = psb ? 7 : 3; i >= 0; --i) file.push_back(uint8_t(section >> (8 * i)));
    for (int i = psb ? 7 : 3; i >= 0; --i) file.push_back(uint8_t(uint64_t(info.size()) >> (8 * i)));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), {0, 0, 0, 0});  // global layer mask info
    file.insert(file.end(), {0, 0});        // a merged image's compression code
    return read_written_psd(file);
}

// Reads big-endian without a bounds check, so the caller needs four bytes from that position.
uint32_t be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

TEST(PsdLayerRecordWriter, NamesArePascalAsciiWithTheWholeNameInLuni) {
    // The literal is split because a hex escape takes every hex digit after it and would swallow
    // the "ba".
    PsdWriterRecord accented = empty_psd_layer_record("\xC3\x89" "bauche");
    // An empty record starts out with a section type; clearing it makes an ordinary layer without
    // an "lsct" block.
    accented.section_type.reset();
    PsdWriterRecord long_name = empty_psd_layer_record(std::string(300, 'n'));
    long_name.section_type.reset();
    const WrittenPsd f = records_as_file({accented, long_name}, false);
    ASSERT_TRUE(f.complete);
    ASSERT_EQ(f.records.size(), 2u);
    EXPECT_EQ(f.records[0].pascal_name, "?bauche");
    // One length byte plus seven characters, already a multiple of four, so no padding. The two
    // UTF-8 bytes of É become a single '?'.
    EXPECT_EQ(f.records[0].pascal_bytes, 8u);
    const Bytes* luni = f.records[0].block("luni");
    ASSERT_NE(luni, nullptr);
    EXPECT_EQ(be32(*luni, 0), 7u);
    EXPECT_EQ((*luni)[4], 0x00);
    EXPECT_EQ((*luni)[5], 0xC9);  // É as one UTF-16 unit
    EXPECT_EQ(luni->size() % 4, 0u);
    // The Pascal length is one byte, so the name is cut at 255, while "luni" keeps all 300 units.
    EXPECT_EQ(f.records[1].pascal_name, std::string(255, 'n'));
    EXPECT_EQ(be32(*f.records[1].block("luni"), 0), 300u);
}

TEST(PsdLayerRecordWriter, FlagsKeysAndBlockOrder) {
    PsdWriterRecord group = empty_psd_layer_record("G");
    group.section_type = kPsdOpenGroup;
    group.hidden = true;
    group.blend_key = "pass";
    PsdWriterRecord marker = empty_psd_layer_record("</Layer group>");
    PsdWriterRecord pixel = empty_psd_layer_record("P");
    pixel.section_type.reset();
    pixel.hidden = true;
    pixel.knockout = 2;
    pixel.color_label = 3;
    // Bits 0 and 2 are set and bit 1 is clear. The "brst" block lists the excluded channels
    // instead, so it holds the single index 1.
    pixel.channel_mask = 5;  // green left out
    pixel.blend_interior = true;
    pixel.blend_clipped = false;
    pixel.vector_mask_hides_effects = true;
    pixel.extra_blocks.push_back(PsdBlock{"SoCo", Bytes{1, 2, 3, 4, 5}});
    pixel.effects = Bytes{9, 9};
    pixel.effects_multi = true;
    pixel.fill_opacity = 128;
    pixel.protection = 0x80000007u;
    const WrittenPsd f = records_as_file({marker, pixel, group}, false);
    ASSERT_TRUE(f.complete);
    ASSERT_EQ(f.records.size(), 3u);
    // The count is written negative, which in PSD says that the merged image's first extra channel
    // is its transparency. Its magnitude is the number of records.
    EXPECT_EQ(f.layer_count, -3);
    EXPECT_EQ(f.records[0].flags, 0x18);
    EXPECT_EQ(*f.records[0].block("lsct"), (Bytes{0, 0, 0, 3}));
    EXPECT_EQ(f.records[1].flags, 0x02);
    // 0x1A is the 0x18 seen on the section marker plus 0x02 for hidden. The hidden pixel layer has
    // 0x02 alone.
    EXPECT_EQ(f.records[2].flags, 0x1A);
    EXPECT_EQ(f.records[2].blend_key, "pass");
    // The open group repeats its blend key after a "8BIM" signature, while the marker's block
    // holds just the type.
    EXPECT_EQ(*f.records[2].block("lsct"), (Bytes{0, 0, 0, 1, '8', 'B', 'I', 'M', 'p', 'a', 's', 's'}));
    // The list is compared in order, so moving a block in the writer fails here even if its
    // content is unchanged. With effects_multi set the effects go under "lmfx".
    EXPECT_EQ(f.records[1].block_keys(), (std::vector<std::string>{"luni", "lspf", "knko", "lclr", "brst", "infx",
                                                                    "clbl", "vmgm", "SoCo", "lmfx", "iOpa"}));
    EXPECT_EQ(*f.records[1].block("lspf"), (Bytes{0x80, 0, 0, 7}));
    EXPECT_EQ(*f.records[1].block("brst"), (Bytes{0, 0, 0, 1}));
    EXPECT_EQ(*f.records[1].block("lclr"), (Bytes{0, 3, 0, 0, 0, 0, 0, 0}));
    // Five bytes of content are filled with zeros to eight.
    EXPECT_EQ(*f.records[1].block("SoCo"), (Bytes{1, 2, 3, 4, 5, 0, 0, 0}));
    EXPECT_EQ(*f.records[1].block("iOpa"), (Bytes{128, 0, 0, 0}));
    EXPECT_EQ(f.records[0].block_keys(), (std::vector<std::string>{"luni", "lspf", "lsct"}));
}

TEST(PsdLayerRecordWriter, BlendingRangesMaskAndRectangle) {
    PsdWriterRecord r = empty_psd_layer_record("R");
    r.section_type.reset();
    // The values are scaled to bytes: 0.1 × 255 = 25.5 gives 26, and 0.5 gives 128. The final 2
    // picks the entry that receives them, counted from zero; the other four entries keep the full
    // range.
    r.blend_if = PsdWriterBlendIf{{0.1f, 0.2f, 0.8f, 1.f}, {0.f, 0.f, 0.5f, 0.6f}, 2};
    r.mask = PsdWriterMask{Rect{1, 2, 30, 40}, 128, true};
    // Rect is x, y, width, height, whereas the record stores edges: right is -5 + 10 = 5 and
    // bottom 7 + 3 = 10.
    r.rect = Rect{-5, 7, 10, 3};
    const WrittenPsd f = records_as_file({r}, false);
    ASSERT_TRUE(f.complete);
    const WrittenRecord& w = f.records[0];
    EXPECT_EQ(w.top, 7);
    EXPECT_EQ(w.left, -5);
    EXPECT_EQ(w.bottom, 10);
    EXPECT_EQ(w.right, 5);
    ASSERT_EQ(w.blend_ranges.size(), 40u);
    const Bytes plain = {0, 0, 255, 255, 0, 0, 255, 255};
    for (size_t entry = 0; entry < 5; ++entry) {
        const Bytes got(w.blend_ranges.begin() + std::ptrdiff_t(entry * 8),
                        w.blend_ranges.begin() + std::ptrdiff_t(entry * 8 + 8));
        if (entry == 2) EXPECT_EQ(got, (Bytes{26, 51, 204, 255, 0, 0, 128, 153}));
        else EXPECT_EQ(got, plain) << entry;
    }
    // Edges in the order top, left, bottom, right: 2, 1, 2 + 40 = 42 and 1 + 30 = 31. Then come
    // the default value 128, flag 2 from the true field and two padding bytes.
    EXPECT_EQ(w.mask_data, (Bytes{0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 42, 0, 0, 0, 31, 128, 2, 0, 0}));
}

TEST(PsdLayerRecordWriter, ChannelLengthsOfPsdAndPsb) {
    PsdChannelData c;
    c.row_counts.assign(100, 7);
    c.data.assign(700, 0x80);
    // 2 bytes of compression code, 100 row counts and 700 data bytes: counts take 2 bytes in PSD,
    // giving 902, and 4 in PSB, giving 1102.
    EXPECT_EQ(psd_channel_length(c, false), 902u);
    EXPECT_EQ(psd_channel_length(c, true), 1102u);
    for (bool psb : {false, true}) {
        PsdWriterRecord r = empty_psd_layer_record("C");
        r.channels = {{0, c}};
        const WrittenPsd f = records_as_file({r}, psb);
        ASSERT_TRUE(f.complete) << psb;
        EXPECT_EQ(f.records[0].channels[0].length, psb ? 1102u : 902u);
        EXPECT_EQ(f.records[0].channels[0].compression, kPsdPackBits);
    }
    Bytes none;
    write_psd_layer_records(none, {}, false);
    // An empty list still writes its two-byte layer count, zero.
    EXPECT_EQ(none, (Bytes{0, 0}));
}

}  // namespace
}  // namespace orvane
