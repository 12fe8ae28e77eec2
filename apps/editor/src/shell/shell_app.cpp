#include "shell/shell_app.h"

#include <algorithm>

#include "shell/frame_log.h"
#include "platform/run_log.h"
#include "platform/system.h"
#include "ui/paste_key_hook.h"
#include "ui/fonts.h"
#include "ui/input_feed.h"
#include "shell/workspace.h"
#include "ui/style.h"
#include "ui/type_fonts.h"

namespace orvane {

// The frame's pointer and keys come from the window's own events, paced so the toolkit
// sees every press, move and release in order, then from the scripted entry due now; both
// go to the toolkit before its frame begins, so the frame sees them as a windowless run does.
void ShellApp::before_frame(platform::ShellHost& host) {
    window_pointer_.push(host.pointer_events());
    window_events_ = window_pointer_.take_frame();
    ui::set_toolkit_pointer(pointer_);
    ui::feed_events(window_events_, {});
    window_keys_.push(host.key_events());
    ui::feed_window_keys(window_keys_.take_frame());
    scripted_ = FrameInput{};
    if (test_input_) {
        play_test_input(*test_input_, app_, scripted_, platform::monotonic_seconds());
        for (const InputEvent& e : scripted_.events)
            if (e.kind == InputEvent::Kind::Key && key_index(e.key) < 512)
                scripted_keys_down_[key_index(e.key)] = e.pressed;
        ui::feed_events(scripted_.events, scripted_.modifiers);
    }
    pointer_ = ui::toolkit_pointer();
    if (ui::build_pending_type_fonts()) host.reload_font_texture();
}

void ShellApp::frame(platform::ShellHost& host) {
    app_.input.dropped_files = host.dropped_files();
    // The frame's events: the window's key presses, then the scripted entry played
    // before the frame began.
    FrameInput input;
    input.events = ui::key_presses_from_toolkit(scripted_keys_down_);
    input.modifiers = ui::toolkit_modifiers();
    input.events.insert(input.events.end(), window_events_.begin(), window_events_.end());
    input.events.insert(input.events.end(), scripted_.events.begin(), scripted_.events.end());
    window_events_.clear();
    if (scripted_.modifiers.any()) input.modifiers = scripted_.modifiers;
    for (auto& path : scripted_.dropped_files) app_.input.dropped_files.push_back(std::move(path));
    scripted_ = FrameInput{};
    if (!ui::text_field_has_focus() && !app_.modal_open())
        take_tab_presses(input.events, app_.input.tab_presses, app_.input.document_tab_switches);
    app_.input.pointer_trail = ui::pointer_trail(input.events);
    ui::paste_key_hook(input.events);
    app_.input.frame_events = std::move(input.events);
    if (placement_frames_ > 0) {
        // The window is maximised by the window system; placement needs no retries
        // beyond the first frames here.
        --placement_frames_;
    }
    run_frame_timed(app_, &host);
    // The script's next entry falls due at its own time; the frames between may sleep.
    if (test_input_ && !test_input_->queue.empty()) {
        const double now = platform::monotonic_seconds();
        host.request_repaint_after(test_input_->next_due ? std::max(0.0, *test_input_->next_due - now) : 0.0);
    }
    if (window_pointer_.pending() || window_keys_.pending()) host.request_repaint();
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
