// The caption buttons at the top right of a windowless frame (1280 × 800): Minimize's
// hover fill, and the middle button turning between Maximize and Restore Down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// The pixel's colour as "RRGGBB", read by ImageMagick.
std::string pixel(const std::filesystem::path& png, int x, int y) {
    const test::ToolRun r = test::run_tool(
        {"/usr/bin/convert", png.string(), "-format", "%[hex:p{" + std::to_string(x) + "," + std::to_string(y) + "}]",
         "info:"});
    return r.out.substr(0, 6);
}

// Each button is 46 px wide, the three flush with the right edge; 24 px high.
constexpr int kRight = 1280;
int button_centre(int k) { return kRight - 138 + 23 + 46 * k; }

test::SnapshotShot shot(std::vector<std::string> steps) {
    std::vector<std::string> args = {"--lang", "en", "--size", "1280x800"};
    args.insert(args.end(), steps.begin(), steps.end());
    test::SnapshotShot s = test::snapshot_run(args);
    EXPECT_EQ(s.run.exit_code, 0) << s.run.err;
    return s;
}

std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// (Close's red and white cross: icon_frames_snapshot_test.)
TEST(CaptionButtons, HoveringMinimizeFillsItDarkAndLeavesCloseUnfilled) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    const test::SnapshotShot minimise = shot({"--hover", at(button_centre(0), 12)});
    EXPECT_EQ(pixel(minimise.picture, kRight - 136, 3), "292929");
    EXPECT_NE(pixel(minimise.picture, kRight - 44, 3), "C42B1C");
    EXPECT_NE(pixel(minimise.picture, kRight - 90, 3), "292929");
}

TEST(CaptionButtons, TheMiddleButtonTurnsBetweenMaximizeAndRestoreDown) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    const auto crop = [](const std::filesystem::path& png, const std::string& name) {
        const auto out = png.parent_path() / name;
        EXPECT_EQ(test::run_tool({"/usr/bin/convert", png.string(), "-crop",
                                  "30x20+" + std::to_string(button_centre(1) - 15) + "+2", "+repage", "-depth", "8",
                                  "rgba:" + out.string()})
                      .exit_code,
                  0);
        return test::read_text(out);
    };
    // The pointer rests away from the buttons so that no hover fill is in the picture.
    const std::string away = at(640, 400);
    const std::string maximised = crop(shot({"--hover", away}).picture, "a.rgba");
    const std::string restored = crop(shot({"--click", at(button_centre(1), 12), "--hover", away}).picture, "b.rgba");
    const std::string again =
        crop(shot({"--click", at(button_centre(1), 12), "--click", at(button_centre(1), 12), "--hover", away}).picture,
             "c.rgba");
    ASSERT_FALSE(maximised.empty());
    EXPECT_NE(maximised, restored) << "Restore Down's two boxes become Maximize's one";
    EXPECT_EQ(maximised, again);
}

}  // namespace
}  // namespace orvane
