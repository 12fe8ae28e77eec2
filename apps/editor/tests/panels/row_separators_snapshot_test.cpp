// The #1E1E1E line under each Layers and Channels row lies on the row's own last pixel
// row, the whole width of the row, so the fill of a selected or hovered row below does not
// cover it; read from the drawn frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

constexpr uint32_t kRowSeparator = 0x1E1E1E, kSelectedFill = 0x3D3D3D, kHoverFill = 0x292929;

struct RowBox {
    uint32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

struct SeparatorCase {
    const char* name;
    std::vector<std::string> steps;  // pointer steps at the second row, as "--hover"/"--click"
    uint32_t second_row_fill;        // what fills the second row's first pixel row
};

// The separator of `row` and the fill of the row under it.
void expect_row_bottom(const test::FramePixels& f, const RowBox& row, uint32_t below_fill, const std::string& name) {
    const uint32_t width = row.right - row.left, x = row.right - 20;
    EXPECT_EQ(f.count(kRowSeparator, row.left, row.bottom - 1, row.right, row.bottom), size_t(width)) << name;
    EXPECT_EQ(f.at(x, row.bottom), below_fill) << name;
    EXPECT_NE(f.at(x, row.bottom - 2), kRowSeparator) << name;
}

// Two layers, the copy on top selected; its row is the one selected band in the dock.
TEST(RowSeparatorsSnapshot, LayerRowsKeepTheirLineAboveASelectedOrHoveredRow) {
    const auto dir = test::scratch_folder("layer-row-separators");
    const auto in = dir / "in.png";
    ASSERT_TRUE(test::write_solid_png(in, 60, 60, 0x3366CC));
    const std::vector<std::string> base = {in.string(), "--lang", "en", "--size", "1440x900",
                                           "--then-action", "layer.duplicate", "--key", "Enter"};
    const auto first = test::snapshot_run(base);
    ASSERT_EQ(first.run.exit_code, 0) << first.run.err;
    const test::FramePixels f0 = test::read_frame_pixels(first.picture);
    ASSERT_GT(f0.width, 0u);
    // The selected row: the first selected pixel down a column near the dock's right edge.
    RowBox top;
    const uint32_t probe = f0.width - 40;
    for (uint32_t y = f0.height / 2; y < f0.height && !top.top; ++y)
        if (f0.at(probe, y) == kSelectedFill) top.top = y;
    ASSERT_GT(top.top, 0u);
    top.left = top.right = probe;
    while (f0.at(top.left - 1, top.top + 1) == kSelectedFill) --top.left;
    while (f0.at(top.right, top.top + 1) == kSelectedFill) ++top.right;
    top.bottom = top.top + 40;
    const RowBox second{top.left, top.bottom, top.right, top.bottom + 40};
    // The eye column's divider: one column of #282828 at left + 28, rows top + 4 to bottom − 5.
    constexpr uint32_t kDivider = 0x282828;
    EXPECT_EQ(f0.count(kDivider, top.left + 28, top.top + 4, top.left + 29, top.bottom - 4), size_t(32));
    EXPECT_NE(f0.at(top.left + 28, top.top + 3), kDivider);
    EXPECT_NE(f0.at(top.left + 28, top.bottom - 4), kDivider);
    const std::string at_second = test::step_point(int(top.right) - 30, int(second.top) + 20);
    const std::vector<SeparatorCase> cases = {
        {"nothing under the pointer", {}, 0x161616},
        {"second row hovered", {"--hover", at_second}, kHoverFill},
        {"second row selected", {"--click", at_second}, kSelectedFill},
    };
    for (const SeparatorCase& c : cases) {
        std::vector<std::string> args = base;
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        const auto shot = test::snapshot_run(args);
        ASSERT_EQ(shot.run.exit_code, 0) << c.name << shot.run.err;
        const test::FramePixels f = test::read_frame_pixels(shot.picture);
        expect_row_bottom(f, top, c.second_row_fill, c.name);
        // The last row's line too, inside the list rather than under its edge.
        EXPECT_EQ(f.count(kRowSeparator, second.left, second.bottom - 1, second.right, second.bottom),
                  size_t(second.right - second.left))
            << c.name;
    }
    std::filesystem::remove_all(dir);
}

// A red picture with one alpha channel; the Channels tab's rows are noted in the state.
TEST(RowSeparatorsSnapshot, ChannelRowsKeepTheirLineAboveASelectedOrHoveredRow) {
    const auto dir = test::scratch_folder("channel-row-separators");
    const auto in = dir / "in.png";
    ASSERT_TRUE(test::write_solid_png(in, 40, 30, 0xFF0000));
    const std::vector<std::string> base = {in.string(), "--lang", "en", "--size", "1280x800",
                                           "--then-action", "select.all", "--then-action", "select.save", "--key",
                                           "Enter", "--then-action", "select.deselect", "--then-action",
                                           "window.channels"};
    const auto first = test::snapshot_run(base);
    ASSERT_EQ(first.run.exit_code, 0) << first.run.err;
    const auto red = test::noted_rect(first.state, "channel.row.1");
    const auto green = test::noted_rect(first.state, "channel.row.2");
    ASSERT_GE(red[0], 0);
    ASSERT_GE(green[0], 0);
    const RowBox red_row{uint32_t(red[0]), uint32_t(red[1]), uint32_t(red[2]), uint32_t(red[3])};
    ASSERT_EQ(uint32_t(green[1]), red_row.bottom);
    const std::string at_green = test::step_point(green[2] - 30, (green[1] + green[3]) / 2);
    const std::string at_red = test::step_point(red[2] - 30, (red[1] + red[3]) / 2);
    // With the composite viewed every colour row is selected; viewing Red alone leaves
    // Green unselected, so it shows the hover fill.
    const std::vector<SeparatorCase> cases = {
        {"all colour rows selected", {}, kSelectedFill},
        {"red alone, green hovered", {"--click", at_red, "--hover", at_green}, kHoverFill},
    };
    for (const SeparatorCase& c : cases) {
        std::vector<std::string> args = base;
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        const auto shot = test::snapshot_run(args);
        ASSERT_EQ(shot.run.exit_code, 0) << c.name << shot.run.err;
        expect_row_bottom(test::read_frame_pixels(shot.picture), red_row, c.second_row_fill, c.name);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
