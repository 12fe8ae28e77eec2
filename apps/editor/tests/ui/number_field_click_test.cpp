// Number fields in 1280 × 800 windowless runs over a 100 × 50 picture: one click that
// does not drag lets the user type a value (Enter keeps it as one step), and a drag
// across the field still changes the value by dragging.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

struct TypedCase {
    const char* name;
    const char* field;  // the field's centre in the window
    const char* text;
    const char* key;  // the state key that shows the typed value
    const char* expected;
    const char* step;  // the one undo step
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

// The Properties tab's W field, the Layers panel's Opacity and Fill fields.
const TypedCase kTyped[] = {
    {"PropertiesWidth", "1102,389", "300", "active_bounds", "[0,0,300,150]", "Free Transform"},
    {"LayerOpacity", "1240,666", "50", "layer_opacity", "0.5", "Layer Properties"},
    {"LayerFill", "1216,689", "40", "fill", "40.0", "Layer Properties"},
};

class NumberFieldClick : public ::testing::TestWithParam<TypedCase> {
protected:
    void SetUp() override { ASSERT_TRUE(test::write_solid_png(picture, 100, 50, 0x4080C0)); }
    std::filesystem::path picture = test::scratch_folder("number-field-click") / "in.png";
};

TEST_P(NumberFieldClick, OneClickThenTypingSetsTheValue) {
    const TypedCase& c = GetParam();
    const test::SnapshotShot shot =
        test::snapshot_with_steps(picture, "1280x800", {"--click", c.field, "--type", c.text, "--key", "Enter"});
    EXPECT_EQ(test::key_text(shot.state, c.key), c.expected);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), std::vector<std::string>{c.step});
    // The typed digits went to the field, not to the document: nothing else changed.
    EXPECT_EQ(test::key_text(shot.state, "selection"), "null");
}

INSTANTIATE_TEST_SUITE_P(Fields, NumberFieldClick, ::testing::ValuesIn(kTyped),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumberFieldDrag, ADragAcrossTheWidthFieldStillDragsTheValue) {
    const auto picture = test::scratch_folder("number-field-drag") / "in.png";
    ASSERT_TRUE(test::write_solid_png(picture, 100, 50, 0x4080C0));
    const test::SnapshotShot shot = test::snapshot_with_steps(picture, "1280x800", {"--drag", "1102,389,1142,389"});
    const std::string bounds = test::key_text(shot.state, "active_bounds");
    EXPECT_NE(bounds, "[0,0,100,50]");
    EXPECT_EQ(test::strings_at(shot.state, "undo"), std::vector<std::string>{"Free Transform"});
    // No text field was left open by the drag.
    const test::SnapshotShot typed =
        test::snapshot_with_steps(picture, "1280x800", {"--drag", "1102,389,1142,389", "--type", "7"});
    EXPECT_EQ(test::key_text(typed.state, "active_bounds"), bounds);
}

}  // namespace
}  // namespace orvane
