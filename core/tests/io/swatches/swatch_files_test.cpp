// Swatch files: the colour spaces and models read, block rules, limits of the writers,
// the Swatch Exchange name cut and the Lab conversion beside lcms2's transicc.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "io/descriptor/descriptor_bytes.h"
#include "io/swatches/swatch_files.h"
#include "support/peer_required.h"

namespace orvane {
namespace {

using test::DescBytes;
using Bytes = std::vector<uint8_t>;

// Builds one block: the version, the number of entries, then five 16-bit words per entry, the
// colour space first and its four values after. Version 2 alone adds a name to each entry, and all
// entries of the block share the one passed in; a null name is written as an empty one.
DescBytes aco_block(uint16_t version, std::initializer_list<std::array<uint16_t, 5>> entries, const char* name = nullptr) {
    DescBytes b;
    b.u16(version).u16(uint16_t(entries.size()));
    for (const auto& e : entries) {
        for (uint16_t v : e) b.u16(v);
        if (version == 2) b.ustr(name ? name : "");
    }
    return b;
}

// Joins the parts with nothing between them and adjusts no count, so a header passed in has to
// state the number of blocks that follow it, unless the mismatch is what the test is after.
Bytes cat(std::initializer_list<DescBytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.b.begin(), p.b.end());
    return out;
}

// Folds success and failure into one string, so a single comparison covers both and a mismatch
// prints the actual error text.
std::string error_of(const Result<std::vector<Swatch>>& r) { return r.ok() ? "ok" : r.error().text(); }

TEST(AcoReader, NamesAndBlocks) {
    // 32896 is 128 × 257, so on the 0 to 65535 scale it is exactly 128 of 255, or 80 in hex. A
    // version 1 entry carries no name, which is why the swatch is named after its colour, #FF8000.
    auto one = read_swatch_file(aco_block(1, {{0, 65535, 32896, 0, 0}}).b);
    ASSERT_TRUE(one.ok());
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ((*one)[0].name, "#FF8000");
    // Version 1 then version 2 of the same colours: the named ones.
    auto both = read_swatch_file(cat({aco_block(1, {{0, 65535, 0, 0, 0}}), aco_block(2, {{0, 65535, 0, 0, 0}}, "Red")}));
    ASSERT_TRUE(both.ok());
    ASSERT_EQ(both->size(), 1u);
    EXPECT_EQ((*both)[0].name, "Red");
    // A version 3 block after good ones ends the reading; as the first it fails.
    auto third = read_swatch_file(cat({aco_block(1, {{0, 0, 0, 0, 0}}), aco_block(2, {{0, 0, 0, 0, 0}}, "B"),
                                       aco_block(3, {{0, 1, 1, 1, 0}})}));
    ASSERT_TRUE(third.ok());
    EXPECT_EQ((*third)[0].name, "B");
    EXPECT_EQ(error_of(read_swatch_file(aco_block(3, {}).b)), "not a Photoshop swatch (.aco) file");
    EXPECT_EQ(error_of(read_swatch_file(Bytes{})), "not a Photoshop swatch (.aco) file");
    // One byte is too short for a version number, and the six bytes below promise one entry but
    // hold just two of its ten bytes. Both count as cut files, while a wholly empty one counts as
    // the wrong format.
    EXPECT_EQ(error_of(read_swatch_file(Bytes{0})), "swatch file ends early");
    EXPECT_EQ(error_of(read_swatch_file(Bytes{0, 1, 0, 1, 0, 0})), "swatch file ends early");
}

TEST(AcoReader, ColourSpaces) {
    auto r = read_aco_file(aco_block(1, {{7, 10000, 0, 0, 0},
                                         {7, 0, 0, 0, 0},
                                         {8, 0, 0, 0, 0},
                                         {8, 12000, 0, 0, 0},
                                         {1, 65535, 65535, 65535, 0},
                                         {2, 65535, 0, 65535, 65535},
                                         {9, 10000, 0, 0, 5000},
                                         {4, 1, 2, 3, 4}})
                               .b);
    ASSERT_TRUE(r.ok());
    // Eight entries go in and seven come out: the one in space 4 is left out without failing the
    // file. It stands last, so the indices below match the order of the entries above.
    ASSERT_EQ(r->size(), 7u);
    const auto rgb = [&](size_t i) { return std::array<float, 3>{(*r)[i].r, (*r)[i].g, (*r)[i].b}; };
    // The Lab white passes through a real colour conversion, so it is compared with a tolerance;
    // the other results here are exact.
    for (float v : rgb(0)) EXPECT_NEAR(v, 1.f, 1e-3f);
    EXPECT_EQ(rgb(1), (std::array<float, 3>{0, 0, 0}));
    // Space 8 runs from white at 0 to black, and 12000 must still give exactly 0 instead of a
    // negative value.
    EXPECT_EQ(rgb(2), (std::array<float, 3>{1, 1, 1}));
    EXPECT_EQ(rgb(3), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(rgb(4), (std::array<float, 3>{1, 0, 0}));  // hue 65535 is 0
    // The two ink spaces count in opposite directions. In space 2, 65535 means no ink, so the 0 in
    // second place is full magenta and removes green. In space 9, 10000 means full ink: cyan 1 and
    // black 0.5 give red (1 - 1) × 0.5 = 0 and green (1 - 0) × 0.5 = 0.5.
    EXPECT_EQ(rgb(5), (std::array<float, 3>{1, 0, 1}));
    EXPECT_EQ(rgb(6), (std::array<float, 3>{0, 0.5f, 0.5f}));
}

// Builds one whole colour block. The name length counts 16-bit units including the closing NUL, so
// "Grey" is written as 5. Each byte of the name becomes one unit, which suits plain ASCII names.
// The model must be exactly four characters, hence the trailing space in "RGB ", because it is
// written raw and without a length.
DescBytes ase_entry(const char* name, const char* model, std::initializer_list<float> values) {
    DescBytes e;
    e.u16(uint16_t(std::strlen(name) + 1));
    for (const char* c = name; *c; ++c) e.u16(uint8_t(*c));
    e.u16(0).raw(model);
    for (float v : values) {
        // The float goes into the file as its bit pattern; memcpy gets at it without breaking the
        // aliasing rules.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        e.u32(bits);
    }
    e.u16(2);
    // The block's byte length comes before its content, so the content is built first and measured
    // here.
    DescBytes block;
    block.u16(1).u32(uint32_t(e.b.size()));
    block.b.insert(block.b.end(), e.b.begin(), e.b.end());
    return block;
}

TEST(AseReader, GroupsModelsAndFailures) {
    DescBytes group_start;
    // The 6 bytes of content are three 16-bit values: the length 2, the letter and the NUL. The
    // group end below has no content at all, so its length is 0.
    group_start.u16(0xC001).u32(6).u16(2).u16('G').u16(0);
    DescBytes group_end;
    group_end.u16(0xC002).u32(0);
    DescBytes head;
    // The count of 5 includes the group start and end, although they give no swatches: three come
    // back.
    head.raw("ASEF").u16(1).u16(0).u32(5);
    auto r = read_swatch_file(cat({head, group_start, ase_entry("Grey", "Gray", {0.25f}),
                                   ase_entry("Ink", "CMYK", {1.f, 0.f, 0.f, 0.5f}), ase_entry("", "RGB ", {1.2f, 0.f, 1.f}),
                                   group_end}));
    ASSERT_TRUE(r.ok()) << r.error().text();
    ASSERT_EQ(r->size(), 3u);
    EXPECT_EQ((*r)[0], (Swatch{"Grey", 0.25f, 0.25f, 0.25f}));
    // Cyan 1 with black 0.5 leaves no red and half of green and blue. The next entry has an empty
    // name and a red of 1.2: the red is held to 1 first, and the name is made from the held
    // colour.
    EXPECT_EQ((*r)[1], (Swatch{"Ink", 0.f, 0.5f, 0.5f}));
    EXPECT_EQ((*r)[2], (Swatch{"#FF00FF", 1.f, 0.f, 1.f}));
    EXPECT_EQ(error_of(read_ase_file(DescBytes().raw("ASEF").u16(2).u16(0).u32(0).b)),
              "not an Adobe Swatch Exchange (.ase) file");
    Bytes cut = cat({head, ase_entry("Grey", "Gray", {0.25f})});
    cut.resize(cut.size() - 4);
    EXPECT_EQ(error_of(read_ase_file(cut)), "swatch file ends early");
}

// A Swatch Exchange file must hold every block its header counts, each whole; an entry
// whose fields run past its own block is damaged and left out, its neighbours kept.
TEST(AseReader, CutFilesAreRefusedAndDamagedEntriesCounted) {
    // The count is written as given, so a case can promise more blocks than it holds.
    const auto head = [](uint32_t blocks) { return DescBytes().raw("ASEF").u16(1).u16(0).u32(blocks); };
    DescBytes long_name;  // a block of 10 bytes whose name claims 50 units
    long_name.u16(1).u32(10).u16(50).u16('a').u16(0).raw("Gray");
    DescBytes short_values;  // an RGB entry with one value of three
    // The 14 bytes are 2 for the length, 4 for the name, 4 for the model and 4 for a single value,
    // where RGB needs 12 bytes of values. In its case this block comes first, so a reader that
    // ignored the block's end would take bytes of the red entry for the missing two values.
    short_values.u16(1).u32(14).u16(2).u16('b').u16(0).raw("RGB ").u32(0);
    const DescBytes red = ase_entry("Red", "RGB ", {1.f, 0.f, 0.f}), grey = ase_entry("Grey", "Gray", {0.5f});
    Bytes cut_in_block = cat({head(2), red, grey});
    cut_in_block.pop_back();
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;  // or "ok"
        std::vector<std::string> names;
        size_t damaged;
    };
    const std::vector<Case> cases = {
        {"cut to its header", head(3).b, "swatch file ends early", {}, 0},
        {"cut after a block", cat({head(2), red}), "swatch file ends early", {}, 0},
        {"cut inside the last block", cut_in_block, "swatch file ends early", {}, 0},
        {"no blocks, none counted", head(0).b, "ok", {}, 0},
        {"a name past its block", cat({head(3), red, long_name, grey}), "ok", {"Red", "Grey"}, 1},
        {"values past their block", cat({head(3), short_values, red, grey}), "ok", {"Red", "Grey"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // read_ase_entries also reports how many entries were dropped; read_swatch_file, which
        // finds the format itself, must come to the same verdict on the same bytes.
        auto r = read_ase_entries(c.bytes);
        ASSERT_EQ(r.ok() ? "ok" : r.error().text(), c.error);
        EXPECT_EQ(error_of(read_swatch_file(c.bytes)), c.error);
        if (!r.ok()) continue;
        std::vector<std::string> names;
        for (const Swatch& s : r->swatches) names.push_back(s.name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(r->damaged_entries, c.damaged);
    }
}

// The content decides the format; a file that reads as neither is refused as the format
// its name promises, so a Swatch Exchange file with a damaged header is not called a
// broken .aco file.
TEST(SwatchFileByName, ARefusalNamesTheFormatTheFileNamePromises) {
    const Bytes aco = aco_block(1, {{0, 65535, 0, 0, 0}}).b;
    const Bytes ase = cat({DescBytes().raw("ASEF").u16(1).u16(0).u32(1), ase_entry("R", "RGB ", {1.f, 0.f, 0.f})});
    Bytes bad_signature = ase;
    bad_signature[3] = 'X';  // "ASEX"
    Bytes bad_version = ase;
    // Byte 5 is the low byte of the version, which follows the four-letter signature, so version 1
    // becomes 2.
    bad_version[5] = 2;
    const Bytes short_head = {'A', 'S', 'E'};
    struct Case {
        const char* what;
        Bytes bytes;
        const char* name;
        const char* expected;  // "ok" or the error
    };
    // The first four cases show that the name does not matter while the content can be read. In
    // the refusals the ending is matched without regard to case, and ".ase" alone counts as a name
    // without an ending, so it gets the .aco error, as an empty name does.
    const std::vector<Case> cases = {
        {"swatch exchange named .ase", ase, "set.ase", "ok"},
        {"swatch exchange named .aco", ase, "set.aco", "ok"},
        {".aco named .ase", aco, "set.ase", "ok"},
        {".aco named .aco", aco, "set.aco", "ok"},
        {"damaged signature named .ase", bad_signature, "set.ase", "not an Adobe Swatch Exchange (.ase) file"},
        {"damaged signature named .ASE", bad_signature, "SET.ASE", "not an Adobe Swatch Exchange (.ase) file"},
        {"damaged signature named .aco", bad_signature, "set.aco", "not a Photoshop swatch (.aco) file"},
        {"damaged version named .ase", bad_version, "set.ase", "not an Adobe Swatch Exchange (.ase) file"},
        {"three bytes named .ase", short_head, "set.ase", "not an Adobe Swatch Exchange (.ase) file"},
        {"empty named .ase", Bytes{}, "set.ase", "not an Adobe Swatch Exchange (.ase) file"},
        {"damaged signature named only .ase", bad_signature, ".ase", "not a Photoshop swatch (.aco) file"},
        {"damaged signature without a name", bad_signature, "", "not a Photoshop swatch (.aco) file"},
    };
    for (const Case& c : cases) {
        auto r = read_swatch_file(c.bytes, c.name);
        EXPECT_EQ(r.ok() ? "ok" : r.error().text(), c.expected) << c.what;
    }
}

TEST(SwatchWriters, LimitsClampingAndLongNames) {
    // 70000 swatches are more than a 16-bit count can hold but fit a 32-bit one, so the .aco file
    // keeps the first 65535 and the .ase file keeps them all. Red and blue lie outside 0 to 1 to
    // show that both writers hold them to that range.
    std::vector<Swatch> many(70000, Swatch{"s", 1.2f, 0.5f, -1.f});
    const Bytes aco = write_aco_file(many);
    EXPECT_EQ((aco[2] << 8) | aco[3], 65535);
    EXPECT_EQ((aco[4 + 0] << 8) | aco[5], 0);                  // RGB space
    EXPECT_EQ((aco[6] << 8) | aco[7], 65535);                  // red 1.2 held
    auto back = read_aco_file(aco);
    ASSERT_TRUE(back.ok());
    // A version 1 block has no names, so reading "s" back shows that a named block was written
    // too, and the size shows that the two blocks are not added together.
    EXPECT_EQ(back->size(), 65535u);
    EXPECT_EQ((*back)[0].name, "s");
    const Bytes ase = write_ase_file(many);
    auto ase_back = read_ase_file(ase);
    ASSERT_TRUE(ase_back.ok());
    ASSERT_EQ(ase_back->size(), 70000u);
    EXPECT_EQ((*ase_back)[0], (Swatch{"s", 1.f, 0.5f, 0.f}));

    // A name of 70000 units is cut to 65534 (its length field, with the NUL, is 65535).
    std::vector<Swatch> long_name = {Swatch{std::string(70000, 'x'), 0, 0, 0}, Swatch{"next", 0, 0, 1}};
    auto cut = read_ase_file(write_ase_file(long_name));
    ASSERT_TRUE(cut.ok());
    // The second swatch shows that the lengths written for the cut name are right: with a wrong
    // block length the reader would not find "next" where it looks.
    ASSERT_EQ(cut->size(), 2u);
    EXPECT_EQ((*cut)[0].name, std::string(65534, 'x'));
    EXPECT_EQ((*cut)[1].name, "next");
}

TEST(SwatchLab, MatchesTransicc) {
    ORVANE_REQUIRE_PEER(test::tool_answers({"transicc", "-v0", "-i*Lab", "-o*sRGB", "-n"}, "liblcms2-utils"));
    std::vector<std::array<float, 3>> labs;
    // Four lightness values with three of each other axis give 36 colours, converted in one run:
    // one line of input each, three numbers back in the same order.
    for (float l : {20.f, 50.f, 75.f, 95.f})
        for (float a : {-20.f, 0.f, 15.f})
            for (float b : {-25.f, 0.f, 30.f}) labs.push_back({l, a, b});
    std::ostringstream input;
    for (const auto& c : labs) input << c[0] << ' ' << c[1] << ' ' << c[2] << '\n';
    const auto run = test::run_tool({"transicc", "-v0", "-i*Lab", "-o*sRGB", "-t1", "-c0", "-s", "-n"},
                                    test::with_input(input.str()));
    ASSERT_TRUE(test::succeeded(run, "transicc"));
    std::istringstream out(run.out);
    for (const auto& lab : labs) {
        float theirs[3];
        ASSERT_TRUE(out >> theirs[0] >> theirs[1] >> theirs[2]);
        // A channel at either end of the range may have been clipped, and the two converters need
        // not clip alike, so such colours are skipped. Their three numbers have to be read before
        // that, or every later colour would be compared with the wrong line.
        bool in_gamut = true;
        for (float v : theirs) in_gamut = in_gamut && v > 0.5f && v < 254.5f;
        if (!in_gamut) continue;
        float ours[3];
        // Our result is on a 0 to 1 scale and transicc's on 0 to 255, hence the factor below; a
        // difference of one 8-bit step is allowed.
        swatch_lab_to_srgb(lab[0], lab[1], lab[2], ours);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ours[i] * 255.f, theirs[i], 1.f) << lab[0] << " " << lab[1] << " " << lab[2] << " channel " << i;
    }
}

}  // namespace
}  // namespace orvane
