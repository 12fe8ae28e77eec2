#pragma once
// What the window drives every frame: the App and the window's own bookkeeping.
#include <array>
#include <memory>

#include "platform/gui_shell.h"
#include "shell/app.h"

namespace orvane {

class ShellApp final : public platform::ShellClient {
public:
    ShellApp(App app, std::array<float, 2> restore_size) : app_(std::move(app)), restore_size_(restore_size) {}
    void frame(platform::ShellHost& host) override;
    std::array<float, 4> clear_colour() const override { return {0.06f, 0.06f, 0.06f, 1.0f}; }
    App& app() { return app_; }

private:
    App app_;
    std::array<float, 2> restore_size_;
    uint8_t placement_frames_ = 120;
};

// The app creator of one renderer attempt: fonts, style, the run-log line, the App.
std::unique_ptr<platform::ShellClient> create_app(platform::ShellHost& host, const StartupConfig& config,
                                                  std::array<float, 2> size, platform::Renderer renderer);

}  // namespace orvane
