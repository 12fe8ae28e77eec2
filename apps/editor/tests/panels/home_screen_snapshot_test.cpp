// The home screen in windowless runs at 1280 × 800 with no document: recent files as
// tiles with their pictures, the order button, the filter, the list view, and a click
// that opens a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string pixel(const fs::path& png, int x, int y) {
    return test::run_tool({"/usr/bin/convert", png.string(), "-format",
                           "%[hex:p{" + std::to_string(x) + "," + std::to_string(y) + "}]", "info:"})
        .out.substr(0, 6);
}

// b.jpg's green, within what its JPEG coding moves.
bool green(const std::string& hex) {
    if (hex.size() != 6) return false;
    const int r = std::stoi(hex.substr(0, 2), nullptr, 16), g = std::stoi(hex.substr(2, 2), nullptr, 16),
              b = std::stoi(hex.substr(4, 2), nullptr, 16);
    return r < 16 && g > 240 && b < 16;
}

using test::key_text;

// Where things are with no document at this size: the recent files start at x 338, the
// tiles' tops at y 154, 266 + 32 apart.
constexpr int kTileX = 338, kTileY = 154, kTileStep = 298;
const char* kOrderButton = "508,117";
const char* kFilterField = "1120,117";
const char* kListButton = "1231,77";

class HomeScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
        dir = test::scratch_folder("home-screen");
        // Newest first: b.jpg (green), the deleted gone.png, photo.png (blue, 256 × 128).
        ASSERT_EQ(test::run_tool({"/usr/bin/convert", "-size", "256x128", "xc:#0000FF", "PNG24:" + (dir / "photo.png").string()}).exit_code, 0);
        ASSERT_EQ(test::run_tool({"/usr/bin/convert", "-size", "100x100", "xc:#00FF00", (dir / "b.jpg").string()}).exit_code, 0);
    }
    test::SnapshotShot shot(std::vector<std::string> steps) {
        std::vector<std::string> args = {"--lang", "en", "--size", "1280x800", "--recent", (dir / "photo.png").string(),
                                         "--recent", (dir / "gone.png").string(), "--recent", (dir / "b.jpg").string()};
        args.insert(args.end(), steps.begin(), steps.end());
        test::SnapshotShot s = test::snapshot_run(args);
        EXPECT_EQ(s.run.exit_code, 0) << s.run.err;
        return s;
    }
    fs::path dir;
};


TEST_F(HomeScreen, TilesShowTheExistingFilesNewestFirstWithTheirPicturesFitted) {
    const fs::path png = shot({}).picture;
    EXPECT_TRUE(green(pixel(png, kTileX + 133, kTileY + 133))) << pixel(png, kTileX + 133, kTileY + 133);  // b.jpg
    EXPECT_EQ(pixel(png, kTileX + kTileStep + 133, kTileY + 133), "0000FF");  // photo.png
    EXPECT_EQ(pixel(png, kTileX + 2 * kTileStep + 133, kTileY + 133), "0F0F0F");  // gone.png is not shown
    // 256 × 128 drawn 248 × 124, 9 px in from the square's sides and 71 from its top.
    const int x = kTileX + kTileStep;
    EXPECT_EQ(pixel(png, x + 9, kTileY + 71), "0000FF");
    EXPECT_EQ(pixel(png, x + 256, kTileY + 194), "0000FF");
    EXPECT_EQ(pixel(png, x + 8, kTileY + 100), "262626");
    EXPECT_EQ(pixel(png, x + 257, kTileY + 100), "262626");
    EXPECT_EQ(pixel(png, x + 100, kTileY + 70), "262626");
    EXPECT_EQ(pixel(png, x + 100, kTileY + 195), "262626");
}

TEST_F(HomeScreen, TheOrderButtonAndTheFilterChangeWhatIsShown) {
    const fs::path oldest_first = shot({"--click", kOrderButton, "--hover", "640,700"}).picture;
    EXPECT_EQ(pixel(oldest_first, kTileX + 133, kTileY + 133), "0000FF");
    EXPECT_TRUE(green(pixel(oldest_first, kTileX + kTileStep + 133, kTileY + 133))) << pixel(oldest_first, kTileX + kTileStep + 133, kTileY + 133);
    const fs::path filtered = shot({"--click", kFilterField, "--type", "PNG", "--hover", "640,700"}).picture;
    EXPECT_EQ(pixel(filtered, kTileX + 133, kTileY + 133), "0000FF");
    EXPECT_EQ(pixel(filtered, kTileX + kTileStep + 133, kTileY + 133), "0F0F0F");
    const fs::path none = shot({"--click", kFilterField, "--type", "nothing like it", "--hover", "640,700"}).picture;
    EXPECT_EQ(pixel(none, kTileX + 133, kTileY + 133), "0F0F0F");
}

TEST_F(HomeScreen, TheListViewHasRowsOfFiftyTwoPixels) {
    const fs::path png = shot({"--click", kListButton, "--hover", "640,700"}).picture;
    // Each row's 40 × 40 box at (6, 6) with the picture fitted to 38 × 38 in it.
    EXPECT_TRUE(green(pixel(png, kTileX + 26, kTileY + 26))) << pixel(png, kTileX + 26, kTileY + 26);
    EXPECT_EQ(pixel(png, kTileX + 26, kTileY + 52 + 26), "0000FF");
    EXPECT_EQ(pixel(png, kTileX + 26, kTileY + 52 + 10), "262626");  // 38 × 19: box above the picture
    EXPECT_EQ(pixel(png, kTileX + 26, kTileY + 2 * 52 + 26), "0F0F0F");
}

TEST_F(HomeScreen, AClickOnATileOpensItsFile) {
    const test::SnapshotShot opened =
        shot({"--click", std::to_string(kTileX + kTileStep + 133) + "," + std::to_string(kTileY + 133)});
    EXPECT_EQ(key_text(opened.state, "documents"), "1");
    EXPECT_EQ(key_text(opened.state, "document"), "\"photo\"");
    EXPECT_EQ(key_text(opened.state, "home"), "false");
}

}  // namespace
}  // namespace orvane
