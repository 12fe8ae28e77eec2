/*
 * Tells SDL what a button press at a point of the window means, so that the window manager can
 * move or resize a window that has no frame of its own. area_at turns a point and the window's
 * present state into a HitArea, and both users share it: border_hit_test, the callback SDL runs,
 * and CaptionGestures::handle, which the program feeds with events. A press the callback answers
 * as normal reaches the program as an ordinary event, and only from those can the double click be
 * made out.
 */
#include "platform/window_hit_test.h"

#include "platform/session_end.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace orvane::platform {

namespace {

// Whether a window manager looks after the windows of the window's screen (the root's
// _NET_SUPPORTING_WM_CHECK); on a system other than X11 there is always one.
bool window_manager_present(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL compares this version with its own before it fills the struct, so it has to be set
    // first.
    SDL_VERSION(&info.version);
    // A failed query counts as a manager being present, which keeps the borders working.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // With True the atom is looked up but not created: 0 means that no client of this X server has
    // ever named it.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int read = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
    // A missing property, or one that is not of type WINDOW, still reads as Success but with count
    // 0.
    const bool present = read == Success && data && count == 1;
    if (data) XFree(data);
    return present;
}

HitArea area_at(SDL_Window* window, int x, int y) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const Uint32 flags = SDL_GetWindowFlags(window);
    return hit_test_window(x, y, width, height, (flags & SDL_WINDOW_MAXIMIZED) != 0,
                           (flags & SDL_WINDOW_FULLSCREEN) != 0, caption_rect());
}

// Asked by SDL for each button press in the window. A maximised window's caption stays
// the program's, for its double click; so does everything with no window manager.
SDL_HitTestResult border_hit_test(SDL_Window* window, const SDL_Point* at, void*) {
    const HitArea area = area_at(window, at->x, at->y);
    if (area == HitArea::Normal) return SDL_HITTEST_NORMAL;
    const bool maximised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
    // The manager is asked for last, as that costs round trips to the X server; presses inside the
    // window have returned by then.
    if ((area == HitArea::Caption && maximised) || !window_manager_present(window)) return SDL_HITTEST_NORMAL;
    switch (area) {
        case HitArea::Caption: return SDL_HITTEST_DRAGGABLE;
        case HitArea::Left: return SDL_HITTEST_RESIZE_LEFT;
        case HitArea::Right: return SDL_HITTEST_RESIZE_RIGHT;
        case HitArea::Top: return SDL_HITTEST_RESIZE_TOP;
        case HitArea::Bottom: return SDL_HITTEST_RESIZE_BOTTOM;
        case HitArea::TopLeft: return SDL_HITTEST_RESIZE_TOPLEFT;
        case HitArea::TopRight: return SDL_HITTEST_RESIZE_TOPRIGHT;
        case HitArea::BottomLeft: return SDL_HITTEST_RESIZE_BOTTOMLEFT;
        case HitArea::BottomRight: return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
        default: return SDL_HITTEST_NORMAL;
    }
}

}  // namespace

// Where SDL has no hit testing the call fails and presses simply stay ordinary events.
void install_window_hit_test(SDL_Window* window) { (void)SDL_SetWindowHitTest(window, border_hit_test, nullptr); }

void CaptionGestures::handle(SDL_Window* window, const SDL_Event& ev) {
    // Mouse events that SDL makes up from touches are left out.
    if (ev.type != SDL_MOUSEBUTTONDOWN || ev.button.button != SDL_BUTTON_LEFT || ev.button.clicks < 2 ||
        ev.button.which == SDL_TOUCH_MOUSEID)
        return;
    if (area_at(window, ev.button.x, ev.button.y) != HitArea::Caption) return;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window);
    else SDL_MaximizeWindow(window);
}

}  // namespace orvane::platform
