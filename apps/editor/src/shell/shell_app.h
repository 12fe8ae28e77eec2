#pragma once
// What the window drives every frame: the App and the window's own bookkeeping.
#include <array>
#include <bitset>
#include <optional>
#include <memory>

#include "platform/gui_shell.h"
#include "app/app.h"
#include "scripted/scripted_input.h"
#include "ui/input_feed.h"
#include "ui/window_keys.h"
#include "ui/window_pointer.h"

namespace orvane {

class ShellApp final : public platform::ShellClient {
public:
    ShellApp(App app, std::array<float, 2> restore_size, std::optional<TestInput> test_input = std::nullopt)
        : app_(std::move(app)), test_input_(std::move(test_input)), restore_size_(restore_size) {}
    void before_frame(platform::ShellHost& host) override;
    void frame(platform::ShellHost& host) override;
    std::array<float, 4> clear_colour() const override { return {0.06f, 0.06f, 0.06f, 1.0f}; }
    App& app() { return app_; }

private:
    // Before the app: once its parts have ended the work they started, the threads still
    // running end with the window, joined.
    struct JoinEndingThreads {
        ~JoinEndingThreads() { process_ending_threads().join_all(); }
    } join_ending_threads_;
    App app_;
    std::optional<TestInput> test_input_;  // the scripted-input player (ORVANE_TEST_INPUT)
    std::bitset<512> scripted_keys_down_;   // keys held by scripted events, not read back
    FrameInput scripted_;                   // this frame's scripted entry, played before the toolkit's frame
    // The pointer as the window's events and the script's steps left it, whichever came
    // last; it stands over what the window backend reads once a frame.
    ui::PointerInput pointer_;
    ui::WindowPointerPacer window_pointer_;
    ui::WindowKeyPacer window_keys_;
    FrameBatch window_events_;              // this frame's share of the window's pointer events
    std::array<float, 2> restore_size_;
    uint8_t placement_frames_ = 120;
};

// The app creator of one renderer attempt: fonts, style, the run-log line, the App.
std::unique_ptr<platform::ShellClient> create_app(platform::ShellHost& host, const StartupConfig& config,
                                                  std::array<float, 2> size, platform::Renderer renderer);

}  // namespace orvane
