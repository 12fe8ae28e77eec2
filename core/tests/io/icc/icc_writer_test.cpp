// The working-space profile writer and the XYZ tag encoder.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "io/icc/icc_reader.h"
#include "io/icc/icc_writer.h"
#include "io/icc/icc_xyz_tag.h"

namespace orvane {
namespace {

using Bytes = std::vector<uint8_t>;

// The casts come before the shifts, so a top byte of 0x80 or more is shifted in unsigned
// arithmetic. There is no bounds check: pos + 3 must lie inside b.
uint32_t be32(const Bytes& b, size_t pos) {
    return uint32_t(b[pos]) << 24 | uint32_t(b[pos + 1]) << 16 | uint32_t(b[pos + 2]) << 8 | uint32_t(b[pos + 3]);
}
// Zero bytes are kept, so an expected value that holds some must be built as std::string with an
// explicit length; a bare literal would end at its first zero.
std::string text_at(const Bytes& b, size_t pos, size_t n) { return std::string(b.begin() + ptrdiff_t(pos), b.begin() + ptrdiff_t(pos + n)); }

TEST(IccXyzTag, Encoding) {
    // Each component is stored as its value times 65536, rounded, in four big-endian bytes: 0.9642
    // × 65536 = 63189.8 gives 63190 = 0xF6D6.
    const auto t = icc_xyz_tag(0.9642f, 1.0f, 0.8249f);
    EXPECT_EQ(std::string(t.begin(), t.begin() + 4), "XYZ ");
    EXPECT_EQ(Bytes(t.begin() + 4, t.begin() + 8), Bytes(4, 0));
    EXPECT_EQ(Bytes(t.begin() + 8, t.end()),
              (Bytes{0, 0, 0xF6, 0xD6, 0, 1, 0, 0, 0, 0, 0xD3, 0x2D}));  // 63190, 65536, 54061
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto odd = icc_xyz_tag(nan, 1e12f, -0.5f / 65536.f);
    EXPECT_EQ(Bytes(odd.begin() + 8, odd.end()),
              (Bytes{0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));  // 0, saturated, −1 (half away)
    // The lower end saturates at −2^31, 1.5 rounds away from zero to 2, and −2 × 65536 = −131072
    // is 0xFFFE0000 in two's complement.
    const auto low = icc_xyz_tag(-1e12f, 1.5f / 65536.f, -2.f);
    EXPECT_EQ(Bytes(low.begin() + 8, low.end()),
              (Bytes{0x80, 0, 0, 0, 0, 0, 0, 2, 0xFF, 0xFE, 0, 0}));
}

TEST(IccWriter, SizesHeaderAndTagTable) {
    // sRGB adds up as 240 bytes of header and tag table, 108 for desc, 33 + 3 of padding for cprt,
    // four XYZ tags of 20 and three curves of 2060: 6644. With 14-byte curves the last three tags
    // take 16 + 16 + 14, so those sizes end off a multiple of 4.
    const struct {
        WorkingSpace ws;
        size_t size;
    } cases[] = {{WorkingSpace::Srgb, 6644}, {WorkingSpace::DisplayP3, 6640}, {WorkingSpace::AdobeRgb, 510},
                 {WorkingSpace::ProPhotoRgb, 506}};
    const char* order[9] = {"desc", "cprt", "wtpt", "rXYZ", "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC"};
    for (const auto& c : cases) {
        const Bytes p = build_rgb_icc_profile(c.ws);
        ASSERT_EQ(p.size(), c.size) << working_space_name(c.ws);
        EXPECT_EQ(be32(p, 0), c.size);
        EXPECT_EQ(text_at(p, 4, 4), "none");
        EXPECT_EQ(be32(p, 8), 0x02100000u);
        EXPECT_EQ(text_at(p, 12, 12), "mntrRGB XYZ ");
        EXPECT_EQ(Bytes(p.begin() + 24, p.begin() + 36), Bytes(12, 0));
        EXPECT_EQ(text_at(p, 36, 8), "acspAPPL");
        EXPECT_EQ(Bytes(p.begin() + 44, p.begin() + 68), Bytes(24, 0));
        EXPECT_EQ(be32(p, 68), 0xF6D6u);
        EXPECT_EQ(be32(p, 72), 0x10000u);
        EXPECT_EQ(be32(p, 76), 0xD32Du);
        EXPECT_EQ(text_at(p, 80, 4), "orva");
        EXPECT_EQ(Bytes(p.begin() + 84, p.begin() + 128), Bytes(44, 0));
        EXPECT_EQ(be32(p, 128), 9u);
        // 128 header bytes, 4 for the tag count and 9 entries of 12 bytes. From here end follows
        // the tags in table order, so the loop checks their order in the data as well as the gaps
        // between them.
        size_t end = 240;
        for (size_t i = 0; i < 9; ++i) {
            const size_t e = 132 + 12 * i;
            EXPECT_EQ(text_at(p, e, 4), order[i]);
            const uint32_t off = be32(p, e + 4), size = be32(p, e + 8);
            EXPECT_EQ(off % 4, 0u) << order[i];
            EXPECT_EQ(off, (end + 3) / 4 * 4) << order[i];
            for (size_t k = end; k < off; ++k) EXPECT_EQ(p[k], 0) << "padding before " << order[i];
            end = off + size;
        }
        EXPECT_EQ(end, p.size());  // nothing after the last tag
    }
}

TEST(IccWriter, TagData) {
    const Bytes p = build_rgb_icc_profile(WorkingSpace::Srgb);
    auto desc = find_icc_tag(p, "desc");
    ASSERT_TRUE(desc.has_value());
    EXPECT_EQ(desc->size(), 108u);  // 91 + 17
    const Bytes d(desc->begin(), desc->end());
    EXPECT_EQ(text_at(d, 0, 4), "desc");
    EXPECT_EQ(be32(d, 8), 18u);
    EXPECT_EQ(text_at(d, 12, 18), std::string("sRGB IEC61966-2.1\0", 18));
    // The Unicode and ScriptCode parts of the tag are left empty: 4 + 4 + 2 + 1 + 67 = 78 zero
    // bytes.
    EXPECT_EQ(Bytes(d.begin() + 30, d.end()), Bytes(78, 0));

    // This is entry 1 of the table, with its offset 4 bytes in and its size 8 bytes in. 348 = 240
    // + 108, and 33 = 8 bytes of type head, 24 characters and a closing zero.
    EXPECT_EQ(be32(p, 132 + 12 + 4), 348u);  // cprt
    EXPECT_EQ(be32(p, 132 + 12 + 8), 33u);
    EXPECT_EQ(text_at(p, 348, 33), std::string("text\0\0\0\0No copyright, use freely\0", 33));

    auto wtpt = find_icc_tag(p, "wtpt");
    const auto want_white = icc_xyz_tag(0.9642f, 1.0f, 0.8249f);
    EXPECT_EQ(Bytes(wtpt->begin(), wtpt->end()), Bytes(want_white.begin(), want_white.end()));

    auto r = find_icc_tag(p, "rTRC"), g = find_icc_tag(p, "gTRC"), b = find_icc_tag(p, "bTRC");
    ASSERT_TRUE(r && g && b);
    EXPECT_EQ(r->size(), 2060u);
    const Bytes curve(r->begin(), r->end());
    EXPECT_EQ(Bytes(g->begin(), g->end()), curve);
    EXPECT_EQ(Bytes(b->begin(), b->end()), curve);
    EXPECT_NE(r->data(), g->data());  // each curve tag has its own copy
    EXPECT_EQ(text_at(curve, 0, 8), std::string("curv\0\0\0\0", 8));
    EXPECT_EQ(be32(curve, 8), 1024u);
    auto entry = [&](size_t j) { return uint32_t(curve[12 + 2 * j]) << 8 | curve[13 + 2 * j]; };
    EXPECT_EQ(entry(0), 0u);
    // 1 / 1023 lies on the linear foot of the sRGB curve: 65535 / (1023 × 12.92) = 4.96, stored as
    // 5.
    EXPECT_EQ(entry(1), 5u);
    EXPECT_EQ(entry(512), 14057u);
    EXPECT_EQ(entry(1023), 65535u);
    for (size_t j = 1; j < 1024; ++j) EXPECT_GT(entry(j), entry(j - 1)) << j;

    // A curve with a count of 1 holds a gamma in steps of 1/256 instead of samples: 0x0233 = 563 /
    // 256 ≈ 2.199 and 0x01CD = 461 / 256 ≈ 1.801.
    for (auto [ws, gamma] : {std::pair{WorkingSpace::AdobeRgb, 0x0233u}, std::pair{WorkingSpace::ProPhotoRgb, 0x01CDu}}) {
        const Bytes q = build_rgb_icc_profile(ws);
        auto c = find_icc_tag(q, "gTRC");
        ASSERT_TRUE(c.has_value());
        const Bytes cv(c->begin(), c->end());
        EXPECT_EQ(cv.size(), 14u);
        EXPECT_EQ(be32(cv, 8), 1u);
        EXPECT_EQ(uint32_t(cv[12]) << 8 | cv[13], gamma);
    }
}

TEST(IccWriter, ParsesAsMatrixProfile) {
    for (WorkingSpace ws : kWorkingSpaces) {
        auto t = parse_icc_profile(build_rgb_icc_profile(ws));
        ASSERT_TRUE(t.has_value());
        const auto& m = std::get<IccMatrixTransform>(*t);
        const Matrix3 c = working_space_d50_colorants(ws);
        // The colorants are indexed by primary first and the parsed matrix by row first, hence the
        // swapped indices. One step of the stored fixed-point numbers is allowed for rounding.
        for (size_t col = 0; col < 3; ++col)
            for (size_t row = 0; row < 3; ++row) EXPECT_NEAR(m.matrix[row][col], c[col][row], 1.f / 65536.f);
    }
}

}  // namespace
}  // namespace orvane
