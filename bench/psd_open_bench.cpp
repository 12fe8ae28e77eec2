// Opening a layered PSD beside psd-tools: an ImageMagick-made 8000 × 6000 document of 16
// RLE layers (ORVANE_PSD_BENCH_SIZE=WIDTHxHEIGHT for another size), opened once by our
// reader and once by psd-tools, which also decodes every layer's pixels. The counters
// give both times and ratio_psd_tools_to_ours (the goal is at least 5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/psd/psd_open.h"
#include "peer_run.h"

namespace orvane {
namespace {

constexpr int kLayers = 16;

std::string bench_size() {
    const char* size = std::getenv("ORVANE_PSD_BENCH_SIZE");
    return size && *size ? size : "8000x6000";
}

// The composite first, then the layers: each a gradient rolled by another offset.
std::filesystem::path layered_psd() {
    static const std::filesystem::path made = [] {
        const std::filesystem::path path = bench::temp_folder() / "layers.psd";
        std::vector<std::string> args{"convert", "-size", bench_size(), "gradient:red-blue", "-write", "mpr:g", "+delete",
                                      "mpr:g"};
        for (int k = 0; k < kLayers; ++k) {
            args.insert(args.end(), {"(", "mpr:g", "-roll", "+" + std::to_string(97 * k) + "+" + std::to_string(53 * k),
                                     ")"});
        }
        args.insert(args.end(), {"-depth", "8", "-compress", "RLE", path.string()});
        return bench::time_program(args) < 0 ? std::filesystem::path() : path;
    }();
    return made;
}

constexpr const char* kPsdTools =
    "import sys\nfrom psd_tools import PSDImage\n"
    "p = PSDImage.open(sys.argv[1])\n"
    "for layer in p.descendants():\n    layer.numpy()\n";

void BM_OpenLayeredPsdBesidePsdTools(benchmark::State& state) {
    const std::filesystem::path file = layered_psd();
    if (file.empty()) {
        state.SkipWithError("ImageMagick could not write the document");
        return;
    }
    double ours = 0.0;
    double peer = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Result<PsdRead> read = open_psd_document(file);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!read || read->document.layers.size() != size_t(kLayers)) {
            state.SkipWithError("the document did not open with its layers");
            return;
        }
        const double seconds = bench::time_program({"/usr/bin/python3", "-c", kPsdTools, file.string()});
        if (seconds < 0) {
            state.SkipWithError("psd-tools did not run");
            return;
        }
        peer += seconds;
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["psd_tools_ms"] = 1e3 * peer / n;
    state.counters["ratio_psd_tools_to_ours"] = peer / ours;
}
BENCHMARK(BM_OpenLayeredPsdBesidePsdTools)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace orvane
