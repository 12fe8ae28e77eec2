// The canvas's display textures of a 6000 × 4000 document as a windowless frame builds
// them: the first frame at the fitted zoom (level 2) and at 100 % (level 0, 24 chunks),
// and a 300 × 300 dirty rectangle across four chunks. Beside them, on the same pixels as
// libvips' own format: `vips shrink … 4 4` (the reduced level) and `vips cast … uchar`
// (the 8-bit conversion), run as children in the same iteration; counters give both and
// their ratio. The machine may be shared: run with --benchmark_repetitions=3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "peer_run.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;

float sample_at(int32_t x, int32_t y, int32_t c) {
    return float((x * (c + 3) + y * (5 - c)) % 251) / 251.f;
}

const Document& document() {
    static const Document doc = [] {
        Document d = make_new_document("bench", kWidth, kHeight, {0, 0, 0, 0}, 72.f);
        TileMap& tiles = *d.layers[0].tiles();
        for (int32_t ty = 0; ty < (kHeight + kTileSize - 1) / kTileSize; ++ty)
            for (int32_t tx = 0; tx < (kWidth + kTileSize - 1) / kTileSize; ++tx) {
                float* t = tiles.tile_mut(tx, ty);
                for (int32_t py = 0; py < kTileSize; ++py)
                    for (int32_t px = 0; px < kTileSize; ++px) {
                        float* p = t + (size_t(py) * kTileSize + size_t(px)) * 4;
                        for (int32_t c = 0; c < 3; ++c) p[c] = sample_at(tx * kTileSize + px, ty * kTileSize + py, c);
                        p[3] = 1.f;
                    }
            }
        return d;
    }();
    return doc;
}

const std::string& document_v() {
    static const std::string path = bench::float_rgba_image(
                                        "canvas", kWidth, kHeight,
                                        [](int32_t x, int32_t y, float* p) {
                                            for (int32_t c = 0; c < 3; ++c) p[c] = sample_at(x, y, c);
                                            p[3] = 1.f;
                                        },
                                        true)
                                        .string();
    return path;
}

DocView view_at(float zoom) {
    DocView v = open_document_view(std::make_unique<CoreDocumentSession>(document().clone()), std::nullopt);
    v.zoom = zoom;
    return v;
}

// Our textures against one vips command per iteration.
void beside_vips(benchmark::State& state, float zoom, std::vector<std::string> vips_args, bool dirty_only) {
    if (document_v().empty()) {
        state.SkipWithError("vips could not convert the input (libvips-tools)");
        return;
    }
    for (std::string& a : vips_args)
        if (a == "IN") a = document_v();
    double ours = 0, peer = 0;
    for (auto _ : state) {
        auto host = std::make_shared<WindowlessTextureHost>();
        DocView v = view_at(zoom);
        if (dirty_only) {
            update_view_textures(v, host);
            v.dirty_rect = Rect{874, 874, 300, 300};
        }
        const auto t0 = std::chrono::steady_clock::now();
        update_view_textures(v, host);
        const double mine = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double theirs = bench::time_vips(vips_args);
        if (theirs < 0) {
            state.SkipWithError("vips did not run");
            return;
        }
        ours += mine;
        peer += theirs;
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["vips_ms"] = 1e3 * peer / n;
    state.counters["ratio_ours_to_vips"] = ours / peer;
    if (dirty_only) state.counters["ours_ns_per_pixel"] = 1e9 * ours / n / (300.0 * 300.0);
}

void BM_FirstFrameAtFitZoom(benchmark::State& state) {
    beside_vips(state, 0.2f, {"shrink", "IN", (bench::temp_folder() / "shrunk.v").string(), "4", "4"}, false);
}
void BM_FirstFrameAtFullSize(benchmark::State& state) {
    beside_vips(state, 1.f, {"cast", "IN", (bench::temp_folder() / "bytes.v").string(), "uchar"}, false);
}
void BM_DirtyRectangleAcrossFourChunks(benchmark::State& state) {
    beside_vips(state, 1.f, {"cast", "IN", (bench::temp_folder() / "bytes.v").string(), "uchar"}, true);
}

BENCHMARK(BM_FirstFrameAtFitZoom)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FirstFrameAtFullSize)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_DirtyRectangleAcrossFourChunks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace orvane
