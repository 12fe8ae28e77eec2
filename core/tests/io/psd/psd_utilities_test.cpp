// The PSD codec's small utilities and PackBits.
#include <gtest/gtest.h>

#include "io/psd/packbits.h"
#include "io/psd/psd_utilities.h"

namespace orvane {
namespace {

TEST(PsdUtilities, PresetNamesWarningsAndErrors) {
    // The text after the last '=' is kept: cutting at the first one would give "b=Blue Glass".
    EXPECT_EQ(plain_preset_name("$$$/a=b=Blue Glass"), "Blue Glass");
    EXPECT_EQ(plain_preset_name("Plain"), "Plain");
    EXPECT_EQ(plain_preset_name("x="), "");
    std::vector<std::string> warnings;
    warn_unknown_blend_mode(warnings, "Sky");
    EXPECT_EQ(warnings, std::vector<std::string>{"layer 'Sky' has an unknown blend mode"});
    // The incoming error is of the io kind, but the result is a Format error, and "no such file"
    // does not appear in its text.
    const CoreError e = update_missing_file_error("orvane.exe", CoreError::io("no such file"));
    EXPECT_EQ(e.kind(), CoreError::Kind::Format);
    EXPECT_EQ(e.fmt(), "invalid file format: update: orvane.exe is missing");
}

TEST(PsdUtilities, EdgeCoordinates) {
    // The fields are x, y, width and height: hcenter is -10 + 5/2 = -7.5 and bottom is 20 + 30 =
    // 50.
    const Rect r{-10, 20, 5, 30};
    EXPECT_EQ(rect_edge_coordinate("hcenter", r), -7.5f);
    EXPECT_EQ(rect_edge_coordinate("bottom", r), 50.f);
    // An unknown edge name gives the same value as "bottom".
    EXPECT_EQ(rect_edge_coordinate("what", r), 50.f);
    EXPECT_EQ(rect_edge_coordinate("right", r), -5.f);
    EXPECT_EQ(rect_edge_coordinate("left", r), -10.f);
    EXPECT_EQ(rect_edge_coordinate("vcenter", r), 35.f);
}

TEST(PsdUtilities, DefaultParameterMaps) {
    OpSpec spec;
    // The default of b, 20, lies above its maximum of 10 and comes back as 10; a keeps its 3.
    spec.params = {ParamSpec{"b", "", "", nullptr, 0, 10, 20, 1}, ParamSpec{"a", "", "", nullptr, 0, 10, 3, 1}};
    EXPECT_EQ(default_op_param_map(spec), (ParamMap{{"a", 3.f}, {"b", 10.f}}));
}

TEST(PackBits, RunsLiteralsPaddingAndTheCutRun) {
    // 0x02 copies three bytes, 0x80 does nothing, and 0xFE repeats the 9 three times. That makes
    // six bytes, and zeros fill the rest up to eight.
    auto r = unpack_bits(std::vector<uint8_t>{0x02, 1, 2, 3, 0x80, 0xFE, 9}, 8);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, (std::vector<uint8_t>{1, 2, 3, 9, 9, 9, 0, 0}));
    auto full = unpack_bits(std::vector<uint8_t>{0xFD, 4, 0xFF}, 2);
    ASSERT_TRUE(full.ok());  // the output is complete before the cut header
    // One literal byte leaves three still to fill, so the run header without its value byte is an
    // error here.
    auto cut = unpack_bits(std::vector<uint8_t>{0x00, 1, 0xFF}, 4);
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().text(), "PSD: truncated RLE run");
}

}  // namespace
}  // namespace orvane
