/*
 * Checks the blend mode lookups against one hand-written table that ties each mode to its code,
 * its two names and its special-fill flag. The table drives both directions, from mode to name and
 * from name or code back to mode, so the two cannot drift apart unnoticed. The remaining tests
 * cover input outside the table: codes past the last mode and names that nearly match.
 */
#include "pixels/blend/blend_mode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orvane {
namespace {

// One expected row; json is the key that must lead back to mode, while display is checked in one
// direction only.
struct ModeRow {
    BlendMode mode;
    int code;
    const char* display;
    const char* json;
    bool special_fill;
};

// Every mode with its code, interface name, saved name and special-fill membership.
const ModeRow kModes[] = {
    {BlendMode::Normal, 0, "Normal", "normal", false},
    {BlendMode::PassThrough, 1, "Pass Through", "pass_through", false},
    {BlendMode::Dissolve, 2, "Dissolve", "dissolve", false},
    {BlendMode::Darken, 3, "Darken", "darken", false},
    {BlendMode::Multiply, 4, "Multiply", "multiply", false},
    {BlendMode::ColorBurn, 5, "Color Burn", "color_burn", true},
    {BlendMode::LinearBurn, 6, "Linear Burn", "linear_burn", true},
    {BlendMode::DarkerColor, 7, "Darker Color", "darker_color", false},
    {BlendMode::Lighten, 8, "Lighten", "lighten", false},
    {BlendMode::Screen, 9, "Screen", "screen", false},
    {BlendMode::ColorDodge, 10, "Color Dodge", "color_dodge", true},
    {BlendMode::LinearDodge, 11, "Linear Dodge (Add)", "linear_dodge", true},
    {BlendMode::LighterColor, 12, "Lighter Color", "lighter_color", false},
    {BlendMode::Overlay, 13, "Overlay", "overlay", false},
    {BlendMode::SoftLight, 14, "Soft Light", "soft_light", false},
    {BlendMode::HardLight, 15, "Hard Light", "hard_light", false},
    {BlendMode::VividLight, 16, "Vivid Light", "vivid_light", true},
    {BlendMode::LinearLight, 17, "Linear Light", "linear_light", true},
    {BlendMode::PinLight, 18, "Pin Light", "pin_light", false},
    {BlendMode::HardMix, 19, "Hard Mix", "hard_mix", true},
    {BlendMode::Difference, 20, "Difference", "difference", true},
    {BlendMode::Exclusion, 21, "Exclusion", "exclusion", false},
    {BlendMode::Subtract, 22, "Subtract", "subtract", false},
    {BlendMode::Divide, 23, "Divide", "divide", false},
    {BlendMode::Hue, 24, "Hue", "hue", false},
    {BlendMode::Saturation, 25, "Saturation", "saturation", false},
    {BlendMode::Color, 26, "Color", "color", false},
    {BlendMode::Luminosity, 27, "Luminosity", "luminosity", false},
};

TEST(BlendMode, CodesNamesAndSpecialFillPerMode) {
    // Stops the test when a mode is added without a row, since the loop below can only check modes
    // that are listed.
    ASSERT_EQ(std::size(kModes), size_t(kBlendModeCount));
    for (const ModeRow& row : kModes) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(int(row.mode), row.code);
        EXPECT_EQ(blend_mode_display_name(row.mode), row.display);
        EXPECT_EQ(blend_mode_json_name(row.mode), row.json);
        EXPECT_EQ(blend_mode_from_name(row.json), row.mode);
        EXPECT_EQ(blend_mode_from_code(row.code), row.mode);
        EXPECT_EQ(is_special_fill_mode(row.mode), row.special_fill);
    }
}

// Catches a row pasted twice in place of another: the table would still have 28 rows and each
// would pass by itself, but the set would hold 27 names.
TEST(BlendMode, SavedNamesAreUnique) {
    // std::string makes the set compare text; const char* keys would be compared by address.
    std::set<std::string> names;
    for (const ModeRow& row : kModes) names.insert(row.json);
    EXPECT_EQ(names.size(), size_t(kBlendModeCount));
}

// The cast builds modes that no table row has, starting at 28, one past Luminosity. The name
// functions fall back to Normal for them, so only the empty result of blend_mode_from_code tells a
// caller that a code is unknown.
TEST(BlendMode, CodesAboveTheLastModeReadAsNormalAndAreNotSpecialFill) {
    for (int code : {28, 29, 31, 200, 255}) {
        const auto mode = BlendMode(code);
        EXPECT_EQ(blend_mode_json_name(mode), "normal");
        EXPECT_EQ(blend_mode_display_name(mode), "Normal");
        EXPECT_FALSE(is_special_fill_mode(mode)) << code;
        EXPECT_FALSE(blend_mode_from_code(code).has_value()) << code;
    }
    EXPECT_FALSE(blend_mode_from_code(-1).has_value());
}

// Display names, other letter case, stray spaces and longer names must all fail. The NUL case
// passes its length, 8 + 1 + 1 = 10, because a string_view made from the bare literal would end at
// the NUL and match "multiply".
TEST(BlendMode, NameLookupIsExact) {
    for (const char* name : {"", "Normal", "NORMAL", "color burn", "Color Burn", "linear_dodge ",
                             " multiply", "linear_dodge_add"}) {
        EXPECT_FALSE(blend_mode_from_name(name).has_value()) << '"' << name << '"';
    }
    // A name with an embedded NUL is not the name before the NUL.
    EXPECT_FALSE(blend_mode_from_name(std::string_view("multiply\0x", 10)).has_value());
}

}  // namespace
}  // namespace orvane
