#include "platform/window_cursors.h"

#include <atomic>

namespace orvane::platform {

namespace {

// Set and read on the GUI thread only; atomic so that a test's frames on another thread
// read a whole value.
std::atomic<WindowCursor> g_requested{WindowCursor::None};

const CursorPicture kOpenHand = {{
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
}, 8, 8};

const CursorPicture kClosedHand = {{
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
}, 8, 8};

// The arrow with a small curved arrow beside it (a shortcut), its tip the hot spot.
const CursorPicture kAlias = {{
    "X               ",
    "XX              ",
    "X.X             ",
    "X..X            ",
    "X...X           ",
    "X....X          ",
    "X.....X         ",
    "X......X        ",
    "X.......X       ",
    "X....XXXXX      ",
    "X..X..X  XXXXX  ",
    "X.X X..X X...X  ",
    "XX  X..X XX..X  ",
    "X    X..XX.X.X  ",
    "      XX X  XX  ",
    "                ",
}, 0, 0};

}  // namespace

void request_window_cursor(WindowCursor cursor) { g_requested.store(cursor); }

WindowCursor take_requested_window_cursor() { return g_requested.exchange(WindowCursor::None); }

WindowCursor requested_window_cursor() { return g_requested.load(); }

const CursorPicture* own_cursor_picture(WindowCursor cursor) {
    switch (cursor) {
        case WindowCursor::OpenHand: return &kOpenHand;
        case WindowCursor::ClosedHand: return &kClosedHand;
        case WindowCursor::Alias: return &kAlias;
        default: return nullptr;
    }
}

}  // namespace orvane::platform
