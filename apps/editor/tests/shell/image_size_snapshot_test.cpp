// Image Size and Canvas Size reached from windowless runs: their dialogs open with the
// canvas size and Enter commits through the dialog rows; at the current size nothing is
// recorded and the picture is unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "base/json/json_value.h"
#include "case_name.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

class ImageSizeShots : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("image-size-shots");
        in = dir / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "48x32", "gradient:rgb(30,60,200)-rgb(240,180,20)", "-depth", "8",
                                  "PNG32:" + in.string()})
                      .exit_code,
                  0);
    }
    std::filesystem::path dir, in;
};

TEST_P(ImageSizeShots, EnterAtTheCurrentSizeRecordsNothingAndRaisesNoAlert) {
    const auto out = dir / "out.png";
    const test::SnapshotShot r =
        test::snapshot_run({in.string(), "--lang", "en", "--action", GetParam(), "--key", "Enter", "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "alerts"), Names{});
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{});
    EXPECT_EQ(test::differing_pixels(out, in), "0");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ImageSizeShots, ::testing::Values("image.size", "image.canvas_size"));

// The picture the Canvas Size cases open: 48 × 32.
std::filesystem::path small_picture(const std::string& folder) {
    const auto in = test::scratch_folder(folder) / "in.png";
    test::run_tool({"convert", "-size", "48x32", "gradient:rgb(30,60,200)-rgb(240,180,20)", "-depth", "8", "PNG32:" + in.string()});
    return in;
}

struct RelativeCase {
    const char* what;
    std::vector<std::string> steps;              // after Canvas Size opened in a 1280 × 800 window
    std::map<std::string, std::string> values;   // the open dialog's values (none: the dialog closed)
    std::map<std::string, std::string> keys;     // other snapshot keys
};

void PrintTo(const RelativeCase& c, std::ostream* os) { *os << c.what; }

class CanvasSizeRelative : public ::testing::TestWithParam<RelativeCase> {};

// Ticking Relative turns the fields into the change of size, so the canvas asked for stays
// the same until a field is edited; clearing it turns them back.
TEST_P(CanvasSizeRelative, TheFieldsKeepAskingForTheSameCanvas) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const RelativeCase& c = GetParam();
    const auto in = small_picture("canvas-size-relative");
    std::vector<std::string> args = {in.string(), "--lang", "en", "--size", "1280x800", "--then-action", "image.canvas_size"};
    args.insert(args.end(), c.steps.begin(), c.steps.end());
    const test::SnapshotShot r = test::snapshot_run(args);
    test::expect_snapshot_keys(r, c.keys);
    const JsonValue* values = test::state_key(r.state, "dialog_values");
    for (const auto& [key, expected] : c.values) {
        const JsonValue* v = values && values->kind() == JsonValue::Kind::Object ? values->find(key) : nullptr;
        EXPECT_EQ(v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>", expected) << key << "\n" << r.run.out;
    }
}

const char* const kRelativeBox = "428,348";
const char* const kWidthField = "669,301";

INSTANTIATE_TEST_SUITE_P(
    Clicks, CanvasSizeRelative,
    ::testing::Values(
        RelativeCase{"ticked", {"--click", kRelativeBox},
                     {{"relative", "1.0"}, {"width", "0.0"}, {"height", "0.0"}},
                     {{"dialog", "\"image.canvas_size\""}}},
        RelativeCase{"ticked and cleared", {"--click", kRelativeBox, "--click", kRelativeBox},
                     {{"relative", "0.0"}, {"width", "48.0"}, {"height", "32.0"}}, {}},
        RelativeCase{"ticked then 16 more pixels wide",
                     {"--click", kRelativeBox, "--double-click", kWidthField, "--key", "a,c", "--type", "16", "--key", "Enter"},
                     {}, {{"dialog", "null"}, {"width", "64"}, {"height", "32"}, {"undo", "[\"Canvas Size\"]"}}},
        RelativeCase{"ticked and OK", {"--click", kRelativeBox, "--key", "Enter"}, {},
                     {{"dialog", "null"}, {"width", "48"}, {"height", "32"}, {"undo", "[]"}}}),
    [](const ::testing::TestParamInfo<RelativeCase>& info) { return test::case_name(info.param.what); });

}  // namespace
}  // namespace orvane
