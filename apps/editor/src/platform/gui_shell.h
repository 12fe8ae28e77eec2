#pragma once
// The window of the program and its frame loop: an SDL2 window drawn by OpenGL or,
// failing that, by SDL's own renderer, with Dear ImGui on top.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/texture_host.h"

namespace orvane::platform {

enum class Renderer { OpenGl, SdlRenderer };

// The short name the run log and the fatal message use.
const char* renderer_display_name(Renderer renderer);

struct WindowOptions {
    std::string title = "Orvane";
    int width = 1440;  // points; the window starts at this size and is then maximised
    int height = 900;
    int min_width = 800;
    int min_height = 500;
    bool maximised = true;
    bool borderless = true;
    // Hidden test aid: the window closes itself after this many frames (0: never).
    int close_after_frames = 0;
};

// A pointer event of the window, in points from its top-left corner. The toolkit's own
// backend keeps only where the pointer is once a frame; the program paces these itself.
struct WindowPointerEvent {
    enum class Kind : uint8_t { Moved, Button, Left };  // Left: the pointer left the window
    Kind kind = Kind::Moved;
    float x = 0.f;
    float y = 0.f;
    uint8_t button = 0;  // 0 primary, 1 secondary, 2 middle
    bool pressed = false;
};

// A key change or typed text of the window, in the order the window system sent them.
// The toolkit's own backend writes a key's state straight into the toolkit, so a press
// and its release that arrive in one frame would leave the key up and the press unseen;
// the program paces these into frames itself. Held-key repeats are left out: the toolkit
// repeats a held key on its own.
struct WindowKeyEvent {
    enum class Kind : uint8_t { Key, Text };
    Kind kind = Kind::Key;
    uint16_t key = 0;  // the key index (USB HID usage code), below 512
    bool pressed = false;
    // The modifiers held once the change was made (a Ctrl press holds Ctrl).
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool super = false;
    std::string text;  // Kind::Text: UTF-8
    friend bool operator==(const WindowKeyEvent&, const WindowKeyEvent&) = default;
};

// What a frame may ask of the window.
class ShellHost {
public:
    virtual ~ShellHost() = default;
    // Closes the window after this frame (a confirmed close).
    virtual void request_close() = 0;
    // The user asked to close the window in this frame (title bar, window manager);
    // the close goes ahead unless the frame calls cancel_close.
    virtual bool close_requested() const = 0;
    virtual void cancel_close() = 0;
    virtual void set_title(const std::string& title) = 0;
    virtual void minimise() = 0;
    // Whether the window fills the desktop's work area, and the caption's Maximize and
    // Restore Down.
    virtual bool maximised() const { return false; }
    virtual void set_maximised(bool) {}
    // Full screen (the desktop's size, no frame) or back to the window it was.
    virtual void set_full_screen(bool) {}
    // Draw another frame soon, without waiting for input.
    virtual void request_repaint() = 0;
    // Draw another frame once `seconds` have passed, whether input comes or not (an
    // animation's next step); hosts that cannot wait draw it soon instead.
    virtual void request_repaint_after(double seconds) {
        (void)seconds;
        request_repaint();
    }
    virtual float pixels_per_point() const = 0;
    // Files dropped on the window in this frame.
    virtual const std::vector<std::string>& dropped_files() const = 0;
    // The pointer's events since the last frame, in order.
    virtual const std::vector<WindowPointerEvent>& pointer_events() const {
        static const std::vector<WindowPointerEvent> none;
        return none;
    }
    // The keys' changes and the typed text since the last frame, in order.
    virtual const std::vector<WindowKeyEvent>& key_events() const {
        static const std::vector<WindowKeyEvent> none;
        return none;
    }
    // The toolkit's font atlas was built again between frames: its texture is made anew
    // before the frame begins.
    virtual void reload_font_texture() {}
    // Where the frame's own textures are made; none when nothing draws them.
    virtual std::shared_ptr<TextureHost> textures() const { return nullptr; }
};

// The program side of the window.
class ShellClient {
public:
    virtual ~ShellClient() = default;
    // Called once a frame after the window's input has reached the toolkit and before
    // the toolkit's frame begins: input of the program's own (scripted steps) given to
    // the toolkit here counts in this frame and stands over the window's; fonts added to
    // the atlas here are drawn from this frame on (reload_font_texture).
    virtual void before_frame(ShellHost&) {}
    virtual void frame(ShellHost& host) = 0;
    virtual std::array<float, 4> clear_colour() const { return {0.06f, 0.06f, 0.06f, 1.0f}; }
};

// Creates the client once the window and the GUI context exist (fonts and style are
// installed there, before the first frame).
using ClientFactory = std::function<std::unique_ptr<ShellClient>(ShellHost& host)>;

// Opens the window with this renderer and runs frames until it closes. Returns the
// error text when the window or the renderer cannot start.
std::optional<std::string> run_gui_shell(const WindowOptions& options, Renderer renderer,
                                         const ClientFactory& create_client);

}  // namespace orvane::platform
