// Layer style files: the header checks, damaged blocks, names and ids, the patterns
// section, blending options both ways, and psd-tools reading what we write.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "io/asl/asl_file.h"
#include "io/asl/blending_options.h"
#include "io/asl/effects_to_descriptor.h"
#include "io/asl/style_fixtures.h"
#include "io/descriptor/descriptor_bytes.h"
#include "io/descriptor/descriptor_lookup.h"
#include "io/descriptor/descriptor_reader.h"
#include "io/pat/pat_reader.h"
#include "model/pattern_library.h"
#include "model/pattern_registration.h"
#include "ops/op_table.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

using test::DescBytes;
using Bytes = std::vector<uint8_t>;

// The reader's own errors share this prefix, and the tests compare whole messages. Errors passed
// on from the pattern reader do not carry it.
const std::string kPrefix = "not a Photoshop layer style (.asl) file: ";

// Gives "ok" for a file that reads and the full error text otherwise, so one string comparison
// catches a wrong message as well as a wrong verdict.
std::string error_of(const Bytes& b) {
    auto r = read_asl_file(b);
    return r.ok() ? "ok" : r.error().text();
}

// These 8 bytes stop before the length of the patterns section, so a file made of them alone is
// truncated.
Bytes header() { return DescBytes().u16(2).raw("8BSL").u16(3).b; }

// A block is two descriptors, each after the version number 16: the first holds the name, the
// second the style. The damage sits in the second alone, so the name in front of it stays well
// formed.
Bytes style_block(const std::string& name, bool damaged) {
    DescBytes b;
    b.u32(16).head("null", 1).text("Nm  ", name).u32(16);
    if (damaged) {
        // "Objx" is one letter off the object type "Objc", and the block ends right after it. The
        // block's length in the file still matches its bytes, so the reader can find where the
        // next block starts.
        b.head("Styl", 1).key("Lefx", "Objx");
    } else {
        // A SoFi without items is enough for the reader to make a colour overlay, which shows the
        // caller that the effects were read.
        b.head("Styl", 1).key("Lefx", "Objc").head("Lefx", 1).key("SoFi", "Objc").head("SoFi", 0);
    }
    return b.b;
}

Bytes file_of(const std::vector<Bytes>& blocks) {
    DescBytes f;
    f.b = header();
    // The 0 is the length of the patterns section, so the style count follows at once.
    f.u32(0).u32(uint32_t(blocks.size()));
    for (const Bytes& block : blocks) {
        // The stored length is the block's own size without the fill bytes. A block of 10 bytes is
        // stored as 10 and takes 12 in the file. All that stands before a block is a multiple of
        // 4, so filling up the file also fills up the block.
        f.u32(uint32_t(block.size()));
        f.b.insert(f.b.end(), block.begin(), block.end());
        while (f.b.size() % 4) f.u8(0);
    }
    return f.b;
}

TEST(AslReader, HeaderTable) {
    Bytes eight = header();
    EXPECT_EQ(error_of(eight), kPrefix + "truncated");
    EXPECT_EQ(error_of(Bytes{0}), kPrefix + "truncated");
    // A wrong number in front of a correct signature gets the signature error, not the version
    // error.
    EXPECT_EQ(error_of(DescBytes().u16(1).raw("8BSL").u16(3).u32(0).u32(0).b), kPrefix + "no 8BSL signature");
    // A signature cut after three letters counts as a short file, not as a wrong signature.
    EXPECT_EQ(error_of(DescBytes().u16(2).raw("8BS").b), kPrefix + "truncated");
    EXPECT_EQ(error_of(DescBytes().u16(2).raw("8BPS").u16(3).u32(0).u32(0).b), kPrefix + "no 8BSL signature");
    EXPECT_EQ(error_of(DescBytes().u16(2).raw("8BSL").u16(2).u32(0).u32(0).b), kPrefix + "unknown version");
    // A style count of zero is a valid file.
    EXPECT_EQ(error_of(file_of({})), "ok");
    // A last block of length 10 followed by one fill byte of the two it needs.
    DescBytes cut;
    cut.b = header();
    cut.u32(0).u32(1).u32(10).raw("0123456789").u8(0);
    EXPECT_EQ(error_of(cut.b), kPrefix + "truncated");
    // A pattern section that fails carries the pattern reader's message.
    DescBytes bad_section;
    bad_section.b = header();
    // The section's 8 bytes are the numbers 4 and 9, and the last 0 is the style count. The
    // failure in the section refuses the whole file, unlike a damaged style block.
    bad_section.u32(8).u32(4).u32(9).u32(0);
    EXPECT_EQ(error_of(bad_section.b), "not a Photoshop pattern (.pat) file: unknown pattern version");
}

TEST(AslReader, DamagedBlocksCostOnlyTheirStyleAndNamesLoseTheirKeys) {
    // The names try the cutting rule: the text after the last "=" is kept. "a=b=c" gives "c"
    // without any "$$$" in front, and "x=" gives an empty name, which does not cost the style.
    auto r = read_asl_file(file_of({style_block("broken", true), style_block("$$$/Presets/Styles/Soft=Soft Glow", false),
                                    style_block("a=b=c", false), style_block("x=", false)}));
    ASSERT_TRUE(r.ok());
    // The damaged block came first, so index 0 is already the second block of the file: the list
    // closes up and keeps no empty place.
    ASSERT_EQ(r->styles.size(), 3u);
    EXPECT_EQ(r->styles[0].name, "Soft Glow");
    EXPECT_EQ(r->styles[1].name, "c");
    EXPECT_EQ(r->styles[2].name, "");
    EXPECT_TRUE(r->styles[0].style.color_overlay.has_value());
    // Blending entries run parallel to the styles, and a style without blending options has an
    // empty entry.
    EXPECT_FALSE(r->blending[0].has_value());
    EXPECT_EQ(r->damaged_styles, 1u);
}

// A file of two styles damaged anywhere in its second block: the style reads, or it is
// counted as left out, or the whole file is refused; it never disappears unsaid.
TEST(AslReader, EveryDamagedStyleIsCountedOrTheFileRefused) {
    const Bytes first = style_block("First", false), second = style_block("Second", false);
    const Bytes whole = file_of({first, second});
    // The header, the empty patterns section, the count, then each block after its length.
    const size_t second_at = 8 + 4 + 4 + 4 + (first.size() + 3) / 4 * 4 + 4;
    ASSERT_EQ(Bytes(whole.begin() + ptrdiff_t(second_at), whole.begin() + ptrdiff_t(second_at + second.size())), second);
    size_t left_out = 0, refused = 0;
    for (size_t at = second_at; at < second_at + second.size(); ++at) {
        // Each byte is tried with a high, a zero and a printable value. Where the byte already
        // holds that value the copy is undamaged, and the check below still holds with two styles
        // and none left out.
        for (const uint8_t junk : {uint8_t(0xFF), uint8_t(0x00), uint8_t('x')}) {
            Bytes damaged = whole;
            damaged[at] = junk;
            auto r = read_asl_file(damaged);
            if (!r.ok()) {
                ++refused;
                continue;
            }
            // This is the rule under test: in a file that is accepted, the styles read and the
            // styles left out add up to the two written.
            ASSERT_EQ(r->styles.size() + r->damaged_styles, 2u) << "byte " << at << " set to " << int(junk);
            ASSERT_EQ(r->styles.size(), r->blending.size());
            EXPECT_EQ(r->styles.front().name, "First");
            left_out += r->damaged_styles;
        }
    }
    // Without this, the test would also pass if every damaged copy were refused or read, and the
    // counting would go untried.
    EXPECT_GT(left_out, 0u);
    std::printf("%zu damaged copies left the second style out, %zu were refused\n", left_out, refused);
}

// Takes the test's pattern out of the process's library again however the test ends.
struct RegisteredForTheTest {
    // The name is copied out first because the body moves the pattern away. The library must not
    // hold the name beforehand: the destructor removes by name and would take that pattern too.
    explicit RegisteredForTheTest(Pattern pattern) : name(pattern.name) {
        EXPECT_FALSE(find_library_pattern(name)) << name << " was in the library before the test";
        register_global_patterns({std::move(pattern)});
    }
    // A copy would have a destructor of its own and take the pattern out while the other object
    // still stands for it.
    RegisteredForTheTest(const RegisteredForTheTest&) = delete;
    RegisteredForTheTest& operator=(const RegisteredForTheTest&) = delete;
    ~RegisteredForTheTest() { remove_library_patterns(name); }
    std::string name;
};

TEST(AslWriter, IdsPatternsAndRoundTrip) {
    // Four values for each of the 2 by 2 pixels make 16. 51/255 is a whole step of an 8-bit
    // channel, so samples kept as bytes come back equal in the last check.
    Pattern stone{"Stone", 2, 2, std::vector<float>(16, 51 / 255.f)};
    const RegisteredForTheTest registered(stone);
    std::vector<NamedStyle> styles;
    // Eleven styles are needed for the ids: index 10 ends in "a", which shows that the number is
    // written in hexadecimal.
    for (int i = 0; i < 11; ++i) styles.push_back(NamedStyle{"Style " + std::to_string(i), LayerStyle{}});
    styles[0].style = test::every_effect_style("Stone");
    // Styles 0 and 3 use the registered pattern and style 4 one that the library lacks, so a
    // single record is expected in the patterns section.
    styles[3].style.pattern_overlay = PatternOverlay{BlendMode::Normal, 1.f, "Stone", 1.f};
    styles[4].style.pattern_overlay = PatternOverlay{BlendMode::Normal, 1.f, "Nowhere", 1.f};
    auto bytes = write_asl_file(styles, {});
    ASSERT_TRUE(bytes.ok()) << bytes.error().text();
    // One pattern record, whatever number of styles use it.
    ByteReader in(*bytes);
    // Skips the 8 header bytes to the section's length, then hands exactly that many bytes to the
    // pattern parser.
    in.seek(8);
    const uint32_t section = in.u32_be();
    auto records = parse_pat_patterns(in.bytes(section));
    ASSERT_TRUE(records.ok());
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ((*records)[0].pattern.name, "Stone");
    const std::string eleventh = "00000000-0000-4000-8000-00000000000a";
    const std::string first = "00000000-0000-4000-8000-000000000000";
    const auto has = [&](const std::string& id) {
        // Encodes the id as the descriptors hold text and looks for those bytes anywhere in the
        // file.
        Bytes units = DescBytes().ustr(id).b;
        return std::search(bytes->begin(), bytes->end(), units.begin(), units.end()) != bytes->end();
    };
    EXPECT_TRUE(has(first));
    EXPECT_TRUE(has(eleventh));

    auto back = read_asl_file(*bytes);
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back->styles.size(), 11u);
    for (size_t i = 0; i < styles.size(); ++i) EXPECT_EQ(back->styles[i].name, styles[i].name);
    EXPECT_EQ(back->styles[0].style, styles[0].style);
    EXPECT_EQ(back->styles[3].style.pattern_overlay->pattern, "Stone");
    // A pattern the library lacks travels by name with an empty id.
    EXPECT_EQ(back->styles[4].style.pattern_overlay->pattern, "Nowhere");
    ASSERT_EQ(back->patterns.size(), 1u);
    EXPECT_EQ(back->patterns[0], stone);
}

// The "blendOptions" object the writer made for the options, read back as a descriptor.
Descriptor blend_options_written(const std::optional<ParamMap>& options, bool* present) {
    std::vector<NamedStyle> one = {NamedStyle{"s", LayerStyle{}}};
    std::vector<std::optional<ParamMap>> blending = {options};
    auto bytes = write_asl_file(one, blending);
    EXPECT_TRUE(bytes.ok());
    ByteReader in(*bytes);
    in.seek(8);
    // The length is read first, then the skip passes the section itself, the style count, the
    // block's length and the first version number, 4 bytes each. The reader then stands at the
    // name descriptor.
    in.skip(in.u32_be() + 4 + 4 + 4);
    // The name descriptor is read just to move past it; the skip after it passes the second
    // version number.
    EXPECT_TRUE(read_descriptor(in).ok());
    in.skip(4);
    auto styl = read_descriptor(in);
    EXPECT_TRUE(styl.ok());
    const Descriptor* b = descriptor_object_at(styl->items, "blendOptions");
    *present = b != nullptr;
    // Returns a copy, as the pointer leads into a local descriptor.
    return b ? *b : Descriptor{};
}

TEST(AslBlending, WrittenOnlyWhereTheyDiffer) {
    const ParamMap defaults = default_blending_options();
    ASSERT_EQ(defaults.at("this_white_split"), 255.f);
    bool present = false;
    // Options equal to the defaults still write the object, but empty. Only a style without
    // options writes none.
    EXPECT_TRUE(blend_options_written(defaults, &present).items.empty());
    EXPECT_TRUE(present);
    blend_options_written(std::nullopt, &present);
    EXPECT_FALSE(present);

    ParamMap changed = defaults;
    changed["blend"] = 3;
    // 300 and -5 lie outside the range and are written as 255 and 0. The switched-off green
    // channel leaves red and blue in the channel list.
    changed["this_white_split"] = 300;
    changed["under_black"] = -5;
    changed["ch_g"] = 0;
    const Descriptor d = blend_options_written(changed, &present);
    std::vector<std::string> keys;
    for (const DescItem& i : d.items) keys.push_back(i.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Md  ", "channelRestrictions", "Blnd"}));
    EXPECT_EQ(*descriptor_enum_at(d.items, "Md  "), "Mltp");
    const auto* channels = descriptor_list_at(d.items, "channelRestrictions");
    ASSERT_EQ(channels->size(), 2u);
    EXPECT_EQ(*(*channels)[0].as_enum(), "Rd  ");
    EXPECT_EQ(*(*channels)[1].as_enum(), "Bl  ");
    const Descriptor* range = (*descriptor_list_at(d.items, "Blnd"))[0].as_object();
    EXPECT_EQ(*descriptor_number(range->items, "Srcm"), 255.f);
    EXPECT_EQ(*descriptor_number(range->items, "DstB"), 0.f);
    EXPECT_EQ(*descriptor_enum_at(range->items, "Chnl"), "Gry ");

    // Read back: the written changes over the defaults (the held values as written).
    const ParamMap back = blending_options_from_descriptor(d.items, defaults);
    EXPECT_EQ(back.at("blend"), 3.f);
    EXPECT_EQ(back.at("this_white_split"), 255.f);
    EXPECT_EQ(back.at("ch_g"), 0.f);
    EXPECT_EQ(back.at("ch_r"), 1.f);
    EXPECT_EQ(back.at("opacity"), 100.f);

    ParamMap none_on = defaults;
    none_on["ch_r"] = none_on["ch_g"] = none_on["ch_b"] = 0;
    // With no channel on, an empty list has to be written: leaving the key out would read back as
    // the defaults, with the channels on.
    EXPECT_TRUE(descriptor_list_at(blend_options_written(none_on, &present).items, "channelRestrictions")->empty());
    ParamMap blend_if_only = defaults;
    // A changed "blend_if" alone does not cause the ranges to be written.
    blend_if_only["blend_if"] = 2;
    EXPECT_EQ(descriptor_list_at(blend_options_written(blend_if_only, &present).items, "Blnd"), nullptr);
}

TEST(AslBlending, ReadingStartsFromTheDefaults) {
    // The name descriptor has no items and the options hold just the blend mode, so the other
    // values checked here must come from the defaults.
    Bytes block = DescBytes().u32(16).head("null", 0).u32(16).head("Styl", 1).key("blendOptions", "Objc")
                      .head("blendOptions", 1).key("Md  ", "enum").id("BlnM").id("Mltp").b;
    auto s = read_asl_style(block, {});
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(s->blending);
    EXPECT_EQ(s->blending->at("blend"), 3.f);
    EXPECT_EQ(s->blending->at("blend_clipped"), 1.f);
    EXPECT_EQ(s->blending->at("this_white"), 255.f);
    EXPECT_EQ(s->blending->at("fill"), 100.f);
}

TEST(AslPeers, PsdToolsParsesTheEffectsOfEveryEffect) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const char* python = "/usr/bin/python3";
    ORVANE_REQUIRE_PEER(test::tool_answers({python, "-c", "import psd_tools.psd.descriptor"}, "python3-psd-tools"));
    LayerStyle style = test::every_effect_style("Stone");
    // A second drop shadow makes the writer use a list, so psd-tools has lists to parse as well.
    style.copies.drop_shadow = {Shadow{}};
    // The pattern has no samples: the effects refer to it by name and id.
    const std::vector<PatternRecord> patterns = {PatternRecord{Pattern{"Stone", 1, 1, {}}, "stone-id"}};
    const Bytes payload = encode_lfx2_descriptor(style, patterns);
    const std::string path = dir.file("lfx2.bin").string();
    test::write_bytes(path, payload);
    // The script prints one line for each descriptor, its class and its keys, before going into
    // the values. It leaves out the 8 bytes in front of the descriptor, and its assertion fails if
    // any byte remains after it.
    const std::string script = R"(import io, sys
from psd_tools.psd.descriptor import Descriptor, List
def name(k):
    k = getattr(k, 'value', k)
    return k.decode('latin1') if isinstance(k, bytes) else str(k)
def visit(v, out):
    if isinstance(v, Descriptor):
        out.append(name(v.classID) + ':' + ','.join(name(k) for k in v))
        for k in v: visit(v[k], out)
    elif isinstance(v, List):
        for e in v: visit(e, out)
data = open(sys.argv[1], 'rb').read()
f = io.BytesIO(data[8:])
out = []
visit(Descriptor.read(f), out)
assert f.tell() == len(data) - 8, 'bytes left over'
print('\n'.join(out))
)";
    const auto run = test::run_tool({python, "-c", script, path});
    ASSERT_TRUE(test::succeeded(run, "psd-tools"));
    // Our own reading of the same bytes, in the same form.
    std::string ours;
    // Held in a std::function so that it can call itself. The order must be that of the script: an
    // object's line first, then its values, while a list adds no line of its own.
    std::function<void(const DescValue&)> visit = [&](const DescValue& v) {
        if (const Descriptor* d = v.as_object()) {
            ours += d->class_id + ":";
            for (size_t i = 0; i < d->items.size(); ++i) ours += (i ? "," : "") + d->items[i].key;
            ours += "\n";
            for (const DescItem& i : d->items) visit(i.value);
        } else if (const auto* l = v.as_list()) {
            for (const DescValue& e : *l) visit(e);
        }
    };
    auto d = parse_asl_descriptor(payload);
    ASSERT_TRUE(d.ok());
    visit(DescValue::object(*d));
    EXPECT_EQ(run.out, ours);
    // Two equal texts could both lack an effect, so these two classes are looked for by name.
    EXPECT_NE(ours.find("ebbl:"), std::string::npos);
    EXPECT_NE(ours.find("patternFill:"), std::string::npos);
}

}  // namespace
}  // namespace orvane
