/*
 * Keeps one pending cursor request for the process and the two pictures drawn for it. A request
 * overwrites the one before it, and taking it resets it to None, so a frame that asks for nothing
 * gives the hand up.
 */
#include "platform/hand_cursors.h"

#include <atomic>

namespace orvane::platform {

namespace {

// Set and read on the GUI thread only; atomic so that a test's frames on another thread
// read a whole value.
std::atomic<HandCursor> g_requested{HandCursor::None};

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

void request_hand_cursor(HandCursor hand) { g_requested.store(hand); }

// Reads and resets in one atomic step, so a request cannot fall between the two and be lost.
HandCursor take_requested_hand_cursor() { return g_requested.exchange(HandCursor::None); }

HandCursor requested_hand_cursor() { return g_requested.load(); }

// Everything but Closed gets the open hand, None included, so the caller must check for None
// first.
const std::vector<std::string>& hand_cursor_picture(HandCursor hand) {
    return hand == HandCursor::Closed ? kClosedHand : kOpenHand;
}

}  // namespace orvane::platform
