// A submenu of the bar's menus draws its entries in the menus' 13-px text, as the menu
// that opens it does: a hovered entry's fill is that text's line and the entry spacing
// tall in both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

// The run of `colour` in column x that holds row y, as its height.
uint32_t band_height(const test::FramePixels& p, uint32_t x, uint32_t y, uint32_t colour) {
    if (p.at(x, y) != colour) return 0;
    uint32_t top = y, bottom = y;
    while (top > 0 && p.at(x, top - 1) == colour) --top;
    while (bottom + 1 < p.height && p.at(x, bottom + 1) == colour) ++bottom;
    return bottom - top + 1;
}

TEST(SubmenuTextSize, ASubmenusEntriesAreAsTallAsTheMenusThatOpensIt) {
    const auto dir = test::scratch_folder("submenu-text-size");
    const auto in = dir / "in.png";
    ASSERT_TRUE(test::write_solid_png(in, 64, 48, 0x000000));
    // File's title centred at x 77; "Open Recent" is its fourth entry (17-px rows from 26),
    // and its submenu opens to the right of the 272-px menu with the recent files first.
    const std::vector<std::string> base = {in.string(), "--lang", "en", "--size", "900x600",
                                           "--recent", (dir / "one.png").string(), "--recent",
                                           (dir / "two.png").string(), "--click", "77,10"};
    const test::SnapshotShot bar = test::snapshot_run({in.string(), "--lang", "en", "--size", "900x600"});
    const JsonValue* xs = bar.state.find("menu_title_x");
    ASSERT_TRUE(xs && xs->as_array().size() > 1);
    ASSERT_EQ(xs->as_array()[1].as_number().as_f64(), 77.0) << "the File title moved";

    std::vector<std::string> top = base;
    top.insert(top.end(), {"--hover", "120,51"});
    const test::FramePixels menu = test::read_frame_pixels(test::snapshot_run(top).picture);
    const uint32_t entry = band_height(menu, 120, 51, 0x525252);
    EXPECT_EQ(entry, 17u);

    std::vector<std::string> sub = base;
    sub.insert(sub.end(), {"--hover", "120,85", "--hover", "420,90"});
    const test::FramePixels opened = test::read_frame_pixels(test::snapshot_run(sub).picture);
    // The parent's entry shows its submenu open; the submenu's hovered entry is as tall.
    EXPECT_EQ(band_height(opened, 280, 85, 0x464646), entry);
    EXPECT_EQ(band_height(opened, 420, 90, 0x525252), entry);
}

}  // namespace
}  // namespace orvane
