// Brush dabs per second on a 4096 × 4096 layer, one dab at a time and one pointer move of
// 32 dabs at a time: the Brush (round tip, hardness 0.5, flow
// 0.5) at diameters 10, 20, 100 and 500, on one worker and on the whole pool, beside libmypaint's mypaint_surface_draw_dab of the same
// dab on its fixed tiled surface, and beside the memory floor (the dab box's 16-byte
// pixels read and written once); the Smudge tool and the Healing Brush at 100 beside the
// Brush and the floor; the Brush's dab also on a layer holding its tiles alone; and a stroke
// begin that samples all layers beside flattening the document into tiles. Each iteration
// times every side once; the counters give dabs per second (or milliseconds) and the ratios
// of our time to the others'.
//
// libmypaint's surface may start OpenMP threads: they are held to the same number of
// workers as our pool (one, or every processor). The floor's maps and the peer's surface
// are made once, as the document is, so that each run finds warm memory on every side: a
// fresh page costs a fault, which on this machine outweighs the dab itself, and remaking
// 512 MB of floor maps per run would push the stroke's recycled tiles out of the cache.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

#include "base/parallel.h"
#include "composite/flatten_documents.h"
#include "model/document.h"
#include "paint/brush_stamp.h"
#include "paint/brush_stroke.h"
#include "photo_picture.h"

#if ORVANE_BENCH_HAVE_MYPAINT
#include <omp.h>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}
#endif

namespace orvane {
namespace {

constexpr int32_t kSide = 4096;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// One document of the photo picture, made once: building it costs more than the runs.
Document& photo_document(int layers) {
    static std::unique_ptr<Document> docs[3];
    std::unique_ptr<Document>& doc = docs[layers];
    if (!doc) {
        doc = std::make_unique<Document>();
        doc->width = doc->height = uint32_t(kSide);
        doc->bit_depth = 32;
        const TileMap photo = bench::photo_tiles(kSide, kSide);
        for (int i = 0; i < layers; ++i) {
            Layer layer = doc->new_raster_layer("photo");
            *layer.tiles() = photo;  // tiles shared; the first write copies one
            layer.props.opacity = i == 0 ? 1.f : 0.7f;
            if (!doc->insert_layer(LayerPlace{std::nullopt, size_t(i)}, std::move(layer)).ok()) std::abort();
        }
    }
    return *doc;
}

// Dab centres over the canvas, a diameter apart, row by row.
struct DabGrid {
    float size;
    int32_t per_row;
    int32_t count;
    explicit DabGrid(float s) : size(s), per_row(int32_t((kSide - 2 * s) / s)), count(per_row * per_row) {}
    std::array<float, 2> at(int64_t k) const {
        const int32_t i = int32_t(k % count);
        return {size + float(i % per_row) * size + 0.37f, size + float(i / per_row) * size + 0.61f};
    }
};

// The floor: the dab box's pixels read from one map and written into another, once.
void copy_box(const TileMap& from, TileMap& to, float x, float y, float size) {
    const float R = size / 2.f;
    const Rect box{int32_t(x - R - 1.f), int32_t(y - R - 1.f), int32_t(size + 3.f), int32_t(size + 3.f)};
    for (int32_t ty = tile_of(box.y); ty <= tile_of(box.bottom() - 1); ++ty)
        for (int32_t tx = tile_of(box.x); tx <= tile_of(box.right() - 1); ++tx) {
            const Rect part = Rect::intersection(box, Rect{tx * kTileSize, ty * kTileSize, kTileSize, kTileSize});
            const float* src = from.tile(tx, ty);
            float* dst = to.tile_mut(tx, ty);
            for (int32_t j = part.y; j < part.bottom(); ++j) {
                const size_t at = (size_t(in_tile(j)) * kTileSize + size_t(in_tile(part.x))) * 4;
                std::memcpy(dst + at, src + at, size_t(part.width) * 16);
            }
        }
}

BrushParams brush(BrushToolKind kind, float size) {
    BrushParams p;
    p.kind = kind;
    p.size = size;
    p.hardness = 0.5f;
    p.flow = 0.5f;
    p.foreground = {0.8f, 0.3f, 0.1f};
    p.source_offset = {-size * 0.7f, size * 0.4f};
    return p;
}

// The floor's two maps, made once: the first copies of its written tiles happen in the
// first run.
struct FloorMaps {
    TileMap from = bench::photo_tiles(kSide, kSide);
    TileMap to = from;
};

FloorMaps& floor_maps() {
    static FloorMaps* maps = new FloorMaps;
    return *maps;
}

#if ORVANE_BENCH_HAVE_MYPAINT
// The peer's surface, made once; its dabs pile up over the runs as ours start afresh.
MyPaintSurface* mypaint_surface() {
    static MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(mypaint_fixed_tiled_surface_new(kSide, kSide));
    return surface;
}
#endif

// A case's diameter and workers (0: the whole pool, held for the case's life) on the
// photo document's layer.
struct BrushCase {
    float size;
    size_t workers;
    std::optional<ScopedPoolSize> pool;
    Document& doc = photo_document(1);
    LayerId layer = doc.layers.back().id;
    explicit BrushCase(const benchmark::State& state)
        : size(float(state.range(0))), workers(size_t(state.range(1))) {
        if (workers > 0) pool.emplace(workers);
    }
};

// Times our dab of `kind` (and, when `with_peer`, libmypaint's) against the floor. With
// `own_tiles` the layer holds tiles of its own (made off the clock), so the stroke writes
// them in place, as the editor's strokes mostly do; else it shares the photo's.
void run_dabs(benchmark::State& state, BrushToolKind kind, bool with_peer, bool own_tiles = false) {
    const BrushCase bc(state);
    const float size = bc.size;
    const size_t workers = bc.workers;
    Document& doc = bc.doc;
    const LayerId layer = bc.layer;
    const DabGrid grid(size);
    const TileMap photo = *doc.find_layer(layer)->tiles();  // shares the tiles
    if (own_tiles) {
        TileMap own;
        for (const TileCoord c : photo.sorted_coords())
            own.put_tile(c.tx, c.ty, copy_tile(*photo.shared_tile(c.tx, c.ty)));
        *doc.find_layer_mut(layer)->tiles() = std::move(own);
    }
    auto stroke = BrushStroke::prepare(doc, layer, brush(kind, size), {grid.at(0)[0], grid.at(0)[1], 1.f});
    if (!stroke.ok()) {
        state.SkipWithError("the stroke did not begin");
        return;
    }
    Dab dab;
    dab.size = size;
    dab.flow = 0.5f;
    dab.color = {0.8f, 0.3f, 0.1f};
    stroke->current_dab = dab;
    stroke->step_vector = {size * 0.25f, 0.f};
    FloorMaps& maps = floor_maps();
    const TileMap& floor_from = maps.from;
    TileMap& floor_to = maps.to;

#if ORVANE_BENCH_HAVE_MYPAINT
    omp_set_num_threads(workers > 0 ? int(workers) : omp_get_num_procs());
    MyPaintSurface* peer = with_peer ? mypaint_surface() : nullptr;
#else
    (void)with_peer;
#endif

    double ours = 0, floor = 0, mypaint = 0;
    int64_t k = 0;
    for (auto _ : state) {
        const auto [x, y] = grid.at(k);
        if (k > 0 && k % grid.count == 0) {
            // A new pass over the canvas starts from no coverage, as a new stroke would.
            state.PauseTiming();
            stroke->coverage.clear();
            state.ResumeTiming();
        }
        ++k;
        auto t0 = Clock::now();
        auto r = stamp_brush_dab(*stroke, doc, x, y);
        ours += seconds_since(t0);
        benchmark::DoNotOptimize(r);
        t0 = Clock::now();
        copy_box(floor_from, floor_to, x, y, size);
        floor += seconds_since(t0);
#if ORVANE_BENCH_HAVE_MYPAINT
        if (peer) {
            t0 = Clock::now();
            mypaint_surface_begin_atomic(peer);
            mypaint_surface_draw_dab(peer, x, y, size / 2.f, 0.8f, 0.3f, 0.1f, 0.5f, 0.5f, 1.f, 1.f, 0.f, 0.f, 0.f);
            MyPaintRectangle roi;
            mypaint_surface_end_atomic(peer, &roi);
            mypaint += seconds_since(t0);
        }
#endif
    }
    {
        // The rows of shared tiles the dabs did not reach are filled before the layer could be
        // read, as every stroke's placing does: part of our dabs' work.
        const auto t0 = Clock::now();
        stroke->layer_fills.fill_all();
        ours += seconds_since(t0);
    }
    const double n = double(state.iterations());
    state.counters["ours_dabs_per_s"] = n / ours;
    state.counters["floor_dabs_per_s"] = n / floor;
    state.counters["ratio_ours_to_floor"] = ours / floor;
    if (mypaint > 0) {
        state.counters["mypaint_dabs_per_s"] = n / mypaint;
        state.counters["ratio_ours_to_mypaint"] = ours / mypaint;
    }
    // The stamped layer goes back to the shared photo for the next case.
    *doc.find_layer_mut(layer)->tiles() = photo;
}

void BM_BrushDab(benchmark::State& state) { run_dabs(state, BrushToolKind::Brush, true); }
BENCHMARK(BM_BrushDab)
    ->ArgNames({"size", "workers"})
    ->ArgsProduct({{10, 20, 100, 500}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// The same dabs on a layer that alone holds its tiles: the in-place path.
void BM_BrushDabOwnTiles(benchmark::State& state) { run_dabs(state, BrushToolKind::Brush, true, true); }
BENCHMARK(BM_BrushDabOwnTiles)
    ->ArgNames({"size", "workers"})
    ->ArgsProduct({{10, 100}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// One pointer move of a stroke: a segment of 32 dabs a quarter diameter apart through
// add_point, whose dabs are stamped tile by tile on the pool, beside libmypaint drawing the
// same dabs (read from our stroke's log) inside one atomic section, which its surface
// processes tile by tile on its OpenMP threads. Segments run along rows a diameter apart.
void BM_BrushSegment(benchmark::State& state) {
    const BrushCase bc(state);
    const float size = bc.size;
    const size_t workers = bc.workers;
    Document& doc = bc.doc;
    const LayerId layer = bc.layer;
    const TileMap photo = *doc.find_layer(layer)->tiles();  // shares the tiles
    BrushParams p = brush(BrushToolKind::Brush, size);
    p.spacing = 0.25f;
    const float length = 32.f * size * p.spacing;
    const int32_t per_row = std::max(int32_t((kSide - 2 * size) / length), 1);
    const int32_t rows = std::max(int32_t((kSide - 2 * size) / size), 1);
    const auto start_of = [&](int64_t k) {
        const int64_t i = k % (int64_t(per_row) * rows);
        return std::array<float, 2>{size + float(i % per_row) * length + 0.37f, size + float(i / per_row) * size + 0.61f};
    };
#if ORVANE_BENCH_HAVE_MYPAINT
    omp_set_num_threads(workers > 0 ? int(workers) : omp_get_num_procs());
    MyPaintSurface* peer = mypaint_surface();
#endif
    double ours = 0, mypaint = 0;
    int64_t dabs = 0, k = 0;
    std::optional<BrushStroke> stroke;
    for (auto _ : state) {
        const auto [x, y] = start_of(k);
        if (k % per_row == 0) {
            // A new row is a new stroke, begun off the clock.
            state.PauseTiming();
            if (stroke && !std::move(*stroke).finish(doc).ok()) std::abort();
            auto begun = BrushStroke::prepare(doc, layer, p, {x, y, 1.f});
            if (!begun.ok()) std::abort();
            stroke.emplace(std::move(*begun));
            stroke->log_dabs = true;
            if (!stroke->add_point(doc, {x, y, 1.f}).ok()) std::abort();
            state.ResumeTiming();
        }
        ++k;
        stroke->dab_log.clear();
        auto t0 = Clock::now();
        auto r = stroke->add_point(doc, {x + length, y, 1.f});
        ours += seconds_since(t0);
        benchmark::DoNotOptimize(r);
        dabs += int64_t(stroke->dab_log.size());
#if ORVANE_BENCH_HAVE_MYPAINT
        t0 = Clock::now();
        mypaint_surface_begin_atomic(peer);
        for (const Dab& d : stroke->dab_log)
            mypaint_surface_draw_dab(peer, d.x, d.y, size / 2.f, 0.8f, 0.3f, 0.1f, 0.5f, 0.5f, 1.f, 1.f, 0.f, 0.f, 0.f);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(peer, &roi);
        mypaint += seconds_since(t0);
#endif
    }
    state.counters["ours_dabs_per_s"] = double(dabs) / ours;
    if (mypaint > 0) {
        state.counters["mypaint_dabs_per_s"] = double(dabs) / mypaint;
        state.counters["ratio_ours_to_mypaint"] = ours / mypaint;
    }
    if (stroke && !std::move(*stroke).finish(doc).ok()) std::abort();
    // The painted layer goes back to the shared photo for the next case.
    *doc.find_layer_mut(layer)->tiles() = photo;
}
BENCHMARK(BM_BrushSegment)
    ->ArgNames({"size", "workers"})
    ->ArgsProduct({{10, 100, 500}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

void BM_SmudgeDab(benchmark::State& state) { run_dabs(state, BrushToolKind::Smudge, false); }
BENCHMARK(BM_SmudgeDab)->ArgNames({"size", "workers"})->Args({100, 1})->Unit(benchmark::kMicrosecond);

void BM_HealingDab(benchmark::State& state) { run_dabs(state, BrushToolKind::Healing, false); }
BENCHMARK(BM_HealingDab)->ArgNames({"size", "workers"})->Args({100, 1})->Unit(benchmark::kMicrosecond);

// A stroke that samples all layers flattens the document into its source at begin.
void BM_StrokeBeginSamplingAllLayers(benchmark::State& state) {
    Document& doc = photo_document(2);
    const LayerId layer = doc.layers.back().id;
    BrushParams p = brush(BrushToolKind::CloneStamp, 100);
    p.sample_mode = 2;
    double ours = 0, flatten = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto s = BrushStroke::prepare(doc, layer, p, {100.f, 100.f, 1.f});
        ours += seconds_since(t0);
        benchmark::DoNotOptimize(s);
        t0 = Clock::now();
        TileMap flat = flatten_document_to_tile_map(doc);
        flatten += seconds_since(t0);
        benchmark::DoNotOptimize(flat);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["flatten_ms"] = 1e3 * flatten / n;
    state.counters["ratio_ours_to_flatten"] = ours / flatten;
}
BENCHMARK(BM_StrokeBeginSamplingAllLayers)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orvane
