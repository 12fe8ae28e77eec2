#include "shell/shell_app.h"

#include "shell/frame_log.h"
#include "shell/run_log.h"
#include "ui/fonts.h"
#include "ui/style.h"

namespace orvane {

void ShellApp::frame(platform::ShellHost& host) {
    app_.dropped_files = host.dropped_files();
    if (placement_frames_ > 0) {
        // The window is maximised by the window system; placement needs no retries
        // beyond the first frames here.
        --placement_frames_;
    }
    run_frame_timed(app_, &host);
}

std::unique_ptr<platform::ShellClient> create_app(platform::ShellHost& host, const StartupConfig& config,
                                                  std::array<float, 2> size, platform::Renderer renderer) {
    ui::install_interface_fonts();
    ui::apply_interface_style();
    append_run_log_line(std::string("window opened, drawn with ") + platform::renderer_display_name(renderer));
    (void)host;
    return std::make_unique<ShellApp>(App::from_settings(config, false), size);
}

}  // namespace orvane
