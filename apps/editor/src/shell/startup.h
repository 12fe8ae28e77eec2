#pragma once
// The command line and what it makes of the settings: the start-up configuration.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scripted/scripted_input.h"
#include "settings/settings.h"

namespace orvane {

// What the command line asked for, before the settings are read.
struct CommandLine {
    std::vector<std::string> startup_paths;
    std::optional<std::string> lang;
    std::optional<std::string> tool;
    std::vector<std::string> actions;
    std::optional<std::string> export_path;
    std::vector<std::string> recent;
    std::optional<std::string> snapshot;
    std::optional<std::string> after_update;
    std::vector<CommandLineStep> steps;
    float width = 1440.f;
    float height = 900.f;

    // Hidden test aids: fault on purpose; close the window after some frames.
    std::optional<std::string> crash_test;
    int test_frames = 0;

    // `--menu-check`: the command self-check runs instead of the editor.
    bool menu_check = false;

    // Set when the command line ends the run at once (a bad step, a self-check).
    std::optional<int> exit_code;
    std::string stdout_text;
    std::string stderr_text;
};

// Reads the arguments after the program path in order.
CommandLine parse_command_line(const std::vector<std::string>& args);

// Whether the run is automated without a settings folder of its own, so that it
// must never write the user's settings.
bool decide_test_run(const CommandLine& cl, bool test_input_set, bool settings_dir_set);

struct StartupConfig {
    Settings settings;
    std::vector<std::string> startup_paths;
    std::optional<std::string> tool;
    std::vector<std::string> actions;
    std::optional<std::string> after_update;
};

// The configuration from the command line and the settings read for this run
// (`--lang`, the test flag and `--recent` applied).
StartupConfig make_startup_config(const CommandLine& cl, Settings settings, bool test_run, uint64_t now);

}  // namespace orvane
