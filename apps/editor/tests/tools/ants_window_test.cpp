// The marching ants in a window under Xvfb: round a whole-document selection they show
// white and black along the document's edge and move from one screen to the next, while
// the picture within, repainted beneath them each step, stays the document's own grey.
// The test starts itself again under xvfb-run; the child plays the script and reads the
// screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "AntsWindow.TheAntsMoveRoundTheEdgeOverAnUnchangedPicture";
constexpr const char* kChildVariable = "ORVANE_ANTS_WINDOW_DIR";
constexpr uint32_t kGrey = 0x808080;

struct Box {
    uint32_t x0 = UINT32_MAX, y0 = UINT32_MAX, x1 = 0, y1 = 0;  // [x0, x1) × [y0, y1)
};

// The box of the document on the screen: the rows and columns mostly of its grey (other
// pixels of that grey, such as the Layers panel's thumbnail, are few in any one line).
Box grey_box(const test::FramePixels& shot) {
    std::vector<uint32_t> per_row(shot.height, 0), per_column(shot.width, 0);
    for (uint32_t y = 0; y < shot.height; ++y)
        for (uint32_t x = 0; x < shot.width; ++x)
            if (shot.at(x, y) == kGrey) ++per_row[y], ++per_column[x];
    Box b;
    for (uint32_t y = 0; y < shot.height; ++y)
        if (per_row[y] > 300) b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y + 1);
    for (uint32_t x = 0; x < shot.width; ++x)
        if (per_column[x] > 200) b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x + 1);
    return b;
}

bool bright(uint32_t c) { return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 && (c & 0xFF) > 200; }

void window_run(const std::filesystem::path& dir) {
    const auto picture = dir / "grey.png";
    ASSERT_TRUE(test::write_solid_png(picture, 400, 300, kGrey));
    const auto selected = dir / "selected.json", done = dir / "done.json";
    std::filesystem::create_directories(dir / "run");
    test::WindowedRun run({.dir = dir / "run",
                           .script = "wait 4000\nthen-action view.actual_pixels\nwait 1000\nthen-action select.all\n"
                                     "wait 1500\nstate " + selected.string() + "\nwait 8000\nstate " + done.string() +
                                     "\nwait 500\nquit\n",
                           .args = {picture.string(), "--lang", "en"}});
    ASSERT_TRUE(run.wait_for(selected, 600, 1000));
    const auto shot = [&](int i) {
        const auto png = dir / ("ants-" + std::to_string(i) + ".png");
        return test::screen_shot("PNG32:" + png.string()) ? test::read_frame_pixels(png) : test::FramePixels{};
    };
    const test::FramePixels first = shot(0);
    ASSERT_GT(first.width, 0u);
    const Box b = grey_box(first);
    ASSERT_TRUE(b.x1 > b.x0 && b.x1 - b.x0 > 390 && b.x1 - b.x0 <= 402) << "the document shows at 100 %";
    ASSERT_TRUE(b.y1 > b.y0 && b.y1 - b.y0 > 290 && b.y1 - b.y0 <= 302);
    // The edge: two pixels either side of the grey box's border.
    const auto on_edge = [&](uint32_t x, uint32_t y) {
        const bool outer = x + 2 >= b.x0 && x < b.x1 + 2 && y + 2 >= b.y0 && y < b.y1 + 2;
        const bool inner = x >= b.x0 + 2 && x + 2 < b.x1 && y >= b.y0 + 2 && y + 2 < b.y1;
        return outer && !inner;
    };
    const auto inside = [&](uint32_t x, uint32_t y) { return x >= b.x0 + 3 && x + 3 < b.x1 && y >= b.y0 + 3 && y + 3 < b.y1; };
    size_t white = 0, inside_not_grey = 0;
    for (uint32_t y = b.y0 - std::min(b.y0, 2u); y < b.y1 + 2; ++y)
        for (uint32_t x = b.x0 - std::min(b.x0, 2u); x < b.x1 + 2; ++x) {
            if (on_edge(x, y)) white += bright(first.at(x, y));
            else if (inside(x, y)) inside_not_grey += first.at(x, y) != kGrey;
        }
    EXPECT_GE(white, 100u) << "the ants' white shows along the edge";
    EXPECT_EQ(inside_not_grey, 0u) << "the picture beneath the ants is the document's";
    // Screens a few ant steps after the first (they step every eighth of a second) until one
    // shows them moved. The dashes repeat every eight steps, so a screen a whole second after
    // the first shows them where they were: on a busy machine a screen shot takes long enough
    // for two of them 370 ms apart to be that far apart, hence more than two.
    size_t moved = 0, inside_changed = 0;
    for (int i = 1; i <= 6 && moved < 50u && !std::filesystem::exists(done); ++i) {
        test::pause_ms(370);
        const test::FramePixels later = shot(i);
        ASSERT_EQ(later.width, first.width);
        moved = 0;
        for (uint32_t y = b.y0 - std::min(b.y0, 2u); y < b.y1 + 2; ++y)
            for (uint32_t x = b.x0 - std::min(b.x0, 2u); x < b.x1 + 2; ++x) {
                if (on_edge(x, y)) moved += first.at(x, y) != later.at(x, y);
                else if (inside(x, y)) inside_changed += first.at(x, y) != later.at(x, y);
            }
    }
    ASSERT_TRUE(run.wait_for(done, 900, 0));
    EXPECT_GE(moved, 50u) << "the ants moved between the screens";
    EXPECT_EQ(inside_changed, 0u) << "the picture beneath the ants stays as it was";
    EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
}

TEST(AntsWindow, TheAntsMoveRoundTheEdgeOverAnUnchangedPicture) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "ants-window");
}

}  // namespace
}  // namespace orvane
