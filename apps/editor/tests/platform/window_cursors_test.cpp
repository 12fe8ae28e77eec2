// The window's own pointers: the pictures of ours (the hands, the shortcut arrow), which
// the window turns into system cursors (16 × 16 rows of outline, fill and clear), and
// the frame's ask for one of them or for a pointer of the system's.
#include <gtest/gtest.h>

#include "platform/window_cursors.h"

namespace orvane::platform {
namespace {

TEST(WindowCursors, EachPictureIsSixteenRowsOfSixteenKnownPixelsWithInkAtItsHotSpot) {
    for (const WindowCursor own : {WindowCursor::OpenHand, WindowCursor::ClosedHand, WindowCursor::Alias}) {
        SCOPED_TRACE(int(own));
        const CursorPicture* picture = own_cursor_picture(own);
        ASSERT_TRUE(picture);
        const std::vector<std::string>& rows = picture->rows;
        ASSERT_EQ(rows.size(), 16u);
        for (const std::string& row : rows) {
            ASSERT_EQ(row.size(), 16u) << row;
            EXPECT_EQ(row.find_first_not_of("X. "), std::string::npos) << row;
        }
        ASSERT_TRUE(picture->hot_x >= 0 && picture->hot_x < 16 && picture->hot_y >= 0 && picture->hot_y < 16);
        EXPECT_NE(rows[size_t(picture->hot_y)].find_first_of("X."), std::string::npos) << "ink on the hot spot's row";
    }
    EXPECT_NE(own_cursor_picture(WindowCursor::OpenHand)->rows, own_cursor_picture(WindowCursor::ClosedHand)->rows);
    // The arrow points with its tip.
    EXPECT_EQ(own_cursor_picture(WindowCursor::Alias)->rows[0][0], 'X');
    for (const WindowCursor system :
         {WindowCursor::None, WindowCursor::Crosshair, WindowCursor::Wait, WindowCursor::Progress, WindowCursor::Text,
          WindowCursor::ResizeHorizontal, WindowCursor::ResizeVertical, WindowCursor::ResizeNeSw,
          WindowCursor::ResizeNwSe, WindowCursor::Move, WindowCursor::NotAllowed, WindowCursor::PointingHand})
        EXPECT_EQ(own_cursor_picture(system), nullptr);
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
