// Every tool's options bar in a narrow window, as windowless runs draw it at 800 and
// 1024 px in English and Vietnamese: the tool's controls end 118 px left of the window's
// edge (Workspace, Help and Search keep the last 110), so what does not fit is cut there
// and nothing of it is drawn or clicked in the gap or under the icons.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

// The menu bar is 20 px and a 1-px line; the 32-px strip follows, its row 4 px in.
constexpr uint32_t kStripTop = 21, kStripBottom = 53, kRowMiddle = 37;
constexpr int kIconsFromEdge = 110, kControlsFromEdge = 118;

test::SnapshotShot bar(const std::filesystem::path& dir, const std::string& lang, int width, const std::string& tool,
                       const std::vector<std::string>& steps = {}) {
    std::vector<std::string> args = {(dir / "in.png").string(), "--lang", lang, "--size",
                                     std::to_string(width) + "x500", "--then-tool", tool};
    args.insert(args.end(), steps.begin(), steps.end());
    test::SnapshotShot shot = test::snapshot_run_in(dir, args);
    EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
    return shot;
}

// The strip's pixels from `x0` to the window's right edge.
std::vector<uint32_t> strip_right_of(const test::FramePixels& p, uint32_t x0) {
    std::vector<uint32_t> out;
    for (uint32_t y = kStripTop; y < kStripBottom; ++y)
        for (uint32_t x = x0; x < p.width; ++x) out.push_back(p.at(x, y));
    return out;
}

// One tool of each bar (and one with no controls yet), the long ones among them: the
// gap and the icons look the same as under the hand tool's two short buttons.
TEST(OptionsBarEdge, NoToolsBarDrawsInTheGapOrUnderTheIcons) {
    const auto dir = test::scratch_folder("options-bar-edge");
    ASSERT_TRUE(test::write_solid_png(dir / "in.png", 300, 200, 0x4080C0));
    const std::vector<std::string> tools = {"type",          "type_vertical", "pen",          "curvature_pen", "line",
                                            "custom_shape",  "color_sampler", "perspective_crop", "note",     "move",
                                            "crop",          "ruler",         "count",        "brush",         "clone_stamp",
                                            "marquee_rect",  "magic_wand",    "paint_bucket", "quick_select",  "gradient",
                                            "artboard"};
    for (const std::string lang : {"en", "vi"})
        for (const int width : {800, 1024}) {
            const uint32_t gap = uint32_t(width - kControlsFromEdge);
            bar(dir, lang, width, "hand");
            const std::vector<uint32_t> icons = strip_right_of(test::read_frame_pixels(dir / "s.png"), gap);
            // The icons are there to compare with.
            size_t lit = 0;
            for (const uint32_t c : icons) lit += (c & 0xFF) > 0x80;
            ASSERT_GT(lit, 30u) << lang << " " << width;
            for (const std::string& tool : tools) {
                SCOPED_TRACE(lang + " " + std::to_string(width) + " " + tool);
                bar(dir, lang, width, tool);
                const test::FramePixels p = test::read_frame_pixels(dir / "s.png");
                ASSERT_EQ(p.width, uint32_t(width));
                EXPECT_TRUE(strip_right_of(p, gap) == icons);
            }
        }
}

// At 800 px the gradient bar's Reverse box is cut at the edge: its shown part still
// toggles it, its hidden part takes no click, and the Workspace icon past it opens its
// menu (in Vietnamese at 1024 the Method list is the cut one).
TEST(OptionsBarEdge, ACutControlTakesNoClickInItsHiddenPartAndTheIconsStillDo) {
    const auto dir = test::scratch_folder("options-bar-edge-click");
    ASSERT_TRUE(test::write_solid_png(dir / "in.png", 300, 200, 0x4080C0));
    struct Case {
        std::string lang;
        int width;
        bool shown_part_clicks;  // a click 3 px inside the edge changes the frame
    };
    for (const Case& c : {Case{"en", 800, true}, Case{"vi", 1024, false}}) {
        SCOPED_TRACE(c.lang + " " + std::to_string(c.width));
        const int edge = c.width - kControlsFromEdge;
        const auto row = [](int x) { return test::step_point(x, int(kRowMiddle)); };
        bar(dir, c.lang, c.width, "gradient");
        const test::FramePixels plain = test::read_frame_pixels(dir / "s.png");
        // The bar runs up to the edge: it is cut there.
        EXPECT_GT(plain.count_brighter(0x80, uint32_t(edge - 12), kStripTop, uint32_t(edge), kStripBottom), 0u);

        bar(dir, c.lang, c.width, "gradient", {"--click", row(edge + 3)});
        EXPECT_TRUE(test::read_frame_pixels(dir / "s.png").rgba == plain.rgba) << "a click in the gap did something";

        bar(dir, c.lang, c.width, "gradient", {"--click", row(edge - 3)});
        EXPECT_EQ(test::read_frame_pixels(dir / "s.png").rgba != plain.rgba, c.shown_part_clicks);

        bar(dir, c.lang, c.width, "gradient", {"--click", row(c.width - kIconsFromEdge + 13)});
        const test::FramePixels menu = test::read_frame_pixels(dir / "s.png");
        // The Workspace menu opens under the strip, at the window's right.
        size_t changed = 0;
        for (uint32_t y = kStripBottom; y < 200; ++y)
            for (uint32_t x = uint32_t(c.width - 200); x < uint32_t(c.width); ++x) changed += menu.at(x, y) != plain.at(x, y);
        EXPECT_GT(changed, 1000u);
    }
}

}  // namespace
}  // namespace orvane
