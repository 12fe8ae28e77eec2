// The descriptor reader, writer and lookups: byte layouts, the reader's edge cases and
// failures, the colour forms and the angle folding.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/descriptor/descriptor_lookup.h"
#include "io/descriptor/descriptor_reader.h"
#include "io/descriptor/descriptor_writer.h"
#include "io/descriptor/descriptor_bytes.h"

namespace orvane {
namespace {

using test::DescBytes;
using Bytes = std::vector<uint8_t>;

// Reads from the first byte and does not check that all bytes were used, so trailing data goes
// unnoticed here.
Result<Descriptor> read(const Bytes& b) {
    ByteReader in(b);
    return read_descriptor(in);
}

// A failed read is recorded without stopping the test, and the caller gets an empty descriptor.
Descriptor must_read(const Bytes& b) {
    auto d = read(b);
    EXPECT_TRUE(d.ok()) << (d.ok() ? "" : d.error().text());
    return d.ok() ? *d : Descriptor{};
}

// Failure texts are compared whole, so this must match the reader's wording to the last space.
const std::string kPrefix = "not a Photoshop layer style (.asl) file: ";

TEST(DescriptorReader, UnicodeStringsLoseEveryTrailingNul) {
    // The stored count covers the NULs too: 4 units for two letters and two NULs.
    Bytes two = DescBytes().ustr("AB", 2).b;
    ByteReader in(two);
    auto s = read_unicode_string(in);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(*s, "AB");
    // Nothing left over shows that the dropped NULs were also consumed; otherwise the next field
    // would be read from the wrong place.
    EXPECT_EQ(in.remaining(), 0u);
    Bytes only = DescBytes().ustr("", 3).b;
    ByteReader in2(only);
    EXPECT_EQ(*read_unicode_string(in2), "");
    // An unpaired surrogate becomes U+FFFD.
    Bytes lone = DescBytes().u32(2).u16(0xD800).u16('x').b;
    ByteReader in3(lone);
    // EF BF BD is U+FFFD in UTF-8. The surrogate uses up one unit only, so the x after it
    // survives.
    EXPECT_EQ(*read_unicode_string(in3), "\xEF\xBF\xBDx");
}

TEST(DescriptorReader, IdentifiersOfFourBytesAndOfTheirOwnLength) {
    // A length of 0 stands for exactly four bytes, which is why the first identifier keeps its
    // padding spaces. The second gives its real length, 12.
    Bytes b = DescBytes().u32(0).raw("Nm  ").u32(12).raw("blendOptions").b;
    ByteReader in(b);
    EXPECT_EQ(*read_id(in), "Nm  ");
    EXPECT_EQ(*read_id(in), "blendOptions");
}

TEST(DescriptorReader, ValueKinds) {
    // One item for each kind of value. Items follow each other without separators, so the later
    // ones read correctly only if each earlier kind, including those kept as Other, consumes
    // exactly its own bytes.
    Bytes b = DescBytes()
                  .head("null", 9)
                  .key("long", "long").u32(0xFFFFFFFF)
                  .key("untf", "UntF").raw("#Prc").f64(50)
                  .key("comp", "comp").u32(1).u32(2)
                  .key("bool", "bool").u8(7)
                  .key("enum", "enum").id("BlnM").id("Mltp")
                  .key("type", "type").ustr("x").id("Clss")
                  .key("tdta", "tdta").u32(3).raw("abc")
                  .key("ref2", "obj ").u32(3)
                      .raw("Enmr").ustr("").id("Chnl").id("Chnl").id("Rd  ")
                      .raw("Idnt").u32(5)
                      .raw("Enmr").ustr("").id("Chnl").id("Chnl").id("Bl  ")
                  .key("ref1", "obj ").u32(1).raw("Idnt").u32(5)
                  .b;
    Descriptor d = must_read(b);
    ASSERT_EQ(d.items.size(), 9u);
    EXPECT_EQ(d.class_id, "null");
    // The 32 bits are signed: all ones is -1.
    EXPECT_EQ(*d.items[0].value.as_integer(), -1);
    EXPECT_EQ(std::get<DescValue::UnitFloat>(d.items[1].value.value).value, 50.0);
    // High word first: 1 * 2^32 + 2.
    EXPECT_EQ(*d.items[2].value.as_integer(), (int64_t(1) << 32) + 2);
    // Any non-zero byte counts as true, here 7.
    EXPECT_TRUE(*d.items[3].value.as_bool());
    // The value identifier is returned, not the enum's type BlnM.
    EXPECT_EQ(*d.items[4].value.as_enum(), "Mltp");
    EXPECT_TRUE(std::holds_alternative<DescValue::Other>(d.items[5].value.value));
    EXPECT_TRUE(std::holds_alternative<DescValue::Other>(d.items[6].value.value));
    // The last "Enmr" of a reference wins; a reference without one is Other.
    EXPECT_EQ(*d.items[7].value.as_enum(), "Bl  ");
    EXPECT_TRUE(std::holds_alternative<DescValue::Other>(d.items[8].value.value));
}

TEST(DescriptorReader, ObjectsInListsInObjects) {
    // List elements carry a type code but no key, so Objc is followed directly by the inner
    // descriptor's header.
    Bytes b = DescBytes()
                  .head("top", 1)
                  .key("list", "VlLs").u32(1).raw("Objc").head("in", 1).doub("x", 2.5)
                  .b;
    Descriptor d = must_read(b);
    const auto* list = d.items[0].value.as_list();
    ASSERT_TRUE(list && list->size() == 1);
    const Descriptor* inner = (*list)[0].as_object();
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->class_id, "in");
    EXPECT_EQ(*descriptor_number(inner->items, "x"), 2.5f);
}

struct BadCase {
    std::string what;
    Bytes bytes;
    std::string reason;
};

class DescriptorFailures : public ::testing::TestWithParam<BadCase> {};

TEST_P(DescriptorFailures, FailWithTheirReason) {
    auto d = read(GetParam().bytes);
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.error().kind(), CoreError::Kind::Format);
    EXPECT_EQ(d.error().text(), kPrefix + GetParam().reason);
}

// Builds one descriptor holding a chain of depth lists, each with a single element except the
// innermost, which is empty. The descriptor is a level as well, so nested_lists(64) has 65 levels.
// The loop starts at 1 because the item's own type code already opens the first list.
Bytes nested_lists(int depth) {
    DescBytes b;
    b.head("null", 1).key("l", "VlLs");
    for (int i = 1; i < depth; ++i) b.u32(1).raw("VlLs");
    b.u32(0);
    return b.b;
}

// The huge counts have no data behind them and must end as truncated, whatever number they claim.
// The million levels are well-formed bytes, so only the depth limit turns them away.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptorFailures,
    ::testing::Values(
        BadCase{"type code differing in case", DescBytes().head("null", 1).key("a", "objc").b,
                "unknown descriptor value"},
        BadCase{"count beyond the data", DescBytes().head("null", 3).doub("a", 1).doub("b", 2).b, "truncated"},
        BadCase{"unknown reference kind", DescBytes().head("null", 1).key("r", "obj ").u32(1).raw("what").b,
                "unknown reference"},
        BadCase{"string count of millions", DescBytes().head("null", 1).key("t", "TEXT").u32(50000000).b,
                "truncated"},
        BadCase{"list count of millions", DescBytes().head("null", 1).key("l", "VlLs").u32(0xFFFFFFFF).b,
                "truncated"},
        BadCase{"65 levels", nested_lists(64), "nested too deeply"},
        BadCase{"a million levels", nested_lists(1000000), "nested too deeply"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "65 levels"
        // becomes 65_levels. The names must stay distinct after the replacement. The uint8_t cast
        // is there because isalnum is undefined for negative values.
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum(uint8_t(c))) c = '_';
        return n;
    });

TEST(DescriptorReader, SixtyFourLevelsStillRead) {
    // 63 lists and the descriptor around them make 64 levels, the deepest that passes.
    EXPECT_TRUE(read(nested_lists(63)).ok());
}

TEST(DescriptorReader, AslBlocksSkipTheirVersionWords) {
    // Two 32-bit words precede the descriptor, and bytes after its end are ignored.
    Bytes block = DescBytes().u32(0).u32(16).head("null", 1).doub("a", 3).raw("trailing").b;
    auto d = parse_asl_descriptor(block);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(*descriptor_number(d->items, "a"), 3.f);
    // Seven bytes are one short of the two words.
    auto shortb = parse_asl_descriptor(Bytes(7, 0));
    ASSERT_FALSE(shortb.ok());
    EXPECT_EQ(shortb.error().text(), kPrefix + "truncated");
}

TEST(DescriptorLookup, OnlyTheFirstItemOfAKeyCounts) {
    // The first Opct holds text, so the number lookup gives nothing instead of moving on to the 5
    // in the second.
    Descriptor d = must_read(DescBytes().head("null", 2).text("Opct", "x").doub("Opct", 5).b);
    EXPECT_FALSE(descriptor_number(d.items, "Opct").has_value());
    EXPECT_FALSE(descriptor_number(d.items, "Opc").has_value());
}

// Wraps ready-made items in an object under the key Clr. The count must equal the number of items
// in inner, because it goes into the header unchecked. The class is a made-up one, so the colour
// has to be recognised by its keys.
Descriptor color_object(DescBytes inner, uint32_t count) {
    DescBytes b;
    b.head("null", 1).key("Clr ", "Objc").head("any", count);
    b.b.insert(b.b.end(), inner.b.begin(), inner.b.end());
    return must_read(b.b);
}

TEST(DescriptorLookup, ColoursByTheKeysTheyHold) {
    // The RGB group with a text blue falls through to grey.
    Descriptor grey = color_object(DescBytes().doub("Rd  ", 255).doub("Grn ", 0).text("Bl  ", "x").doub("Gry ", 25), 4);
    // Grey is stored as a percentage of ink: 1 - 25 / 100 = 0.75.
    EXPECT_EQ(*descriptor_color(grey.items, "Clr "), (Rgb{0.75f, 0.75f, 0.75f}));
    Descriptor green = color_object(DescBytes().doub("H   ", 120).doub("Strt", 100).doub("Brgh", 100), 3);
    EXPECT_EQ(*descriptor_color(green.items, "Clr "), (Rgb{0.f, 1.f, 0.f}));
    Descriptor blue = color_object(DescBytes().doub("H   ", -120).doub("Strt", 100).doub("Brgh", 100), 3);
    // A negative hue wraps round the circle: -120 is 240 degrees, pure blue.
    EXPECT_EQ(*descriptor_color(blue.items, "Clr "), (Rgb{0.f, 0.f, 1.f}));
    Descriptor cmyk =
        color_object(DescBytes().doub("Cyn ", 100).doub("Mgnt", 0).doub("Ylw ", 0).doub("Blck", 50), 4);
    // Each channel is (1 - ink) * (1 - black): red is 0 * 0.5 = 0, green and blue are 1 * 0.5 =
    // 0.5.
    EXPECT_EQ(*descriptor_color(cmyk.items, "Clr "), (Rgb{0.f, 0.5f, 0.5f}));
    Descriptor lab = color_object(DescBytes().doub("Lmnc", 50).doub("A   ", 0).doub("B   ", 0), 3);
    // Lab keys are not converted; the lookup returns no colour.
    EXPECT_FALSE(descriptor_color(lab.items, "Clr ").has_value());
}

TEST(DescriptorLookup, BlendModeKeysBothWays) {
    for (int code = 0; code < kBlendModeCount; ++code) {
        const BlendMode mode = BlendMode(code);
        const auto back = blend_mode_from_descriptor_key(blend_mode_descriptor_key(mode));
        ASSERT_TRUE(back.has_value());
        // PassThrough is the one mode that does not survive the round trip: its key reads back as
        // Normal.
        EXPECT_EQ(*back, mode == BlendMode::PassThrough ? BlendMode::Normal : mode);
    }
    Descriptor d = must_read(DescBytes().head("null", 2).key("Md  ", "enum").id("BlnM").id("linearBurn")
                                 .key("Xx  ", "enum").id("BlnM").id("what").b);
    EXPECT_EQ(descriptor_blend_mode(d.items, "Md  ", BlendMode::Screen), BlendMode::LinearBurn);
    // An unknown mode name and a missing key both give the caller's fallback.
    EXPECT_EQ(descriptor_blend_mode(d.items, "Xx  ", BlendMode::Screen), BlendMode::Screen);
    EXPECT_EQ(descriptor_blend_mode(d.items, "none", BlendMode::Hue), BlendMode::Hue);
}

// begin_descriptor is not told how many items follow, yet the header has to hold 2, so the bytes
// are compared only after end_descriptor.
TEST(DescriptorWriter, DescriptorHeaderAndCounts) {
    DescriptorWriter w;
    w.begin_descriptor("null");
    w.write_bool("a", true);
    w.write_long("b", -2);
    w.end_descriptor();
    Bytes expect = DescBytes().head("null", 2).key("a", "bool").u8(1).key("b", "long").u32(0xFFFFFFFE).b;
    EXPECT_EQ(w.bytes(), expect);
    // An empty name is still one unit long: the count 1, then a 16-bit NUL.
    EXPECT_EQ((Bytes(w.bytes().begin(), w.bytes().begin() + 6)), (Bytes{0, 0, 0, 1, 0, 0}));
}

// The range leaves out -180 and includes 180, so -180 becomes 180 while 180 stays. Beyond it a
// full turn comes off: 190 - 360 = -170.
TEST(DescriptorWriter, AnglesFoldIntoTheHalfOpenCircle) {
    EXPECT_EQ(fold_descriptor_angle(190.f), -170.f);
    EXPECT_EQ(fold_descriptor_angle(-180.f), 180.f);
    EXPECT_EQ(fold_descriptor_angle(180.f), 180.f);
    EXPECT_EQ(fold_descriptor_angle(200.f), -160.f);
    DescriptorWriter w;
    w.begin_descriptor("null");
    w.write_angle("lagl", 190.f);
    w.end_descriptor();
    EXPECT_EQ(w.bytes(), DescBytes().head("null", 1).key("lagl", "UntF").raw("#Ang").f64(-170).b);
}

TEST(DescriptorWriter, RgbColoursAndReadingBack) {
    DescriptorWriter w;
    w.begin_descriptor("null");
    // Channels are stored as doubles on a 0 to 255 scale without rounding, so 0.5 reads back as
    // 127.5.
    w.write_rgb_color("Clr ", Rgb{1.f, 0.5f, 0.f});
    // The é is two bytes in UTF-8 but a single 16-bit unit in the file, so this covers the
    // conversion in both directions.
    w.write_text("Nm  ", "x\xC3\xA9");
    w.end_descriptor();
    Descriptor d = must_read(w.bytes());
    const Descriptor* c = descriptor_object_at(d.items, "Clr ");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->class_id, "RGBC");
    EXPECT_EQ(*descriptor_number(c->items, "Rd  "), 255.f);
    EXPECT_EQ(*descriptor_number(c->items, "Grn "), 127.5f);
    EXPECT_EQ(*descriptor_number(c->items, "Bl  "), 0.f);
    EXPECT_EQ(*descriptor_text_at(d.items, "Nm  "), "x\xC3\xA9");
}

}  // namespace
}  // namespace orvane
