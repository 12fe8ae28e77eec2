// Invert, the layer toggles and Color Lookup reached from windowless runs: the undo list
// and locks they leave in the snapshot, and the exported pixels against ImageMagick and
// a numpy port of the look.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

// The Debian interpreter, whose numpy and PIL the install script provides.
constexpr const char* kPython = "/usr/bin/python3";

// Gives an empty list when the state is not an object, has no "locks" or holds something else
// there, and an entry that is not a boolean counts as false. A broken snapshot then fails the
// comparison in the test instead of the lookup here.
std::vector<bool> locks_of(const JsonValue& state) {
    std::vector<bool> out;
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find("locks") : nullptr;
    if (v && v->kind() == JsonValue::Kind::Array)
        for (const JsonValue& e : v->as_array()) out.push_back(e.kind() == JsonValue::Kind::Bool && e.as_bool());
    return out;
}

// Each test gets a fresh fixture with one input picture, and run() starts the program on that
// picture, so no edit carries over from one run to the next.
class ColourOperationShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("colour-operation-shots");
        in = dir / "in.png";
        // Two 48x16 gradients stacked into one 48x32 picture: a colour ramp above, black to white
        // below. The grey half takes every look and inversion to both ends of the range.
        ASSERT_EQ(test::run_tool({"convert", "-size", "48x16", "gradient:rgb(30,60,200)-rgb(240,180,20)", "(", "-size",
                                  "48x16", "gradient:black-white", ")", "-append", "-depth", "8", "PNG32:" + in.string()})
                      .exit_code,
                  0);
    }
    test::SnapshotShot run(const std::vector<std::string>& steps, const std::filesystem::path& out) {
        std::vector<std::string> args{in.string(), "--lang", "en"};
        args.insert(args.end(), steps.begin(), steps.end());
        // English is fixed above because the tests compare undo labels and alerts word for word;
        // the export goes last, after the steps whose result it should show.
        args.insert(args.end(), {"--export", out.string()});
        return test::snapshot_run(args);
    }
    std::filesystem::path dir, in;
};

TEST_F(ColourOperationShots, InvertOnceNegatesAndTwiceGivesThePictureBack) {
    const auto once = dir / "once.png", twice = dir / "twice.png", negated = dir / "negated.png";
    const test::SnapshotShot one = run({"--action", "image.adjust.invert"}, once);
    ASSERT_EQ(one.run.exit_code, 0) << one.run.err;
    EXPECT_EQ(test::strings_at(one.state, "undo"), Names{"Invert"});
    // The negation is limited to the colour channels so that the alpha of the PNG32 input stays as
    // it was.
    ASSERT_EQ(test::run_tool({"convert", in.string(), "-channel", "RGB", "-negate", "PNG32:" + negated.string()}).exit_code,
              0);
    EXPECT_EQ(test::differing_pixels(once, negated), "0");

    const test::SnapshotShot two = run({"--action", "image.adjust.invert", "--action", "image.adjust.invert"}, twice);
    ASSERT_EQ(two.run.exit_code, 0) << two.run.err;
    EXPECT_EQ(test::strings_at(two.state, "undo"), (Names{"Invert", "Invert"}));
    // Inverting 8-bit values is exact, 255 - (255 - 30) = 30, so not one pixel may differ. The
    // undo list still keeps both entries; they do not cancel out.
    EXPECT_EQ(test::differing_pixels(twice, in), "0");
}

TEST_F(ColourOperationShots, InvertOnAGroupSaysSoAndRecordsNothing) {
    const test::SnapshotShot r = run({"--action", "layer.new.group", "--action", "image.adjust.invert"}, dir / "g.png");
    // A refused command is not a failed run: the exit code stays 0 and the refusal shows up as an
    // alert, with the group's own entry alone in the undo list.
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{"Add Group 1"});
    EXPECT_EQ(test::strings_at(r.state, "alerts"), Names{"The target layer is a group"});
}

TEST_F(ColourOperationShots, HideAndLockToggleUnderOneLabelEachWay) {
    const auto shown = dir / "shown.png";
    const test::SnapshotShot hide = run({"--action", "layer.hide", "--action", "layer.hide"}, shown);
    ASSERT_EQ(hide.run.exit_code, 0) << hide.run.err;
    // Showing the layer again is recorded under "Hide Layer" too, so the label does not tell the
    // direction; the unchanged export does.
    EXPECT_EQ(test::strings_at(hide.state, "undo"), (Names{"Hide Layer", "Hide Layer"}));
    EXPECT_EQ(test::differing_pixels(shown, in), "0");

    const test::SnapshotShot lock = run({"--action", "layer.lock"}, dir / "locked.png");
    ASSERT_EQ(lock.run.exit_code, 0) << lock.run.err;
    EXPECT_EQ(test::strings_at(lock.state, "undo"), Names{"Lock Layer"});
    // The command sets the last of the four flags and leaves the other three alone.
    EXPECT_EQ(locks_of(lock.state), (std::vector<bool>{false, false, false, true}));
    const test::SnapshotShot unlock = run({"--action", "layer.lock", "--action", "layer.lock"}, dir / "unlocked.png");
    EXPECT_EQ(test::strings_at(unlock.state, "undo"), (Names{"Lock Layer", "Lock Layer"}));
    // Four false flags, not an empty list: a snapshot without "locks" would not pass as unlocked.
    EXPECT_EQ(locks_of(unlock.state), (std::vector<bool>{false, false, false, false}));
}

// Warm Film at full amount, as numpy sees it: within one 8-bit level of the export.
constexpr const char* kWarmFilmCheck = R"(
import sys
import numpy as np
from PIL import Image
src = np.asarray(Image.open(sys.argv[1]).convert('RGB'), dtype=np.float32) / 255
out = np.asarray(Image.open(sys.argv[2]).convert('RGB'), dtype=np.float32)
def soft(x, k):
    return ((3 - 2 * x) * x * x - x) * k + x
R, G, B = src[..., 0], src[..., 1], src[..., 2]
look = np.stack([soft(np.clip(1.06 * R + 0.02, 0, 1), 0.3), soft(np.clip(1.01 * G, 0, 1), 0.3),
                 soft(np.clip(0.88 * B, 0, 1), 0.3)], axis=-1)
print(float(np.abs(np.clip(look, 0, 1) * 255 - out).max()))
)";

TEST_F(ColourOperationShots, ColorLookupCommitsTheFirstLookFromItsDialog) {
    ORVANE_REQUIRE_PEER(test::tool_answers({kPython, "-c", "import numpy, PIL"}, "python3-numpy python3-pil"));
    const auto out = dir / "warm.png";
    const test::SnapshotShot open = run({"--action", "image.adjust.color_lookup"}, dir / "open.png");
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    const JsonValue* dialog = open.state.find("dialog");
    ASSERT_TRUE(dialog && dialog->kind() == JsonValue::Kind::String);
    EXPECT_EQ(dialog->as_string(), "image.adjust.color_lookup");
    // Opening the dialog records nothing; the undo entry comes with Enter in the second run.
    EXPECT_EQ(test::strings_at(open.state, "undo"), Names{});

    const test::SnapshotShot r = run({"--action", "image.adjust.color_lookup", "--key", "Enter"}, out);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{"Color Lookup"});
    // A white pixel, for example: blue becomes 0.88, soft() lifts it to about 0.904, and times 255
    // that is 230.5, so an export of 230 or 231 passes.
    const test::ToolRun check = test::run_tool({kPython, "-c", kWarmFilmCheck, in.string(), out.string()});
    // Checked before the number is read, since std::stod throws when a failed script printed none.
    ASSERT_EQ(check.exit_code, 0) << check.err;
    EXPECT_LE(std::stod(check.out), 1.0) << check.out;
}

}  // namespace
}  // namespace orvane
