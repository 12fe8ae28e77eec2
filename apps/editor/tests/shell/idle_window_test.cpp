// A window left alone draws nothing: with a photo open and no input, the program's CPU
// time (every thread, from /proc) stays near zero. CPU time rather than wall time, so a loaded machine does not move it
// much. The test starts itself again under xvfb-run; the child starts the program with a
// script that only waits (its entries fall due every 100 ms) and reads the program's CPU
// time between two states.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "case_name.h"
#include "peer_required.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"
#include "support/program_paths.h"

namespace orvane {
namespace {

constexpr const char* kChildVariable = "ORVANE_IDLE_WINDOW_TEST_DIR";
constexpr int kMeasuredMs = 5000;

// Fields of /proc/<pid>/stat after the command's closing parenthesis, from the state on.
std::optional<std::vector<std::string>> stat_fields(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(text.substr(close + 1));
    std::vector<std::string> fields;
    for (std::string f; rest >> f;) fields.push_back(f);
    if (fields.size() < 13) return std::nullopt;
    return fields;
}

bool descends_from(pid_t pid, pid_t ancestor) {
    for (int depth = 0; depth < 16 && pid > 1; ++depth) {
        const auto f = stat_fields(pid);
        if (!f) return false;
        pid = pid_t(std::stol((*f)[1]));  // the parent
        if (pid == ancestor) return true;
    }
    return false;
}

// The program this test started (through its wrapper), found among its descendants.
std::optional<pid_t> started_program() {
    const std::filesystem::path exe = std::filesystem::weakly_canonical(test::editor_program());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = pid_t(std::stol(name));
        std::error_code link_ec;
        const auto target = std::filesystem::read_symlink(entry.path() / "exe", link_ec);
        if (link_ec || target != exe) continue;
        if (descends_from(pid, getpid())) return pid;
    }
    return std::nullopt;
}

// User and system seconds of the process and all its threads.
double cpu_seconds(pid_t pid) {
    const auto f = stat_fields(pid);
    if (!f) return -1.0;
    return double(std::stoll((*f)[11]) + std::stoll((*f)[12])) / double(sysconf(_SC_CLK_TCK));
}

struct IdleCase {
    std::string name;
    std::string before;  // script lines run before the quiet time
    double most_cpu_per_second;
};

const std::vector<IdleCase>& idle_cases() {
    static const std::vector<IdleCase> cases = {
        {"PhotoOpen", "", 0.05},
        // The ants step every 0.12 s; each step repaints the tiles along the selection's
        // edges over the kept picture, not the window.
        {"MarchingAnts", "then-action select.all\n", 0.2},
    };
    return cases;
}

void window_run(const std::filesystem::path& dir, const IdleCase& c) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto photo = dir / "photo.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "plasma:", "-seed", "3", "-resize", "3000x2000!",
                              "PNG24:" + photo.string()})
                  .exit_code,
              0);
    const auto ready = dir / "ready.json", end = dir / "end.json";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\n" + c.before + "wait 1000\nstate " + ready.string() + "\nwait " +
                                     std::to_string(kMeasuredMs + 4000) + "\nstate " + end.string() + "\nquit\n",
                           .args = {photo.string(), "--lang", "en"}});
    ASSERT_TRUE(run.wait_for(ready, 900, 300)) << run.run_log();
    const std::optional<pid_t> pid = started_program();
    ASSERT_TRUE(pid) << "the program's process was not found";
    const double t0 = cpu_seconds(*pid);
    test::pause_ms(kMeasuredMs);
    const double t1 = cpu_seconds(*pid);
    ASSERT_GE(t0, 0.0);
    const double per_second = (t1 - t0) / (kMeasuredMs / 1000.0);
    EXPECT_LT(per_second, c.most_cpu_per_second) << c.name << ": " << per_second << " CPU seconds a second";
    EXPECT_TRUE(run.wait_for(end, 900, 0));
    EXPECT_EQ(run.stop().exit_code, 0);
}

class IdleWindow : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleWindow, AWindowLeftAloneSpendsAlmostNoProcessorTime) {
    // The child runs this one case, picked by its full name.
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir, GetParam());
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    test::expect_child_passes_under_xvfb(
        "IdleWindow/IdleWindow.AWindowLeftAloneSpendsAlmostNoProcessorTime/" + GetParam().name, kChildVariable,
        "idle-window-" + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(IdleWindow, IdleWindow, ::testing::ValuesIn(idle_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orvane
