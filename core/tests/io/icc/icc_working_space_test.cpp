// The four working spaces: recognition from colorants, a document's space, conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "io/icc/icc_working_space.h"
#include "io/icc/icc_writer.h"
#include "model/document.h"

namespace orvane {
namespace {

using Bytes = std::vector<uint8_t>;

void be32(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

// A profile with only the three colorant tags, of the given type signature.
Bytes colorant_profile(const std::array<std::array<double, 3>, 3>& c, const std::string& type = "XYZ ") {
    // Size, colour space and PCS all stay zero, and the tests still expect a match, so recognition
    // has to work from the colorant tags alone.
    Bytes p(128, 0);
    be32(p, 3);
    const char* sigs[3] = {"rXYZ", "gXYZ", "bXYZ"};
    // Header and count take 132 bytes and three entries 36, so the data starts at 168. The tags
    // lie at 168, 188 and 208, and the profile ends at 228.
    const size_t data = 132 + 36;
    for (int i = 0; i < 3; ++i) {
        p.insert(p.end(), sigs[i], sigs[i] + 4);
        be32(p, uint32_t(data + 20 * size_t(i)));
        be32(p, 20);
    }
    for (const auto& xyz : c) {
        // `type` must have four characters; any other length would shift the data away from the
        // 20-byte steps in the table.
        p.insert(p.end(), type.begin(), type.end());
        be32(p, 0);
        for (double v : xyz) be32(p, uint32_t(int32_t(std::lround(v * 65536.0))));
    }
    return p;
}

// One row per primary, holding its X, Y and Z. Two values differ by 0.0001 or more from the table
// checked in SrgbD50Colorants: 0.4361 against 0.4360 and 0.7141 against 0.7143.
const std::array<std::array<double, 3>, 3> kPublishedSrgb = {
    {{0.4361, 0.2225, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7141}}};

TEST(WorkingSpaceRecognition, OwnProfilesRoundTrip) {
    // Getting each space back also shows that none lies close enough to another to be taken for
    // it.
    for (WorkingSpace ws : kWorkingSpaces) {
        auto got = recognize_working_space(build_rgb_icc_profile(ws));
        ASSERT_TRUE(got.has_value()) << working_space_name(ws);
        EXPECT_EQ(*got, ws);
    }
}

TEST(WorkingSpaceRecognition, ToleranceAndRefusals) {
    EXPECT_EQ(recognize_working_space(colorant_profile(kPublishedSrgb)), WorkingSpace::Srgb);
    auto near = kPublishedSrgb;
    // The offsets count from the table's own 0.4360, not from the 0.4361 above. At 0.0095 the
    // value still matches and at 0.0105 it does not, which brackets a tolerance of 0.01.
    near[0][0] = 0.4360 + 0.0095;
    EXPECT_EQ(recognize_working_space(colorant_profile(near)), WorkingSpace::Srgb);
    auto off = kPublishedSrgb;
    off[0][0] = 0.4360 + 0.0105;
    EXPECT_FALSE(recognize_working_space(colorant_profile(off)).has_value());
    off = kPublishedSrgb;
    off[2][2] = 0.7143 - 0.0105;  // the last of the nine values counts too
    EXPECT_FALSE(recognize_working_space(colorant_profile(off)).has_value());

    // Recognition insists on the type signature, although read_icc_xyz_tag accepts a tag with
    // another one.
    EXPECT_FALSE(recognize_working_space(colorant_profile(kPublishedSrgb, "sf32")).has_value());
    Bytes p = colorant_profile(kPublishedSrgb);
    EXPECT_FALSE(recognize_working_space(Bytes(p.begin(), p.begin() + 131)).has_value());
    // The blue tag's 20 bytes cut short by one.
    EXPECT_FALSE(recognize_working_space(Bytes(p.begin(), p.end() - 1)).has_value());
    // A missing tag.
    Bytes two = p;
    // The blue entry and its data are still in the bytes, but a count of 2 puts them outside the
    // table.
    two[131] = 2;
    EXPECT_FALSE(recognize_working_space(two).has_value());
}

TEST(WorkingSpaceTable, SrgbD50Colorants) {
    const Matrix3 c = working_space_d50_colorants(WorkingSpace::Srgb);
    // Here each row is a primary. The tolerance is half a unit in the fourth decimal, so the
    // colorants must round to these numbers.
    const float want[3][3] = {{0.4360f, 0.2225f, 0.0139f}, {0.3851f, 0.7169f, 0.0971f}, {0.1431f, 0.0606f, 0.7143f}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(c[size_t(i)][size_t(j)], want[i][j], 0.00005f) << i << j;
    // Every space's D65 matrix adds up to the D65 white.
    for (WorkingSpace ws : kWorkingSpaces) {
        // This matrix is laid out the other way, with the primaries in columns. A row sum is
        // therefore one component of RGB (1, 1, 1), the white.
        const Matrix3& m = working_space_matrix(ws);
        EXPECT_NEAR(m[0][0] + m[0][1] + m[0][2], 0.95046f, 2e-4f);
        EXPECT_NEAR(m[1][0] + m[1][1] + m[1][2], 1.f, 2e-4f);
        EXPECT_NEAR(m[2][0] + m[2][1] + m[2][2], 1.08906f, 2e-4f);
    }
}

TEST(DocumentWorkingSpace, FromTheProfileEntry) {
    struct Case {
        std::optional<std::string> entry;
        WorkingSpace want;
    };
    // Names match exactly: a change of case or one trailing blank makes the entry unknown, and
    // unknown, empty and absent entries all give sRGB.
    const std::vector<Case> cases = {
        {std::nullopt, WorkingSpace::Srgb},
        {"sRGB IEC61966-2.1", WorkingSpace::Srgb},
        {"Display P3", WorkingSpace::DisplayP3},
        {"display p3", WorkingSpace::Srgb},
        {"Adobe RGB (1998)", WorkingSpace::AdobeRgb},
        {"ProPhoto RGB", WorkingSpace::ProPhotoRgb},
        {"ProPhoto RGB ", WorkingSpace::Srgb},
        {"", WorkingSpace::Srgb},
    };
    for (const Case& c : cases) {
        Document doc;
        if (c.entry) doc.info["profile"] = *c.entry;
        EXPECT_EQ(document_working_space(doc), c.want) << c.entry.value_or("<none>");
    }
}

TEST(ConvertWorkingSpace, WhiteAndBlackStay) {
    for (WorkingSpace from : kWorkingSpaces)
        for (WorkingSpace to : kWorkingSpaces) {
            // White can stay at (1, 1, 1) because the matrices of all the spaces add up to the
            // same white point.
            const auto w = convert_working_space(from, to, {1, 1, 1});
            const auto b = convert_working_space(from, to, {0, 0, 0});
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(w[size_t(i)], 1.f, 0.001f) << int(from) << "→" << int(to);
                EXPECT_NEAR(b[size_t(i)], 0.f, 0.001f) << int(from) << "→" << int(to);
            }
        }
}

TEST(ConvertWorkingSpace, KnownColoursAndRoundTrips) {
    // The sRGB green lies inside Display P3, so all three results fall strictly between 0 and 1
    // and clamping plays no part.
    const auto g = convert_working_space(WorkingSpace::Srgb, WorkingSpace::DisplayP3, {0, 1, 0});
    EXPECT_NEAR(g[0], 0.458f, 0.001f);
    EXPECT_NEAR(g[1], 0.985f, 0.001f);
    EXPECT_NEAR(g[2], 0.298f, 0.001f);
    // Colours inside every gamut come back from a wider space.
    const std::array<float, 3> colour = {0.6f, 0.4f, 0.3f};
    for (WorkingSpace ws : kWorkingSpaces) {
        const auto there = convert_working_space(WorkingSpace::Srgb, ws, colour);
        const auto back = convert_working_space(ws, WorkingSpace::Srgb, there);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[size_t(i)], colour[size_t(i)], 1e-4f) << int(ws);
    }
    // A saturated ProPhoto colour is clamped into sRGB.
    const auto clamped = convert_working_space(WorkingSpace::ProPhotoRgb, WorkingSpace::Srgb, {0, 1, 0});
    for (float v : clamped) {
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f);
    }
    // Exactly 0 and not merely close to it: the red component is negative before clamping.
    EXPECT_EQ(clamped[0], 0.f);
}

TEST(ConvertWorkingSpace, SameSpaceUnchangedOthersClamped) {
    // Converting a space to itself must return the input untouched, so values outside 0 … 1 are
    // kept here, while a real conversion clamps them.
    const std::array<float, 3> wild = {1.5f, -0.25f, 0.5f};
    for (WorkingSpace ws : kWorkingSpaces) EXPECT_EQ(convert_working_space(ws, ws, wild), wild);
    // A plain clamp lets NaN through, since comparisons with it are false, and the matrix would
    // spread it to all three channels. It has to be replaced before that.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto out = convert_working_space(WorkingSpace::AdobeRgb, WorkingSpace::Srgb, {nan, 2.f, -1.f});
    for (float v : out) {
        EXPECT_FALSE(std::isnan(v));
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f);
    }
    // Negative sRGB values decode on the linear segment, not to NaN.
    const auto neg = convert_working_space(WorkingSpace::Srgb, WorkingSpace::DisplayP3, {-0.5f, 0.5f, 0.5f});
    for (float v : neg) EXPECT_FALSE(std::isnan(v));
}

}  // namespace
}  // namespace orvane
