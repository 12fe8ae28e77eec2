// The window's pointer events paced into frames: a press, a move and a release that
// arrive together reach the toolkit in three frames, each at its own place.
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "ui/input_feed.h"
#include "ui/window_pointer.h"

namespace orvane {
namespace {

using WinEvent = platform::WindowPointerEvent;

WinEvent move(float x, float y) { return {WinEvent::Kind::Moved, x, y, 0, false}; }
WinEvent button(float x, float y, bool pressed, uint8_t b = 0) { return {WinEvent::Kind::Button, x, y, b, pressed}; }
WinEvent left() { return {WinEvent::Kind::Left, 0.f, 0.f, 0, false}; }

std::vector<FrameBatch> all_frames(ui::WindowPointerPacer& pacer) {
    std::vector<FrameBatch> frames;
    while (pacer.pending()) frames.push_back(pacer.take_frame());
    return frames;
}

TEST(WindowPointer, APressAMoveAndAReleaseInOneFrameTakeAFrameEach) {
    ui::WindowPointerPacer pacer;
    pacer.push({button(10, 20, true), move(610, 620), button(610, 620, false)});
    const auto frames = all_frames(pacer);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], FrameBatch{InputEvent::button_event({10, 20}, PointerButton::Primary, true, {})});
    EXPECT_EQ(frames[1], FrameBatch{InputEvent::moved({610, 620})});
    EXPECT_EQ(frames[2], FrameBatch{InputEvent::button_event({610, 620}, PointerButton::Primary, false, {})});
}

TEST(WindowPointer, MovesBetweenButtonChangesShareAFrameAndLeaveTheirTrail) {
    ui::WindowPointerPacer pacer;
    pacer.push({move(1, 1), move(2, 2), button(2, 2, true, 2), move(3, 3), move(4, 5), move(6, 7)});
    const auto frames = all_frames(pacer);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].size(), 2u);
    EXPECT_EQ(frames[1], FrameBatch{InputEvent::button_event({2, 2}, PointerButton::Middle, true, {})});
    // The frame's pointer ends at the last move; the trail holds the ones before it.
    EXPECT_EQ(ui::pointer_trail(frames[2]), (std::vector<Point2f>{{3, 3}, {4, 5}}));
    EXPECT_TRUE(ui::pointer_trail(frames[1]).empty());
}

TEST(WindowPointer, LeavingTheWindowLosesThePointerOnlyWhileNoButtonIsHeld) {
    ui::WindowPointerPacer pacer;
    pacer.push({button(5, 5, true), left()});
    EXPECT_EQ(all_frames(pacer).size(), 1u);  // held: a drag goes on outside the window
    pacer.push({button(900, 5, false), left()});
    const auto frames = all_frames(pacer);
    ASSERT_EQ(frames.size(), 2u);
    ASSERT_EQ(frames[1].size(), 1u);
    EXPECT_EQ(frames[1][0].pos.x, -FLT_MAX);
}

}  // namespace
}  // namespace orvane
