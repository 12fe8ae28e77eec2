#pragma once
// Windowless snapshot runs: the application's frames driven without a window, the
// scripted steps played into them, the last frame painted by the software rasteriser
// and saved as an image.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scripted/scripted_input.h"

namespace orvane {

class App;

// The frames of a run and what acts in them: 5 idle frames, the steps' frames, 3 idle
// frames; a command step acts in its first frame, a drop delivers its file in its
// second. Copy-outside steps ahead of every other step act in frame 0, before the
// start-up actions.
struct WindowlessSchedule {
    struct Frame {
        FrameBatch events;
        ModifierSet modifiers;
    };
    std::vector<Frame> frames;
    std::vector<std::pair<size_t, InputStep>> commands;  // frame index, step
    std::vector<std::pair<size_t, std::string>> drops;   // frame index, path
};
WindowlessSchedule build_windowless_schedule(const std::vector<InputStep>& steps);

// ORVANE_SYSTEM_THEME: none when unset (or not valid UTF-8), "light" exactly gives
// light (true), any other value dark (false).
std::optional<bool> windowless_system_theme_light();

// Runs every frame of the schedule on the App and saves the last frame at `path`;
// `after_frames` (when given) runs once the last frame is drawn, before it is saved.
// The error text when a copy-outside picture does not read or the image cannot be
// saved (nothing is saved then).
std::optional<std::string> run_windowless(App& app, std::array<float, 2> size, const std::vector<InputStep>& steps,
                                          const std::filesystem::path& path,
                                          const std::function<void()>& after_frames = {});

}  // namespace orvane
