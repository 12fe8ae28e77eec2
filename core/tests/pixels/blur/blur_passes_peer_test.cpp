// The separable passes beside scipy.ndimage on the same floats: a box pass is
// `uniform_filter1d` with zeros beyond the line, a kernel pass `correlate1d` with the edge
// pixel repeated.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pixels/blur/blur_passes.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "support/python_peer.h"

namespace orvane {
namespace {

constexpr const char* kPython = "/usr/bin/python3";
// The sides differ, so a pass that swaps width and height cannot match the peer by luck.
constexpr int32_t kWidth = 37, kHeight = 23;

using test::scipy_present;

// Premultiplied RGBA floats off the 8-bit grid, alpha varying.
std::vector<float> test_buffer() {
    std::vector<float> b(size_t(kWidth) * kHeight * 4);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            float* p = &b[(size_t(y) * kWidth + size_t(x)) * 4];
            // Alpha runs through the steps 0, 0.1 and so on up to 1, so fully clear and fully
            // opaque pixels both occur.
            p[3] = float((x * 7 + y * 3) % 11) / 10.f;
            // Each channel has its own mix of x and y (2x + 5y, 3x + 4y, 4x + 3y), so swapped
            // channels or axes show. The factor stays below 1 because 96 / 96.5 is its maximum,
            // which keeps colour from exceeding alpha, as premultiplied data requires.
            for (int c = 0; c < 3; ++c) p[c] = p[3] * float((x * (c + 2) + y * (5 - c)) % 97) / 96.5f;
        }
    return b;
}

// Writes bare float32 values with no header, the layout np.fromfile expects. The stream closes on
// return, so the data is on file before the tool starts.
void write_floats(const std::filesystem::path& path, const std::vector<float>& v) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size() * sizeof(float)));
}

// A file that cannot be opened yields an empty vector, which then fails the size check in
// expect_close.
std::vector<float> read_floats(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> v(bytes.size() / sizeof(float));
    std::memcpy(v.data(), bytes.data(), v.size() * sizeof(float));
    return v;
}

// The buffer through a scipy expression over `a` (height, width, 4), axis 1 rows, 0 columns.
std::vector<float> scipy_of(const std::vector<float>& in, const std::string& expression) {
    // The folder must stay in scope until the output has been read back at the end.
    test::TempDir dir("orvane-blur-peer");
    write_floats(dir.file("in.raw"), in);
    // The shape (height, width, 4) matches the row-major layout of the buffers. The filter runs in
    // float64 and is narrowed to float32 at the end, so the peer adds hardly any rounding error of
    // its own.
    const std::string script =
        "import sys, numpy as np, scipy.ndimage as ndi\n"
        "a = np.fromfile(sys.argv[1], dtype=np.float32).reshape(" + std::to_string(kHeight) + ", " +
        std::to_string(kWidth) + ", 4).astype(np.float64)\n"
        "out = np.asarray(" + expression + ", dtype=np.float32)\n"
        "out.tofile(sys.argv[2])\n";
    // With -c, Python puts the arguments after the script into sys.argv from index 1: input first,
    // then output.
    const test::ToolRun r = test::run_tool({kPython, "-c", script, dir.file("in.raw").string(), dir.file("out.raw").string()});
    // ASSERT cannot be used in a function that returns a value, so a failed run is recorded here
    // and the function still goes on to the read.
    EXPECT_TRUE(r.started && r.exit_code == 0) << r.err;
    return read_floats(dir.file("out.raw"));
}

// The tolerance bounds the largest single difference, not an average, so one bad pixel at a border
// is enough to fail.
void expect_close(const std::vector<float>& ours, const std::vector<float>& peer, float tolerance) {
    ASSERT_EQ(ours.size(), peer.size());
    float worst = 0.f;
    for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::fabs(ours[i] - peer[i]));
    EXPECT_LE(worst, tolerance);
}

TEST(BlurPassesPeer, BoxPassesAreUniformFiltersWithZerosBeyondTheLine) {
    ORVANE_REQUIRE_PEER(scipy_present());
    const std::vector<float> in = test_buffer();
    // The radius is a half width: 1, 3 and 12 give windows of 3, 7 and 25. The last is wider than
    // the 23 rows, so the window overhangs a column at both ends at once.
    for (uint32_t r : {1u, 3u, 12u}) {
        SCOPED_TRACE(r);
        std::vector<float> rows(in.size()), columns(in.size());
        box_pass_rows(in, rows, kWidth, kHeight, r);
        // Both passes read the same input instead of following one another, so a mismatch points
        // to one axis.
        box_pass_columns(in, columns, kWidth, kHeight, r);
        const std::string size = std::to_string(2 * r + 1);
        expect_close(rows, scipy_of(in, "ndi.uniform_filter1d(a, " + size + ", axis=1, mode='constant')"), 1e-6f);
        expect_close(columns, scipy_of(in, "ndi.uniform_filter1d(a, " + size + ", axis=0, mode='constant')"), 1e-6f);
    }
}

TEST(BlurPassesPeer, KernelPassesAreCorrelationsWithTheEdgeRepeated) {
    ORVANE_REQUIRE_PEER(scipy_present());
    const std::vector<float> in = test_buffer();
    // An odd kernel (centre at length / 2) that is not symmetric, so direction counts.
    const std::vector<float> kernel{0.05f, 0.1f, 0.2f, 0.4f, 0.15f, 0.07f, 0.03f};
    std::string weights = "[";
    // Six decimals are enough for weights of two, and Python accepts the trailing comma in a list.
    for (float k : kernel) weights += std::to_string(k) + ",";
    weights += "]";
    std::vector<float> rows(in.size()), columns(in.size());
    kernel_pass_rows(in, rows, kWidth, kHeight, kernel);
    kernel_pass_columns(in, columns, kWidth, kHeight, kernel);
    // correlate1d does not reverse the weights: tap i reads pixel x + i - 3. A pass that convolved
    // instead would mirror this lopsided kernel and miss the tolerance.
    expect_close(rows, scipy_of(in, "ndi.correlate1d(a, " + weights + ", axis=1, mode='nearest')"), 1e-6f);
    expect_close(columns, scipy_of(in, "ndi.correlate1d(a, " + weights + ", axis=0, mode='nearest')"), 1e-6f);
}

}  // namespace
}  // namespace orvane
