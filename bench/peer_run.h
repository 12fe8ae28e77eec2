#pragma once
// What the benchmarks that race a command-line peer share: a float TIFF of the input the
// peer reads, and the wall time of one run of the peer as a child process.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace orvane::bench {

// A baseline little-endian TIFF of `bands` 32-bit float samples per pixel, one strip: grey
// for one band, RGB for three, RGB with unassociated alpha for four.
inline void write_float_tiff(const std::filesystem::path& path, uint32_t width, uint32_t height, uint16_t bands,
                      const std::vector<float>& samples) {
    std::vector<uint8_t> out;
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    const bool rgba = bands == 4;
    // Two shorts fit in a directory entry; more go in an array after the directory.
    const bool arrays = bands > 2;
    const uint16_t entries = rgba ? 12 : 11;
    const uint32_t ifd_size = 2 + 12u * entries + 4;
    const uint32_t extra = 8 + ifd_size;  // the bits and format arrays follow the directory
    const uint32_t data = extra + (arrays ? 4u * bands : 0u);
    for (uint8_t b : {uint8_t('I'), uint8_t('I'), uint8_t(42), uint8_t(0)}) out.push_back(b);
    u32(8);
    u16(entries);
    auto tag = [&](uint16_t id, uint16_t type, uint32_t count, uint32_t value) {
        u16(id);
        u16(type);
        u32(count);
        u32(value);
    };
    constexpr uint16_t kShort = 3, kLong = 4;
    const auto shorts = [&](uint16_t v) { return bands == 1 ? uint32_t(v) : uint32_t(v) | (uint32_t(v) << 16); };
    tag(256, kLong, 1, width);
    tag(257, kLong, 1, height);
    tag(258, kShort, bands, arrays ? extra : shorts(32));
    tag(259, kShort, 1, 1);
    tag(262, kShort, 1, bands >= 3 ? 2 : 1);
    tag(273, kLong, 1, data);
    tag(277, kShort, 1, bands);
    tag(278, kLong, 1, height);
    tag(279, kLong, 1, width * height * bands * 4u);
    tag(284, kShort, 1, 1);
    if (rgba) tag(338, kShort, 1, 2);  // unassociated alpha
    tag(339, kShort, bands, arrays ? extra + 2u * bands : shorts(3));
    u32(0);
    if (arrays) {
        for (int i = 0; i < bands; ++i) u16(32);
        for (int i = 0; i < bands; ++i) u16(3);
    }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    f.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
}

// Runs the program with its arguments (an argument vector, no shell); the wall time in
// seconds, or a negative value when it could not run or failed.
inline double time_program(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1.0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the program as time_program does with its standard output in `report`, and returns
// the seconds it prints as its last word: a peer that times only its own work in-process
// (a script whose start-up and file reading would otherwise count). Negative on failure.
inline double time_reported_by_program(std::vector<std::string> args, const std::filesystem::path& report) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    std::ifstream in(report);
    std::string word, last;
    while (in >> word) last = word;
    try {
        return last.empty() ? -1.0 : std::stod(last);
    } catch (...) {
        return -1.0;
    }
}

// A run's wall time and the peak resident memory of the program alone.
struct MeasuredRun {
    double seconds = -1.0;     // negative when it could not run or failed
    double peak_bytes = -1.0;  // negative when not measured
};

// The flag that makes a benchmark's own program the launcher below.
inline constexpr const char* kPeakLauncherFlag = "--peak-of";

// The launcher's work, called by a benchmark's main when its first argument is
// kPeakLauncherFlag: "--peak-of REPORT program args…" forks, runs the program (its output
// to /dev/null) and writes "seconds peak_bytes" to REPORT, exiting with the program's
// status. A child's ru_maxrss also counts the resident pages of whatever it was forked or
// spawned from, so a program spawned straight from a benchmark that holds hundreds of
// megabytes of inputs would report those; forked from this fresh, small process it
// reports its own (the launcher's few megabytes are below any peak measured here).
inline int peak_launcher_main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[1], kPeakLauncherFlag) != 0) return 2;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return 2;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (std::FILE* f = std::fopen(argv[2], "w")) {
        std::fprintf(f, "%.9f %.0f\n", seconds, double(usage.ru_maxrss) * 1024.0);
        std::fclose(f);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

// Runs the program through this program's launcher (its main must hand kPeakLauncherFlag
// to peak_launcher_main): the program's wall time from its fork to its end, and its peak
// resident memory.
inline MeasuredRun time_program_with_peak(const std::vector<std::string>& args, const std::filesystem::path& report) {
    std::vector<std::string> launcher = {"/proc/self/exe", kPeakLauncherFlag, report.string()};
    launcher.insert(launcher.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : launcher) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::error_code ec;
    std::filesystem::remove(report, ec);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    MeasuredRun run;
    std::ifstream in(report);
    if (!(in >> run.seconds >> run.peak_bytes)) return {};
    return run;
}

// A temporary folder of this run, made on first use and removed when the run ends.
inline std::filesystem::path temp_folder() {
    struct Folder {
        std::filesystem::path path;
        bool made = false;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "orvane-bench-XXXXXX").string();
            made = mkdtemp(pattern.data()) != nullptr;
            path = made ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path();
        }
        ~Folder() {
            std::error_code ec;
            if (made) std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// `vips` with the arguments, timed as time_program does.
inline double time_vips(std::vector<std::string> args) {
    args.insert(args.begin(), "vips");
    return time_program(std::move(args));
}

// The counters of a run beside vips: both mean times per iteration and their ratio.
inline void report_beside_vips(benchmark::State& state, double ours, double peer) {
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["vips_ms"] = 1e3 * peer / n;
    state.counters["ratio_ours_to_vips"] = ours / peer;
}

// A width × height RGBA picture, pixel(x, y, rgba) filling each pixel's four floats, as a
// float TIFF in the temporary folder; with `as_vips` converted once more into vips' own
// format, so a timed vips run reads raw pixels. The file's path, empty when vips failed.
template <class Pixel>
std::filesystem::path float_rgba_image(const std::string& name, uint32_t width, uint32_t height, Pixel&& pixel,
                                       bool as_vips) {
    std::vector<float> samples(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) pixel(int32_t(x), int32_t(y), &samples[(size_t(y) * width + x) * 4]);
    const std::filesystem::path tif = temp_folder() / (name + ".tif");
    write_float_tiff(tif, width, height, 4, samples);
    if (!as_vips) return tif;
    const std::filesystem::path v = temp_folder() / (name + ".v");
    return time_vips({"copy", tif.string(), v.string()}) < 0 ? std::filesystem::path() : v;
}

}  // namespace orvane::bench
