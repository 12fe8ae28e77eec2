// Parsing ICC profiles: tag lookup, XYZ and curve tags, lookup tables and the profile kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "io/icc/icc_convert.h"
#include "io/icc/icc_reader.h"
#include "io/icc/icc_writer.h"

namespace orvane {
namespace {

using Bytes = std::vector<uint8_t>;

// Most significant byte first, as ICC files store their numbers: the shifts run 24, 16, 8, 0, so
// 0x00010000 is appended as 00 01 00 00.
void be32(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}
void be16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void text(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
// Signed 16.16 fixed point, rounded to the nearest step. Negative numbers survive the callers'
// cast to uint32_t as two's complement: -0.5 becomes -32768 and is written as FF FF 80 00.
int32_t fixed(double v) { return int32_t(std::lround(v * 65536.0)); }

// Always 20 bytes: signature, four zero bytes, then three 4-byte numbers. Tests that cut a tag to
// 19 bytes rely on that length.
Bytes xyz(double x, double y, double z) {
    Bytes t;
    text(t, "XYZ ");
    be32(t, 0);
    be32(t, uint32_t(fixed(x)));
    be32(t, uint32_t(fixed(y)));
    be32(t, uint32_t(fixed(z)));
    return t;
}

// The entry count sits in bytes 8 to 11, where several tests overwrite it, and the entries start
// at byte 12 with two bytes each. The count also selects the form: none is the identity, one is a
// gamma in 1/256 steps, more is a sampled table.
Bytes curv(const std::vector<uint16_t>& entries) {
    Bytes t;
    text(t, "curv");
    be32(t, 0);
    be32(t, uint32_t(entries.size()));
    for (uint16_t e : entries) be16(t, e);
    return t;
}

// The function type is in bytes 8 and 9 and the parameters start at byte 12. The tag stores no
// parameter count, so the caller has to pass as many as the type takes.
Bytes para(uint16_t type, const std::vector<double>& params) {
    Bytes t;
    text(t, "para");
    be32(t, 0);
    be16(t, type);
    be16(t, 0);
    for (double p : params) be32(t, uint32_t(fixed(p)));
    return t;
}

// `sig` must be exactly four characters, because profile() copies it with two 4-byte numbers into
// a 12-byte slot. It names the tag in the table; the type signature is separate and stands at the
// start of `data`.
struct Tag {
    std::string sig;
    Bytes data;
};

// A profile of the given colour space and PCS with the tags in order.
Bytes profile(const std::string& space, const std::vector<Tag>& tags, const std::string& pcs = "XYZ ") {
    // The 128-byte header stays zero apart from the total size at 0, the colour space at 16 and
    // the PCS at 20.
    Bytes p(128, 0);
    std::copy(space.begin(), space.end(), p.begin() + 16);
    std::copy(pcs.begin(), pcs.end(), p.begin() + 20);
    // The tag count lands in bytes 128 to 131 and the first table entry at 132, which are the
    // positions the tests patch.
    be32(p, uint32_t(tags.size()));
    const size_t table = p.size();
    // The whole table is reserved before any tag data is appended, so the offsets written below
    // are final and do not shift.
    p.resize(table + 12 * tags.size(), 0);
    for (size_t i = 0; i < tags.size(); ++i) {
        while (p.size() % 4) p.push_back(0);
        // The entry has to be built before the data is inserted, since the current size, just
        // padded to a multiple of 4, is the offset where this tag will start. The recorded size
        // leaves the padding out.
        Bytes entry;
        text(entry, tags[i].sig);
        be32(entry, uint32_t(p.size()));
        be32(entry, uint32_t(tags[i].data.size()));
        std::copy(entry.begin(), entry.end(), p.begin() + ptrdiff_t(table + 12 * i));
        p.insert(p.end(), tags[i].data.begin(), tags[i].data.end());
    }
    // The total is known only once every tag is in, so the size field is filled last.
    const uint32_t n = uint32_t(p.size());
    p[0] = uint8_t(n >> 24), p[1] = uint8_t(n >> 16), p[2] = uint8_t(n >> 8), p[3] = uint8_t(n);
    return p;
}

// Some tests depend on this order: index 4 is gTRC, which KindsAndFallbacks erases to get an
// incomplete matrix profile.
std::vector<Tag> matrix_tags(const Bytes& curve) {
    return {{"rXYZ", xyz(0.4361, 0.2225, 0.0139)}, {"gXYZ", xyz(0.3851, 0.7169, 0.0971)},
            {"bXYZ", xyz(0.1431, 0.0606, 0.7141)}, {"rTRC", curve},
            {"gTRC", curve},                       {"bTRC", curve}};
}

// A lut with `in` inputs whose grid maps every corner to `corner_value(corner index)`.
Bytes lut_tag(bool wide, int in, int grid, const std::vector<float>& grid_values, uint16_t in_entries = 2,
              uint16_t out_entries = 2) {
    // Tests patch this layout by position: input count at byte 8, output count at 9, grid points
    // at 10, the matrix in 12 to 47. The wide form adds its two table lengths in 48 to 51, so its
    // tables start at 52, those of the narrow form at 48.
    Bytes t;
    text(t, wide ? "mft2" : "mft1");
    be32(t, 0);
    t.push_back(uint8_t(in));
    t.push_back(3);
    t.push_back(uint8_t(grid));
    t.push_back(0);
    // Indexes 0, 4 and 8 are the diagonal of a 3 × 3 matrix, and 0x10000 is 1.0 in 16.16, so this
    // writes the identity.
    for (int i = 0; i < 9; ++i) be32(t, i % 4 == 0 ? 0x10000 : 0);
    // 1.0 maps to the largest code, 65535 or 255. Values must lie in 0 … 1, as the narrowing cast
    // would wrap anything larger.
    const auto entry = [&](float v) {
        if (wide) be16(t, uint16_t(std::lround(v * 65535.0)));
        else t.push_back(uint8_t(std::lround(v * 255.0)));
    };
    // The narrow form has no length fields and its tables always hold 256 entries, so in_entries
    // and out_entries have no effect there.
    const int ins = wide ? in_entries : 256, outs = wide ? out_entries : 256;
    if (wide) {
        be16(t, in_entries);
        be16(t, out_entries);
    }
    // Straight ramps from 0 to 1 leave the channels unchanged, so results depend on the grid
    // alone. A single entry gets 0.5 because the ramp formula would divide 0 by 0, and a length of
    // 0 writes nothing.
    for (int c = 0; c < in; ++c)
        for (int i = 0; i < ins; ++i) entry(ins == 1 ? 0.5f : float(i) / float(ins - 1));
    // The number of values is not compared with grid^in × 3. A caller that passes a different
    // number gets a tag whose header and contents disagree.
    for (float v : grid_values) entry(v);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < outs; ++i) entry(outs == 1 ? 0.5f : float(i) / float(outs - 1));
    return t;
}

// Grid values (three per point) from a function of the point's coordinates in 0 … 1.
template <class F>
std::vector<float> grid_of(int in, int gp, F f) {
    // Needs gp of at least 2, since the coordinates are divided by gp - 1.
    std::vector<float> g;
    int total = 1;
    for (int i = 0; i < in; ++i) total *= gp;
    for (int idx = 0; idx < total; ++idx) {
        std::vector<float> coord(static_cast<size_t>(in), 0.f);
        // The point index is split into base-gp digits starting from the last channel, which
        // therefore varies fastest. With three inputs and gp = 2, index 1 is (0, 0, 1) and index 6
        // is (1, 1, 0).
        int rest = idx;
        for (int i = in - 1; i >= 0; --i) {
            coord[size_t(i)] = float(rest % gp) / float(gp - 1);
            rest /= gp;
        }
        const std::array<float, 3> v = f(coord);
        g.insert(g.end(), v.begin(), v.end());
    }
    return g;
}

TEST(IccTagTable, LookupRules) {
    const Bytes a = xyz(0.1, 0.2, 0.3), b = xyz(0.4, 0.5, 0.6);
    const Bytes p = profile("RGB ", {{"wtpt", a}, {"wtpt", b}});
    auto found = find_icc_tag(p, "wtpt");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(Bytes(found->begin(), found->end()), a);  // the first entry wins
    EXPECT_FALSE(find_icc_tag(p, "rXYZ").has_value());
    // 131 bytes end one byte short of the complete tag count.
    EXPECT_FALSE(find_icc_tag(Bytes(131, 0), "wtpt").has_value());

    // Data past the end, and offset + size beyond 32 bits.
    Bytes q = p;
    // This is the top byte of the first entry's size, turning 20 into 0xFF000014. The second wtpt
    // entry is still intact, so the lookup gives up on a bad first match and does not move on to
    // the next one.
    q[132 + 8] = 0xFF;
    EXPECT_FALSE(find_icc_tag(q, "wtpt").has_value());
    q = p;
    // Offset and size both become 0xFFFFFFFF. Their sum, 8,589,934,590, does not fit in 32 bits,
    // so the range check must not be fooled by a wrapped result.
    for (int i = 4; i < 12; ++i) q[size_t(132 + i)] = 0xFF;
    EXPECT_FALSE(find_icc_tag(q, "wtpt").has_value());
}

TEST(IccTagTable, OnlyTheFirst200EntriesCount) {
    // With 200 fillers in front, kTRC is entry 201 and stays unseen, which also leaves the gray
    // profile without its curve. Erasing one filler makes it entry 200, the last one that counts.
    std::vector<Tag> tags(200, Tag{"desc", Bytes(4, 0)});
    tags.push_back({"kTRC", curv({})});
    Bytes p = profile("GRAY", tags);
    EXPECT_FALSE(find_icc_tag(p, "kTRC").has_value());
    EXPECT_FALSE(parse_icc_profile(p).has_value());
    tags.erase(tags.begin());
    p = profile("GRAY", tags);
    EXPECT_TRUE(find_icc_tag(p, "kTRC").has_value());
}

TEST(IccTagTable, EntriesMustLieInTheProfile) {
    // A count of 1 in a 136-byte profile: the entry would need 144 bytes.
    Bytes p(136, 0);
    p[131] = 1;
    // The signature itself is readable at 132 to 135, so a search that compared it before checking
    // the entry's length would report a match.
    p[132] = 'k', p[133] = 'T', p[134] = 'R', p[135] = 'C';
    EXPECT_FALSE(find_icc_tag_entry(p, "kTRC").has_value());
    // A huge count is cut to what fits.
    Bytes q = profile("GRAY", {{"kTRC", curv({})}});
    // The profile is 156 bytes long, leaving 24 after the count. That is room for two 12-byte
    // entries, and the real one comes first.
    q[128] = 0xFF, q[129] = 0xFF, q[130] = 0xFF, q[131] = 0xFF;
    EXPECT_TRUE(find_icc_tag(q, "kTRC").has_value());
}

TEST(IccXyzTag, ReadsFixedNumbers) {
    auto v = read_icc_xyz_tag(xyz(0.9642, 1.0, -0.5));
    ASSERT_TRUE(v.ok());
    // 0.9642 × 65536 is 63189.8, stored as 63190, so the expected value is the rounded fraction
    // and not 0.9642 itself.
    EXPECT_FLOAT_EQ((*v)[0], 63190.f / 65536.f);
    EXPECT_FLOAT_EQ((*v)[1], 1.f);
    EXPECT_FLOAT_EQ((*v)[2], -0.5f);
    Bytes other = xyz(1, 2, 3);
    other[0] = 'a';  // the type signature is not looked at
    EXPECT_TRUE(read_icc_xyz_tag(other).ok());
    EXPECT_FALSE(read_icc_xyz_tag(Bytes(other.begin(), other.begin() + 19)).ok());
}

TEST(IccCurveTag, Forms) {
    auto identity = parse_icc_curve(curv({}));
    ASSERT_TRUE(identity.ok());
    EXPECT_EQ(*identity, (IccCurve{IccGamma{1.f}}));
    // A single entry is a gamma in 1/256 steps: 0x0233 is 563, and 563 / 256 is about 2.2.
    auto gamma = parse_icc_curve(curv({0x0233}));
    ASSERT_TRUE(gamma.ok());
    EXPECT_EQ(*gamma, (IccCurve{IccGamma{563.f / 256.f}}));
    // Table entries are divided by 65535 and not 65536, so the last one comes out as exactly 1.
    auto table = parse_icc_curve(curv({0, 32768, 65535}));
    ASSERT_TRUE(table.ok());
    EXPECT_EQ(*table, (IccCurve{IccTable{{0.f, 32768.f / 65535.f, 1.f}}}));

    // Type 1 stores only g, a and b. The breakpoint is derived as -b / a = 1 / 2 = 0.5, and the
    // remaining fields become 0. These parameters are exact in 16.16, which is why plain equality
    // works.
    auto p1 = parse_icc_curve(para(1, {2.0, 2.0, -1.0}));
    ASSERT_TRUE(p1.ok());
    EXPECT_EQ(*p1, (IccCurve{IccParametric{2.f, 2.f, -1.f, 0.f, 0.5f, 0.f, 0.f}}));
    // The fourth parameter of type 2 is an offset for both sides of the breakpoint, so 0.25 shows
    // up in the last two fields.
    auto p2 = parse_icc_curve(para(2, {2.0, 2.0, -1.0, 0.25}));
    ASSERT_TRUE(p2.ok());
    EXPECT_EQ(*p2, (IccCurve{IccParametric{2.f, 2.f, -1.f, 0.f, 0.5f, 0.25f, 0.25f}}));
    auto p4 = parse_icc_curve(para(4, {2.0, 1.0, 0.5, 0.25, 0.125, 0.0625, 0.03125}));
    ASSERT_TRUE(p4.ok());
    EXPECT_EQ(*p4, (IccCurve{IccParametric{2.f, 1.f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f}}));
    // Type 0 holds nothing but an exponent and comes back as IccGamma, not as a parametric curve
    // with neutral fields.
    auto p0 = parse_icc_curve(para(0, {1.8}));
    ASSERT_TRUE(p0.ok());
    EXPECT_EQ(*p0, (IccCurve{IccGamma{float(fixed(1.8)) / 65536.f}}));
}

TEST(IccCurveTag, RefusedForms) {
    struct Case {
        const char* name;
        Bytes tag;
    };
    Bytes cut_table = curv({1, 2, 3});
    cut_table.pop_back();
    Bytes huge_count = curv({1, 2});
    huge_count[8] = 0xFF, huge_count[9] = 0xFF, huge_count[10] = 0xFF, huge_count[11] = 0xFF;
    // One entry takes the gamma path, so its length check is separate from the table's: 13 of the
    // 14 bytes are left here.
    Bytes cut_gamma = curv({0x100});
    cut_gamma.pop_back();
    // Type 3 takes five parameters, 12 + 5 × 4 = 32 bytes, and this leaves 31.
    Bytes cut_para3 = para(3, {2.4, 1, 0, 1, 0});
    cut_para3.pop_back();
    // The short curv has 11 bytes, one less than its count field needs, and the short para has 15
    // where type 0 needs 16. Type 5 comes with seven parameters, so it is refused for its number
    // and not for its length.
    const std::vector<Case> cases = {
        {"short curv", Bytes{'c', 'u', 'r', 'v', 0, 0, 0, 0, 0, 0, 0}},
        {"cut table", cut_table},
        {"count beyond the tag", huge_count},
        {"cut gamma", cut_gamma},
        {"para type 5", para(5, {1, 1, 1, 1, 1, 1, 1})},
        {"short para", Bytes{'p', 'a', 'r', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"cut para 3", cut_para3},
        {"other type", xyz(1, 1, 1)},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) {
        auto r = parse_icc_curve(c.tag);
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error().kind(), CoreError::Kind::Format) << c.name;
    }
}

TEST(IccLutTag, ReadsBothWidths) {
    // Each grid point stores its own coordinates, so any value read back below shows which corner
    // and channel it came from.
    const auto g = grid_of(3, 2, [](const std::vector<float>& c) { return std::array<float, 3>{c[0], c[1], c[2]}; });
    for (bool wide : {false, true}) {
        auto lut = parse_icc_lut(lut_tag(wide, 3, 2, g), false);
        ASSERT_TRUE(lut.ok()) << wide;
        EXPECT_EQ(lut->input_channels, 3);
        EXPECT_EQ(lut->grid_points, 2);
        EXPECT_EQ(lut->lut16, wide);
        EXPECT_EQ(lut->input_curves.size(), 3u);
        EXPECT_EQ(lut->input_curves[0].size(), wide ? 2u : 256u);
        EXPECT_EQ(lut->grid.size(), 8u * 3u);
        EXPECT_EQ(lut->grid[3 * 7 + 2], 1.f);  // corner (1, 1, 1), Z
        EXPECT_EQ(lut->grid[3 * 1 + 2], 1.f);  // corner (0, 0, 1): the last channel varies fastest
        EXPECT_EQ(lut->grid[3 * 1 + 0], 0.f);
        EXPECT_EQ(lut->output_curves[2].size(), wide ? 2u : 256u);
    }
}

TEST(IccLutTag, RefusedTables) {
    const auto g3 = grid_of(3, 2, [](const std::vector<float>& c) { return std::array<float, 3>{c[0], c[1], c[2]}; });
    struct Case {
        const char* name;
        Bytes tag;
    };
    Bytes cut = lut_tag(true, 3, 2, g3);
    cut.pop_back();
    Bytes cut8 = lut_tag(false, 3, 2, g3);
    cut8.resize(cut8.size() - 1);
    // Patching a header byte leaves the tables as they were for 3 inputs, 3 outputs and 2 grid
    // points.
    Bytes five_in = lut_tag(true, 3, 2, g3);
    five_in[8] = 5;
    Bytes zero_in = five_in;
    zero_in[8] = 0;
    Bytes four_out = lut_tag(true, 3, 2, g3);
    four_out[9] = 4;
    Bytes one_point = lut_tag(true, 3, 2, g3);
    one_point[10] = 1;
    // 255 grid points in 4 dimensions would be 12.7 billion entries.
    Bytes huge_grid = lut_tag(true, 3, 2, g3);
    huge_grid[8] = 4;
    huge_grid[10] = 255;
    // The cut lut16 header has 51 bytes, one less than the 52 that come before the tables. The
    // lutAtoB case has a different type signature altogether.
    const std::vector<Case> cases = {
        {"cut lut16", cut},
        {"cut lut8", cut8},
        {"5 inputs", five_in},
        {"0 inputs", zero_in},
        {"4 outputs", four_out},
        {"1 grid point", one_point},
        {"grid larger than the tag", huge_grid},
        {"lut16 header cut", Bytes(cut.begin(), cut.begin() + 51)},
        {"10 bytes", Bytes{'m', 'f', 't', '2', 0, 0, 0, 0, 3, 3}},
        {"empty input tables", lut_tag(true, 3, 2, g3, 0, 2)},
        {"empty output tables", lut_tag(true, 3, 2, g3, 2, 0)},
        {"lutAtoB", Bytes{'m', 'A', 'B', ' ', 0, 0, 0, 0, 3, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        auto r = parse_icc_lut(c.tag, false);
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error().kind(), CoreError::Kind::Format) << c.name;
    }
}

TEST(IccTables, SizeLimits) {
    // A curv table one entry over the limit, with all its bytes present.
    std::vector<uint16_t> entries(size_t(kMaxIccCurveEntries), 1);
    // The limit is inclusive: a table of exactly kMaxIccCurveEntries still reads.
    EXPECT_TRUE(parse_icc_curve(curv(entries)).ok());
    entries.push_back(1);
    auto over = parse_icc_curve(curv(entries));
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().kind(), CoreError::Kind::Format);
    // A lut8 with 4 inputs and 148 grid points: 148^4 × 3 = 1.44 × 10^9 bytes are not there;
    // 65 points (53.5 million grid entries) are there but over the limit.
    const int gp = 65;
    // About 214 MB of floats, which lut_tag turns into one byte per value. All the bytes have to
    // be there, or the refusal would come from the length check and not from the limit.
    std::vector<float> grid(size_t(gp) * gp * gp * gp * 3, 0.5f);
    auto lut = parse_icc_lut(lut_tag(false, 4, gp, grid), false);
    ASSERT_FALSE(lut.ok());
    EXPECT_EQ(lut.error().kind(), CoreError::Kind::Format);
}

TEST(IccTables, CountsAreCheckedAgainstTheBytesPresent) {
    // A 'curv' of n = 3 needs 12 + 2 × 3 = 18 bytes.
    Bytes three = curv({0, 0x8000, 0xFFFF});
    ASSERT_EQ(three.size(), 18u);
    struct Case {
        const char* name;
        size_t bytes;
        bool reads;
    };
    const Case cases[] = {{"16 bytes", 16, false}, {"17 bytes", 17, false}, {"18 bytes", 18, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the span gets shorter; the count field inside keeps saying 3. Both functions have
        // to agree on the same cut, one taking the count as an argument and the other reading it
        // from the tag.
        const std::span<const uint8_t> tag(three.data(), c.bytes);
        auto entries = icc_curve_entries(tag, 3);
        ASSERT_EQ(entries.ok(), c.reads);
        EXPECT_EQ(parse_icc_curve(tag).ok(), c.reads);
        if (c.reads) {
            EXPECT_EQ(*entries, (std::vector<float>{0.f, 32768.f / 65535.f, 1.f}));
        } else {
            EXPECT_EQ(entries.error().kind(), CoreError::Kind::Format);
        }
    }
    // A count of 4,294,967,295 entries in a 20-byte tag fails before anything is allocated.
    Bytes claims = curv({1, 2, 3, 4});
    claims[8] = claims[9] = claims[10] = claims[11] = 0xFF;
    EXPECT_FALSE(parse_icc_curve(claims).ok());
    EXPECT_FALSE(icc_curve_entries(claims, 0xFFFFFFFFull).ok());
}

TEST(IccTables, SamplesOfBothWidths) {
    // The samples are 0xFFFF = 65535, 0x8000 = 32768 and, read as a single byte, 0x33 = 51, where
    // 51 / 255 = 0.2.
    const Bytes bytes{0xFF, 0xFF, 0x80, 0x00, 0x33};
    EXPECT_EQ(*icc_table_samples(bytes, 0, true, 2), (std::vector<float>{1.f, 32768.f / 65535.f}));
    EXPECT_EQ(*icc_table_samples(bytes, 4, false, 1), (std::vector<float>{0.2f}));
    // A start equal to the size is valid when no samples are asked for. One position further is
    // refused below, even with a count of 0.
    EXPECT_TRUE(icc_table_samples(bytes, 5, false, 0)->empty());
    // One byte short, a start past the end, and a count that would wrap a multiplication.
    EXPECT_FALSE(icc_table_samples(bytes, 2, true, 2).ok());
    EXPECT_FALSE(icc_table_samples(bytes, 6, false, 0).ok());
    // 2^63 samples of two bytes are 2^64 bytes, which wraps to 0 in 64 bits and would pass a check
    // on the product.
    EXPECT_FALSE(icc_table_samples(bytes, 0, true, uint64_t(1) << 63).ok());
}

TEST(IccTables, TruncatedLut16TablesFail) {
    const auto g = grid_of(3, 2, [](const std::vector<float>& c) { return std::array<float, 3>{c[0], c[1], c[2]}; });
    // The header claims 65,535-entry input and output tables; only 2-entry ones follow.
    Bytes claims = lut_tag(true, 3, 2, g);
    claims[48] = claims[49] = claims[50] = claims[51] = 0xFF;
    Bytes input_cut = lut_tag(true, 3, 2, g, 300, 2);
    // The header and three 300-entry input tables take 52 + 1800 = 1852 bytes, so the cut falls
    // one byte before the input tables end.
    input_cut.resize(52 + 3 * 300 * 2 - 1);
    Bytes output_cut = lut_tag(true, 3, 2, g, 2, 300);
    // Two bytes are one wide entry, so just the final output sample is lost.
    output_cut.resize(output_cut.size() - 2);
    for (const Bytes* tag : {&claims, &input_cut, &output_cut}) {
        auto r = parse_icc_lut(*tag, false);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().kind(), CoreError::Kind::Format);
    }
    // The same lengths read when complete, so the failures above come from the lost bytes and not
    // from 300 entries being too many.
    EXPECT_TRUE(parse_icc_lut(lut_tag(true, 3, 2, g, 300, 300), false).ok());
}

TEST(IccProfile, KindsAndFallbacks) {
    // XYZ in a wide table is encoded with 32768 as 1.0, so a Y of 0.5 here stands for about 1.0,
    // the white. The darkest corner is 0, which keeps the table usable.
    const auto rgb_grid = grid_of(3, 2, [](const std::vector<float>& c) {
        return std::array<float, 3>{c[0] * 0.4f, c[1] * 0.5f, c[2] * 0.4f};
    });
    // Full black ink makes k zero and leaves 0.01 in each component, while bare paper gives 0.51.
    // The darkest colour stays far below white.
    const auto cmyk_grid = grid_of(4, 2, [](const std::vector<float>& c) {
        const float k = (1 - c[3]) * 0.5f;
        return std::array<float, 3>{k * (1 - c[0]) + 0.01f, k * (1 - c[1]) + 0.01f, k * (1 - c[2]) + 0.01f};
    });
    const Bytes lut_rgb = lut_tag(true, 3, 2, rgb_grid);
    const Bytes v4_lut = {'m', 'A', 'B', ' ', 0, 0, 0, 0, 3, 3, 0, 0};

    // The numbers are positions in the variant, so reordering its alternatives changes the
    // expected values below.
    auto kind = [](const Bytes& p) -> int {
        auto t = parse_icc_profile(p);
        return t ? int(t->index()) : -1;  // 0 Gray, 1 Matrix, 2 Lut, −1 none
    };
    // With both a usable table and a complete matrix the expected kind is 2: the table takes
    // precedence.
    std::vector<Tag> both = matrix_tags(curv({}));
    both.push_back({"A2B0", lut_rgb});
    // The A2B0 tag is present but of a type the reader refuses, which must lead to the matrix and
    // not to a failure.
    std::vector<Tag> fallback = matrix_tags(curv({}));
    fallback.push_back({"A2B0", v4_lut});
    std::vector<Tag> missing = matrix_tags(curv({}));
    missing.erase(missing.begin() + 4);
    std::vector<Tag> bad_curve = matrix_tags(para(7, {1}));

    EXPECT_EQ(kind(profile("GRAY", {{"kTRC", curv({})}})), 0);
    EXPECT_EQ(kind(profile("GRAY", {{"rTRC", curv({})}})), -1);
    EXPECT_EQ(kind(profile("RGB ", matrix_tags(curv({0x0233})))), 1);
    EXPECT_EQ(kind(profile("RGB ", both)), 2);
    EXPECT_EQ(kind(profile("RGB ", fallback)), 1);
    EXPECT_EQ(kind(profile("RGB ", missing)), -1);
    EXPECT_EQ(kind(profile("RGB ", bad_curve)), -1);
    EXPECT_EQ(kind(profile("CMYK", {{"A2B0", lut_tag(true, 4, 2, cmyk_grid)}})), 2);
    // CMYK has no matrix route: neither a refused table nor a full set of matrix tags gives a
    // transform.
    EXPECT_EQ(kind(profile("CMYK", {{"A2B0", v4_lut}})), -1);
    EXPECT_EQ(kind(profile("CMYK", matrix_tags(curv({})))), -1);
    EXPECT_EQ(kind(profile("Lab ", matrix_tags(curv({})))), -1);
    // 23 bytes end inside the PCS field, which occupies bytes 20 to 23.
    EXPECT_EQ(kind(Bytes(23, 0)), -1);
    EXPECT_EQ(kind(build_rgb_icc_profile(WorkingSpace::AdobeRgb)), 1);

    // The checked variant reports why it failed, where parse_icc_profile returns an empty
    // optional.
    auto err = parse_icc_profile_checked(profile("Lab ", {}));
    ASSERT_FALSE(err.ok());
    EXPECT_EQ(err.error().kind(), CoreError::Kind::Format);
}

TEST(IccProfile, A2B1BeforeA2B0) {
    const auto dark = grid_of(3, 2, [](const std::vector<float>&) { return std::array<float, 3>{0.1f, 0.1f, 0.1f}; });
    const auto light = grid_of(3, 2, [](const std::vector<float>& c) {
        return std::array<float, 3>{0.2f + 0.2f * c[0], 0.3f + 0.2f * c[1], 0.2f + 0.2f * c[2]};
    });
    for (bool a2b1_first : {true, false}) {
        std::vector<Tag> tags = {{"A2B0", lut_tag(true, 3, 2, dark)}, {"A2B1", lut_tag(true, 3, 2, light)}};
        // Both table orders are tried, so the preference is shown to follow the signature and not
        // the position.
        if (a2b1_first) std::swap(tags[0], tags[1]);
        auto t = parse_icc_profile(profile("RGB ", tags));
        ASSERT_TRUE(t.has_value());
        const auto& lut = std::get<IccLutTransform>(*t).lut;
        // The first grid value tells the tables apart: 0.2 comes from the light one in A2B1, 0.1
        // would be the dark one in A2B0.
        EXPECT_NEAR(lut.grid[0], 0.2f, 1e-4f);
    }
    // An unusable A2B1 does not fall back to A2B0, but to the matrix.
    std::vector<Tag> tags = matrix_tags(curv({}));
    tags.push_back({"A2B1", Bytes{'m', 'A', 'B', ' ', 0, 0, 0, 0}});
    // This is the same table that was accepted above, so A2B0 is passed over although it could be
    // read.
    tags.push_back({"A2B0", lut_tag(true, 3, 2, light)});
    auto t = parse_icc_profile(profile("RGB ", tags));
    ASSERT_TRUE(t.has_value());
    EXPECT_TRUE(std::holds_alternative<IccMatrixTransform>(*t));
}

TEST(IccProfile, RefusesLutsItCannotEvaluate) {
    // Four inputs in an RGB profile (the caller passes three values): the matrix instead.
    const auto g4 = grid_of(4, 2, [](const std::vector<float>& c) { return std::array<float, 3>{c[0], c[1], c[2]}; });
    std::vector<Tag> tags = matrix_tags(curv({}));
    tags.push_back({"A2B0", lut_tag(true, 4, 2, g4)});
    auto t = parse_icc_profile(profile("RGB ", tags));
    ASSERT_TRUE(t.has_value());
    EXPECT_TRUE(std::holds_alternative<IccMatrixTransform>(*t));
    // A darkest colour at or above white luminance would divide by zero or flip the scale.
    const auto white = grid_of(3, 2, [](const std::vector<float>&) { return std::array<float, 3>{0.5f, 0.51f, 0.4f}; });
    tags = matrix_tags(curv({}));
    // Y is 0.51 at every point, stored as 33423. Divided by 32768 that is about 1.02, so even the
    // darkest colour lies above white.
    tags.push_back({"A2B0", lut_tag(true, 3, 2, white)});
    t = parse_icc_profile(profile("RGB ", tags));
    ASSERT_TRUE(t.has_value());
    EXPECT_TRUE(std::holds_alternative<IccMatrixTransform>(*t));
    EXPECT_FALSE(parse_icc_profile(profile("CMYK", {{"A2B0", lut_tag(true, 3, 2, white)}})).has_value());
}

TEST(IccProfile, LabFlagAndBlackPoint) {
    // The last two components are 0.5, stored as 128 in a narrow table, which is the neutral a and
    // b. Full ink leaves 0.02 of lightness, stored as 5 of 255, so the black point is small but
    // above zero.
    const auto g = grid_of(4, 2, [](const std::vector<float>& c) {
        const float k = (1 - c[3]);
        return std::array<float, 3>{0.02f + 0.9f * k * (1 - c[0]), 0.5f, 0.5f};
    });
    auto t = parse_icc_profile(profile("CMYK", {{"A2B0", lut_tag(false, 4, 2, g)}}, "Lab "));
    ASSERT_TRUE(t.has_value());
    const auto& lt = std::get<IccLutTransform>(*t);
    EXPECT_TRUE(lt.lut.lab_pcs);
    EXPECT_FALSE(lt.lut.lut16);
    // The black point is the Y of full ink on all four channels.
    const float full[4] = {1, 1, 1, 1};
    // Exact equality holds only while the parser gets the black point from the same evaluation as
    // eval_icc_lut.
    EXPECT_EQ(lt.black_luminance, eval_icc_lut(lt.lut, full)[1]);
    EXPECT_GT(lt.black_luminance, 0.f);
}

}  // namespace
}  // namespace orvane
