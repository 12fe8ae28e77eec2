#pragma once
// A windowed run of the program beside the test that drives it: the program plays a
// script of steps (ORVANE_TEST_INPUT) with the run's own settings folder in a thread of
// the test, while the test waits for the states the script writes, reads the screen and
// moves the X server's pointer. The thread is joined however the test ends, so a failed
// assertion between start and stop ends the test instead of the test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/test_support.h"
#include "support/xvfb_rerun.h"
#include "support/program_paths.h"

namespace orvane::test {

struct WindowedRunSetup {
    std::filesystem::path dir;  // the settings folder; the script is written there
    std::string script;         // the steps, one a line
    std::vector<std::string> args;
    std::vector<std::string> env = {};  // more changes, as run_program takes them
    std::string script_name = "script.txt";
    std::string prefix = "timeout 120";  // the words in front of the program
    std::filesystem::path program = editor_program();  // a copy of it elsewhere, for the updater
    std::filesystem::path working_folder = {};   // where it starts; the test's own when empty
};

// The whole screen as a PNG; true when ImageMagick's `import` took it.
inline bool screen_shot(const std::filesystem::path& png) {
    return run_tool({"import", "-window", "root", png.string()}).exit_code == 0;
}

class WindowedRun {
public:
    explicit WindowedRun(WindowedRunSetup setup) : dir_(std::move(setup.dir)) {
        const auto script = dir_ / setup.script_name;
        write_text(script, setup.script);
        std::vector<std::string> env = {"ORVANE_TEST_INPUT=" + script.string(), "ORVANE_SETTINGS_DIR=" + dir_.string()};
        env.insert(env.end(), setup.env.begin(), setup.env.end());
        thread_ = std::thread([this, env = std::move(env), args = std::move(setup.args), prefix = std::move(setup.prefix),
                               program = std::move(setup.program), folder = std::move(setup.working_folder)] {
            run_ = run_program(env, args, prefix, program, folder);
        });
    }
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;
    ~WindowedRun() { stop(); }

    // Waits until `file` (a state the script writes) exists, checking every 100 ms at
    // most `tries` times, then `settle_ms` more so that it is written whole and the frame
    // after it is drawn; true when it came.
    bool wait_for(const std::filesystem::path& file, int tries = 600, int settle_ms = 500) const {
        for (int i = 0; i < tries && !std::filesystem::exists(file); ++i) pause_ms(100);
        pause_ms(settle_ms);
        return std::filesystem::exists(file);
    }

    bool screenshot(const std::filesystem::path& png) const { return screen_shot(png); }

    // Waits for the program to end (once) and gives its run.
    const ProgramRun& stop() {
        if (thread_.joinable()) thread_.join();
        return run_;
    }

    std::string run_log() const { return read_text(dir_ / "run.log"); }

private:
    std::filesystem::path dir_;
    ProgramRun run_;
    std::thread thread_;
};

// A windowed run played to its end.
inline ProgramRun windowed_run_to_end(WindowedRunSetup setup) { return WindowedRun(std::move(setup)).stop(); }

}  // namespace orvane::test
