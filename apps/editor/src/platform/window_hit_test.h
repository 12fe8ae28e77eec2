#pragma once
// The borderless window's caption and borders, answered to the window manager: a drag on
// the caption area the menu bar leaves free moves a restored window, a drag on one of its
// borders resizes it, and a double click on the caption of a maximised window restores it
// (the window's own gesture: a restored window's presses there go to the window manager
// for the move). With no window manager nothing could move the window, so every press
// stays the program's own.
#include <SDL.h>

namespace orvane::platform {

void install_window_hit_test(SDL_Window* window);

// The caption's double click, fed every event of the window.
class CaptionGestures {
public:
    void handle(SDL_Window* window, const SDL_Event& ev);
};

}  // namespace orvane::platform
