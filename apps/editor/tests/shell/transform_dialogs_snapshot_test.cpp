// The transform dialogs reached from windowless runs with typed values: the first number
// field of an operation dialog takes the keys with its text selected, Tab walks to the
// next field, Enter commits. The layer's opaque box in the export shows the transform.
#include <gtest/gtest.h>

#include <filesystem>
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

struct TransformCase {
    const char* what;
    std::vector<std::string> steps;  // "type:…", "key:…", "then:<id>"; the first is the dialog id
    Names undo;
    const char* opaque_box;  // ImageMagick's geometry of the pixels above half alpha
};

class TransformDialogShots : public ::testing::TestWithParam<TransformCase> {};

// The box of the export's pixels whose alpha is above one half, as "WxH+X+Y".
std::string opaque_box(const std::filesystem::path& picture) {
    // A one-pixel clear border gives the trim a corner to compare with; the offsets then
    // count from that border.
    const test::ToolRun r = test::run_tool({"convert", picture.string(), "-alpha", "extract", "-threshold", "50%",
                                            "-bordercolor", "black", "-border", "1", "-format", "%@", "info:"});
    return r.out;
}

TEST_P(TransformDialogShots, TypedValuesCommitOneStep) {
    const TransformCase& c = GetParam();
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("transform-dialogs");
    const auto in = dir / "in.png", out = dir / "out.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "64x48", "gradient:red-blue", "-fill", "lime", "-draw",
                              "rectangle 10,10 30,20", "-depth", "8", "PNG32:" + in.string()})
                  .exit_code,
              0);
    std::vector<std::string> args{in.string(), "--lang", "en", "--action", c.steps.front()};
    for (size_t i = 1; i < c.steps.size(); ++i) {
        const std::string& s = c.steps[i];
        if (s.starts_with("type:")) args.insert(args.end(), {"--type", s.substr(5)});
        else if (s.starts_with("key:")) args.insert(args.end(), {"--key", s.substr(4)});
        else args.insert(args.end(), {"--then-action", s.substr(5)});
    }
    args.insert(args.end(), {"--export", out.string()});
    const test::SnapshotShot r = test::snapshot_run(args);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), c.undo);
    EXPECT_EQ(test::strings_at(r.state, "alerts"), Names{});
    EXPECT_EQ(opaque_box(out), c.opaque_box);
    if (c.undo.empty()) {
        EXPECT_EQ(test::differing_pixels(out, in), "0");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Snapshot, TransformDialogShots,
    ::testing::Values(
        // Free Transform starts the live box on the canvas (its drags are tested with the
        // transform tools): Enter on the untouched box and Escape record nothing.
        TransformCase{"free transform at its defaults", {"edit.free_transform", "key:Enter"}, {}, "64x48+1+1"},
        TransformCase{"free transform typed away", {"edit.free_transform", "type:50", "key:Escape"}, {}, "64x48+1+1"},
        // Ten seams fewer, the narrower picture centred on the canvas.
        TransformCase{"content-aware scale", {"edit.content_aware_scale", "type:54", "key:Enter"},
                      {"Content-Aware Scale"}, "54x48+6+1"},
        // 45°: the canvas grows to hold the turned picture, its corners in the
        // background colour.
        TransformCase{"rotate canvas by an angle", {"image.rotate.arbitrary", "type:45", "key:Enter"},
                      {"Rotate Canvas"}, "80x80+1+1"}),
    test::NameFromWhat());

}  // namespace
}  // namespace orvane
