// Color Range's eyedropper in 1280 × 800 windowless runs over a 600 × 400 picture, red in
// its left third and blue elsewhere: a click on the picture outside the dialog samples
// the colour there (the swatch shows it, OK selects by it), Shift and Alt add and take
// away samples, and a click on the dialog samples nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// The picture spans x 214 … 814, y 227 … 627 (blue from x 414); the dialog covers x 421 … 858.
const std::string kOnRed = "300,450", kOnBlue = "417,400", kOnDialog = "600,300", kOk = "795,230";

class ColorRangeSample : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(test::run_tool({"convert", "-size", "600x400", "xc:rgb(0,0,255)", "-fill", "rgb(255,0,0)", "-draw",
                                  "rectangle 0,0 199,399", "PNG24:" + picture.string()})
                      .exit_code,
                  0);
    }
    test::SnapshotShot run(std::vector<std::string> steps) {
        steps.insert(steps.begin(), {"--then-action", "select.color_range"});
        return test::snapshot_with_steps(picture, "1280x800", steps);
    }
    static double value(const test::SnapshotShot& shot, const std::string& key) {
        const JsonValue* values = shot.state.find("dialog_values");
        const JsonValue* v = values ? values->find(key) : nullptr;
        return v && v->kind() == JsonValue::Kind::Number ? v->as_number().as_f64() : -99.0;
    }
    std::filesystem::path picture = test::scratch_folder("color-range-sample") / "in.png";
};

TEST_F(ColorRangeSample, AClickOnThePictureSamplesItsColourAndOkSelectsByIt) {
    const test::SnapshotShot shot = run({"--click", kOnRed});
    EXPECT_EQ(value(shot, "sample_r"), 1.0);
    EXPECT_EQ(value(shot, "sample_g"), 0.0);
    EXPECT_EQ(value(shot, "sample_b"), 0.0);
    EXPECT_EQ(value(shot, "samples"), 1.0);
    EXPECT_EQ(value(shot, "s0_x"), 86.0);
    EXPECT_EQ(value(shot, "s0_y"), 223.0);
    // The swatch beside "Color:" shows the sample.
    EXPECT_EQ(test::read_frame_pixels(shot.picture).at(497, 228), 0xFF0000u);

    const test::SnapshotShot done = run({"--click", kOnRed, "--click", kOk});
    EXPECT_EQ(test::key_text(done.state, "selection"), "[0,0,200,400]");
    EXPECT_EQ(test::strings_at(done.state, "undo"), std::vector<std::string>{"Select"});
}

TEST_F(ColorRangeSample, ShiftAddsAltTakesAwayAndTheDialogItselfSamplesNothing) {
    const test::SnapshotShot added = run({"--click", kOnRed, "--click", kOnBlue + ",s"});
    EXPECT_EQ(value(added, "samples"), 2.0);
    EXPECT_EQ(value(added, "s1_b"), 1.0);
    EXPECT_EQ(value(added, "s1_add"), 1.0);
    EXPECT_EQ(value(added, "sample_r"), 1.0) << "an added sample keeps the first colour";

    const test::SnapshotShot taken = run({"--click", kOnRed, "--click", kOnBlue + ",a"});
    EXPECT_EQ(value(taken, "samples"), 2.0);
    EXPECT_EQ(value(taken, "s1_add"), 0.0);

    const test::SnapshotShot on_dialog = run({"--click", kOnDialog});
    EXPECT_EQ(value(on_dialog, "sample_r"), -1.0);
    EXPECT_EQ(value(on_dialog, "samples"), -99.0);
    EXPECT_EQ(test::key_text(on_dialog.state, "dialog"), "\"select.color_range\"");
}

}  // namespace
}  // namespace orvane
