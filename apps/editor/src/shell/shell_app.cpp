#include "shell/shell_app.h"

#include <algorithm>

#include "shell/frame_log.h"
#include "platform/run_log.h"
#include "platform/system.h"
#include "ui/fonts.h"
#include "ui/input_feed.h"
#include "shell/workspace.h"
#include "ui/style.h"

namespace orvane {

// The scripted entry due now goes to the toolkit before its frame begins, so the frame
// sees it as a windowless run does; the scripted pointer stays where the script put it
// for as long as the script plays (the window backend would put the real one back).
void ShellApp::before_frame(platform::ShellHost&) {
    scripted_ = FrameInput{};
    if (!test_input_) return;
    play_test_input(*test_input_, app_, scripted_, platform::monotonic_seconds());
    for (const InputEvent& e : scripted_.events)
        if (e.kind == InputEvent::Kind::Key && key_index(e.key) < 512) scripted_keys_down_[key_index(e.key)] = e.pressed;
    if (scripted_pointer_) ui::set_toolkit_pointer(*scripted_pointer_);
    ui::feed_events(scripted_.events, scripted_.modifiers);
    const bool moved = std::any_of(scripted_.events.begin(), scripted_.events.end(), [](const InputEvent& e) {
        return e.kind == InputEvent::Kind::PointerMoved || e.kind == InputEvent::Kind::PointerButton;
    });
    if (moved) scripted_pointer_ = ui::toolkit_pointer();
    if (test_input_->queue.empty()) scripted_pointer_.reset();
}

void ShellApp::frame(platform::ShellHost& host) {
    app_.input.dropped_files = host.dropped_files();
    // The frame's events: the window's key presses, then the scripted entry played
    // before the frame began.
    FrameInput input;
    input.events = ui::key_presses_from_toolkit(scripted_keys_down_);
    input.modifiers = ui::toolkit_modifiers();
    input.events.insert(input.events.end(), scripted_.events.begin(), scripted_.events.end());
    if (scripted_.modifiers.any()) input.modifiers = scripted_.modifiers;
    for (auto& path : scripted_.dropped_files) app_.input.dropped_files.push_back(std::move(path));
    scripted_ = FrameInput{};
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
