// Smart objects: re-rendering a 6000 × 4000 smart object with two smart filters beside
// running the same two filters alone on its pixels (the cost of the placement, the
// filter stack's blends and the mask); the median stack mode over 8 layers of
// 4000 × 3000 beside numpy's median of the same pixels (read from a raw float file; the
// script times only the median); a filter-mask re-blend from the session's render cache
// beside a full re-render. Counters: each side's milliseconds and the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "layers/filter_mask_views.h"
#include "layers/smart_filter_render.h"
#include "layers/smart_object_render.h"
#include "ops/apply_op.h"
#include "peer_run.h"
#include "photo_picture.h"
#include "pixels/tile_blend.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Builds a one-layer document that exactly fills w × h and wraps it as a smart object. Its filter
// list holds the blur first and the edge finder second, the order in which the filters-alone loop
// applies them.
SmartObject photo_smart_object(int32_t w, int32_t h) {
    Document contents;
    contents.width = uint32_t(w);
    contents.height = uint32_t(h);
    Layer layer = contents.new_raster_layer("Photo");
    *layer.tiles() = bench::photo_tiles(w, h);
    contents.layers.push_back(std::move(layer));
    // `contents` is moved from here, so the pixels are afterwards reached through
    // `smart.document`.
    SmartObject smart = SmartObject::from_document(std::move(contents));
    for (const char* op : {"filter.blur.gaussian", "filter.stylize.find_edges"}) {
        SmartFilter filter;
        filter.op = op;
        // Only the blur gets a parameter; the edge finder keeps an empty map.
        if (filter.op == "filter.blur.gaussian") filter.params = {{"radius", 3.f}};
        smart.filters.push_back(filter);
    }
    // The mask covers the left half of the picture: with w = 6000, x from 0 to 3000 over the full
    // height.
    smart.filter_mask = mask_from_rect({0, 0, w / 2, h});
    return smart;
}

// Each iteration times both sides with its own clock and sums them apart, so the counters, not the
// benchmark's reported time, tell the two costs from each other.
void BM_SmartObjectRenderBesideItsFilters(benchmark::State& state) {
    start_core(CoreServices{});
    constexpr int32_t w = 6000, h = 4000;
    const SmartObject smart = photo_smart_object(w, h);
    const Rect canvas{0, 0, w, h};
    const TileMap& pixels = *smart.document.layers[0].tiles();
    double ours = 0, filters = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(render_smart_object_filtered(smart, canvas));
        ours += seconds_since(t0);
        t0 = Clock::now();
        // Starting from a copy leaves the smart object's own pixels unchanged for the next
        // iteration; the copy falls inside the filters' time.
        TileMap current = pixels;
        for (const SmartFilter& f : smart.filters) {
            ApplyOpResult next = apply_op(f.op, current, nullptr, f.params, OpContext{canvas, f.foreground, f.background});
            if (!next) {
                state.SkipWithError(next.error().fmt().c_str());
                return;
            }
            // Each filter's result becomes the next one's input, so the edge finder sees blurred
            // pixels.
            current = std::move(next).value();
        }
        benchmark::DoNotOptimize(current);
        filters += seconds_since(t0);
    }
    const double n = double(state.iterations());
    state.counters["render_ms"] = 1e3 * ours / n;
    state.counters["filters_alone_ms"] = 1e3 * filters / n;
    state.counters["ratio_render_to_filters"] = ours / filters;
}

// The Python script below spells out the same sizes in its reshape, so a change here must be made
// there too.
constexpr int32_t kStackW = 4000, kStackH = 3000, kStackLayers = 8;

// Shifting the picture by 977 pixels per layer gives the layers different values at one position:
// layer 2 at x = 0 samples x = 1954.
float stack_sample(int32_t layer, int32_t x, int32_t y, int32_t c) { return bench::photo_sample(x + 977 * layer, y, c); }

// The layers' pixels as raw float32 L × H × W × 4 for numpy.fromfile.
std::string raw_stack() {
    const auto path = bench::temp_folder() / "stack.f32";
    std::ofstream f(path, std::ios::binary);
    // One row of 4000 × 4 floats (64,000 bytes) is refilled and written each time, so the file of
    // about 1.5 GB is never held in memory here.
    std::vector<float> row(size_t(kStackW) * 4);
    for (int32_t l = 0; l < kStackLayers; ++l)
        for (int32_t y = 0; y < kStackH; ++y) {
            for (int32_t x = 0; x < kStackW; ++x) {
                for (int32_t c = 0; c < 3; ++c) row[size_t(x) * 4 + size_t(c)] = stack_sample(l, x, y, c);
                row[size_t(x) * 4 + 3] = 1.f;
            }
            f.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size() * sizeof(float)));
        }
    // The stream closes as the function returns, so the file is complete before the script reads
    // it.
    return path.string();
}

// Loading stays ahead of the clock. The colour channels take the median across layers, which for
// eight values is the mean of the fourth and fifth in order; alpha takes the maximum. The printed
// seconds are what the caller reads back.
const char* kMedianPort = R"(import sys, time
import numpy as np
s = np.fromfile(sys.argv[1], np.float32).reshape(8, 3000, 4000, 4)
t0 = time.perf_counter()
out = np.median(s[..., :3], axis=0)
alpha = s[..., 3].max(axis=0)
print(time.perf_counter() - t0)
)";

// The document and the raw file are both filled from `stack_sample`, so the two sides work on the
// same pixels.
void BM_MedianStackBesideNumpy(benchmark::State& state) {
    Document contents;
    contents.width = kStackW;
    contents.height = kStackH;
    for (int32_t l = 0; l < kStackLayers; ++l) {
        Layer layer = contents.new_raster_layer("Layer " + std::to_string(l + 1));
        for (int32_t y = 0; y < kStackH; ++y)
            for (int32_t x = 0; x < kStackW; ++x)
                layer.tiles()->write_pixel(x, y, Rgba{stack_sample(l, x, y, 0), stack_sample(l, x, y, 1),
                                                      stack_sample(l, x, y, 2), 1.f});
        contents.layers.push_back(std::move(layer));
    }
    const std::string raw = raw_stack();
    const auto script = bench::temp_folder() / "median.py";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before Python starts.
    std::ofstream(script) << kMedianPort;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(stack_contents(contents, 2));
        ours += seconds_since(t0);
        const double peer =
            bench::time_reported_by_program({"/usr/bin/python3", script.string(), raw}, bench::temp_folder() / "median.out");
        if (peer < 0) {
            state.SkipWithError("python3 with numpy did not run");
            return;
        }
        theirs += peer;
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["numpy_ms"] = 1e3 * theirs / n;
    state.counters["ratio_ours_to_numpy"] = ours / theirs;
}

void BM_FilterMaskReblendBesideFullRender(benchmark::State& state) {
    start_core(CoreServices{});
    constexpr int32_t w = 6000, h = 4000;
    Document doc;
    doc.width = w;
    doc.height = h;
    Layer layer = doc.new_raster_layer("Smart");
    layer.smart = std::make_unique<SmartObject>(photo_smart_object(w, h));
    // The id is taken before the layer is moved into the document.
    const LayerId id = layer.id;
    doc.layers.push_back(std::move(layer));
    EditSession session(std::move(doc));
    // This refers into the session's own document, so the layer must stay in place while the loop
    // runs.
    const SmartObject& smart = *session.document.layers[0].smart;
    // Covers the left third (x up to 2000), unlike the object's own mask, which reaches 3000.
    const MaskTiles painted = mask_from_rect({0, 0, w / 3, h});
    // Asking once before the loop keeps a first render out of the timed part, and stops the run
    // early if there is none to dereference.
    if (!cached_smart_render(session, id)) {
        state.SkipWithError("no render");
        return;
    }
    double cached = 0, full = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const auto render = cached_smart_render(session, id);
        // The second tile map is copied so that the blend works on its own tiles and the session's
        // render stays usable for the next iteration.
        benchmark::DoNotOptimize(blend_tiles_through_mask(*render->first, TileMap(*render->second), &painted));
        cached += seconds_since(t0);
        t0 = Clock::now();
        // The new mask goes on a clone, leaving the session's object as it was; cloning counts
        // towards the full render's time.
        SmartObject copy = smart.clone();
        copy.filter_mask = painted;
        benchmark::DoNotOptimize(render_smart_object_filtered(copy, {0, 0, w, h}));
        full += seconds_since(t0);
    }
    const double n = double(state.iterations());
    state.counters["reblend_ms"] = 1e3 * cached / n;
    state.counters["full_render_ms"] = 1e3 * full / n;
    // Below 1 the re-blend is the cheaper: 0.1 would mean a tenth of the full render's time.
    state.counters["ratio_reblend_to_full"] = cached / full;
}

// None of these three sets its iteration time by hand, so the reported real time spans the whole
// loop body: both sides, and for the median also Python's start and its file reading.
BENCHMARK(BM_SmartObjectRenderBesideItsFilters)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_MedianStackBesideNumpy)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_FilterMaskReblendBesideFullRender)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace orvane
