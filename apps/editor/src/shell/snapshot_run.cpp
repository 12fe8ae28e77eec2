/*
 * Plays scripted input through the application's frame loop without a window and turns the last
 * frame into a picture. The steps are first laid out as a list of frames, with commands and
 * dropped files filed under frame indexes. The run then walks that list once, handing each frame
 * its commands, drops and events before the application draws it. A failure on the way ends the
 * run and comes back as an error text; no value means success.
 */
#include "shell/snapshot_run.h"

#include <imgui.h>

#include <cctype>

#include "platform/gui_shell.h"
#include "platform/window_cursors.h"
#include "platform/system.h"
#include "app/app.h"
#include "ui/paste_key_hook.h"
#include "ui/frame_capture.h"
#include "shell/frame_log.h"
#include "ui/frame_raster.h"
#include "ui/input_feed.h"
#include "ui/type_fonts.h"
#include "ui/windowless_host.h"

namespace orvane {

// While a step is being placed, the frame count is the index of its first frame: after the 5 idle
// frames, a command given as the first step acts in frame 5 and a drop arrives in frame 6. Both
// lists come out in rising frame order, which the run relies on when it walks them with one cursor
// each.
WindowlessSchedule build_windowless_schedule(const std::vector<InputStep>& steps) {
    WindowlessSchedule s;
    s.frames.resize(5);
    bool leading = true;
    for (const InputStep& step : steps) {
        const size_t k = s.frames.size();
        // A picture copied outside before any other step was on the clipboard when the
        // program started, so the start-up actions (from the third frame) find it.
        leading = leading && step.kind == InputStep::Kind::CopyOutside;
        if (step.is_command()) s.commands.emplace_back(leading ? 0 : k, step);
        if (step.kind == InputStep::Kind::Drop) s.drops.emplace_back(k + 1, step.text);
        const ModifierSet held = step.holds_modifiers() ? step.modifiers : ModifierSet{};
        for (auto& batch : step_frames(step)) s.frames.push_back({std::move(batch), held});
    }
    s.frames.resize(s.frames.size() + 3);
    return s;
}

std::optional<bool> windowless_system_theme_light() {
    auto v = platform::env_var("ORVANE_SYSTEM_THEME");
    if (!v || !platform::is_valid_utf8(*v)) return std::nullopt;
    return *v == "light";
}

std::optional<std::string> run_windowless(App& app, std::array<float, 2> size, const std::vector<InputStep>& steps,
                                          const std::filesystem::path& path,
                                          const std::function<void()>& after_frames) {
    // A path whose extension names no picture format is refused before the run spends its frames.
    if (!is_capture_path(path)) return "Cannot write \"" + path.string() + "\": " + std::string(kCaptureFormatsText);
    ImGuiContext* context = ImGui::CreateContext();
    // Each return below destroys the toolkit context through this guard. The host is declared
    // later and so is destroyed first, while the context still exists.
    struct DestroyOnExit {
        ImGuiContext* c;
        ~DestroyOnExit() { ImGui::DestroyContext(c); }
    } guard{context};
    ImGuiIO& io = ImGui::GetIO();
    // The command line's first file is read while the toolkit builds its font atlas; the
    // first frame takes the result as before.
    app.start_next_file_job();
    WindowlessHost host;
    if (auto st = host.start_toolkit(); !st) return st.error().english_message();
    TextureStore& store = host.texture_host->store();

    WindowlessSchedule schedule = build_windowless_schedule(steps);
    size_t next_command = 0, next_drop = 0;
    for (size_t i = 0; i < schedule.frames.size(); ++i) {
        for (; next_command < schedule.commands.size() && schedule.commands[next_command].first == i; ++next_command) {
            const InputStep& step = schedule.commands[next_command].second;
            using K = InputStep::Kind;
            if (step.kind == K::CopyOutside) {
                if (auto err = copy_picture_from_outside(app, step.text)) return step.text + ": " + *err;
                continue;
            }
            EntryCommand c;
            c.kind = step.kind == K::ThenTool     ? EntryCommand::Kind::ThenTool
                     : step.kind == K::ThenAction ? EntryCommand::Kind::ThenAction
                                                  : EntryCommand::Kind::EndSession;
            c.value = step.text;
            perform_step_command(app, c);
        }
        // Emptied per frame, so a dropped file is offered in one frame and not again in the next.
        host.dropped.clear();
        for (; next_drop < schedule.drops.size() && schedule.drops[next_drop].first == i; ++next_drop)
            host.dropped.push_back(schedule.drops[next_drop].second);

        FrameBatch events = schedule.frames[i].events;
        // WantTextInput still holds the previous frame's answer here, because NewFrame has not run
        // yet.
        if (!io.WantTextInput && !app.modal_open()) take_tab_presses(events, app.input.tab_presses, app.input.document_tab_switches);
        io.DisplaySize = ImVec2(size[0] > 0.f ? size[0] : 0.f, size[1] > 0.f ? size[1] : 0.f);
        // Fixed steps tie toolkit time to the frame count, not to the machine's speed: the 8 idle
        // frames of a run without steps add up to 1/60 + 7 * 0.1, about 0.72 seconds.
        io.DeltaTime = i == 0 ? 1.f / 60.f : 0.1f;
        io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
        ui::paste_key_hook(events);
        ui::feed_events(events, schedule.frames[i].modifiers);
        if (ui::build_pending_type_fonts())
            if (auto st = store.set_font_atlas(*io.Fonts); !st) return st.error().english_message();
        (void)platform::take_requested_window_cursor();  // each frame asks for its hand afresh
        ImGui::NewFrame();
        // The trail is taken from the events before the next line moves them away.
        app.input.pointer_trail = ui::pointer_trail(events);
        app.input.frame_events = std::move(events);
        app.input.dropped_files = host.dropped;
        run_frame_timed(app, &host);
        ImGui::Render();
        // The last frame's textures stay for the capture below.
        if (i + 1 < schedule.frames.size()) host.texture_host->end_frame();
    }
    // The last frame's input is cleared first, so the callback does not find it still waiting.
    app.input.frame_events.clear();
    app.input.pointer_trail.clear();
    if (after_frames) after_frames();

    auto image = capture_frame(*ImGui::GetDrawData(), store, size[0], size[1]);
    if (!image) return image.error().english_message();
    if (auto st = save_captured_image(*image, path); !st) return st.error().english_message();
    return std::nullopt;
}

}  // namespace orvane
