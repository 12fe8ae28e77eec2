#pragma once
// Pictures on the system clipboard: the X11 CLIPBOARD selection holding "image/png".
// A connection of its own (apart from the window's) and one service thread that owns it:
// X11 keeps no copy of a selection, so the program answers every request for its picture
// until another program takes the clipboard. Without an X display every call answers as
// an empty clipboard.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace orvane::platform {

// Counts the program taking the CLIPBOARD and losing it to another program: the
// clipboard's sequence number. 0 until the first change (and without a display).
uint64_t clipboard_change_count();

// The PNG bytes another program offers on the CLIPBOARD. None without a display, with no
// owner or this program as the owner, when the owner offers no "image/png", or when it
// has been silent for `timeout_ms` milliseconds (at the start or between two pieces).
std::optional<std::vector<uint8_t>> read_clipboard_png(int timeout_ms = 3000);

// Takes the CLIPBOARD with these PNG bytes (served until another program takes it) and
// answers the change count after taking it; none when there is no display, the server
// refused the ownership, or `still_wanted` (asked where the clipboard is taken, in the
// order of the offers) says no.
std::optional<uint64_t> offer_clipboard_png(std::vector<uint8_t> png, std::function<bool()> still_wanted = {});

}  // namespace orvane::platform
