// The open and closed hand pointers: pictures the window turns into system cursors
// (16 × 16 rows of outline, fill and clear), and the frame's ask for one.
#include <gtest/gtest.h>

#include "platform/hand_cursors.h"

namespace orvane::platform {
namespace {

TEST(HandCursors, EachPictureIsSixteenRowsOfSixteenKnownPixelsWithInkAtItsHotSpotRow) {
    for (const HandCursor hand : {HandCursor::Open, HandCursor::Closed}) {
        const std::vector<std::string>& rows = hand_cursor_picture(hand);
        ASSERT_EQ(rows.size(), 16u);
        for (const std::string& row : rows) {
            ASSERT_EQ(row.size(), 16u) << row;
            EXPECT_EQ(row.find_first_not_of("X. "), std::string::npos) << row;
        }
        EXPECT_NE(rows[8].find('.'), std::string::npos) << "the hot spot's row lies inside the hand";
    }
    EXPECT_NE(hand_cursor_picture(HandCursor::Open), hand_cursor_picture(HandCursor::Closed));
}

TEST(HandCursors, AFramesLastAskWinsAndTakingItForgetsIt) {
    (void)take_requested_hand_cursor();
    request_hand_cursor(HandCursor::Open);
    request_hand_cursor(HandCursor::Closed);
    EXPECT_EQ(requested_hand_cursor(), HandCursor::Closed);
    EXPECT_EQ(take_requested_hand_cursor(), HandCursor::Closed);
    EXPECT_EQ(requested_hand_cursor(), HandCursor::None);
}

}  // namespace
}  // namespace orvane::platform
