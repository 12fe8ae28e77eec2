/*
 * Turns the program's arguments into a started application in stages. The arguments are parsed
 * into plain data without touching the settings; that data then helps decide whether this is a
 * test run, and is merged with the loaded settings into one configuration. The application is
 * built from that configuration last. A parse that sets an exit code asks for the run to end
 * there, so a caller has to look at it before going on.
 */
#include "shell/startup.h"

#include "app/app.h"
#include "platform/entry_path.h"
#include "io/avi/test_video_avi.h"
#include "io/raw/test_dng.h"
#include "updater/update_launch.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace orvane {

namespace {

// Each of these takes exactly one value. "--end-session" takes none and is handled apart from
// them.
constexpr std::array<std::string_view, 14> kStepSwitches = {
    "--key",   "--click", "--hover",     "--double-click", "--right-click",  "--drag",        "--right-drag",
    "--drag-open", "--type", "--drop",   "--hold",         "--then-tool",    "--then-action", "--copy-outside"};

// A decimal number making up the whole text.
std::optional<float> read_number(std::string_view text) {
    float v = 0.f;
    if (text.empty()) return std::nullopt;
    const char* b = text.data();
    // from_chars does not accept a leading plus, so it is skipped: "+5" reads as 5, while "+"
    // alone fails.
    if (*b == '+') ++b;
    auto r = std::from_chars(b, text.data() + text.size(), v);
    // Text left over after the number makes the whole value invalid: "12px" gives nothing, not 12.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string strip_dashes(std::string_view s) {
    while (s.starts_with("--")) s.remove_prefix(2);
    return std::string(s);
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine cl;
    size_t i = 0;
    // Takes the following argument whatever it looks like: in "--lang --tool" the language becomes
    // "--tool" and no tool is set.
    auto next = [&]() -> std::optional<std::string> {
        if (i >= args.size()) return std::nullopt;
        return args[i++];
    };
    // A path the run keeps is fixed to the working folder it was typed in.
    auto next_path = [&]() -> std::optional<std::string> {
        auto v = next();
        return v ? std::optional<std::string>(platform::entry_path(*v)) : std::nullopt;
    };
    while (i < args.size()) {
        const std::string arg = args[i++];
        if (arg == "--size") {
            if (auto v = next()) {
                // "800x600" gives 800 by 600. A half that is not a number falls back to its
                // default, so "800x" gives 800 by 900; without an "x" both sizes stay as they
                // were.
                auto x = v->find('x');
                if (x != std::string::npos) {
                    cl.width = read_number(std::string_view(*v).substr(0, x)).value_or(1440.f);
                    cl.height = read_number(std::string_view(*v).substr(x + 1)).value_or(900.f);
                }
            }
        } else if (arg == "--lang") {
            // The last use wins, and a final "--lang" with no value clears an earlier one.
            cl.lang = next();
        } else if (arg == "--tool") {
            cl.tool = next();
        } else if (arg == "--action") {
            if (auto v = next()) cl.actions.push_back(*v);
        } else if (arg == "--export") {
            cl.export_path = next_path();
        } else if (arg == "--recent") {
            if (auto v = next_path()) cl.recent.push_back(*v);
        } else if (arg == "--snapshot") {
            cl.snapshot = next_path();
        } else if (arg == "--after-update") {
            cl.after_update = next();
        } else if (arg == "--end-session") {
            cl.steps.push_back({"end-session", {}});
        } else if (arg == "--menu-check") {
            // Parsing stops here: later arguments are not read, earlier ones stay in the result.
            cl.menu_check = true;
            return cl;
        } else if (arg == "--write-test-dng" || arg == "--write-test-video") {
            auto v = next();
            // Exit codes: 2 when the path is missing, 1 when the write fails, 0 when the file is
            // written.
            if (!v) {
                cl.exit_code = 2;
                return cl;
            }
            // The program's own test files, written before anything else starts.
            const Status written = arg == "--write-test-dng" ? write_test_dng(*v) : write_test_video_avi(*v, 10);
            if (!written) cl.stderr_text = written.error().fmt() + "\n";
            cl.exit_code = written ? 0 : 1;
            return cl;
        } else if (arg == "--test-frames") {
            // Hidden: the window closes itself after this many frames.
            if (auto v = next()) cl.test_frames = std::atoi(v->c_str());
        } else if (arg == "--crash-test" || arg.starts_with("--crash-test=")) {
            // The prefix with its equals sign is 13 characters, so the rest is the value. The bare
            // switch stores an empty string, which still counts as given.
            cl.crash_test = arg.size() > 13 ? arg.substr(13) : std::string();
        } else {
            bool step = false;
            for (auto s : kStepSwitches) {
                if (arg == s) {
                    step = true;
                    auto v = next();
                    // A step without its value ends the run, unlike most switches above, which
                    // carry on when theirs is missing.
                    if (!v) {
                        cl.stderr_text = "bad " + arg + "\n";
                        cl.exit_code = 2;
                        return cl;
                    }
                    cl.steps.push_back({strip_dashes(arg), *v});
                    break;
                }
            }
            // Anything else, "-x" and unknown "--words" included, is a file to open.
            if (!step) cl.startup_paths.push_back(platform::entry_path(arg));
        }
    }
    return cl;
}

bool decide_test_run(const CommandLine& cl, bool test_input_set, bool settings_dir_set) {
    // Scripted steps on the command line do not count by themselves. With "--snapshot" and no
    // settings folder of its own the run is a test run; with such a folder it is not.
    bool automated = cl.snapshot.has_value() || !cl.actions.empty() || test_input_set;
    return automated && !settings_dir_set;
}

StartupConfig make_startup_config(const CommandLine& cl, Settings settings, bool test_run, uint64_t now) {
    StartupConfig c;
    c.settings = std::move(settings);
    // The command line's language replaces the stored one, so this has to follow the move of the
    // settings above.
    if (cl.lang) c.settings.lang = *cl.lang;
    c.settings.test_run = test_run;
    seed_recent_files(c.settings, cl.recent, now);
    c.startup_paths = cl.startup_paths;
    c.tool = cl.tool;
    c.actions = cl.actions;
    c.after_update = cl.after_update;
    return c;
}

App App::from_settings(const StartupConfig& config, bool windowless) {
    App app = make(config.settings, windowless);
    if (auto notice = settings_reset_notice(app.run.settings)) app.messages.status = std::move(*notice);
    app.queue_open_requests(config.startup_paths);
    if (config.tool) app.set_active_tool(*config.tool);
    // The actions are only queued here, in command-line order and behind those already waiting.
    app.input.startup_actions.insert(app.input.startup_actions.end(), config.actions.begin(), config.actions.end());
    app.run.after_update = config.after_update;
    // Update work starts last, once the application holds its settings and the after-update value,
    // and not at all in windowless runs.
    if (!windowless) start_update_work_at_launch(app, config.after_update.has_value());
    return app;
}

}  // namespace orvane
