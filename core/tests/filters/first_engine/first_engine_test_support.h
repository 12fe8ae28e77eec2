#pragma once
// What the first engine's tests share: a document context, running an id's kernel of
// the engine (a served id must have one), and numpy over float32 RGBA arrays as a peer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filters/filter_test_images.h"
#include "filters/first_engine/first_engine.h"
#include "support/peer_exact_math.h"

namespace orvane::testing {

inline OpContext document(int32_t width, int32_t height) {
    OpContext c;
    c.rect = Rect{0, 0, width, height};
    c.foreground = Rgb{0.8f, 0.3f, 0.1f};
    c.background = Rgb{1.f, 1.f, 1.f};
    return c;
}

// The engine's tiles for a served id (a failure when it has no kernel or fails).
inline TileMap run_engine(std::string_view id, const TileMap& tiles, const MaskTiles* selection,
                          const ParamMap& params, const OpContext& context) {
    const TileMapKernel* kernel = find_first_engine_filter(id);
    EXPECT_TRUE(kernel) << id;
    if (!kernel) return {};
    ApplyOpResult result = (*kernel)(tiles, selection, params, context);
    EXPECT_TRUE(result.ok()) << id;
    return result.ok() ? std::move(result).value() : TileMap{};
}

// Floats through a python script that reads the float32 arrays `inputs[0]`, … (already
// shaped by `shapes`, e.g. "(4, 4, 4)") as `x0`, `x1`, … and prints nothing; the value
// of `result` (any shape) comes back as float32. Empty when the peer failed.
inline std::vector<float> numpy_floats(const std::vector<std::vector<float>>& inputs,
                                       const std::vector<std::string>& shapes, const std::string& body) {
    test::TempDir dir("orvane-first-engine-peer");
    if (!dir.ok()) return {};
    std::string script = std::string("import sys, numpy as np\n") + test::kLibmElementwisePython;
    for (size_t i = 0; i < inputs.size(); ++i) {
        std::vector<uint8_t> bytes(inputs[i].size() * 4);
        std::memcpy(bytes.data(), inputs[i].data(), bytes.size());
        const std::string name = "in" + std::to_string(i) + ".raw";
        write_file_bytes(dir.file(name), bytes);
        script += "x" + std::to_string(i) + " = np.fromfile(sys.argv[1] + '/" + name +
                  "', dtype=np.float32).reshape" + shapes[i] + "\n";
    }
    script += body + "\nnp.asarray(result, dtype=np.float32).tofile(sys.argv[1] + '/out.raw')\n";
    const ToolRun r = run_tool({kPython, "-c", script, dir.path().string()});
    EXPECT_TRUE(succeeded(r, "the numpy peer"));
    const std::vector<uint8_t> bytes = read_file_bytes(dir.file("out.raw"));
    std::vector<float> out(bytes.size() / 4);
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

// A noise picture with soft and cut-out alpha as a layer at the origin, and its straight
// floats (height × width × 4) for a numpy peer.
struct PeerPicture {
    int32_t width = 0, height = 0;
    std::vector<float> straight;
    TileMap tiles;
};

inline PeerPicture peer_picture(int32_t width, int32_t height, uint32_t seed, bool with_alpha = true) {
    const RgbBytes rgb = test_picture(width, height, seed);
    PeerPicture p{width, height, std::vector<float>(size_t(width) * size_t(height) * 4), {}};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* b = &rgb.bytes[(size_t(y) * size_t(width) + size_t(x)) * 3];
            int32_t a = (x * 7 + y * 3) % 256;
            if ((x / 10 + y / 10) % 4 == 0) a = 255;
            if (x % 23 == 5) a = 0;
            float* f = &p.straight[(size_t(y) * size_t(width) + size_t(x)) * 4];
            f[0] = b[0] / 255.f;
            f[1] = b[1] / 255.f;
            f[2] = b[2] / 255.f;
            f[3] = with_alpha ? float(a) / 255.f : 1.f;
            if (f[3] > 0.f) p.tiles.write_pixel(x, y, Rgba{f[0], f[1], f[2], f[3]});
        }
    return p;
}

// What the numpy peers share, written from the filters' own rules: the lattice hash and its
// unit value, rounding with halves away from zero, the premultiplied buffer a filter reads
// (`pm`), the tiles it writes back read as straight colour (`unpm`: colour times the
// reciprocal of alpha, clamped; nothing where alpha is 0), and the bilinear sample with pixel
// centres at +0.5.
inline const char* kNumpyPeerHelpers = R"(
f32 = np.float32
F = np.float32
U = np.uint32
def lattice_hash(i, j, seed):
    i = np.asarray(i).astype(np.int64).astype(U)
    j = np.asarray(j).astype(np.int64).astype(U)
    with np.errstate(over='ignore'):
        h = (i * U(0x8DA6B343)) ^ (j * U(0xD8163841)) ^ U(seed)
        return ((h ^ (h >> U(13))) * U(0x5BD1E995)).astype(U)
def hash_unit(h):
    h = np.asarray(h).astype(U)
    return (((h & U(0xFFFFFF)) ^ (h >> U(15))).astype(f32) * f32(2.0 ** -24)).astype(f32)
def u(i, j, seed):
    return hash_unit(lattice_hash(i, j, seed))
def rnd(v):
    v = np.asarray(v)
    return (np.sign(v) * np.floor(np.abs(v) + v.dtype.type(0.5))).astype(v.dtype)
def pm(x):
    x = x.copy(); x[..., :3] = x[..., :3] * x[..., 3:4]; return x
def unpm(o):
    a = o[..., 3:4]
    c = np.where(a > 0, np.clip(o[..., :3] * (f32(1) / np.where(a > 0, a, f32(1))).astype(f32), 0, 1), 0)
    return np.concatenate([c, np.where(a > 0, np.minimum(a, 1), 0)], -1).astype(f32)
def bilinear(b, x, y):
    H, W, _ = b.shape
    outside = ~((x >= -0.5) & (y >= -0.5) & (x <= f32(W) - f32(0.5)) & (y <= f32(H) - f32(0.5)))
    xs = (x - f32(0.5)).astype(f32); ys = (y - f32(0.5)).astype(f32)
    x0 = np.floor(xs).astype(np.int64); y0 = np.floor(ys).astype(np.int64)
    fx = (xs - x0.astype(f32)).astype(f32)[..., None]; fy = (ys - y0.astype(f32)).astype(f32)[..., None]
    P = lambda xx, yy: b[np.clip(yy, 0, H - 1), np.clip(xx, 0, W - 1)]
    o = ((f32(1) - fy) * ((f32(1) - fx) * P(x0, y0) + fx * P(x0 + 1, y0)) +
         fy * ((f32(1) - fx) * P(x0, y0 + 1) + fx * P(x0 + 1, y0 + 1))).astype(f32)
    return np.where(outside[..., None], f32(0), o).astype(f32)
)";

// The peer's straight results, one picture's worth after another, against the engine's
// tiles for each parameter map in turn: the number of floats that differ.
inline size_t peer_differences(std::string_view id, const PeerPicture& p, const std::vector<ParamMap>& cases,
                               const std::string& peer, const OpContext& context) {
    const std::string sizes = "H, W = " + std::to_string(p.height) + ", " + std::to_string(p.width) + "\n";
    const std::vector<float> expected = numpy_floats(
        {p.straight}, {"(" + std::to_string(p.height) + ", " + std::to_string(p.width) + ", 4)"},
        std::string(kNumpyPeerHelpers) + sizes + peer);
    const size_t per_case = p.straight.size();
    EXPECT_EQ(expected.size(), per_case * cases.size()) << id;
    if (expected.size() != per_case * cases.size()) return per_case * cases.size();
    size_t differ = 0;
    for (size_t k = 0; k < cases.size(); ++k) {
        const TileMap out = run_engine(id, p.tiles, nullptr, cases[k], context);
        size_t here = 0;
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x) {
                const Rgba q = out.read_pixel(x, y);
                const float* e = &expected[k * per_case + (size_t(y) * size_t(p.width) + size_t(x)) * 4];
                here += (q.r != e[0]) + (q.g != e[1]) + (q.b != e[2]) + (q.a != e[3]);
            }
        EXPECT_EQ(here, 0u) << id << ", case " << k;
        differ += here;
    }
    return differ;
}

}  // namespace orvane::testing
