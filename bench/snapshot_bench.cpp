// Wall time of a windowless snapshot run without steps, from the start of the program
// to its exit, run as a child process. The program is ORVANE_EXE, else the editor built
// beside this benchmark (<build>/apps/editor/orvane).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path editor_program() {
    if (const char* exe = std::getenv("ORVANE_EXE")) return exe;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "apps" / "editor" / "orvane";
}

// Runs the program with an argument vector, standard output and error to /dev/null;
// its exit status, or -1 when it could not be started.
int run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void run_snapshot(benchmark::State& state, std::vector<std::string> extra) {
    const auto exe = editor_program();
    const auto shot = std::filesystem::temp_directory_path() / ("orvane-bench-" + std::to_string(getpid()) + ".png");
    std::vector<std::string> args = {exe.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("--snapshot");
    args.push_back(shot.string());
    for (auto _ : state) {
        if (run(args) != 0) {
            state.SkipWithError(("the snapshot run failed: " + exe.string()).c_str());
            break;
        }
    }
    std::filesystem::remove(shot);
}

void BM_SnapshotWithoutSteps(benchmark::State& state) { run_snapshot(state, {}); }
void BM_SnapshotSmall(benchmark::State& state) { run_snapshot(state, {"--size", "800x600"}); }

BENCHMARK(BM_SnapshotWithoutSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_SnapshotSmall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
