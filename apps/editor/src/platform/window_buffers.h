#pragma once
// What the window system says of the current OpenGL window's buffers, so that a frame
// changing in a few places can be drawn over the last one: the back buffer's age
// (GLX_EXT_buffer_age: 1 when it holds the frame swapped last, 0 when undefined), and
// copying rectangles of the back buffer to the screen without a swap
// (GLX_MESA_copy_sub_buffer), which leaves the back buffer holding the last frame.
// Neither is there on a window system that cannot tell (EGL, Wayland).
#include <optional>
#include <vector>

#include "platform/frame_damage.h"

namespace orvane::platform {

std::optional<unsigned int> current_back_buffer_age();
bool can_copy_back_to_front();
// The rectangles (top-left origin in a framebuffer fb_h high) shown from the back buffer.
void copy_back_to_front(const std::vector<PixelRect>& rects, int fb_h);

}  // namespace orvane::platform
