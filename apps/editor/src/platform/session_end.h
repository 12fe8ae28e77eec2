#pragma once
// The end of the desktop session and the window's own frame: the process-wide quit
// guard, the caption area the menu bar leaves free, the hit test of the borderless
// window, and the shutdown reason shown while the program refuses to end.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace orvane {

// Ending the session now would lose work (unsaved documents, a file being saved).
extern std::atomic<bool> quit_guard_on;
// The session asked to end while the guard was on; the frame takes and clears it.
extern std::atomic<bool> session_end_asked;

// Client pixels: left ≤ x < right, top ≤ y < bottom.
struct CaptionRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const CaptionRect&, const CaptionRect&) = default;
};
void store_caption_rect(CaptionRect rect);
CaptionRect caption_rect();
// A rectangle in points as client pixels: each coordinate × pixels per point, rounded,
// saturated to 32 bits, NaN as 0.
CaptionRect caption_rect_in_pixels(float left, float top, float right, float bottom, float pixels_per_point);

enum class HitArea : uint8_t { Normal, Caption, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
// What a point of the client area (w × h pixels) is: 6-pixel resize borders unless the
// window is maximised, then the caption area; in full screen nothing is special.
HitArea hit_test_window(int32_t x, int32_t y, int32_t width, int32_t height, bool maximised, bool full_screen,
                        CaptionRect caption);

// The session asks whether it may end: logs the answer; false (refused, and
// session_end_asked set) while the quit guard is on.
bool answer_session_end_query(uint64_t detail);
// The session ends (true) or goes on (false): logged.
void note_session_end(bool ends);
// Sets (text) or clears (none) the reason shown while the program refuses to end.
void set_shutdown_reason(const std::optional<std::string>& reason);
// The reason last set; none when cleared.
std::optional<std::string> shutdown_reason();

}  // namespace orvane
