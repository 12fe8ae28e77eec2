// The home screen's file thumbnails and the video import's frames beside their peers:
// thumbnails of 20 pictures of 2000 × 1500 px fitted to 248 px beside `vipsthumbnail`,
// and every 5th frame of a 300-frame 640 × 360 MP4 beside `ffmpeg -vf select`, with the
// time ratios printed at the end. A missing peer skips its row.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "commands/core_startup.h"
#include "composite/thumbnails.h"
#include "io/raster_export.h"
#include "platform/video_frames.h"
#include "times_reporter.h"

namespace orvane {
namespace {

// Builds its own inputs, then measures two pairs of benchmarks, each pair doing one job in this
// program and in a command-line tool. The pictures and the video are made on first use and kept in
// function-local statics, so both halves of a pair read the same files. The tools run through
// timed_command, which reports wall time by hand, while our own code runs under the library's
// real-time clock. At the end main looks up the finished times by benchmark name and prints the
// ratios.
constexpr int kPictures = 20;
constexpr uint32_t kThumb = 248;

std::filesystem::path scratch(const char* name) { return std::filesystem::temp_directory_path() / name; }

const std::vector<std::filesystem::path>& pictures() {
    static const std::vector<std::filesystem::path> files = [] {
        start_core(CoreServices{});
        const std::filesystem::path dir = scratch("orvane_files_media_bench_pictures");
        // Pictures left by an earlier run are cleared first, so the folder holds just the files
        // written below.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Document doc;
        doc.width = 2000;
        doc.height = 1500;
        Layer layer = doc.new_raster_layer("Picture");
        for (int32_t y = 0; y < 1500; ++y)
            for (int32_t x = 0; x < 2000; ++x)
                layer.tiles()->write_pixel(x, y, Rgba{float(x) / 2000.f, float(y) / 1500.f, float((x ^ y) & 255) / 255.f, 1.f});
        doc.layers.push_back(std::move(layer));
        std::vector<std::filesystem::path> out;
        for (int i = 0; i < kPictures; ++i) {
            out.push_back(dir / ("p" + std::to_string(i) + ".png"));
            // A failed export ends the whole process, since both thumbnail benchmarks need all of
            // these files; a missing peer tool merely skips its row.
            if (!export_document(doc, out.back(), ExportOptions{}).ok()) std::abort();
        }
        return out;
    }();
    return files;
}

const std::filesystem::path& video() {
    static const std::filesystem::path mp4 = [] {
        const std::filesystem::path p = scratch("orvane_files_media_bench.mp4");
        const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=640x360:rate=30 -frames:v 300 "
                                    "-pix_fmt yuv420p '" + p.string() + "'";
        // An empty path marks failure. The static keeps it, so both video benchmarks see it and
        // skip without running ffmpeg again to make the file.
        if (std::system(command.c_str()) != 0) return std::filesystem::path();
        return p;
    }();
    return mp4;
}

// Runs the command and times it; false when it fails.
bool timed_command(benchmark::State& state, const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    // std::system waits for the command to end, so the measured time includes starting the shell
    // and the tool as well as the work.
    const int rc = std::system(command.c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // A failed run reports no iteration time; the callers then skip the benchmark and leave their
    // loop.
    if (rc != 0) return false;
    state.SetIterationTime(took.count());
    return true;
}

void BM_FileThumbnails(benchmark::State& state) {
    // Fetched ahead of the loop so that drawing and encoding the PNGs stays out of the measured
    // time.
    const auto& files = pictures();
    for (auto _ : state)
        for (const auto& f : files) {
            Result<ThumbnailImage> t = load_file_thumbnail(f, kThumb);
            if (!t.ok()) state.SkipWithError("a thumbnail failed");
            benchmark::DoNotOptimize(t);
        }
    state.counters["files"] = kPictures;
}
BENCHMARK(BM_FileThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_VipsThumbnail(benchmark::State& state) {
    const auto& files = pictures();
    const std::filesystem::path out = scratch("orvane_files_media_bench_vips");
    std::filesystem::create_directories(out);
    // vipsthumbnail replaces %s with each input's base name. All 20 files go into one command, so
    // its start-up cost is paid once per iteration and not once per picture.
    std::string command = "vipsthumbnail -s " + std::to_string(kThumb) + " -o '" + out.string() + "/%s.png'";
    for (const auto& f : files) command += " '" + f.string() + "'";
    command += " 2>/dev/null";
    for (auto _ : state)
        if (!timed_command(state, command)) {
            state.SkipWithError("vipsthumbnail (libvips-tools) is not installed");
            break;
        }
    state.counters["files"] = kPictures;
}
BENCHMARK(BM_VipsThumbnail)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_VideoFramesEvery5(benchmark::State& state) {
    if (video().empty()) {
        state.SkipWithError("ffmpeg could not make the test video");
        return;
    }
    for (auto _ : state) {
        auto read = platform::read_video_frames(video(), 5, 500, uint64_t(1) << 34);
        // Every 5th of 300 frames means frames 0, 5, … 295, which is 60; any other count would
        // make the comparison with ffmpeg unequal.
        if (!std::holds_alternative<platform::VideoFrames>(read) ||
            std::get<platform::VideoFrames>(read).frames.size() != 60)
            state.SkipWithError("the video did not read as 60 frames");
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_VideoFramesEvery5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_FfmpegSelectEvery5(benchmark::State& state) {
    if (video().empty()) {
        state.SkipWithError("ffmpeg could not make the test video");
        return;
    }
    // The expression is 1 when n is a multiple of 5. The comma needs its backslash because ffmpeg
    // otherwise takes it as the separator between filters, and vfr keeps the dropped frames from
    // being filled in with duplicates. Raw RGBA to /dev/null pays for the pixel conversion but not
    // for an encoder or the disk.
    const std::string command = "ffmpeg -v error -y -i '" + video().string() +
                                "' -vf 'select=not(mod(n\\,5))' -vsync vfr -f rawvideo -pix_fmt rgba /dev/null";
    for (auto _ : state)
        if (!timed_command(state, command)) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
}
BENCHMARK(BM_FfmpegSelectEvery5)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    return orvane::bench::run_benchmarks_then(argc, argv, [](const orvane::bench::TimesReporter& times) {
        std::printf("\n");
        const auto print = [&](const char* what, const char* own, const char* peer) {
            // These names are the registered ones plus the suffixes the library adds for
            // Iterations and the clock in use. Changing either in a BENCHMARK line without
            // changing the string here means the lookup finds nothing, and the row is left out
            // without a message.
            if (auto r = times.ratio(own, peer)) std::printf("%s: own time / peer time %.2f\n", what, *r);
        };
        print("20 thumbnails beside vipsthumbnail", "BM_FileThumbnails/iterations:3/real_time",
              "BM_VipsThumbnail/iterations:3/manual_time");
        print("every 5th of 300 frames beside ffmpeg -vf select", "BM_VideoFramesEvery5/iterations:3/real_time",
              "BM_FfmpegSelectEvery5/iterations:3/manual_time");
    });
}
