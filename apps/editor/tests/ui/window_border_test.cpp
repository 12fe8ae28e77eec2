// Where a floating window's border lies around its body (x 100 … 300, y 100 … 250): bands
// of 4 points on both sides of the left, right and bottom edges, squares of 12 at the
// bottom corners, and nothing at or above the top, which is the title bar's.
#include "ui/window_border.h"

#include <gtest/gtest.h>

#include <array>

namespace orvane {
namespace {

struct BorderCase {
    const char* what;
    float x, y;
    bool on_border;
};

TEST(WindowBorder, SidesAndBottomCornersButNeverTheTop) {
    const std::array<float, 4> body{100.f, 100.f, 300.f, 250.f};
    const ui::BorderGrab grab{4.f, 12.f};
    const BorderCase cases[] = {
        {"inside the body", 200.f, 180.f, false},
        {"bottom edge, inside", 200.f, 248.f, true},
        {"bottom edge, just outside", 200.f, 253.f, true},
        {"at the side distance below the bottom", 200.f, 254.f, true},
        {"past the side distance below the bottom", 200.f, 254.5f, false},
        {"above the bottom band", 200.f, 245.5f, false},
        {"left edge, inside", 102.f, 180.f, true},
        {"left edge, outside", 97.f, 180.f, true},
        {"past the left band", 95.f, 180.f, false},
        {"right edge, inside", 298.f, 180.f, true},
        {"right edge, outside", 303.5f, 180.f, true},
        {"past the right band", 304.5f, 180.f, false},
        {"the top edge's middle", 200.f, 100.f, false},
        {"above the top beside the left edge", 101.f, 99.f, false},
        {"left edge at the top", 101.f, 100.f, true},
        {"bottom-left corner square", 110.f, 240.f, true},
        {"bottom-right corner square", 290.f, 241.f, true},
        {"above the corner square", 110.f, 236.f, false},
        {"beside the corner square", 113.f, 245.f, false},
        {"right edge's band near the top", 290.f, 105.f, false},
        {"far below the window", 200.f, 400.f, false},
    };
    for (const BorderCase& c : cases)
        EXPECT_EQ(ui::pointer_on_window_border(body, c.x, c.y, grab), c.on_border) << c.what << " (" << c.x << ", " << c.y << ")";
}

}  // namespace
}  // namespace orvane
