// The Patterns tab in a windowless run: a pattern's tile shows the whole pattern, its
// larger side across the square and the smaller one repeated, not its top-left corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "support/frame_pixels.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The colour group's Patterns tab at the default 1440 × 900 window.
constexpr const char* kPatternsTab = "1366,65";
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// 200 × 100: the left half red, the right half blue.
bool write_halves(const fs::path& path) {
    constexpr uint32_t w = 200, h = 100;
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 255);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = x < w / 2 ? 255 : 0, p[1] = 0, p[2] = x < w / 2 ? 0 : 255;
        }
    return test::write_rgba_png(path, w, h, rgba);
}

TEST(PatternTiles, TheTileShowsTheWholePatternItsLongerSideAcrossTheSquare) {
    const fs::path dir = test::scratch_folder("pattern-tile");
    ASSERT_TRUE(write_halves(dir / "in.png"));
    const test::ProgramRun r = test::run_program(
        {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"},
        {(dir / "in.png").string(), "--lang", "en", "--then-action", "edit.define_pattern", "--type", "Halves", "--key",
         "Enter", "--click", kPatternsTab, "--snapshot", (dir / "s.png").string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto state = parse_json<JsonValue>(r.out);
    ASSERT_TRUE(state);
    ASSERT_EQ(test::key_text(*state, "color_tab"), "3");
    ASSERT_NE(test::key_text(*state, "patterns").find("\"Halves\""), std::string::npos);
    const test::FramePixels p = test::read_frame_pixels(dir / "s.png");
    ASSERT_EQ(p.width, 1440u);
    // The tile (above the Layers panel, where the document's own thumbnail is): the red
    // half as many pixels as the blue one and wholly left of it. The top-left corner
    // alone would be all red.
    const uint32_t x0 = p.width - 290, y0 = 60, y1 = 400;
    uint32_t red_right = 0, blue_left = p.width;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < p.width; ++x) {
            if (p.at(x, y) == kRed) red_right = std::max(red_right, x);
            if (p.at(x, y) == kBlue) blue_left = std::min(blue_left, x);
        }
    const size_t red = p.count(kRed, x0, y0, p.width, y1), blue = p.count(kBlue, x0, y0, p.width, y1);
    EXPECT_GT(red, 100u);
    EXPECT_EQ(blue, red);
    EXPECT_LT(red_right, blue_left);
}

}  // namespace
}  // namespace orvane
