#pragma once
// Small helpers of the extended-filter tests: a canvas context, the layer's floats over a
// rectangle, and a numpy peer that writes back float32 values.
#include <gtest/gtest.h>

#include "support/python_peer.h"

#include <string>
#include <vector>

#include "filters/filter_test_images.h"
#include "ops/op_kernel.h"

namespace orvane::testing {

inline OpContext canvas_context(int32_t width, int32_t height, int32_t x = 0, int32_t y = 0) {
    OpContext c;
    c.rect = Rect{x, y, width, height};
    return c;
}

// Straight RGBA floats of the layer over the rectangle, row by row.
inline std::vector<float> layer_floats(const TileMap& m, const Rect& r) {
    std::vector<float> out;
    out.reserve(size_t(r.width) * size_t(r.height) * 4);
    for (int32_t y = r.y; y < r.y + r.height; ++y)
        for (int32_t x = r.x; x < r.x + r.width; ++x) {
            const Rgba p = m.read_pixel(x, y);
            out.insert(out.end(), {p.r, p.g, p.b, p.a});
        }
    return out;
}

// The picture's bytes handed to a Python script as `a` ((height, width, 3) uint8, numpy
// as np); the script leaves a float32 array `out`, whose values come back in order.
inline std::vector<float> python_floats(const RgbBytes& in, const std::string& body) {
    test::TempDir dir("orvane-extended-peer");
    if (!dir.ok()) return {};
    write_file_bytes(dir.file("in.raw"), in.bytes);
    const std::string script =
        "import sys, numpy as np\n"
        "a = np.fromfile(sys.argv[1], dtype=np.uint8).reshape(int(sys.argv[4]), int(sys.argv[3]), 3)\n" +
        body + "\nnp.asarray(out, dtype=np.float32).tofile(sys.argv[2])\n";
    const ToolRun r = run_tool({kPython, "-c", script, dir.file("in.raw").string(), dir.file("out.raw").string(),
                                std::to_string(in.width), std::to_string(in.height)});
    EXPECT_TRUE(succeeded(r, "the python peer"));
    const std::vector<uint8_t> bytes = read_file_bytes(dir.file("out.raw"));
    std::vector<float> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

using ::orvane::test::numpy_present;

}  // namespace orvane::testing
