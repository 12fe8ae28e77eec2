// The window's own pointers: the open and closed hands' pictures, which the window turns
// into system cursors (16 × 16 rows of outline, fill and clear), and the frame's ask for
// one of them or the crosshair.
#include <gtest/gtest.h>

#include "platform/window_cursors.h"

namespace orvane::platform {
namespace {

TEST(WindowCursors, EachPictureIsSixteenRowsOfSixteenKnownPixelsWithInkAtItsHotSpotRow) {
    for (const WindowCursor hand : {WindowCursor::OpenHand, WindowCursor::ClosedHand}) {
        const std::vector<std::string>& rows = hand_cursor_picture(hand);
        ASSERT_EQ(rows.size(), 16u);
        for (const std::string& row : rows) {
            ASSERT_EQ(row.size(), 16u) << row;
            EXPECT_EQ(row.find_first_not_of("X. "), std::string::npos) << row;
        }
        EXPECT_NE(rows[8].find('.'), std::string::npos) << "the hot spot's row lies inside the hand";
    }
    EXPECT_NE(hand_cursor_picture(WindowCursor::OpenHand), hand_cursor_picture(WindowCursor::ClosedHand));
}

TEST(WindowCursors, AFramesLastAskWinsAndTakingItForgetsIt) {
    (void)take_requested_window_cursor();
    request_window_cursor(WindowCursor::Crosshair);
    request_window_cursor(WindowCursor::OpenHand);
    request_window_cursor(WindowCursor::ClosedHand);
    EXPECT_EQ(requested_window_cursor(), WindowCursor::ClosedHand);
    EXPECT_EQ(take_requested_window_cursor(), WindowCursor::ClosedHand);
    EXPECT_EQ(requested_window_cursor(), WindowCursor::None);
}

}  // namespace
}  // namespace orvane::platform
