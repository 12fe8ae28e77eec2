// Wall time of a windowless snapshot run without steps, from the start of the program
// to its exit, run as a child process: without a document, and opening a 6000 × 4000
// photo-like JPEG beside `vips copy` of the same file into vips' own format (ratio
// printed). The program is ORVANE_EXE, else the editor built beside this benchmark
// (<build>/apps/editor/orvane). The machine may be shared: run with
// --benchmark_repetitions=5.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "peer_run.h"
#include "photo_picture.h"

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

// The photo-like picture as a quality-90 JPEG, made once (a PPM turned by vips).
std::filesystem::path photo_jpeg() {
    static const std::filesystem::path jpg = [] {
        constexpr int32_t kWidth = 6000, kHeight = 4000;
        const auto ppm = orvane::bench::temp_folder() / "photo.ppm";
        {
            std::ofstream out(ppm, std::ios::binary);
            out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
            std::vector<char> row(size_t(kWidth) * 3);
            for (int32_t y = 0; y < kHeight; ++y) {
                for (int32_t x = 0; x < kWidth; ++x)
                    for (int32_t c = 0; c < 3; ++c)
                        row[size_t(x) * 3 + size_t(c)] = char(uint8_t(orvane::bench::photo_sample(x, y, c) * 255.f + 0.5f));
                out.write(row.data(), std::streamsize(row.size()));
            }
        }
        const auto made = orvane::bench::temp_folder() / "photo.jpg";
        if (orvane::bench::time_vips({"copy", ppm.string(), made.string() + "[Q=90]"}) < 0) return std::filesystem::path();
        return made;
    }();
    return jpg;
}

void BM_OpenJpegSnapshot(benchmark::State& state) {
    const auto jpg = photo_jpeg();
    if (jpg.empty()) return state.SkipWithError("vips could not make the JPEG (libvips-tools)");
    const auto exe = editor_program();
    const auto shot = orvane::bench::temp_folder() / "open.png";
    const auto v = orvane::bench::temp_folder() / "open.v";
    double mine = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (run({exe.string(), jpg.string(), "--snapshot", shot.string()}) != 0)
            return state.SkipWithError(("the snapshot run failed: " + exe.string()).c_str());
        const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double theirs = orvane::bench::time_vips({"copy", jpg.string(), v.string()});
        if (theirs < 0) return state.SkipWithError("vips did not run");
        mine += ours;
        peer += theirs;
        state.SetIterationTime(ours);
    }
    orvane::bench::report_beside_vips(state, mine, peer);
}

BENCHMARK(BM_SnapshotWithoutSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_SnapshotSmall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_OpenJpegSnapshot)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
