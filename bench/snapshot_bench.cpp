// Wall time of a windowless snapshot run without steps, from the start of the program
// to its exit, run as a child process: without a document, and opening a 6000 × 4000
// photo-like JPEG beside `vips copy` of the same file into vips' own format (ratio
// printed); and opening a 6000 × 4000 JPEG of ImageMagick's plasma with noise, its snapshot
// and its export as JPEG beside `vips copy in.jpg out.jpg[Q=90]`, in alternated pairs
// (medians printed; pin the run with taskset, which both children inherit). The program is ORVANE_EXE, else the editor built beside this benchmark
// (<build>/apps/editor/orvane). The machine may be shared: run with
// --benchmark_repetitions=5.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

constexpr uint32_t kPlasmaWidth = 6000, kPlasmaHeight = 4000;

// A photo-like 6000 × 4000 quality-90 JPEG: ImageMagick's plasma fractal with Gaussian
// noise over it (4:4:4, as ImageMagick samples at quality 90), made once.
std::filesystem::path plasma_jpeg() {
    static const std::filesystem::path jpg = [] {
        const auto made = orvane::bench::temp_folder() / "plasma.jpg";
        const std::string size = std::to_string(kPlasmaWidth) + "x" + std::to_string(kPlasmaHeight);
        if (run({"/usr/bin/env", "convert", "-seed", "7", "-size", size, "plasma:tan-navy", "-attenuate", "0.35",
                 "+noise", "Gaussian", "-quality", "90", made.string()}) != 0)
            return std::filesystem::path();
        return made;
    }();
    return jpg;
}

double median_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// `orvane big.jpg --snapshot s.png --export out.jpg` as a whole process (start-up, open,
// the first frames, the snapshot, the export at the default quality, exit) beside `vips
// copy big.jpg out.jpg[Q=90]`, one of each per iteration, both through the peak launcher
// (peer_run.h); the medians of the times and of the pairs' ratios, both peaks in bytes per
// pixel, and the load.
void BM_OpenSnapshotExportJpegBesideVips(benchmark::State& state) {
    const auto jpg = plasma_jpeg();
    if (jpg.empty()) return state.SkipWithError("ImageMagick could not make the JPEG (convert)");
    const auto exe = editor_program();
    const auto dir = orvane::bench::temp_folder();
    const std::string shot = (dir / "export-shot.png").string(), ours_out = (dir / "export-ours.jpg").string();
    const std::string vips_out = (dir / "export-vips.jpg").string() + "[Q=90]";
    const std::filesystem::path report = dir / "export-run.txt";
    double load_start = 0, load_end = 0;
    getloadavg(&load_start, 1);
    std::vector<double> ours, theirs, ratios;
    double ours_peak = 0, vips_peak = 0;
    for (auto _ : state) {
        const orvane::bench::MeasuredRun a = orvane::bench::time_program_with_peak(
            {exe.string(), jpg.string(), "--snapshot", shot, "--export", ours_out}, report);
        if (a.seconds < 0) return state.SkipWithError(("the snapshot run failed: " + exe.string()).c_str());
        const orvane::bench::MeasuredRun b =
            orvane::bench::time_program_with_peak({"vips", "copy", jpg.string(), vips_out}, report);
        if (b.seconds < 0) return state.SkipWithError("vips did not run");
        ours.push_back(a.seconds);
        theirs.push_back(b.seconds);
        ratios.push_back(a.seconds / b.seconds);
        ours_peak = std::max(ours_peak, a.peak_bytes);
        vips_peak = std::max(vips_peak, b.peak_bytes);
        state.SetIterationTime(a.seconds);
    }
    getloadavg(&load_end, 1);
    const double pixels = double(kPlasmaWidth) * kPlasmaHeight;
    state.counters["ours_median_ms"] = 1e3 * median_of(ours);
    state.counters["vips_median_ms"] = 1e3 * median_of(theirs);
    state.counters["ratio_median_ours_to_vips"] = median_of(ratios);
    state.counters["ours_peak_bytes_per_pixel"] = ours_peak / pixels;
    state.counters["vips_peak_bytes_per_pixel"] = vips_peak / pixels;
    state.counters["load_start"] = load_start;
    state.counters["load_end"] = load_end;
}

BENCHMARK(BM_SnapshotWithoutSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_SnapshotSmall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_OpenJpegSnapshot)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_OpenSnapshotExportJpegBesideVips)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

}  // namespace

// The benchmark's own program is also the peak launcher its runs go through.
int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == orvane::bench::kPeakLauncherFlag)
        return orvane::bench::peak_launcher_main(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
