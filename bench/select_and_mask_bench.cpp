// Select and Mask (edge radius 20, smooth 5) on a 6000 × 4000 layer with an elliptical
// selection, beside the memory floor of the buffers its colour-aware stage must hold at
// once. The counters give the time, the peak resident memory the run added (the kernel's
// high-water mark, reset before each run), the floor over the window the stage reads and
// over the whole document, and the ratio of the peak to the window's floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "model/document.h"
#include "model/edit_session.h"
#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"
#include "selection/select_and_mask.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;
const Rect kSubject{1000, 800, 4000, 2400};
// Per pixel: straight RGBA pixels (16), two colour estimates (32), one four-lane blur
// buffer and its scratch (32), mask values (4), band and two seed flags (3).
constexpr double kFloorBytesPerPixel = 87.0;

// A warm subject on a cool, faintly textured ground.
EditSession make_session() {
    Document doc;
    doc.width = kWidth;
    doc.height = kHeight;
    Layer layer = doc.new_raster_layer("Layer 1");
    const float cx = kSubject.x + kSubject.width / 2.f, cy = kSubject.y + kSubject.height / 2.f;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const float dx = (x + 0.5f - cx) / (kSubject.width / 2.f), dy = (y + 0.5f - cy) / (kSubject.height / 2.f);
            const float inside = std::clamp((1.f - std::sqrt(dx * dx + dy * dy)) * 200.f + 0.5f, 0.f, 1.f);
            const float grain = float((x * 7 + y * 13) % 17) / 255.f;
            layer.tiles()->write_pixel(x, y, Rgba{0.2f + 0.7f * inside + grain, 0.4f, 0.8f - 0.6f * inside, 1.f});
        }
    (void)doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer));
    EditSession s(std::move(doc));
    s.document.selection = ellipse_mask(kSubject);
    return s;
}

// A field of /proc/self/status in kB, or 0.
double status_kb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    return 0.0;
}

void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_SelectAndMaskRadius20Smooth5(benchmark::State& state) {
    static EditSession session = make_session();
    SelectAndMaskParams p;
    p.radius = 20.f;
    p.smooth = 5.f;
    double peak_mb = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        reset_peak();
        const double before = status_kb("VmRSS");
        state.ResumeTiming();
        auto out = refine_mask_edges(session, p);
        benchmark::DoNotOptimize(out);
        state.PauseTiming();
        peak_mb = std::max(peak_mb, (status_kb("VmHWM") - before) / 1024.0);
        if (!out.ok()) state.SkipWithError(out.error().text().c_str());
        state.ResumeTiming();
    }
    // The window: the band (the ellipse's rim ± the radius) grown by three times the
    // averaging reach (round(3 × (20 + 4)) = 72), as the fallback reads.
    const double window_px = double(kSubject.width + 2 * (21 + 72)) * double(kSubject.height + 2 * (21 + 72));
    const double floor_mb = window_px * kFloorBytesPerPixel / (1024.0 * 1024.0);
    const double doc_floor_mb = double(kWidth) * kHeight * kFloorBytesPerPixel / (1024.0 * 1024.0);
    state.counters["peak_MB"] = peak_mb;
    state.counters["window_floor_MB"] = floor_mb;
    state.counters["document_floor_MB"] = doc_floor_mb;
    state.counters["peak_over_floor"] = floor_mb > 0 ? peak_mb / floor_mb : 0.0;
}
BENCHMARK(BM_SelectAndMaskRadius20Smooth5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orvane
