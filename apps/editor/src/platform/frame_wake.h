#pragma once
// The window's frame loop sleeps until input comes or a frame it was asked for falls due.
// Work finished off the frame's thread (a file job, a thumbnail, a preview, an update
// check) wakes it, so that the result is drawn at once without the loop polling for it.
namespace orvane::platform {

// Safe from any thread; does nothing without a window (windowless runs, tests). Wakes
// coming before the loop has drawn its next frame make one wake.
void wake_frame_loop();

}  // namespace orvane::platform
