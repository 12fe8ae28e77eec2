// Edit > Content-Aware Fill end to end: a package with a selection saved by the core
// driver, opened in a windowless run and filled by the command's id, exports the same
// picture as the driver's own fill of it, with one "Content-Aware Fill" undo step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"
#include "support/program_paths.h"

namespace orvane {
namespace {

using test::differing_pixels;

// Runs the core driver on `in` with the steps (a JSON list) and saves the package.
void drive_and_save(const std::filesystem::path& dir, const std::filesystem::path& in, const std::string& steps,
                    const std::filesystem::path& package) {
    const auto script = dir / (package.stem().string() + ".json");
    test::write_text(script, steps);
    const test::ToolRun run =
        test::run_tool({test::core_driver_program(), in.string(), "--script", script.string(), "--save", package.string()});
    ASSERT_EQ(run.exit_code, 0) << run.out;
    ASSERT_NE(run.out.find("\"saved\": true"), std::string::npos) << run.out;
}

TEST(ContentAwareFillSnapshot, TheCommandFillsTheSavedSelectionAsTheDriverDoes) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("content_aware_fill");
    // Vertical stripes, eight pixels a period, with a red blot over a 24 px square.
    std::string stripes;
    for (int x = 0; x < 200; x += 8) stripes += "rectangle " + std::to_string(x) + ",0 " + std::to_string(x + 3) + ",149 ";
    const auto holed_png = dir / "holed.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "200x150", "xc:rgb(26,51,153)", "-fill", "rgb(230,204,77)", "-draw",
                              stripes, "-fill", "red", "-draw", "rectangle 80,60 103,83", "-depth", "8",
                              "PNG32:" + holed_png.string()})
                  .exit_code,
              0);
    const std::string select = R"({"call": "rect", "x": 80, "y": 60, "w": 24, "h": 24})";
    const auto holed = dir / "holed.orvane", filled = dir / "filled.orvane";
    drive_and_save(dir, holed_png, "[" + select + "]", holed);
    drive_and_save(dir, holed_png, "[" + select + R"(, {"call": "content_aware_fill"}])", filled);

    const auto out = dir / "out.png", expected = dir / "expected.png";
    const test::SnapshotShot run = test::snapshot_run_in(
        dir, {holed.string(), "--lang", "en", "--action", "edit.content_aware_fill", "--export", out.string()});
    ASSERT_EQ(run.run.exit_code, 0) << run.run.err;
    ASSERT_FALSE(test::strings_at(run.state, "undo").empty());
    EXPECT_EQ(test::strings_at(run.state, "undo").back(), "Content-Aware Fill");
    const test::SnapshotShot reference = test::snapshot_run_in(dir, {filled.string(), "--lang", "en", "--export", expected.string()});
    ASSERT_EQ(reference.run.exit_code, 0) << reference.run.err;
    EXPECT_EQ(differing_pixels(out, expected), "0");
    // The blot is gone: the filled square differs from the holed picture.
    EXPECT_NE(differing_pixels(out, holed_png), "0");
}

}  // namespace
}  // namespace orvane
