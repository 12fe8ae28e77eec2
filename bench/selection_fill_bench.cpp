// Select > Modify > Expand by 50 on a 6000 × 4000 selection beside libvips' `vips rank`
// with the 101 × 101 maximum (index 10200 of its 10201 values), Smooth 10 beside the
// 21 × 21 median (index 220), both on the same mask read from a .v file; and a dithered
// Linear gradient over a 6000 × 4000 layer beside ImageMagick's `convert -size 6000x4000
// gradient:` written nowhere; a Gradient Fill layer's pixels beside the same `convert`; a
// pattern fill beside `convert -size 6000x4000 tile:`; one Levels preview update beside
// the bare `apply_op`. Each iteration times both; the counters give the two times and
// their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "commands/core_startup.h"
#include "commands/dialog_preview.h"
#include "layers/fill_source_render.h"
#include "layers/history_pattern_fill.h"
#include "model/gradient_record.h"
#include "model/pattern_library.h"
#include "ops/apply_op.h"
#include "paint/gradient_tool.h"
#include "peer_run.h"
#include "photo_picture.h"
#include "selection/mask_reads.h"
#include "selection/selection_modifiers.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;
const Rect kCanvas{0, 0, kWidth, kHeight};

// Blobs of selection: a coarse grid of discs, half-selected at their rims.
std::vector<float> mask_values() {
    std::vector<float> v(size_t(kWidth) * kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const float dx = float(x % 400) - 200.f, dy = float(y % 400) - 200.f;
            const float d = std::sqrt(dx * dx + dy * dy);
            v[size_t(y) * kWidth + x] = d < 120.f ? 1.f : (d < 121.f ? 0.5f : 0.f);
        }
    return v;
}

const MaskTiles& selection() {
    static const MaskTiles mask = mask_from_buffer(kCanvas, mask_values());
    return mask;
}

// The mask as one float band in vips' own format.
const std::string& selection_v() {
    static const std::string path = [] {
        const auto tif = bench::temp_folder() / "selection.tif";
        const auto v = bench::temp_folder() / "selection.v";
        bench::write_float_tiff(tif, kWidth, kHeight, 1, mask_values());
        return bench::time_vips({"copy", tif.string(), v.string()}) < 0 ? std::string() : v.string();
    }();
    return path;
}

// Times ours and the peer once per iteration; `peer_seconds` answers the peer's time, or
// a negative value when it did not run.
template <class Run, class Peer>
void beside(benchmark::State& state, Run&& ours_run, Peer&& peer_seconds, const char* peer_name) {
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!ours_run()) {
            state.SkipWithError("ours failed");
            return;
        }
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = peer_seconds();
        if (seconds < 0) {
            state.SkipWithError("the peer did not run");
            return;
        }
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        ours += mine;
        peer += seconds;
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters[std::string(peer_name) + "_ms"] = 1e3 * peer / n;
    state.counters[std::string("ratio_ours_to_") + peer_name] = ours / peer;
}

// The peer is a program run once per iteration.
template <class Run>
void beside_peer(benchmark::State& state, Run&& ours_run, std::vector<std::string> peer_args, const char* peer_name) {
    beside(state, std::forward<Run>(ours_run), [&] { return bench::time_program(peer_args); }, peer_name);
}

// A 6000 × 4000 document with one empty layer "Layer 1", active.
EditSession empty_layer_session() {
    Document doc;
    doc.width = kWidth;
    doc.height = kHeight;
    doc.bit_depth = 8;
    Layer layer = doc.new_raster_layer("Layer 1");
    const LayerId id = layer.id;
    (void)doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer));
    EditSession session(std::move(doc));
    session.active_layer = id;
    return session;
}

void BM_Expand50(benchmark::State& state) {
    const std::string& in = selection_v();
    if (in.empty()) return state.SkipWithError("vips could not convert the input (libvips-tools)");
    beside_peer(
        state,
        [] {
            auto out = grow_or_shrink_mask(selection(), kCanvas, 50, true, true);
            benchmark::DoNotOptimize(&out);
            return out.ok();
        },
        {"vips", "rank", in, (bench::temp_folder() / "expand-out.v").string(), "101", "101", "10200"}, "vips_rank");
}
BENCHMARK(BM_Expand50)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_Smooth10(benchmark::State& state) {
    const std::string& in = selection_v();
    if (in.empty()) return state.SkipWithError("vips could not convert the input (libvips-tools)");
    beside_peer(
        state,
        [] {
            auto out = smooth_mask(selection(), kCanvas, 10, false);
            benchmark::DoNotOptimize(&out);
            return out.ok();
        },
        {"vips", "rank", in, (bench::temp_folder() / "smooth-out.v").string(), "21", "21", "220"}, "vips_rank");
}
BENCHMARK(BM_Smooth10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_DitheredLinearGradient(benchmark::State& state) {
    EditSession session = empty_layer_session();
    const Gradient gradient = builtin_basic_gradient(2);
    GradientDrag drag{0, 0, 0, float(kHeight)};  // top to bottom, as the peer draws it
    drag.dither = true;
    beside_peer(
        state, [&] { return draw_gradient(session, drag, gradient).ok(); },
        {"convert", "-size", "6000x4000", "gradient:", "null:"}, "convert");
}
BENCHMARK(BM_DitheredLinearGradient)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// A Gradient Fill layer's pixels: the Linear gradient at 90° rendered tile by tile.
void BM_GradientFillLayer(benchmark::State& state) {
    FillSource fill;
    fill.kind = "gradient";
    fill.params = {{"angle", 90.f}, {"scale", 100.f}, {"style", 0.f}};
    fill.foreground = Rgb{0.f, 0.f, 0.f};
    fill.background = Rgb{1.f, 1.f, 1.f};
    beside_peer(
        state,
        [&] {
            Result<TileMap> tiles = render_fill_source(fill, kWidth, kHeight);
            benchmark::DoNotOptimize(&tiles);
            return tiles.ok();
        },
        {"convert", "-size", "6000x4000", "gradient:", "null:"}, "convert");
}
BENCHMARK(BM_GradientFillLayer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// Edit > Fill with the built-in pattern over the whole layer beside ImageMagick tiling the
// same 32 × 32 pattern (read from a float TIFF) over the same size.
void BM_PatternFill(benchmark::State& state) {
    EditSession session = empty_layer_session();
    const Pattern pattern = default_pattern();
    const auto texels = [&](int32_t x, int32_t y, float* out) {
        for (int c = 0; c < 4; ++c) out[c] = pattern.pixels[(size_t(y) * pattern.width + size_t(x)) * 4 + size_t(c)];
    };
    const auto tile = bench::float_rgba_image("bubbles", pattern.width, pattern.height, texels, false);
    beside_peer(
        state, [&] { return fill_with_pattern(session, pattern, 1.f, 0, "Fill").ok(); },
        {"convert", "-size", "6000x4000", "tile:" + tile.string(), "null:"}, "convert");
}
BENCHMARK(BM_PatternFill)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);  // the peer takes minutes

// One update of a running Levels preview (the saved tiles back, the operation again,
// the result into the layer) beside the bare operation on the same tiles.
void BM_PreviewUpdate(benchmark::State& state) {
    start_core(CoreServices{});
    EditSession session = empty_layer_session();
    *session.document.layers[0].tiles() = bench::photo_tiles(kWidth, kHeight);
    if (!begin_dialog_preview(session, "image.adjust.levels").ok()) return state.SkipWithError("no preview");
    const ParamMap params{{"in_black", 20.f}, {"in_white", 230.f}, {"gamma", 1.3f}};
    const TileMap source = *session.document.layers[0].tiles();
    const OpContext context{{0, 0, kWidth, kHeight}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
    beside(
        state, [&] { return update_dialog_preview(session, params).ok(); },
        [&] {
            const auto t0 = std::chrono::steady_clock::now();
            ApplyOpResult out = apply_op("image.adjust.levels", source, nullptr, params, context);
            benchmark::DoNotOptimize(&out);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            return out.ok() ? seconds : -1.0;
        },
        "apply_op");
    end_dialog_preview(session);
}
BENCHMARK(BM_PreviewUpdate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace orvane
