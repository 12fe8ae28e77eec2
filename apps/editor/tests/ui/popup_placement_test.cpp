// Where a menu opened from a button goes on a 1440 × 900 and a 1024 × 768 screen: under
// the button when it fits there, above it when only there it fits, else on the roomier
// side as tall as that room (the rest scrolls); moved left to stay on the screen.
#include <gtest/gtest.h>

#include "ui/popup_placement.h"

namespace orvane {
namespace {

TEST(PopupPlacement, BelowAboveOrScrollingOnTheRoomierSide) {
    const struct {
        const char* what;
        ImVec2 screen, button_min, button_max, size;
        ImVec2 pos;
        float max_height;
    } cases[] = {
        {"fits below", {1440, 900}, {1400, 100}, {1420, 120}, {220, 300}, {1220, 120}, 780},
        {"fits only above", {1440, 900}, {1400, 652}, {1420, 672}, {220, 600}, {1220, 52}, 652},
        {"fits nowhere: above, scrolling", {1440, 900}, {1400, 652}, {1420, 672}, {220, 760}, {1220, 0}, 652},
        {"fits nowhere: below, scrolling", {1024, 768}, {10, 200}, {30, 220}, {220, 800}, {10, 220}, 548},
        {"left edge kept", {1024, 768}, {-30, 10}, {-10, 30}, {220, 100}, {0, 30}, 738},
    };
    for (const auto& c : cases) {
        const ui::PopupPlacement p = ui::place_popup(c.button_min, c.button_max, c.size, ImVec2(0, 0), c.screen);
        EXPECT_FLOAT_EQ(p.pos.x, c.pos.x) << c.what;
        EXPECT_FLOAT_EQ(p.pos.y, c.pos.y) << c.what;
        EXPECT_FLOAT_EQ(p.max_height, c.max_height) << c.what;
        // Every entry can be reached: the part shown lies on the screen.
        EXPECT_GE(p.pos.y, 0.f) << c.what;
        EXPECT_LE(p.pos.y + std::min(c.size.y, p.max_height), c.screen.y) << c.what;
    }
}

}  // namespace
}  // namespace orvane
