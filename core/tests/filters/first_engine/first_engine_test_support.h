#pragma once
// What the first engine's tests share: a document context, running an id's kernel of
// the engine (a served id must have one), and numpy over float32 RGBA arrays as a peer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filters/filter_test_images.h"
#include "filters/first_engine/first_engine.h"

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
    std::string script = "import sys, numpy as np\n";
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

}  // namespace orvane::testing
