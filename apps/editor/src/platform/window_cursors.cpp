#include "platform/window_cursors.h"

#include <atomic>

namespace orvane::platform {

namespace {

// Set and read on the GUI thread only; atomic so that a test's frames on another thread
// read a whole value.
std::atomic<WindowCursor> g_requested{WindowCursor::None};

const std::vector<std::string> kOpenHand = {
    "       XX       ",
    "   XX X..XXX    ",
    "  X..XX..X..X   ",
    "  X..XX..X..X X ",
    "   X..X..X..XX.X",
    "   X..X..X..X..X",
    " XX X.......X..X",
    "X..XX..........X",
    "X...X.........X ",
    " X............X ",
    "  X...........X ",
    "  X..........X  ",
    "   X.........X  ",
    "    X.......X   ",
    "     X......X   ",
    "     XXXXXXXX   ",
};

const std::vector<std::string> kClosedHand = {
    "                ",
    "                ",
    "                ",
    "    XX XX XX    ",
    "   X..X..X..XX  ",
    "   X..X..X..X.X ",
    "    X.........X ",
    "   XX.........X ",
    "  X...........X ",
    "  X..........X  ",
    "   X.........X  ",
    "    X........X  ",
    "     X......X   ",
    "     X......X   ",
    "     XXXXXXXX   ",
    "                ",
};

}  // namespace

void request_window_cursor(WindowCursor cursor) { g_requested.store(cursor); }

WindowCursor take_requested_window_cursor() { return g_requested.exchange(WindowCursor::None); }

WindowCursor requested_window_cursor() { return g_requested.load(); }

const std::vector<std::string>& hand_cursor_picture(WindowCursor hand) {
    return hand == WindowCursor::ClosedHand ? kClosedHand : kOpenHand;
}

}  // namespace orvane::platform
