/*
 * Holds the process-wide state for ending a session and for the window's frame. The caption
 * rectangle and the shutdown reason share one mutex and are copied in and out, while the two quit
 * flags are atomics. A session-end query reads the guard, records a refusal for the frame to pick
 * up, and logs its answer.
 */
#include "platform/session_end.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "base/numeric.h"
#include "platform/run_log.h"

namespace orvane {

std::atomic<bool> quit_guard_on{false};
std::atomic<bool> session_end_asked{false};

namespace {
std::mutex g_mutex;
CaptionRect g_caption;
std::optional<std::string> g_reason;

// 10 points at 1.25 pixels per point make 12.5, which std::round takes away from zero to 13. NaN
// is caught first because it has no integer value.
int32_t to_pixels(float v, float ppp) {
    const double p = double(v) * double(ppp);
    if (std::isnan(p)) return 0;
    return saturate_cast<int32_t>(std::round(p));
}
}  // namespace

void store_caption_rect(CaptionRect rect) {
    std::lock_guard lock(g_mutex);
    g_caption = rect;
}

CaptionRect caption_rect() {
    std::lock_guard lock(g_mutex);
    return g_caption;
}

CaptionRect caption_rect_in_pixels(float left, float top, float right, float bottom, float ppp) {
    return {to_pixels(left, ppp), to_pixels(top, ppp), to_pixels(right, ppp), to_pixels(bottom, ppp)};
}

// Borders are tested before the caption, so the caption's outer 6 pixels still resize. In a window
// 800 wide, x = 794 is the first column of the right border; the point (3, 3) is TopLeft.
HitArea hit_test_window(int32_t x, int32_t y, int32_t w, int32_t h, bool maximised, bool full_screen,
                        CaptionRect c) {
    if (full_screen) return HitArea::Normal;
    constexpr int32_t kBorder = 6;
    if (!maximised) {
        const bool top = y < kBorder, bottom = y >= h - kBorder;
        if (x < kBorder) return top ? HitArea::TopLeft : bottom ? HitArea::BottomLeft : HitArea::Left;
        if (x >= w - kBorder) return top ? HitArea::TopRight : bottom ? HitArea::BottomRight : HitArea::Right;
        if (top) return HitArea::Top;
        if (bottom) return HitArea::Bottom;
    }
    // The right and bottom edges are exclusive, so the default all-zero rectangle contains no
    // point.
    if (c.left <= x && x < c.right && c.top <= y && y < c.bottom) return HitArea::Caption;
    return HitArea::Normal;
}

bool answer_session_end_query(uint64_t detail) {
    // Read once, so that the flag, the log line and the answer agree even if the guard changes
    // meanwhile.
    const bool refuse = quit_guard_on.load();
    if (refuse) session_end_asked.store(true);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%#llx", static_cast<unsigned long long>(detail));
    // "%#llx" prints zero as a bare "0", hence the literal "0x0".
    append_run_log_line(std::string("WM_QUERYENDSESSION (") + (detail ? buf : "0x0") +
                        "): " + (refuse ? "refused, documents are unsaved" : "the session may end"));
    return !refuse;
}

void note_session_end(bool ends) {
    append_run_log_line(ends ? "WM_ENDSESSION: the session ends" : "WM_ENDSESSION: the session goes on");
}

void set_shutdown_reason(const std::optional<std::string>& reason) {
    {
        // The inner scope releases the lock before the log file is written, so readers do not wait
        // on the disk.
        std::lock_guard lock(g_mutex);
        g_reason = reason;
    }
    append_run_log_line(std::string("shutdown reason ") + (reason ? "set" : "cleared"));
}

std::optional<std::string> shutdown_reason() {
    std::lock_guard lock(g_mutex);
    return g_reason;
}

}  // namespace orvane
