#include "platform/window_buffers.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstring>

namespace orvane::platform {
namespace {

constexpr int kBackBufferAge = 0x20F4;  // GLX_BACK_BUFFER_AGE_EXT

// The GLX calls are looked up through the loaded OpenGL library, and asked only of a window
// on X11: under another video driver (SDL's offscreen one, whose context is EGL's, when no
// display is set) glXGetCurrentDisplay answers with no display of ours, so a window there
// simply has no answer.
struct GlxCalls {
    Display* (*current_display)() = nullptr;
    unsigned long (*current_drawable)() = nullptr;
    void (*query_drawable)(Display*, unsigned long, int, unsigned int*) = nullptr;
    void (*copy_sub_buffer)(Display*, unsigned long, int, int, int, int) = nullptr;
    bool has_age = false;
};

// A whole name in a space-separated list.
bool lists(const char* names, const char* name) {
    const size_t n = std::strlen(name);
    for (const char* at = names; at && (at = std::strstr(at, name)); at += n)
        if ((at == names || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
    return false;
}

template <class F>
F look_up(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

const GlxCalls& glx_calls() {
    static const GlxCalls calls = [] {
        GlxCalls c;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "x11") != 0) return c;
        c.current_display = look_up<Display* (*)()>("glXGetCurrentDisplay");
        c.current_drawable = look_up<unsigned long (*)()>("glXGetCurrentDrawable");
        const auto extensions = look_up<const char* (*)(Display*, int)>("glXQueryExtensionsString");
        Display* display = c.current_display ? c.current_display() : nullptr;
        if (!display || !c.current_drawable || !extensions) return c;
        const char* names = extensions(display, XDefaultScreen(display));
        if (lists(names, "GLX_EXT_buffer_age")) {
            c.query_drawable = look_up<void (*)(Display*, unsigned long, int, unsigned int*)>("glXQueryDrawable");
            c.has_age = c.query_drawable != nullptr;
        }
        if (lists(names, "GLX_MESA_copy_sub_buffer"))
            c.copy_sub_buffer = look_up<void (*)(Display*, unsigned long, int, int, int, int)>("glXCopySubBufferMESA");
        return c;
    }();
    return calls;
}

}  // namespace

std::optional<unsigned int> current_back_buffer_age() {
    const GlxCalls& c = glx_calls();
    if (!c.has_age) return std::nullopt;
    Display* display = c.current_display();
    const unsigned long drawable = c.current_drawable();
    if (!display || !drawable) return std::nullopt;
    unsigned int age = 0;
    c.query_drawable(display, drawable, kBackBufferAge, &age);
    return age;
}

bool can_copy_back_to_front() { return glx_calls().copy_sub_buffer != nullptr; }

void copy_back_to_front(const std::vector<PixelRect>& rects, int fb_h) {
    const GlxCalls& c = glx_calls();
    Display* display = c.copy_sub_buffer ? c.current_display() : nullptr;
    const unsigned long drawable = display ? c.current_drawable() : 0;
    if (!drawable) return;
    for (const PixelRect& r : rects) c.copy_sub_buffer(display, drawable, r.x, fb_h - (r.y + r.h), r.w, r.h);
}

}  // namespace orvane::platform
