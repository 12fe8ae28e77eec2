// Define Pattern, Define Brush and Define Custom Shape in windowless runs: the Pattern
// and Brush Name prompts with their numbered names, Enter defining the pattern under the
// typed name or selecting the brush, and Define Custom Shape without a path.
#include <gtest/gtest.h>

#include <string>

#include "peer_required.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

// Gives a marker instead of failing when the state is no object, the key is absent or its value is
// not a string, so a mismatch prints readably in the comparison.
std::string text_of(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    return v && v->kind() == JsonValue::Kind::String ? v->as_string() : std::string("<not text>");
}

// Gives each test a scratch folder with one red 64 by 48 picture, which every run opens afresh.
class DefineCommandShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("define-commands");
        in = dir / "red.png";
        // The PNG24: prefix makes ImageMagick write plain 24-bit RGB; a picture of one colour
        // could otherwise be stored with a palette or fewer bits.
        ASSERT_EQ(test::run_tool({"convert", "-size", "64x48", "xc:red", "PNG24:" + in.string()}).exit_code, 0);
    }
    // The steps act in the order given, so a key press must follow the action that opens its
    // prompt.
    test::SnapshotShot run(std::vector<std::string> steps) {
        return test::snapshot_with_steps(in, "1600x1000", steps);
    }
    std::filesystem::path dir, in;
};

TEST_F(DefineCommandShots, DefineBrushAsksForANumberedNameAndEnterSelectsTheNewBrush) {
    const auto asked = run({"--then-action", "select.all", "--then-action", "edit.define_brush"});
    EXPECT_EQ(text_of(asked.state, "dialog"), "brush_name");
    // The state carries this key with a null value: while the prompt is open, no new tip has been
    // selected.
    EXPECT_EQ(asked.state.find("brush_tip")->kind(), JsonValue::Kind::Null);

    // Sixteen built-in tips: the next brush is the seventeenth.
    const auto done = run({"--then-action", "select.all", "--then-action", "edit.define_brush", "--key", "Enter"});
    EXPECT_EQ(done.state.find("dialog")->kind(), JsonValue::Kind::Null);
    EXPECT_EQ(text_of(done.state, "brush_tip"), "Sampled Brush 17");
    EXPECT_EQ(text_of(done.state, "status"), "Define Brush Preset: Sampled Brush 17");
}

TEST_F(DefineCommandShots, DefinePatternAsksForTheNameAndDefinesItUnderTheTypedOne) {
    const auto asked = run({"--then-action", "edit.define_pattern"});
    EXPECT_EQ(text_of(asked.state, "dialog"), "pattern_name");
    const JsonValue* before = asked.state.find("patterns");
    ASSERT_TRUE(before && before->kind() == JsonValue::Kind::Array);
    // The count before defining is the baseline, so the test does not depend on how many patterns
    // are built in.
    const size_t count = before->as_array().size();

    // The typed text replaces the suggested name instead of being added to it, since the pattern
    // ends up as exactly "Bricks".
    const auto done = run({"--then-action", "edit.define_pattern", "--type", "Bricks", "--key", "Enter"});
    EXPECT_EQ(done.state.find("dialog")->kind(), JsonValue::Kind::Null);
    EXPECT_EQ(text_of(done.state, "status"), "Define Pattern");
    const JsonValue* after = done.state.find("patterns");
    ASSERT_TRUE(after && after->kind() == JsonValue::Kind::Array);
    // Stops the test on a wrong count, because the next line reads the last element.
    ASSERT_EQ(after->as_array().size(), count + 1);
    EXPECT_EQ(after->as_array().back().as_string(), "Bricks");

    // Escape defines nothing.
    const auto cancelled = run({"--then-action", "edit.define_pattern", "--key", "Escape"});
    // Equal to the first count, not one more, so "Bricks" from the run before has not carried over
    // either.
    EXPECT_EQ(cancelled.state.find("patterns")->as_array().size(), count);
}

TEST_F(DefineCommandShots, DefineCustomShapeWithoutAPathOnlySaysWhy) {
    // The red picture brings no path with it, so the command stops before its name prompt.
    const auto shot = run({"--then-action", "edit.define_shape"});
    EXPECT_EQ(text_of(shot.state, "status"), "Draw a path with the Pen tool first");
    EXPECT_EQ(shot.state.find("dialog")->kind(), JsonValue::Kind::Null);
}

}  // namespace
}  // namespace orvane
