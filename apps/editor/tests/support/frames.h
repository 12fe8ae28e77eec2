#pragma once
// Whole frames over an App, as a windowless snapshot run draws them: the workspace (menu
// bar, document tabs, canvas), the dialogs and the commands of each frame, with the
// scripted steps as the frames' input. For tests of what the person at the window sees,
// where a direct call would skip the drawing that may undo it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <imgui.h>

#include "app/app.h"
#include "shell/frame_log.h"
#include "shell/snapshot_run.h"
#include "ui/input_feed.h"
#include "ui/windowless_host.h"
#include "support/frame_pixels.h"
#include "support/test_support.h"

namespace orvane::test {

// Plays the steps ({"then-action", "app.about"}, {"key", "Escape"}) in the frames of a
// windowless run over `app`; with no steps, the run's own idle frames only.
inline void play_frames(App& app, const std::vector<std::pair<std::string, std::string>>& steps) {
    std::vector<InputStep> parsed;
    for (const auto& [kind, value] : steps) {
        auto step = parse_test_step(kind, value);
        ASSERT_TRUE(step) << kind << " " << value;
        parsed.push_back(*step);
    }
    const auto image = scratch_folder("frames") / "last.png";
    auto error = run_windowless(app, {640.f, 480.f}, parsed, image);
    std::filesystem::remove_all(image.parent_path());
    ASSERT_FALSE(error) << *error;
}

// The picture of the last frame of a windowless run over `app` at `size` with the steps
// played before it; empty (0 × 0) when the run failed, which fails the test.
inline FramePixels frame_after_steps(App& app, std::array<float, 2> size,
                                     const std::vector<std::pair<std::string, std::string>>& steps) {
    std::vector<InputStep> parsed;
    for (const auto& [kind, value] : steps) {
        auto step = parse_test_step(kind, value);
        EXPECT_TRUE(step) << kind << " " << value;
        if (step) parsed.push_back(*step);
    }
    const auto dir = scratch_folder("frame-pixels");
    auto error = run_windowless(app, size, parsed, dir / "s.png");
    EXPECT_FALSE(error) << *error;
    FramePixels p = read_frame_pixels(dir / "s.png");
    std::filesystem::remove_all(dir);
    return p;
}

// Whole windowless frames over an App, one frame a call, in one toolkit context and one
// texture host kept between the calls (a run_windowless makes both afresh): for tests that
// let work beside the frames go on between two frames, as a window's frames do. No input
// but the App's own queue (a command pushed to app.input.pending_commands is a menu pick or
// a script's action).
class WindowlessFrames {
public:
    WindowlessFrames(App& app, std::array<float, 2> size) : app_(app), context_(ImGui::CreateContext()), size_(size) {
        started_ = host_.start_toolkit().ok();
    }
    ~WindowlessFrames() { ImGui::DestroyContext(context_); }
    WindowlessFrames(const WindowlessFrames&) = delete;
    WindowlessFrames& operator=(const WindowlessFrames&) = delete;

    bool started() const { return started_; }
    // One frame, `seconds` after the one before as the toolkit counts time.
    void frame(float seconds = 0.1f) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(size_[0], size_[1]);
        io.DeltaTime = seconds;
        ui::feed_events({}, ModifierSet{});
        ImGui::NewFrame();
        app_.input.pointer_trail.clear();
        app_.input.frame_events.clear();
        run_frame_timed(app_, &host_);
        ImGui::Render();
        host_.texture_host->end_frame();
    }
    WindowlessTextureHost& textures() { return *host_.texture_host; }

private:
    App& app_;
    ImGuiContext* context_;
    std::array<float, 2> size_;
    WindowlessHost host_;
    bool started_ = false;
};

}  // namespace orvane::test
