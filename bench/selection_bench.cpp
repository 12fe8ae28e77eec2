// The Magic Wand's connected colour-region fill on a 6000 × 4000 layer beside OpenCV's
// cv2.floodFill (4-connected, fixed range) on the same 8-bit pixels, and Select > Focus
// Area of the same picture beside a numpy/scipy transcription of its steps; the peers
// are timed by python3 around their work alone; the counters give both in milliseconds
// and their ratio.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pixels/tile_map.h"
#include "model/edit_session.h"
#include "selection/color_region.h"
#include "selection/select_sky_focus.h"

extern char** environ;

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;
constexpr int kTolerance = 20;

uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    return x ^ (x >> 16);
}

// A noisy blue field split by walls every 400 columns, each wall with a gap that moves
// down from wall to wall, so the fill winds through the whole picture.
const std::vector<uint8_t>& picture() {
    static const std::vector<uint8_t> rgb = [] {
        std::vector<uint8_t> p(size_t(kWidth) * kHeight * 3);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                uint8_t* px = &p[(size_t(y) * kWidth + size_t(x)) * 3];
                const uint32_t h = hash(uint32_t(y) * 7919u + uint32_t(x));
                const bool wall = x % 400 == 399 && (y / 200) % 20 != (x / 400) % 20;
                px[0] = wall ? 250 : uint8_t(100 + (h & 15));
                px[1] = wall ? 20 : uint8_t(150 + ((h >> 4) & 15));
                px[2] = wall ? 20 : uint8_t(200 + ((h >> 8) & 15));
            }
        return p;
    }();
    return rgb;
}

const TileMap& layer() {
    static const TileMap tiles = [] {
        TileMap t;
        const std::vector<uint8_t>& p = picture();
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const uint8_t* px = &p[(size_t(y) * kWidth + size_t(x)) * 3];
                t.write_pixel(x, y, Rgba{px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, 1.f});
            }
        return t;
    }();
    return tiles;
}

constexpr const char* kPeer = R"PY(
import sys, time
import numpy as np, cv2
w, h, t = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
img = np.fromfile(sys.argv[1], np.uint8).reshape(h, w, 3)
best = None
for _ in range(3):
    mask = np.zeros((h + 2, w + 2), np.uint8)
    start = time.perf_counter()
    cv2.floodFill(img, mask, (10, 10), (0, 0, 0), (t, t, t), (t, t, t),
                  4 | cv2.FLOODFILL_FIXED_RANGE | cv2.FLOODFILL_MASK_ONLY | (1 << 8))
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
)PY";

// A python3 peer over the picture (argv 1 its raw RGB bytes, then width, height and
// `extra`): the seconds it prints, or a negative value when it could not run.
double time_python_peer(const char* script, const std::vector<std::string>& extra) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::filesystem::path raw = dir / ("orvane-wand-bench-" + std::to_string(getpid()) + ".rgb");
    const std::filesystem::path out = dir / ("orvane-wand-bench-" + std::to_string(getpid()) + ".txt");
    {
        std::ofstream f(raw, std::ios::binary);
        f.write(reinterpret_cast<const char*>(picture().data()), std::streamsize(picture().size()));
    }
    std::vector<std::string> args{"/usr/bin/python3", "-c", script, raw.string(), std::to_string(kWidth),
                                  std::to_string(kHeight)};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    double seconds = -1.0;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            std::ifstream in(out);
            in >> seconds;
            if (!in) seconds = -1.0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    std::error_code ec;
    std::filesystem::remove(raw, ec);
    std::filesystem::remove(out, ec);
    return seconds;
}

void BM_WandBesideFloodFill(benchmark::State& state) {
    const TileMap& tiles = layer();
    const Rect bounds{0, 0, kWidth, kHeight};
    // Between two 8-bit steps, as the peer's integer range is.
    const float tolerance = (float(kTolerance) + 0.5f) / 255.f;
    double ours = 0.0;
    size_t tiles_out = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        MaskTiles mask = color_region_mask_layer(tiles, bounds, 10, 10, tolerance, true);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        tiles_out = mask.tile_count();
        benchmark::DoNotOptimize(&mask);
    }
    const double peer = time_python_peer(kPeer, {std::to_string(kTolerance)});
    if (peer < 0) {
        state.SkipWithError("python3 with cv2 (python3-opencv) did not run");
        return;
    }
    state.counters["ours_ms"] = ours / double(state.iterations()) * 1e3;
    state.counters["cv2_floodFill_ms"] = peer * 1e3;
    state.counters["ratio_ours_to_cv2"] = ours / double(state.iterations()) / peer;
    state.counters["tiles"] = double(tiles_out);
}
BENCHMARK(BM_WandBesideFloodFill)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Focus Area's steps in numpy and scipy: luma, the absolute Laplacian inside the border,
// two box passes of radius R, the threshold of the sorted copy at range 50, the in-focus
// map smoothed by two box passes of radius R / 2 + 1 and the edge ramp.
constexpr const char* kFocusPeer = R"PY(
import sys, time
import numpy as np
from scipy import ndimage as ndi
w, h = int(sys.argv[2]), int(sys.argv[3])
img = np.fromfile(sys.argv[1], np.uint8).reshape(h, w, 3).astype(np.float32) / 255.0
def box_twice(a, r):
    for _ in range(2):
        a = ndi.uniform_filter(a, size=2 * r + 1, mode='nearest')
    return a
best = None
for _ in range(3):
    start = time.perf_counter()
    L = 0.299 * img[..., 0] + 0.587 * img[..., 1] + 0.114 * img[..., 2]
    S = np.zeros_like(L)
    S[1:-1, 1:-1] = np.abs(4 * L[1:-1, 1:-1] - L[1:-1, :-2] - L[1:-1, 2:] - L[:-2, 1:-1] - L[2:, 1:-1])
    R = min(max(max(w, h) // 60, 4), 40)
    Sm = box_twice(S, R)
    f = 0.5 * 0.7 + 0.1
    T = np.sort(Sm, axis=None)[int((1 - f) * (w * h - 1))]
    F = box_twice((Sm >= T).astype(np.float32), R // 2 + 1)
    E = np.clip((F - 0.35) / 0.3, 0, 1)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
)PY";

void BM_FocusAreaBesideNumpy(benchmark::State& state) {
    Document doc;
    doc.width = kWidth;
    doc.height = kHeight;
    Layer background = doc.new_raster_layer("Background");
    *background.tiles() = layer();
    doc.layers.push_back(std::move(background));
    double ours = 0.0;
    for (auto _ : state) {
        EditSession session(doc.clone());
        const auto t0 = std::chrono::steady_clock::now();
        const Status selected = select_focus_area(session, 50.f);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!selected.ok()) {
            state.SkipWithError("Focus Area failed");
            return;
        }
    }
    const double peer = time_python_peer(kFocusPeer, {});
    if (peer < 0) {
        state.SkipWithError("python3 with numpy and scipy (python3-scipy) did not run");
        return;
    }
    state.counters["ours_ms"] = ours / double(state.iterations()) * 1e3;
    state.counters["numpy_ms"] = peer * 1e3;
    state.counters["ratio_ours_to_numpy"] = ours / double(state.iterations()) / peer;
}
BENCHMARK(BM_FocusAreaBesideNumpy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace orvane
