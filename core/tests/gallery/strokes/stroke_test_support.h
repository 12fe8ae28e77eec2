#pragma once
// Fixtures of the stroke filter tests: seeded random 8-bit pictures as premultiplied
// buffers (some pixels clear, some half covered), straight-byte reads of a result, and
// a numpy run on a buffer written to a file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gallery/gallery_buffer.h"
#include "gallery/gallery_hash.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "support/python_peer.h"

namespace orvane::testing {

// w × h premultiplied pixels of random straight bytes; every 7th pixel on average clear,
// every 5th half covered, the rest of random alpha.
inline std::vector<float> random_stroke_picture(int32_t w, int32_t h, uint32_t seed) {
    std::vector<float> px(4 * size_t(w) * size_t(h));
    uint32_t state = seed;
    const auto next = [&] { return mix32(state = state * 0x9E3779B1u + 0x85EBCA77u); };
    for (size_t i = 0; i < px.size(); i += 4) {
        const uint32_t pick = next() % 35;
        const float a = pick < 5 ? 0.f : pick < 12 ? 128.f / 255.f : float(next() % 256) / 255.f;
        for (size_t c = 0; c < 3; ++c) px[i + c] = float(next() % 256) / 255.f * a;
        px[i + 3] = a;
    }
    return px;
}

// A w × h buffer of one premultiplied colour.
inline std::vector<float> flat_picture(int32_t w, int32_t h, float r, float g, float b, float a) {
    std::vector<float> px(4 * size_t(w) * size_t(h));
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r * a;
        px[i + 1] = g * a;
        px[i + 2] = b * a;
        px[i + 3] = a;
    }
    return px;
}

// The straight 8-bit level of channel c of pixel i (alpha must be above 0).
inline float straight_level(const std::vector<float>& px, size_t i, size_t c) {
    return px[4 * i + c] / px[4 * i + 3] * 255.f;
}

constexpr const char* kPython = "/usr/bin/python3";

using ::orvane::test::numpy_present;

// Runs `script` with argv[1] the input file, argv[2] the output file and then `args`;
// the output read back as floats (empty on failure, with the error reported).
inline std::vector<float> run_numpy(const std::string& script, const std::vector<float>& in,
                                    const std::vector<std::string>& args) {
    test::TempDir dir("orvane-stroke-peer");
    {
        std::ofstream f(dir.file("in.raw"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(in.data()), std::streamsize(in.size() * sizeof(float)));
    }
    std::vector<std::string> argv = {kPython, "-c", script, dir.file("in.raw").string(), dir.file("out.raw").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const test::ToolRun run = test::run_tool(argv);
    EXPECT_TRUE(run.started && run.exit_code == 0) << run.err;
    std::ifstream f(dir.file("out.raw"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

// Bit-for-bit equality of two results, naming the first differing float.
inline ::testing::AssertionResult same_floats(const std::vector<float>& ours, const std::vector<float>& peer) {
    if (ours.size() != peer.size())
        return ::testing::AssertionFailure() << "sizes " << ours.size() << " and " << peer.size();
    for (size_t i = 0; i < ours.size(); ++i)
        if (std::memcmp(&ours[i], &peer[i], sizeof(float)) != 0)
            return ::testing::AssertionFailure() << "pixel " << i / 4 << " channel " << i % 4 << ": " << ours[i]
                                                 << " vs " << peer[i];
    return ::testing::AssertionSuccess();
}

}  // namespace orvane::testing
