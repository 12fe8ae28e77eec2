// Content-aware fill of a 200 × 200 hole in the middle of a 2000 × 2000 photo-like layer,
// beside OpenCV's Telea inpainting (cv2.inpaint, radius 3) of the same hole in the same
// picture at 8 bits. Each iteration times both; the counters give the two times and
// their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "model/document.h"
#include "model/edit_session.h"
#include "paint/content_aware_fill.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

// Times the fill of a square hole on a session that lives for the whole run, then has a Python
// script time OpenCV on the same hole and picture. The session and mask are built once, and each
// fill is undone before the next, so every iteration starts from the same pixels. Either side
// failing ends the benchmark before any counter is set.
constexpr int32_t kSide = 2000;
// Centred: (2000 - 200) / 2 = 900. The mask loops and the script's array slices both leave out the
// end value, so both cover 900 to 1099 each way, 40,000 pixels.
const Rect kHole{900, 900, 200, 200};

EditSession make_session() {
    Document doc;
    doc.width = kSide, doc.height = kSide, doc.bit_depth = 32;
    Layer layer = doc.new_raster_layer("Layer 1");
    *layer.tiles() = bench::photo_tiles(kSide, kSide);
    (void)doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer));
    return EditSession(std::move(doc));
}

MaskTiles hole_mask() {
    MaskTiles m;
    for (int32_t y = kHole.y; y < kHole.bottom(); ++y)
        for (int32_t x = kHole.x; x < kHole.right(); ++x) m.write_value(x, y, 1.f);
    return m;
}

void BM_ContentAwareFillHole200In2000(benchmark::State& state) {
    static EditSession session = make_session();
    static const MaskTiles mask = hole_mask();
    static const std::string picture = bench::photo_image_file("content-aware-fill", kSide, kSide, false);
    // The script turns the float picture into bytes by rounding, so 0.5 becomes 128, and builds
    // the mask from kHole to keep the two holes equal. Its clock surrounds the inpaint call alone,
    // leaving out Python's start-up, the imports and the file reading.
    const std::string script =
        "import sys, time, cv2, numpy as np\n"
        "a = cv2.imread(sys.argv[1], cv2.IMREAD_UNCHANGED)[:, :, :3]\n"
        "a = (np.clip(a, 0, 1) * 255 + 0.5).astype(np.uint8)\n"
        "m = np.zeros(a.shape[:2], np.uint8)\n"
        "m[" + std::to_string(kHole.y) + ":" + std::to_string(kHole.bottom()) + ", " + std::to_string(kHole.x) + ":" +
        std::to_string(kHole.right()) + "] = 255\n"
        "t0 = time.perf_counter()\n"
        "cv2.inpaint(a, m, 3, cv2.INPAINT_TELEA)\n"
        "print(time.perf_counter() - t0)\n";
    const std::vector<std::string> peer{"/usr/bin/python3", "-c", script, picture};
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const Status filled = content_aware_fill_mask(session, mask, "Content-Aware Fill", 0);
        const auto t1 = std::chrono::steady_clock::now();
        if (!filled.ok()) {
            state.SkipWithError(filled.error().text().c_str());
            return;
        }
        (void)session.undo();
        const double seconds = bench::time_reported_by_program(peer, bench::temp_folder() / "telea.txt");
        if (seconds < 0) {
            state.SkipWithError("the peer did not run");
            return;
        }
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        ours += mine;
        theirs += seconds;
        // Reports the fill alone as the iteration's time; the undo and the Python run stay out of
        // it.
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["opencv_telea_ms"] = 1e3 * theirs / n;
    state.counters["ratio_ours_to_opencv_telea"] = ours / theirs;
}
// UseManualTime is what makes the framework take the time set in the loop instead of its own
// clock.
BENCHMARK(BM_ContentAwareFillHole200In2000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace orvane
