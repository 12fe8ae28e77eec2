#pragma once
// Opaque 8-bit RGB pictures as layers for the filter tests, their bytes read back, and
// scipy.ndimage as an independent peer on the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "base/parallel.h"
#include "pixels/tile_map.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "support/python_peer.h"

namespace orvane::testing {

using test::run_tool;
using test::succeeded;
using test::ToolRun;

// Width × height × 3 bytes, row by row.
struct RgbBytes {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;
    friend bool operator==(const RgbBytes&, const RgbBytes&) = default;
};

// A picture with smooth areas, edges and noise, the same on every run.
inline RgbBytes test_picture(int32_t width, int32_t height, uint32_t seed = 1) {
    RgbBytes p{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    uint32_t s = seed * 2654435761u + 12345u;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int32_t c = 0; c < 3; ++c) {
                s = s * 1664525u + 1013904223u;
                const int32_t base = ((x / 17 + y / 13 + c) % 3) * 90 + (x * (c + 1) + y) % 40;
                const int32_t noise = int32_t(s >> 27) - 16;
                p.bytes[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] =
                    uint8_t(std::clamp(base + noise, 0, 255));
            }
    return p;
}

// The picture as an opaque layer with its top-left corner at (x0, y0).
inline TileMap layer_of(const RgbBytes& p, int32_t x0 = 0, int32_t y0 = 0) {
    TileMap m;
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            const uint8_t* b = &p.bytes[(size_t(y) * size_t(p.width) + size_t(x)) * 3];
            m.write_pixel(x0 + x, y0 + y, Rgba{b[0] / 255.f, b[1] / 255.f, b[2] / 255.f, 1.f});
        }
    return m;
}

// The layer's colour over the picture's rectangle as bytes (alpha must be 1 there).
inline RgbBytes bytes_of(const TileMap& m, int32_t width, int32_t height, int32_t x0 = 0, int32_t y0 = 0) {
    RgbBytes p{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const Rgba px = m.read_pixel(x0 + x, y0 + y);
            uint8_t* b = &p.bytes[(size_t(y) * size_t(width) + size_t(x)) * 3];
            b[0] = to_byte(px.r);
            b[1] = to_byte(px.g);
            b[2] = to_byte(px.b);
        }
    return p;
}

// Positions where two pictures differ, for messages.
inline ::testing::AssertionResult same_bytes(const RgbBytes& a, const RgbBytes& b) {
    if (a.width != b.width || a.height != b.height || a.bytes.size() != b.bytes.size())
        return ::testing::AssertionFailure() << "different sizes";
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < a.bytes.size(); ++i)
        if (a.bytes[i] != b.bytes[i] && differ++ == 0) first = i;
    if (differ == 0) return ::testing::AssertionSuccess();
    const size_t px = first / 3;
    return ::testing::AssertionFailure() << differ << " bytes differ, first at (" << px % size_t(a.width) << ", "
                                         << px / size_t(a.width) << ") channel " << first % 3 << ": "
                                         << int(a.bytes[first]) << " against " << int(b.bytes[first]);
}

inline constexpr const char* kPython = "/usr/bin/python3";

using ::orvane::test::scipy_present;

inline std::vector<uint8_t> read_file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void write_file_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The picture run through a Python expression over the (height, width, 3) uint8 array
// `a` (numpy as np, scipy.ndimage as ndi); the expression's value is written back as
// uint8 of the same shape. Empty bytes when the peer failed (the test has failed then).
inline RgbBytes python_filter(const RgbBytes& in, const std::string& expression) {
    test::TempDir dir("orvane-filter-peer");
    if (!dir.ok()) return {};
    write_file_bytes(dir.file("in.raw"), in.bytes);
    const std::string script =
        "import sys, numpy as np, scipy.ndimage as ndi\n"
        "a = np.fromfile(sys.argv[1], dtype=np.uint8).reshape(int(sys.argv[4]), int(sys.argv[3]), 3)\n"
        "out = np.asarray(" + expression + ")\n"
        "assert out.shape == a.shape, out.shape\n"
        "out.astype(np.uint8).tofile(sys.argv[2])\n";
    const ToolRun r = run_tool({kPython, "-c", script, dir.file("in.raw").string(), dir.file("out.raw").string(),
                                std::to_string(in.width), std::to_string(in.height)});
    EXPECT_TRUE(succeeded(r, "the python peer"));
    RgbBytes out{in.width, in.height, read_file_bytes(dir.file("out.raw"))};
    return out;
}

// Runs f once with a pool of one thread and once with every thread; both results.
template <class F>
auto with_pool_of_one_and_all(F&& f) {
    auto one = [&] {
        ScopedPoolSize pool(1);
        return f();
    }();
    auto all = f();
    return std::make_pair(std::move(one), std::move(all));
}

}  // namespace orvane::testing
