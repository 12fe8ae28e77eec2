/*
 * Wraps SDL's simple message box; SDL returns 0 on success, and any other result sends the text to
 * standard error.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>

namespace orvane::platform {

void show_error_box(const std::string& caption, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace orvane::platform
