#include "platform/gui_shell.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "platform/window_cursors.h"
#include "platform/window_hit_test.h"
#include "platform/draw_data_signature.h"
#include "platform/entry_path.h"
#include "platform/frame_wake.h"
#include "platform/frame_due.h"
#include "platform/system.h"
#include "platform/gl_partial_frame.h"
#include "platform/window_buffers.h"
#include "platform/window_textures.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace orvane::platform {

namespace {

// One of our pictures as the system's black-and-white pointer: 'X' black, '.' white.
SDL_Cursor* make_picture_cursor(const CursorPicture& picture) {
    const std::vector<std::string>& rows = picture.rows;
    Uint8 data[32] = {}, mask[32] = {};
    for (size_t y = 0; y < 16; ++y)
        for (size_t x = 0; x < 16; ++x) {
            const char c = rows[y][x];
            const Uint8 bit = Uint8(0x80u >> (x % 8));
            if (c == 'X') data[y * 2 + x / 8] |= bit;
            if (c != ' ') mask[y * 2 + x / 8] |= bit;
        }
    return SDL_CreateCursor(data, mask, 16, 16, picture.hot_x, picture.hot_y);
}

// The window's own pointers by `WindowCursor`: ours from their pictures, the others the
// system's (none for `None`: the toolkit's cursor shows).
using WindowCursors = std::array<SDL_Cursor*, 15>;
static_assert(size_t(WindowCursor::PointingHand) + 1 == std::tuple_size_v<WindowCursors>, "one pointer a cursor");

SDL_Cursor* make_window_cursor(WindowCursor cursor) {
    if (const CursorPicture* picture = own_cursor_picture(cursor)) return make_picture_cursor(*picture);
    switch (cursor) {
        case WindowCursor::Crosshair: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
        case WindowCursor::Wait: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        case WindowCursor::Progress: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAITARROW);
        case WindowCursor::Text: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
        case WindowCursor::ResizeHorizontal: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEWE);
        case WindowCursor::ResizeVertical: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENS);
        case WindowCursor::ResizeNeSw: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENESW);
        case WindowCursor::ResizeNwSe: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENWSE);
        case WindowCursor::Move: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEALL);
        case WindowCursor::NotAllowed: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_NO);
        case WindowCursor::PointingHand: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        default: return nullptr;
    }
}

WindowCursors make_window_cursors() {
    WindowCursors cursors{};
    for (size_t i = 0; i < cursors.size(); ++i) cursors[i] = make_window_cursor(WindowCursor(i));
    return cursors;
}

// Shows the pointer the last frame asked for, keeping the toolkit's backend from
// replacing it; without one the backend shows the toolkit's cursor again.
void show_window_cursor(const WindowCursors& cursors) {
    ImGuiIO& io = ImGui::GetIO();
    const size_t asked = size_t(take_requested_window_cursor());
    SDL_Cursor* shown = asked < cursors.size() ? cursors[asked] : nullptr;
    if (!shown) {
        io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
        return;
    }
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    SDL_SetCursor(shown);
    SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace

const char* renderer_display_name(Renderer renderer) {
    return renderer == Renderer::OpenGl ? "OpenGL" : "SDL renderer";
}

namespace {

// The event type that wakes the loop (0 while no window loop runs), and whether one waits
// in the queue already.
std::atomic<Uint32> wake_event_type{0};
std::atomic<bool> wake_queued{false};

// Frames drawn after input without more input: the toolkit lays a new window or popup out
// in the frame after the one that opened it and shows it in the next.
constexpr int kSettleFrames = 2;
// The longest sleep between two looks at the frame asked for; a look draws nothing.
constexpr Uint32 kLongestSleepMs = 1000;

bool needs_whole_picture(const SDL_Event& ev) {
    if (ev.type != SDL_WINDOWEVENT) return false;
    const Uint8 e = ev.window.event;
    return e == SDL_WINDOWEVENT_EXPOSED || e == SDL_WINDOWEVENT_SHOWN || e == SDL_WINDOWEVENT_RESIZED ||
           e == SDL_WINDOWEVENT_SIZE_CHANGED || e == SDL_WINDOWEVENT_RESTORED || e == SDL_WINDOWEVENT_MAXIMIZED;
}

class SdlHost final : public ShellHost {
public:
    SdlHost(SDL_Window* w, std::shared_ptr<ClosableTextureHost> textures) : window_(w), textures_(std::move(textures)) {}
    void request_close() override { close_confirmed_ = true; }
    bool close_requested() const override { return close_asked_; }
    void cancel_close() override { close_cancelled_ = true; }
    void set_title(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
    void minimise() override { SDL_MinimizeWindow(window_); }
    bool maximised() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0; }
    void set_maximised(bool on) override {
        if (on) SDL_MaximizeWindow(window_);
        else SDL_RestoreWindow(window_);
    }
    void set_full_screen(bool on) override {
        (void)SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    void request_repaint() override { repaint_ = true; }
    void request_repaint_after(double seconds) override { due_.ask(monotonic_seconds(), seconds); }
    // How long the loop may wait for input before the asked-for frame is due: `longest`
    // without one; 0 (and the ask forgotten) once it is due.
    Uint32 wait_before_due(Uint32 longest) { return due_.wait_ms(monotonic_seconds(), longest); }
    float pixels_per_point() const override { return 1.0f; }
    const std::vector<std::string>& dropped_files() const override { return dropped_; }
    const std::vector<WindowPointerEvent>& pointer_events() const override { return pointer_; }
    const std::vector<WindowKeyEvent>& key_events() const override { return keys_; }
    std::shared_ptr<TextureHost> textures() const override { return textures_; }
    void reload_font_texture() override { font_texture_stale_ = true; }
    bool take_font_texture_stale() { return std::exchange(font_texture_stale_, false); }

    // Per-frame state.
    void begin_frame() {
        close_asked_ = false;
        close_cancelled_ = false;
        repaint_ = false;
        dropped_.clear();
        pointer_.clear();
        keys_.clear();
    }
    void handle(const SDL_Event& ev) {
        if (ev.type == wake_event_type.load()) wake_queued.store(false);
        if (needs_whole_picture(ev)) picture_lost_ = true;
        if (ev.type == SDL_QUIT) close_asked_ = true;
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE) close_asked_ = true;
        if (ev.type == SDL_DROPFILE && ev.drop.file) {
            dropped_.push_back(entry_path(ev.drop.file));
            SDL_free(ev.drop.file);
        }
        handle_pointer(ev);
        handle_key(ev);
    }
    bool should_close() const { return close_confirmed_ || (close_asked_ && !close_cancelled_); }
    bool repaint() const { return repaint_; }
    // The window's picture was lost or resized since it was last presented: present anew.
    bool take_picture_lost() { return std::exchange(picture_lost_, false); }

private:
    // Every motion and button change is kept, not only where the pointer is when the
    // frame begins: a press, a long move and a release may all arrive in one frame.
    void handle_pointer(const SDL_Event& ev) {
        using K = WindowPointerEvent::Kind;
        if (ev.type == SDL_MOUSEMOTION && ev.motion.which != SDL_TOUCH_MOUSEID) {
            pointer_.push_back({K::Moved, float(ev.motion.x), float(ev.motion.y), 0, false});
        } else if ((ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP) &&
                   ev.button.which != SDL_TOUCH_MOUSEID) {
            const uint8_t b = ev.button.button == SDL_BUTTON_LEFT    ? 0
                              : ev.button.button == SDL_BUTTON_RIGHT ? 1
                              : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : 3;
            if (b < 3)
                pointer_.push_back({K::Button, float(ev.button.x), float(ev.button.y), b,
                                    ev.type == SDL_MOUSEBUTTONDOWN});
        } else if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_LEAVE) {
            pointer_.push_back({K::Left, 0.f, 0.f, 0, false});
        }
    }

    void handle_key(const SDL_Event& ev) {
        if (ev.type == SDL_TEXTINPUT) {
            WindowKeyEvent e;
            e.kind = WindowKeyEvent::Kind::Text;
            e.text = ev.text.text;
            keys_.push_back(std::move(e));
        } else if ((ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) && !ev.key.repeat) {
            const int code = ev.key.keysym.scancode;
            if (code <= 0 || code >= 512) return;
            const Uint16 mod = ev.key.keysym.mod;  // the state once this change was made
            WindowKeyEvent e;
            e.key = uint16_t(code);
            e.pressed = ev.type == SDL_KEYDOWN;
            e.ctrl = (mod & KMOD_CTRL) != 0;
            e.shift = (mod & KMOD_SHIFT) != 0;
            e.alt = (mod & KMOD_ALT) != 0;
            e.super = (mod & KMOD_GUI) != 0;
            keys_.push_back(std::move(e));
        }
    }

    SDL_Window* window_;
    std::shared_ptr<ClosableTextureHost> textures_;
    bool close_confirmed_ = false;
    bool close_asked_ = false;
    bool close_cancelled_ = false;
    bool font_texture_stale_ = false;
    bool picture_lost_ = true;
    bool repaint_ = false;
    FrameDue due_;  // a frame asked for later
    std::vector<std::string> dropped_;
    std::vector<WindowPointerEvent> pointer_;
    std::vector<WindowKeyEvent> keys_;
};

// Keys and typed text reach the toolkit through the program's own pacing (key_events),
// the rest through the toolkit's backend.
void give_toolkit(const SDL_Event& ev) {
    if (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP || ev.type == SDL_TEXTINPUT) return;
    ImGui_ImplSDL2_ProcessEvent(&ev);
}

// The window system takes the title (and typed text) in the character set of the C
// locale, and the program's texts are UTF-8: in the default "C" locale a title such as
// "Orvane — photo" never reaches the window. The person's own locale is kept when it
// is UTF-8 (its input method needs it), else the plain UTF-8 one is used.
void use_utf8_character_set() {
    const char* set = std::setlocale(LC_CTYPE, "");
    if (set && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C");
}

std::string sdl_error() {
    const char* e = SDL_GetError();
    return e && *e ? std::string(e) : std::string("unknown error");
}

// With no display SDL falls back on its offscreen driver, whose window nobody sees and
// whose program would run on unseen: unless that driver was asked for by name, it is no
// window.
bool fell_back_on_no_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && !std::getenv("SDL_VIDEODRIVER") &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Starts SDL's video on the display named by the environment. An X server resets when its
// last client leaves and refuses connections meanwhile, as a lone window's server does
// between the first renderer failing and the second one trying: a named display that
// refuses is asked again for a while before the start gives up.
std::optional<std::string> init_video_on_a_display() {
    const char* x_display = std::getenv("DISPLAY");
    const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
    const bool named = (x_display && *x_display) || (wayland_display && *wayland_display);
    constexpr int kTries = 40;  // 50 ms apart: two seconds
    for (int attempt = 0;; ++attempt) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return sdl_error();
        if (!fell_back_on_no_display()) return std::nullopt;
        SDL_Quit();
        if (!named) return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        if (attempt + 1 == kTries)
            return std::string("the display ") + (x_display && *x_display ? x_display : wayland_display) +
                   " could not be opened";
        SDL_Delay(50);
    }
}

}  // namespace

void wake_frame_loop() {
    const Uint32 type = wake_event_type.load();
    if (type == 0 || wake_queued.exchange(true)) return;
    SDL_Event ev{};
    ev.type = type;
    if (SDL_PushEvent(&ev) <= 0) wake_queued.store(false);
}

std::optional<std::string> run_gui_shell(const WindowOptions& options, Renderer renderer,
                                         const ClientFactory& create_client) {
    use_utf8_character_set();
    if (std::optional<std::string> refused = init_video_on_a_display()) return refused;
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.maximised) flags |= SDL_WINDOW_MAXIMIZED;
    if (options.borderless) flags |= SDL_WINDOW_BORDERLESS;
    const bool gl = renderer == Renderer::OpenGl;
    if (gl) {
        flags |= SDL_WINDOW_OPENGL;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        std::string e = sdl_error();
        SDL_Quit();
        return e;
    }
    SDL_SetWindowMinimumSize(window, options.min_width, options.min_height);

    SDL_GLContext gl_context = nullptr;
    SDL_Renderer* sdl_renderer = nullptr;
    auto fail = [&](std::string e) -> std::optional<std::string> {
        if (gl_context) SDL_GL_DeleteContext(gl_context);
        if (sdl_renderer) SDL_DestroyRenderer(sdl_renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return e;
    };
    if (gl) {
        gl_context = SDL_GL_CreateContext(window);
        if (!gl_context) return fail(sdl_error());
        SDL_GL_MakeCurrent(window, gl_context);
        SDL_GL_SetSwapInterval(1);
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        if (!version || version[0] < '2') return fail(std::string("OpenGL 2.0 is not available (") +
                                                      (version ? version : "no version") + ")");
    } else {
        sdl_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!sdl_renderer) sdl_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl_renderer) return fail(sdl_error());
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is the program's, not a side file's
    io.LogFilename = nullptr;
    bool backend_ok = gl ? (ImGui_ImplSDL2_InitForOpenGL(window, gl_context) && ImGui_ImplOpenGL3_Init("#version 120"))
                         : (ImGui_ImplSDL2_InitForSDLRenderer(window) &&
                            ImGui_ImplSDLRenderer_Init(sdl_renderer));
    if (!backend_ok) {
        ImGui::DestroyContext();
        return fail("the interface backend did not start");
    }
    // Both backends announce ImGuiBackendFlags_RendererHasVtxOffset themselves (the GL
    // one when the context has glDrawElementsBaseVertex, 3.2 and later), so draw lists
    // past 64k vertices work with the 16-bit indices of this ImGui build.

    const std::shared_ptr<ClosableTextureHost> textures = gl ? make_gl_texture_host() : make_sdl_texture_host(sdl_renderer);
    SdlHost host(window, textures);
    if (options.borderless) install_window_hit_test(window);
    CaptionGestures caption;
    std::unique_ptr<ShellClient> client = create_client(host);

    const WindowCursors window_cursors = make_window_cursors();
    const Uint32 wake_type = SDL_RegisterEvents(1);
    if (wake_type != Uint32(-1)) wake_event_type.store(wake_type);

    int frames = 0;
    bool running = true;
    bool need_frame = true;
    int settle_frames = kSettleFrames + 1;  // the first frames lay the window out
    std::optional<uint64_t> shown_signature;  // of the draw commands last presented
    GlPartialFrame partial_frame;
    while (running) {
        host.begin_frame();
        SDL_Event ev;
        int events = 0;
        // Sleep until input comes, the loop is woken or a frame asked for falls due: with
        // nothing to show no frame is drawn at all.
        while (!need_frame) {
            const Uint32 wait = host.wait_before_due(kLongestSleepMs);
            if (wait == 0) break;  // the frame asked for is due
            if (SDL_WaitEventTimeout(&ev, int(wait))) {
                give_toolkit(ev);
                host.handle(ev);
                if (options.borderless) caption.handle(window, ev);
                ++events;
                break;
            }
        }
        (void)host.wait_before_due(0);  // a frame drawn now serves an ask that fell due
        while (SDL_PollEvent(&ev)) {
            give_toolkit(ev);
            host.handle(ev);
            if (options.borderless) caption.handle(window, ev);
            ++events;
        }
        if (gl) ImGui_ImplOpenGL3_NewFrame();
        else ImGui_ImplSDLRenderer_NewFrame();
        show_window_cursor(window_cursors);
        ImGui_ImplSDL2_NewFrame();
        client->before_frame(host);
        bool fonts_remade = false;
        if (host.take_font_texture_stale()) {
            fonts_remade = true;
            if (gl) {
                ImGui_ImplOpenGL3_DestroyFontsTexture();
                ImGui_ImplOpenGL3_CreateFontsTexture();
            } else {
                ImGui_ImplSDLRenderer_DestroyFontsTexture();
                ImGui_ImplSDLRenderer_CreateFontsTexture();
            }
        }
        ImGui::NewFrame();
        client->frame(host);
        ImGui::Render();
        // A frame drawing what the window shows already is not drawn again: under a
        // software renderer that is most of a frame's cost.
        const uint64_t signature = draw_data_signature(*ImGui::GetDrawData());
        const bool textures_changed = textures->take_changed();
        const bool picture_lost = host.take_picture_lost();
        if (fonts_remade || textures_changed || picture_lost || shown_signature != signature) {
            shown_signature = signature;
            auto c = client->clear_colour();
            if (gl) {
                int w = 0, h = 0;
                SDL_GL_GetDrawableSize(window, &w, &h);
                // Only the parts that changed are drawn again, unless a texture or the
                // window's picture changed beneath the commands.
                const std::optional<unsigned int> age = current_back_buffer_age();
                const bool copies = !age && can_copy_back_to_front();
                const BackBuffer back = age ? (*age == 1 ? BackBuffer::HoldsLastFrame : BackBuffer::Undefined)
                                        : copies ? BackBuffer::HoldsLastFrame
                                                 : BackBuffer::Unknown;
                partial_frame.draw(*ImGui::GetDrawData(), w, h, c, fonts_remade || textures_changed || picture_lost,
                                   back, [&](void* texture) { return textures->is_overlay(texture); });
                // Shown by copying from the back buffer, it keeps the frame for the next one.
                if (copies)
                    copy_back_to_front(partial_frame.last_whole() ? std::vector<PixelRect>{{0, 0, w, h}}
                                                                  : partial_frame.last_rects(),
                                       h);
                else
                    SDL_GL_SwapWindow(window);
            } else {
                SDL_SetRenderDrawColor(sdl_renderer, static_cast<Uint8>(c[0] * 255.f + 0.5f),
                                       static_cast<Uint8>(c[1] * 255.f + 0.5f),
                                       static_cast<Uint8>(c[2] * 255.f + 0.5f), 255);
                SDL_RenderClear(sdl_renderer);
                ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
                SDL_RenderPresent(sdl_renderer);
            }
        }
        textures->end_frame();
        ++frames;
        if (events > 0) settle_frames = kSettleFrames;
        else if (settle_frames > 0) --settle_frames;
        // A run of a set number of frames draws them without waiting.
        need_frame = host.repaint() || events > 0 || settle_frames > 0 || options.close_after_frames > 0;
        if (host.should_close()) running = false;
        if (options.close_after_frames > 0 && frames >= options.close_after_frames) running = false;
    }
    wake_event_type.store(0);

    if (gl) partial_frame.release();
    client.reset();
    textures->close();
    if (gl) ImGui_ImplOpenGL3_Shutdown();
    else ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    for (SDL_Cursor* cursor : window_cursors)
        if (cursor) SDL_FreeCursor(cursor);
    ImGui::DestroyContext();
    if (gl_context) SDL_GL_DeleteContext(gl_context);
    if (sdl_renderer) SDL_DestroyRenderer(sdl_renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return std::nullopt;
}

}  // namespace orvane::platform
