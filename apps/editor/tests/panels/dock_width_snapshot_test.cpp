// The dock's content width through windowless frames: a window tall enough for every
// group (no scroll bar) and one too short for them (a scroll bar) draw the Color tab's
// hue strip at the same place, clear of the window's right edge.
#include <gtest/gtest.h>

#include <string>

#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

// The right edge of the hue strip: the rightmost pure red column of the dock's first rows
// that hold any (the strip starts red at its top; the field beside it only nears red).
int hue_strip_right(const std::filesystem::path& picture) {
    auto image = decode_image_file(picture);
    if (!image || !layout_is_8bit(image->layout)) return -1;
    const uint32_t ch = layout_channels(image->layout);
    const auto red = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = &image->u8[(size_t(y) * image->width + x) * ch];
        return p[0] >= 240 && p[1] <= 30 && p[2] <= 60;
    };
    for (uint32_t y = 0; y < image->height; ++y) {
        int right = -1;
        for (uint32_t x = image->width - 300; x < image->width; ++x)
            if (red(x, y)) right = int(x);
        if (right >= 0) return right;
    }
    return -1;
}

TEST(DockWidth, TheHueStripStaysPutWhetherTheDockScrollsOrNot) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("dock-width");
    const auto in = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:gray60", "PNG24:" + in.string()}).exit_code, 0);
    int right[2] = {-1, -1};
    const char* sizes[2] = {"1280x800", "1280x1400"};
    for (int i = 0; i < 2; ++i) {
        const auto shot = test::snapshot_run({in.string(), "--lang", "en", "--size", sizes[i], "--tool", "brush"});
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        right[i] = hue_strip_right(shot.picture);
        ASSERT_GT(right[i], 0) << sizes[i];
    }
    EXPECT_EQ(right[0], right[1]);
    // The scroll bar's room (14 px) stays between the strip and the window's edge.
    EXPECT_LE(right[1], 1280 - 1 - 14);
}

}  // namespace
}  // namespace orvane
