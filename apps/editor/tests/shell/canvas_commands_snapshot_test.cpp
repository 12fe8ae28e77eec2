// Canvas commands end to end: an image opened in a windowless run, commands dispatched by
// id, the exported image compared with ImageMagick's own turn of the same file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// A key that is absent or not a number gives UINT64_MAX, which no real image size equals, so a
// missing width fails the test as a wrong one does. Only the unsigned member is read, so this
// suits whole, non-negative values.
uint64_t number_of(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    return v && v->kind() == JsonValue::Kind::Number ? v->as_number().u : UINT64_MAX;
}

// As above, a wrong kind or an absent key becomes a marker text, which then shows in the failure
// message in place of the value.
std::string text_of(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    return v && v->kind() == JsonValue::Kind::String ? v->as_string() : std::string("<missing>");
}

using test::differing_pixels;

class CanvasCommandsSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("canvas");
        in = dir / "in.png";
        // The sides differ, so a quarter turn shows in the size, 300x200 becoming 200x300. The
        // gradient runs from top to bottom and the lime mark sits in one corner, so a turn the
        // wrong way or a mirrored picture differs in pixels too. A fatal failure here keeps the
        // test body from running.
        ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "gradient:red-blue", "-fill", "lime", "-draw",
                                  "rectangle 0,0 20,10", "-depth", "8", "PNG32:" + in.string()})
                      .exit_code,
                  0);
    }
    // Every test reads the picture "in" and writes its results beside it in dir, so "in" must stay
    // unchanged to serve as the reference.
    std::filesystem::path dir, in;
};

TEST_F(CanvasCommandsSnapshot, RotateCanvasMatchesImageMagicksTurnAndUndoGivesTheFileBack) {
    const auto out = dir / "turned.png", expected = dir / "expected.png";
    const test::SnapshotShot turned = test::snapshot_run_in(dir, {in.string(), "--lang", "en", "--action", "image.rotate.90_cw", "--export",
                                        out.string()});
    ASSERT_EQ(turned.run.exit_code, 0) << turned.run.err;
    EXPECT_EQ(number_of(turned.state, "width"), 200u);
    EXPECT_EQ(number_of(turned.state, "height"), 300u);
    EXPECT_EQ(test::strings_at(turned.state, "undo"), (std::vector<std::string>{"Rotate Canvas 90° CW"}));
    ASSERT_EQ(test::run_tool({"convert", in.string(), "-rotate", "90", expected.string()}).exit_code, 0);
    // The count comes back as text, and "0" allows no tolerance: a quarter turn only moves pixels,
    // so nothing may be resampled or rounded.
    EXPECT_EQ(differing_pixels(out, expected), "0");

    const auto back = dir / "back.png";
    // A new run opens the same file and repeats the turn before undoing it, because history does
    // not carry over from the run above. The order of the two actions matters, as they are carried
    // out as listed.
    const test::SnapshotShot undone = test::snapshot_run_in(dir, {in.string(), "--lang", "en", "--action", "image.rotate.90_cw", "--action",
                                        "edit.undo", "--export", back.string()});
    ASSERT_EQ(undone.run.exit_code, 0) << undone.run.err;
    EXPECT_EQ(number_of(undone.state, "width"), 300u);
    EXPECT_EQ(number_of(undone.state, "height"), 200u);
    // The undone step must leave the undo list as well as the canvas, so the list is empty and not
    // merely one label shorter.
    EXPECT_EQ(test::strings_at(undone.state, "undo"), std::vector<std::string>{});
    EXPECT_EQ(differing_pixels(back, in), "0");
}

TEST_F(CanvasCommandsSnapshot, AMenuClickOnImageRotationRunsTheTurnThroughTheFrame) {
    const auto out = dir / "clicked.png", expected = dir / "expected.png";
    // Image (title centred at 146), its Image Rotation submenu, then 90° Clockwise.
    const test::SnapshotShot run = test::snapshot_run_in(dir, {in.string(), "--lang", "en", "--size", "900x600", "--click", "146,10",
                                               "--click", "172,183", "--click", "383,201", "--export", out.string()});
    ASSERT_EQ(run.run.exit_code, 0) << run.run.err;
    EXPECT_EQ(number_of(run.state, "width"), 200u);
    EXPECT_EQ(number_of(run.state, "height"), 300u);
    // The same history label as in the run by command id shows that the three clicks reached the
    // same command.
    EXPECT_EQ(test::strings_at(run.state, "undo"), (std::vector<std::string>{"Rotate Canvas 90° CW"}));
    EXPECT_NE(text_of(run.state, "status"), "Not available in Orvane for Windows yet.");
    ASSERT_EQ(test::run_tool({"convert", in.string(), "-rotate", "90", expected.string()}).exit_code, 0);
    EXPECT_EQ(differing_pixels(out, expected), "0");
}

TEST_F(CanvasCommandsSnapshot, AnAdjustmentWithParametersChangesNothingUntilItsDialogIsConfirmed) {
    const auto out = dir / "levels.png";
    const test::SnapshotShot run = test::snapshot_run_in(dir, {in.string(), "--lang", "en", "--action", "image.adjust.levels", "--export",
                                     out.string()});
    ASSERT_EQ(run.run.exit_code, 0) << run.run.err;
    // The state names the open dialog by the id of the command that asked for it. The export is
    // made while that dialog is still waiting, so the picture must equal the input and the history
    // must be empty.
    EXPECT_EQ(text_of(run.state, "dialog"), "image.adjust.levels");
    EXPECT_EQ(test::strings_at(run.state, "undo"), std::vector<std::string>{});
    EXPECT_EQ(differing_pixels(out, in), "0");
}

}  // namespace
}  // namespace orvane
