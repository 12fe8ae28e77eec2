#include "shell/shell_app.h"

#include "shell/frame_log.h"
#include "platform/run_log.h"
#include "platform/system.h"
#include "ui/fonts.h"
#include "ui/input_feed.h"
#include "shell/workspace.h"
#include "ui/style.h"

namespace orvane {

void ShellApp::frame(platform::ShellHost& host) {
    app_.input.dropped_files = host.dropped_files();
    // The frame's events: the window's key presses, then the scripted entry due now.
    FrameInput input;
    input.events = ui::key_presses_from_toolkit(scripted_keys_down_);
    input.modifiers = ui::toolkit_modifiers();
    if (test_input_) {
        const size_t before = input.events.size();
        play_test_input(*test_input_, app_, input, platform::monotonic_seconds());
        const FrameBatch scripted(input.events.begin() + std::ptrdiff_t(before), input.events.end());
        for (const InputEvent& e : scripted)
            if (e.kind == InputEvent::Kind::Key && key_index(e.key) < 512) scripted_keys_down_[key_index(e.key)] = e.pressed;
        ui::feed_events(scripted, input.modifiers);
        for (auto& path : input.dropped_files) app_.input.dropped_files.push_back(std::move(path));
    }
    if (!ui::text_field_has_focus() && !app_.modal_open())
        take_tab_presses(input.events, app_.input.tab_presses, app_.input.document_tab_switches);
    app_.input.frame_events = std::move(input.events);
    if (placement_frames_ > 0) {
        // The window is maximised by the window system; placement needs no retries
        // beyond the first frames here.
        --placement_frames_;
    }
    run_frame_timed(app_, &host);
    if (test_input_ && !test_input_->queue.empty()) host.request_repaint();
}

std::unique_ptr<platform::ShellClient> create_app(platform::ShellHost& host, const StartupConfig& config,
                                                  std::array<float, 2> size, platform::Renderer renderer) {
    ui::install_interface_fonts();
    ui::apply_interface_style();
    append_run_log_line(std::string("window opened, drawn with ") + platform::renderer_display_name(renderer));
    (void)host;
    App app = App::from_settings(config, false);
    std::optional<TestInput> player = load_test_input();  // a bad script ends the process here
    return std::make_unique<ShellApp>(std::move(app), size, std::move(player));
}

}  // namespace orvane
