#pragma once
// The paste keys, caught from the frame's key events before the toolkit acts on them:
// Ctrl+V (with Shift and Alt as held) and Shift+Insert, which stands for Ctrl+V. One
// pending press for the process, taken by the keyboard phase.
#include <cstdint>

#include "ui/input_events.h"

namespace orvane::ui {

// The byte a key event records: bit 0 a paste key, bit 1 Shift (Ctrl+V only), bit 2 Alt;
// 0 for any other event.
uint8_t paste_key_record(const InputEvent& event);
// Each key press of the frame that records something replaces the pending byte.
void paste_key_hook(const FrameBatch& events);
// The pending byte, cleared in the same step.
uint8_t take_pending_paste_keys();

}  // namespace orvane::ui
