// Apply Image, Match Color and Sky Replacement on a 6000 × 4000 picture beside numpy ports
// of the same formulas on the same pixels (read from a raw float file; each script times
// only its own work and prints the seconds), and the photomerge assembly of two
// 3000 × 2000 images beside OpenCV's cv2.phaseCorrelate finding the same shift. The
// counters give each side's milliseconds and ratio_ours_to_<peer>. The Sky port takes the
// sky-coloured test per pixel in place of our flood fill from the top edge.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "image/panorama_assembly.h"
#include "model/edit_session.h"
#include "ops/dialog_command_runner.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

// The Python ports repeat this size as literals, reshape(4000, 6000, 4) in the loader and H, W =
// 4000, 6000 in the sky port, so a change here has to be made there too: reshape raises when the
// number of floats in the file differs.
constexpr int32_t kWidth = 6000, kHeight = 4000;

// The photo with a light-blue, slightly noisy sky over its top 40 %.
float sky_photo_sample(int32_t x, int32_t y, int32_t c) {
    const float base = bench::photo_sample(x, y, c);
    // The sky covers rows 0 to 1599 (4000 * 2 / 5 = 1600); from row 1600 down the photo is
    // returned unchanged.
    if (y >= kHeight * 2 / 5) return base;
    static constexpr float kSky[3] = {0.45f, 0.65f, 0.92f};
    // For photo samples in 0 to 1 the noise stays within 0.02 either way. The plain colour has
    // lightness (0.92 + 0.45) / 2 = 0.685, under the 0.72 of the sky port's first test, so it
    // enters the mask by the second: blue above red and lightness above 0.25.
    return kSky[c] + 0.04f * (base - 0.5f);
}

const Document& picture() {
    // Built on the first call and kept for the whole process. The races edit clones of it, so
    // every command starts from the same pixels.
    static const Document doc = [] {
        Document d;
        d.width = kWidth;
        d.height = kHeight;
        Layer layer = d.new_raster_layer("Layer 1");
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                layer.tiles()->write_pixel(
                    x, y, Rgba{sky_photo_sample(x, y, 0), sky_photo_sample(x, y, 1), sky_photo_sample(x, y, 2), 1.f});
        d.layers.push_back(std::move(layer));
        return d;
    }();
    return doc;
}

// The same pixels as raw float32 H × W × 4 for numpy.fromfile.
const std::string& raw_picture() {
    // Written once, on the first numpy race, and shared by the ports. It takes its values from
    // sky_photo_sample, as picture() does, so both sides work on equal floats.
    static const std::string path = [] {
        const auto p = bench::temp_folder() / "picture.f32";
        // One row is refilled and written 4,000 times, which keeps 96,000 bytes in memory for a
        // file of 384,000,000.
        std::vector<float> row(size_t(kWidth) * 4);
        std::ofstream f(p, std::ios::binary);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                for (int32_t c = 0; c < 3; ++c) row[size_t(x) * 4 + size_t(c)] = sky_photo_sample(x, y, c);
                // The layer's alpha is 1 as well; the Apply Image port multiplies its amount by
                // this channel.
                row[size_t(x) * 4 + 3] = 1.f;
            }
            f.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size() * sizeof(float)));
        }
        return p.string();
    }();
    return path;
}

// Put in front of each numpy body, which relies on its names a, f32 and t0. The clock starts after
// fromfile has read the pixels, so neither the interpreter's start nor the load counts, and each
// body has to end by printing the time since t0.
const char* kLoad = R"(import sys, time
import numpy as np
f32 = np.float32
a = np.fromfile(sys.argv[1], np.float32).reshape(4000, 6000, 4)
t0 = time.perf_counter()
)";

// Merged, RGB, Multiply, 50 %: the layer is the composite.
const char* kApplyImage = R"(c = a[..., :3]
amount = a[..., 3:4] * f32(0.5)
out = c + amount * (c * c - c)
res = np.concatenate([out, a[..., 3:]], -1)
print(time.perf_counter() - t0)
)";

// No source, luminance 100, intensity 100, neutralize off: the log cone-space correction.
const char* kMatchColor = R"(c = a[..., :3]
lin = np.where(c <= f32(0.04045), c / f32(12.92), ((c + f32(0.055)) / f32(1.055)) ** f32(2.4))
M = np.array([[0.3811, 0.5783, 0.0402], [0.1967, 0.7244, 0.0782], [0.0241, 0.1288, 0.8444]], f32)
lms = np.log(np.maximum(lin @ M.T, f32(0.0001)))
P = lms @ np.array([0.1525, 0.5184, 0.329], f32)
d = lms - P[..., None]
mu = d.reshape(-1, 3).mean(0, dtype=np.float64).astype(f32)
x = P[..., None] + mu + f32(1) * (d - mu)
Minv = np.array([[4.46867, -3.588676, 0.119604], [-1.219717, 2.383088, -0.16263], [0.058508, -0.261078, 1.205666]], f32)
rgb = np.exp(x) @ Minv.T
inside = ((rgb >= 0) & (rgb <= 1)).all(-1, keepdims=True)
X = np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]], f32)
xyz = np.clip(rgb @ X.T, 0, np.array([0.95047, 1, 1.08883], f32))
back = np.array([[3.2406, -1.5372, -0.4986], [-0.9689, 1.8758, 0.0415], [0.0557, -0.204, 1.057]], f32)
rgb = np.where(inside, rgb, np.clip(xyz @ back.T, 0, 1))
enc = np.where(rgb <= f32(0.0031308), f32(12.92) * rgb, f32(1.055) * rgb ** f32(1 / 2.4) - f32(0.055))
print(time.perf_counter() - t0)
)";

// Sky-coloured pixels as the mask, the Fade Edge box blur (3 passes), the ramp, the
// horizon, seven octaves of hashed value noise, the painted sky and the foreground light.
const char* kSky = R"(H, W = 4000, 6000
c = a[..., :3]
mx, mn = c.max(-1), c.min(-1)
l = (mx + mn) / 2
m = ((l > 0.72) & ((mx - mn) < 0.35)).astype(f32) + ((c[..., 2] > c[..., 0]) & (l > 0.25)).astype(f32)
m = np.minimum(m, 1)
r = int(round(0.2 * 0.02 * W))
def box(v, axis):
    s = np.cumsum(np.pad(v, [(r + 1, r) if i == axis else (0, 0) for i in range(2)]), axis, dtype=f32)
    n = v.shape[axis]
    return (np.take(s, range(2 * r + 1, 2 * r + 1 + n), axis) - np.take(s, range(0, n), axis)) / f32(2 * r + 1)
for _ in range(3):
    m = box(box(m, 1), 0)
a_ = max(0.45 * 0.2, 0.02)
m = np.clip((m - (0.5 - a_)) / f32(2 * a_), 0, 1)
rows = np.nonzero((m > 0.5).any(1))[0]
h = max(int(rows[-1]) if len(rows) else H // 2, 1)
D = f32(max(W, H)); sx, sy = f32(0.25) * D, f32(0.45 * 0.25) * D
yy, xx = np.mgrid[0:H, 0:W].astype(f32)
def value(z):
    z = z ^ (z >> np.uint32(13)); z = z * np.uint32(0x5BD1E995)
    return ((z & np.uint32(0xFFFFFF)) ^ (z >> np.uint32(15))).astype(f32) * f32(2.0 ** -24)
n = np.zeros((H, W), f32)
for k in range(7):
    fx, fy = xx / sx * f32(2 ** k), yy / sy * f32(2 ** k)
    ix, iy = np.floor(fx), np.floor(fy)
    tx, ty = fx - ix, fy - iy
    sxx, syy = (3 - 2 * tx) * tx * tx, (3 - 2 * ty) * ty * ty
    s = np.uint32((0x806C17AE + k * 0xBEEADBF1) % 2 ** 32)
    A = ix.astype(np.int64).astype(np.uint32) * np.uint32(0x8DA6B343)
    B0 = (iy.astype(np.int64).astype(np.uint32) * np.uint32(0xD8163841)) ^ s
    B1 = ((iy.astype(np.int64) + 1).astype(np.uint32) * np.uint32(0xD8163841)) ^ s
    A1 = A + np.uint32(0x8DA6B343)
    v = (value(B1 ^ A1) * sxx + value(B1 ^ A) * (1 - sxx)) * syy + (value(B0 ^ A1) * sxx + value(B0 ^ A) * (1 - sxx)) * (1 - syy)
    n += f32(0.5 ** (k + 1)) * v
n = np.clip(np.clip(n / f32(0.99), 0, 1) * 3 - 1, 0, 1)
t = np.minimum(yy / f32(h), 1)[..., None]
top, hor, tint = np.array([0.15, 0.4, 0.85], f32), np.array([0.65, 0.82, 0.98], f32), np.array([0.97, 0.97, 0.98], f32)
base = top + (hor - top) * t
cloud = (np.clip((n + 0.4 - 1) / f32(0.4) * f32(1.6), 0, 1))[..., None] * (1 - f32(0.5) * t)
light = (f32(0.75) + f32(0.25) * n)[..., None]
sky = np.clip(base + cloud * (light * tint - base), 0, 1)
mean = sky.reshape(-1, 3).mean(0, dtype=np.float64).astype(f32)
Y = (c @ np.array([0.299, 0.587, 0.114], f32))[..., None]
f = ((1 - m) * f32(0.3 * 0.35))[..., None]
lit = np.clip(c + f * (f32(1.6) * Y * mean - c), 0, 1)
print(time.perf_counter() - t0)
)";

// Returns the seconds the script itself prints; the callers take a negative value as a failed run.
// The name keeps the script and output files of the three ports apart in the temporary folder.
double numpy_seconds(const char* body, const char* name) {
    const auto script = bench::temp_folder() / (std::string(name) + ".py");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(script) << kLoad << body;
    return bench::time_reported_by_program({"/usr/bin/python3", script.string(), raw_picture()},
                                           bench::temp_folder() / (std::string(name) + ".out"));
}

// Times one dialog command against one numpy port, one run of each per iteration and never at the
// same time, so they don't compete for the cores. The caller has to pass parameters that agree
// with the constants written into the port.
void race_numpy(benchmark::State& state, const char* id, const ParamMap& params, const char* port, const char* name) {
    start_core(CoreServices{});
    double mine = 0, theirs = 0;
    for (auto _ : state) {
        // The command edits the session's document, so each iteration gets a fresh clone. Cloning,
        // and building the picture on the first pass, happen before t0 and stay out of our time.
        EditSession session(picture().clone());
        const auto t0 = std::chrono::steady_clock::now();
        const Status done = run_dialog_command(session, id, params);
        const auto t1 = std::chrono::steady_clock::now();
        // Checked after t1, so the error path adds nothing to the measured span. Returning here
        // also skips the counters, which would otherwise average an incomplete run.
        if (!done.ok()) {
            state.SkipWithError(done.error().fmt().c_str());
            return;
        }
        mine += std::chrono::duration<double>(t1 - t0).count();
        const double peer = numpy_seconds(port, name);
        if (peer < 0) {
            state.SkipWithError("python3 with numpy did not run");
            return;
        }
        theirs += peer;
    }
    // The sums are in seconds: 0.8 s over 2 iterations gives 400 ms. The ratio divides the two
    // sums directly, as the iteration count cancels out, and a value below 1 means our side was
    // faster.
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * mine / n;
    state.counters["numpy_ms"] = 1e3 * theirs / n;
    state.counters["ratio_ours_to_numpy"] = mine / theirs;
}

void BM_ApplyImageBesideNumpy(benchmark::State& state) {
    // Opacity 50 is the port's f32(0.5), and the blend goes with its c * c. With c = 0.5 and alpha
    // 1 the port gives 0.5 + 0.5 * (0.25 - 0.5) = 0.375.
    race_numpy(state, "image.apply_image", {{"blend", 3}, {"opacity", 50}}, kApplyImage, "apply_image");
}
void BM_MatchColorBesideNumpy(benchmark::State& state) {
    // No parameters are passed, so the command runs on its own defaults while the port has its
    // settings written in. A changed default would leave the two doing different work.
    race_numpy(state, "image.adjust.match_color", {}, kMatchColor, "match_color");
}
void BM_SkyReplacementBesideNumpy(benchmark::State& state) {
    // This too compares the command's defaults with fixed numbers. In the port the blur radius is
    // round(0.2 * 0.02 * 6000) = 24, a window of 49 pixels, and the ramp then takes mask values
    // from 0.41 to 0.59 onto 0 to 1.
    race_numpy(state, "edit.sky_replacement", {}, kSky, "sky");
}

// Two 3000 × 2000 crops of the photo, the second starting 300 columns on.
constexpr int32_t kPanoWidth = 3000, kPanoHeight = 2000, kShift = 300;

// Column x of the crop is column from_x + x of the photo. With the starts 0 and 300, column 300 of
// the left crop equals column 0 of the right one, and 2,700 columns overlap.
Document crop_of(int32_t from_x, const char* name) {
    Document d;
    d.name = name;
    d.width = kPanoWidth;
    d.height = kPanoHeight;
    Layer layer = d.new_raster_layer("Background");
    for (int32_t y = 0; y < kPanoHeight; ++y)
        for (int32_t x = 0; x < kPanoWidth; ++x)
            layer.tiles()->write_pixel(x, y, Rgba{bench::photo_sample(from_x + x, y, 0),
                                                  bench::photo_sample(from_x + x, y, 1),
                                                  bench::photo_sample(from_x + x, y, 2), 1.f});
    d.layers.push_back(std::move(layer));
    return d;
}

// Writes the first layer as packed RGB without alpha, row by row, the order the script's
// reshape(2000, 3000, 3) expects. Reading the pixels back from the document gives OpenCV the
// values the assembly sees.
void write_raw(const Document& d, const std::filesystem::path& p) {
    std::vector<float> rgb;
    rgb.reserve(size_t(d.width) * d.height * 3);
    for (int32_t y = 0; y < int32_t(d.height); ++y)
        for (int32_t x = 0; x < int32_t(d.width); ++x) {
            const Rgba px = d.layers[0].tiles()->read_pixel(x, y);
            rgb.insert(rgb.end(), {px.r, px.g, px.b});
        }
    // Four bytes per float, 72,000,000 for a crop. The temporary stream closes the file at the end
    // of the statement, before the script can read it.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size() * 4));
}

// The clock starts after both files are loaded but includes the grey conversion, which
// phaseCorrelate needs because it takes single-channel images. The assert accepts the shift in
// either direction within a pixel; when it fails, Python stops before printing a time. The sizes
// and the 300 repeat the constants above.
const char* kPhaseCorrelate = R"(import sys, time
import numpy as np, cv2
a = np.fromfile(sys.argv[1], np.float32).reshape(2000, 3000, 3)
b = np.fromfile(sys.argv[2], np.float32).reshape(2000, 3000, 3)
t0 = time.perf_counter()
ga, gb = cv2.cvtColor(a, cv2.COLOR_RGB2GRAY), cv2.cvtColor(b, cv2.COLOR_RGB2GRAY)
(dx, dy), _ = cv2.phaseCorrelate(ga, gb)
assert abs(abs(dx) - 300) < 1 and abs(dy) < 1, (dx, dy)
print(time.perf_counter() - t0)
)";

void BM_PanoramaAssemblyBesidePhaseCorrelate(benchmark::State& state) {
    start_core(CoreServices{});
    // Static, so the pointers handed to the assembly stay valid throughout. The crops, their raw
    // files and the script are all made before the loop and so are not timed.
    static const Document left = crop_of(0, "left"), right = crop_of(kShift, "right");
    const auto dir = bench::temp_folder();
    write_raw(left, dir / "left.f32");
    write_raw(right, dir / "right.f32");
    const auto script = dir / "phase.py";
    std::ofstream(script) << kPhaseCorrelate;
    double mine = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Result<Document> made = merge_documents_with_masks({&left, &right}, true);
        const auto t1 = std::chrono::steady_clock::now();
        // Images of 3,000 columns set 300 apart span 3,300, so another width means another shift
        // was found. The ok() test comes first because the document is there to read only on
        // success.
        if (!made.ok() || made->width != uint32_t(kPanoWidth + kShift)) {
            state.SkipWithError("the assembly did not find the shift");
            return;
        }
        mine += std::chrono::duration<double>(t1 - t0).count();
        const double peer = bench::time_reported_by_program(
            {"/usr/bin/python3", script.string(), (dir / "left.f32").string(), (dir / "right.f32").string()},
            dir / "phase.out");
        if (peer < 0) {
            state.SkipWithError("python3 with OpenCV (python3-opencv) did not run");
            return;
        }
        theirs += peer;
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * mine / n;
    state.counters["opencv_ms"] = 1e3 * theirs / n;
    state.counters["ratio_ours_to_opencv"] = mine / theirs;
}

// Wall time is used because the work of a child process does not show in this thread's CPU time.
// The benchmark's own time covers the whole loop body, clone and peer included, so the counters
// are what to compare.
BENCHMARK(BM_ApplyImageBesideNumpy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_MatchColorBesideNumpy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_SkyReplacementBesideNumpy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PanoramaAssemblyBesidePhaseCorrelate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace orvane
