// The Gradients tab in windowless runs: each gradient of a group is a 36-px square over
// the checkerboard, 4 px from the next, and a click on a square picks that gradient.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json_tree.h"
#include "support/frame_pixels.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The tab strip of the colour group at the default 1440 × 900 window.
constexpr const char* kGradientsTab = "1305,65";
constexpr uint32_t kCheckGround = 0x999999, kCheck = 0xD9D9D9;

struct CellsRun {
    test::FramePixels picture;
    JsonValue state;
};

CellsRun run_with(const fs::path& dir, const std::vector<std::string>& steps) {
    std::vector<std::string> args{(dir / "in.png").string(), "--lang", "en", "--click", kGradientsTab};
    args.insert(args.end(), steps.begin(), steps.end());
    args.insert(args.end(), {"--snapshot", (dir / "s.png").string()});
    const test::ProgramRun r = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    auto tree = parse_json<JsonValue>(r.out);
    return {test::read_frame_pixels(dir / "s.png"), tree ? *tree : JsonValue()};
}

// Runs of pixels that differ from `ground` along a line: (first, length).
std::vector<std::pair<uint32_t, uint32_t>> runs(const std::vector<uint32_t>& line, uint32_t ground, uint32_t origin) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t i = 0; i < line.size(); ++i) {
        if (line[i] == ground) continue;
        if (!out.empty() && out.back().first + out.back().second == origin + i) ++out.back().second;
        else out.push_back({origin + i, 1});
    }
    return out;
}

TEST(GradientCells, EachGradientIsASquareOverTheCheckerboardFourPixelsFromTheNext) {
    const fs::path dir = test::scratch_folder("gradient-cells");
    ASSERT_TRUE(test::write_solid_png(dir / "in.png", 200, 150, 0x7890A0));
    const CellsRun shown = run_with(dir, {});
    ASSERT_EQ(test::key_text(shown.state, "color_tab"), "2");
    const test::FramePixels& p = shown.picture;
    ASSERT_EQ(p.width, 1440u);
    // The dock's column under the tab strip; the first check is the top of the Basics
    // group's transparent gradient (its clear end shows the bare checks).
    // The list's 14-px scroll bar is the colour body's right end, as the frame notes it.
    const auto body = test::noted_rect(shown.state, "color.body");
    ASSERT_GT(body[2], 14) << "the colour body is not noted";
    const uint32_t x0 = p.width - 270, x1 = uint32_t(body[2] - 14);
    uint32_t top = 0;
    for (uint32_t x = x0; x < x1; ++x) {
        uint32_t same = 0;  // a whole check's column, which no letter's edge gives
        for (uint32_t y = 80; y < 400; ++y) {
            const uint32_t c = p.at(x, y);
            same = c == kCheckGround || c == kCheck ? (same && p.at(x, y - 1) == c ? same + 1 : 1) : 0;
            if (same == 6) {
                if (!top || y - 5 < top) top = y - 5;
                break;
            }
        }
    }
    ASSERT_NE(top, 0u) << "no checkerboard under the gradients";
    // A column of the cells' band is ground when all its 36 rows are: a blend inside a
    // cell may meet the ground's grey on one row, never down a whole column.
    const uint32_t ground = p.at(x0, top + 18);
    std::vector<uint32_t> across;
    for (uint32_t x = x0; x < x1; ++x) {
        bool bare = true;
        for (uint32_t y = top; y < top + 36 && bare; ++y) bare = p.at(x, y) == ground;
        across.push_back(bare ? ground : ~ground);
    }
    const auto cells = runs(across, ground, x0);
    ASSERT_EQ(cells.size(), 3u) << "the three Basics gradients side by side";
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].second, 36u) << "cell " << i;
        if (i) {
            EXPECT_EQ(cells[i].first - (cells[i - 1].first + cells[i - 1].second), 4u) << "gap before " << i;
        }
    }
    // Down through the clear end of the transparent cell: 36 rows, then 4 px of ground.
    std::vector<uint32_t> down;
    const uint32_t column = cells[1].first + 33;
    for (uint32_t y = top - 2; y < top + 60; ++y) down.push_back(p.at(column, y));
    const auto tall = runs(down, ground, top - 2);
    ASSERT_FALSE(tall.empty());
    EXPECT_EQ(tall[0], (std::pair<uint32_t, uint32_t>{top, 36u}));

    // A click in the third square makes its gradient the Gradient tool's.
    const std::string at = std::to_string(cells[2].first + 18) + "," + std::to_string(top + 18);
    const CellsRun picked = run_with(dir, {"--click", at});
    EXPECT_EQ(test::key_text(picked.state, "tool"), "\"gradient\"");
    const JsonValue* gradient = test::state_key(picked.state, "gradient");
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(test::text_at(*gradient, "name"), "Black, White");
}

}  // namespace
}  // namespace orvane
