#include "image/color_lookup/cube_lut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// A size-2 table's eight entry lines: the identity, red fastest.
std::string identity_lines(const std::string& end = "\n") {
    std::string out;
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                out += std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + end;
    return out;
}

std::string error_of(std::string_view text) {
    auto lut = parse_cube_lut(text);
    return lut ? std::string("parsed") : lut.error().text();
}

TEST(CubeLut, CarriageReturnsCommentsTitlesAndBlanksParseAsThePlainText) {
    const auto plain = parse_cube_lut("LUT_3D_SIZE 2\n" + identity_lines());
    std::string dressed = "# made by hand\r\nTITLE \"Identity\"\r\n   \r\n  LUT_3D_SIZE 2  \r\n";
    dressed += "LUT_3D_INPUT_RANGE 0 1\r\n" + identity_lines("\r\n");
    dressed += "\xE3\x80\x80# an ideographic space before a comment\r\n";
    const auto crlf = parse_cube_lut(dressed);
    ASSERT_TRUE(plain.ok());
    ASSERT_TRUE(crlf.ok()) << crlf.error().text();
    EXPECT_EQ(plain->size, 2u);
    EXPECT_EQ(crlf->size, 2u);
    EXPECT_EQ(plain->entries, crlf->entries);
    EXPECT_EQ(plain->entries[1], (Rgb{1.f, 0.f, 0.f}));  // red varies fastest
    EXPECT_EQ(plain->entries[2], (Rgb{0.f, 1.f, 0.f}));
    EXPECT_EQ(plain->entries[4], (Rgb{0.f, 0.f, 1.f}));
}

TEST(CubeLut, SizesAndEntryCounts) {
    const std::string eight = identity_lines();
    const std::string seven = eight.substr(0, eight.rfind('\n', eight.size() - 2) + 1);
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"LUT_3D_SIZE 2\n" + eight, "parsed"},
        {"LUT_3D_SIZE +2\n" + eight, "parsed"},
        {eight + "LUT_3D_SIZE 2\n", "parsed"},  // keywords and data in any order
        {"LUT_3D_SIZE 9\nLUT_3D_SIZE 2\n" + eight, "parsed"},  // the later size holds
        {"LUT_3D_SIZE 2\n" + seven, "not a valid 3D .cube file"},
        {"LUT_3D_SIZE 2\n" + eight + "1 1 1\n", "not a valid 3D .cube file"},
        {"LUT_3D_SIZE 1\n0 0 0\n", "not a valid 3D .cube file"},
        {"LUT_3D_SIZE 257\n" + eight, "not a valid 3D .cube file"},
        {"LUT_3D_SIZE\n" + eight, "not a valid 3D .cube file"},
        {"LUT_3D_SIZE -2\n" + eight, "not a valid 3D .cube file"},
        {"LUT_3D_SIZE 2x\n" + eight, "not a valid 3D .cube file"},
        {"LUT_3D_SIZE 99999999999999999999999\n" + eight, "not a valid 3D .cube file"},
        {eight, "not a valid 3D .cube file"},
        {"LUT_3D_SIZE 2\n" + eight + "LUT_1D_SIZE 4\n", "1D LUTs are not supported"},
        {"LUT_1D_SIZE 4\nLUT_3D_SIZE 2\n" + eight, "1D LUTs are not supported"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(c.text), c.expected) << c.text;
}

TEST(CubeLut, MoreEntriesThanTheLargestTableFailWithoutReadingOn) {
    // 256³ + 1 entry lines under a size that promises nothing: refused at the extra line,
    // before the "LUT_1D_SIZE" that would give another error were the text read to its end.
    // The 16.8 million lines are joined a block at a time: line by line, building the text
    // took the sanitizer build minutes.
    const size_t lines = kMaxCubeSize * kMaxCubeSize * kMaxCubeSize + 1;
    std::string block;
    for (int i = 0; i < 4096; ++i) block += "0 0 0\n";
    const size_t block_lines = 4096;
    std::string text;
    text.reserve(lines * 6 + 32);
    for (size_t i = 0; i + block_lines <= lines; i += block_lines) text += block;
    for (size_t i = lines - lines % block_lines; i < lines; ++i) text += "0 0 0\n";
    text += "LUT_1D_SIZE 2\n";
    EXPECT_EQ(error_of(text), "not a valid 3D .cube file");
}

TEST(CubeLut, OnlyLinesOfExactlyThreeNumbersAreEntries) {
    std::string text = "LUT_3D_SIZE 2\n0.5 0.5\n0.1 0.2 0.3 0.4\n0.1 x 0.2 0.3\n";
    text += "nan 0 0\ninf 0 0\n1,5 0 0\n";  // not numbers: each line keeps two
    text += identity_lines().substr(identity_lines().find('\n') + 1);  // seven more entries
    const auto lut = parse_cube_lut(text);
    ASSERT_TRUE(lut.ok()) << lut.error().text();
    EXPECT_EQ(lut->entries[0], (Rgb{0.1f, 0.2f, 0.3f}));
}

TEST(CubeLut, NumbersReadWholeAndFinite) {
    const struct {
        const char* word;
        bool number;
        float value;
    } cases[] = {{"0.25", true, 0.25f},   {"+0.25", true, 0.25f}, {"-1e-3", true, -0.001f}, {"1E2", true, 100.f},
                 {"++1", false, 0.f},     {"+-1", false, 0.f},    {"+", false, 0.f},        {"nan", false, 0.f},
                 {"inf", false, 0.f},     {"1e39", false, 0.f},   {"1,5", false, 0.f},      {"0x1p3", false, 0.f},
                 {"0.5f", false, 0.f},    {"", false, 0.f}};
    for (const auto& c : cases) {
        float v = -7.f;
        EXPECT_EQ(read_cube_number(c.word, v), c.number) << c.word;
        if (c.number) {
            EXPECT_EQ(v, c.value) << c.word;
        }
    }
}

TEST(CubeLut, DomainLinesNeedExactlyThreeNumbers) {
    const auto lut = parse_cube_lut("DOMAIN_MIN 0.1 0.2\nDOMAIN_MAX 2 +3 x 4\nLUT_3D_SIZE 2\n" + identity_lines());
    ASSERT_TRUE(lut.ok());
    EXPECT_EQ(lut->domain_min, (std::array<float, 3>{0.f, 0.f, 0.f}));
    EXPECT_EQ(lut->domain_max, (std::array<float, 3>{2.f, 3.f, 4.f}));
}

TEST(CubeLut, TrilinearSamplingThroughTheDomain) {
    auto lut = parse_cube_lut("DOMAIN_MIN 0 0 0\nDOMAIN_MAX 2 2 2\nLUT_3D_SIZE 2\n" + identity_lines());
    ASSERT_TRUE(lut.ok());
    // Half the domain is half-way along each axis of the identity.
    EXPECT_EQ(sample_lut_trilinear(*lut, Rgb{1.f, 0.5f, 2.f}), (Rgb{0.5f, 0.25f, 1.f}));
    // The domain maximum samples the last grid point exactly; beyond it the input is held.
    EXPECT_EQ(sample_lut_trilinear(*lut, Rgb{2.f, 9.f, -3.f}), (Rgb{1.f, 1.f, 0.f}));

    // A three-point axis: the cell and fraction of a value in the upper half.
    std::string three = "LUT_3D_SIZE 3\n";
    for (int b = 0; b < 3; ++b)
        for (int g = 0; g < 3; ++g)
            for (int r = 0; r < 3; ++r) three += std::to_string(r * r) + " " + std::to_string(g) + " 0\n";
    auto curve = parse_cube_lut(three);
    ASSERT_TRUE(curve.ok());
    EXPECT_FLOAT_EQ(sample_lut_trilinear(*curve, Rgb{0.75f, 1.f, 0.f}).r, 2.5f);  // between 1 and 4
    EXPECT_EQ(sample_lut_trilinear(*curve, Rgb{1.f, 1.f, 0.f}), (Rgb{4.f, 2.f, 0.f}));
}

}  // namespace
}  // namespace orvane
