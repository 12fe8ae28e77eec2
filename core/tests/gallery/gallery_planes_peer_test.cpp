// The gallery's plane passes beside scipy.ndimage and numpy on the same random planes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "gallery/gallery_planes.h"
#include "gallery/gallery_rank.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "support/python_peer.h"

namespace orvane {
namespace {

// An absolute path, so the search path has no say in which interpreter runs. numpy and scipy must
// be importable from this one.
constexpr const char* kPython = "/usr/bin/python3";
// Width and height differ, so a routine that swaps its axes can't match the peer. Both are odd,
// and numpy sees the plane as (kH, kW), rows first.
constexpr int32_t kW = 41, kH = 29;

using test::scipy_present;

// Whole numbers from 0 to `top` inclusive, also when T is float. std::mt19937 gives the same
// sequence for a seed on every platform, and the plain remainder keeps it so, which the standard
// distributions don't promise.
template <class T>
std::vector<T> random_plane(uint32_t seed, T top) {
    std::mt19937 gen(seed);
    std::vector<T> v(size_t(kW) * kH);
    // With top 255 this is gen() % 256. The + 1 makes `top` itself reachable; a top of 4294967295
    // would wrap the divisor to 0.
    for (T& x : v) x = T(gen() % (uint32_t(top) + 1));
    return v;
}

// Bare samples in the machine's byte order, without a header: np.fromfile reads them back only if
// it is given the dtype that matches T.
template <class T>
void write_raw(const std::filesystem::path& path, const std::vector<T>& v) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size() * sizeof(T)));
}

// The counterpart for what numpy's tofile wrote. A missing file reads as an empty vector, and
// bytes that don't fill a whole T at the end are dropped.
template <class T>
std::vector<T> read_raw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<T> v(bytes.size() / sizeof(T));
    std::memcpy(v.data(), bytes.data(), v.size() * sizeof(T));
    return v;
}

// `expression` over `a` (kH × kW of the input dtype) through numpy/scipy, as `out_dtype`.
template <class In, class Out>
std::vector<Out> peer_of(const std::vector<In>& in, const char* in_dtype, const std::string& expression,
                         const char* out_dtype) {
    // The planes travel as files in this folder and the script as an argument. The dtype names
    // must match the template types, such as uint32_t with "uint32", since nothing here compares
    // them.
    test::TempDir dir("orvane-gallery-peer");
    write_raw(dir.file("in.raw"), in);
    // The reshape needs exactly 29 × 41 = 1189 samples, so an input of another size, or a dtype of
    // another width, makes the script fail. The expression sees the plane as `a` and may use np
    // and ndi.
    const std::string script = std::string("import sys, numpy as np, scipy.ndimage as ndi\n") +
                               "a = np.fromfile(sys.argv[1], dtype=np." + in_dtype + ").reshape(" +
                               std::to_string(kH) + ", " + std::to_string(kW) + ")\n" +
                               "out = np.asarray(" + expression + ").astype(np." + out_dtype + ")\n" +
                               "out.tofile(sys.argv[2])\n";
    // With -c, Python puts "-c" itself in sys.argv[0], so the two paths arrive as argv[1] and
    // argv[2].
    const test::ToolRun r =
        test::run_tool({kPython, "-c", script, dir.file("in.raw").string(), dir.file("out.raw").string()});
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    // After a failed run the reading goes on, and without an output file the caller gets an empty
    // plane.
    EXPECT_TRUE(r.started && r.exit_code == 0) << r.err;
    return read_raw<Out>(dir.file("out.raw"));
}

// Ranks count from 0 at the smallest sample, so the three ranks are the minimum, the middle and
// the maximum. For k = 4 they are 0, 8 and 15, where 8 is the upper of the two middle places. Even
// sides also pin down the off-centre window: scipy takes k / 2 samples before the pixel and one
// fewer after it.
TEST(GalleryPlanesPeer, ByteRankFilterIsScipysRankFilterWithNearestEdges) {
    ORVANE_REQUIRE_PEER(scipy_present());
    const std::vector<uint8_t> plane = random_plane<uint8_t>(7, 255);
    // Side 50 is larger than the plane in both directions, so the window runs past an edge at
    // every pixel.
    for (int32_t k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 50})
        for (int32_t rank : {0, k * k / 2, k * k - 1}) {
            const std::vector<uint8_t> ours = rank_filter_u8(plane, kW, kH, k, rank);
            const std::vector<uint8_t> peer = peer_of<uint8_t, uint8_t>(
                plane, "uint8",
                "ndi.rank_filter(a, " + std::to_string(rank) + ", size=" + std::to_string(k) + ", mode='nearest')",
                "uint8");
            ASSERT_EQ(ours, peer) << "k " << k << " rank " << rank;
        }
}

// `b` is a half width: 1, 2 and 5 give sides 3, 5 and 11. The comparison can be exact because a
// maximum or minimum picks an existing sample and rounds nothing. Repeated edge samples add no new
// value to a window, so a window cut at the border gives the same result.
TEST(GalleryPlanesPeer, ExtremeFilterIsScipysMaximumAndMinimum) {
    ORVANE_REQUIRE_PEER(scipy_present());
    const std::vector<float> plane = random_plane<float>(11, 255.f);
    for (int32_t b : {1, 2, 5})
        for (bool maximum : {true, false}) {
            const std::vector<float> ours = extreme_filter_plane(plane, kW, kH, b, b, maximum);
            const std::string fn = maximum ? "ndi.maximum_filter" : "ndi.minimum_filter";
            const std::vector<float> peer = peer_of<float, float>(
                plane, "float32", fn + "(a, size=" + std::to_string(2 * b + 1) + ", mode='nearest')", "float32");
            ASSERT_EQ(ours, peer) << b << " " << maximum;
        }
}

TEST(GalleryPlanesPeer, BoxMeansAreNumpyWindowMeans) {
    ORVANE_REQUIRE_PEER(scipy_present());
    const std::vector<uint32_t> ints = random_plane<uint32_t>(3, 255);
    // Samples taken before and after the pixel on each axis. Padding by the same amounts keeps the
    // size: for 4 and 7 the side is 12, and 41 + 11 − 12 + 1 is 41 again. The sum is divided as an
    // integer, rounding down.
    for (auto [before, after] : {std::pair{0u, 0u}, std::pair{1u, 1u}, std::pair{2u, 1u}, std::pair{4u, 7u}}) {
        const std::string pad = "np.pad(a.astype(np.int64), ((" + std::to_string(before) + "," + std::to_string(after) +
                                "),(" + std::to_string(before) + "," + std::to_string(after) + ")), mode='edge')";
        const std::string side = std::to_string(before + after + 1);
        const std::string expr = "np.lib.stride_tricks.sliding_window_view(" + pad + ", (" + side + "," + side +
                                 ")).sum(axis=(2,3)) // (" + side + "*" + side + ")";
        EXPECT_EQ(box_mean_u32(ints, kW, kH, before, after), (peer_of<uint32_t, uint32_t>(ints, "uint32", expr, "uint32")))
            << before << "," << after;
    }
    // The peer averages in double and narrows once at the end, so the float results are compared
    // within 2e-4, about 13 steps of a float just below 255.
    const std::vector<float> floats = random_plane<float>(5, 255.f);
    for (uint32_t r : {0u, 1u, 3u, 12u}) {
        const std::string n = std::to_string(2 * r + 1);
        const std::string expr = "np.lib.stride_tricks.sliding_window_view(np.pad(a.astype(np.float64), " +
                                 std::to_string(r) + ", mode='edge'), (" + n + "," + n + ")).mean(axis=(2,3))";
        const std::vector<float> peer = peer_of<float, float>(floats, "float32", expr, "float32");
        const std::vector<float> ours = box_mean_plane(floats, kW, kH, r);
        ASSERT_EQ(ours.size(), peer.size());
        for (size_t i = 0; i < ours.size(); ++i) ASSERT_NEAR(ours[i], peer[i], 2e-4f) << "r " << r << " at " << i;
    }
}

// Both float box means beside numpy written from their own arithmetic, bit for bit, on a
// plane of fractions, where narrowing the row sum before the division shows: the sketch
// and glow filters' mean narrows first, the other one divides in double.
TEST(GalleryPlanesPeer, TheTwoFloatBoxMeansRoundTheirRowSumsEachItsOwnWay) {
    ORVANE_REQUIRE_PEER(scipy_present());
    std::vector<float> floats = random_plane<float>(7, 65535.f);
    // Whole samples would hide the difference: a row sum of at most 25 × 255 = 6375 is exact in a
    // float, and both ways would then round alike.
    for (float& v : floats) v = v / 257.f + 0.1f;
    // Each row keeps a running sum that gains the entering sample and loses the leaving one. The
    // narrowing way adds their difference in one step, the other adds and then subtracts, and that
    // order can change the last bits. The columns are summed afresh in float for every row of the
    // output.
    const std::string code =
        "def bm(a, r, narrow):\n"
        "    h, w = a.shape; n = 2 * r + 1; f = np.float32\n"
        "    rows = np.zeros((h, w), f); src = a.astype(np.float64)\n"
        "    for y in range(h):\n"
        "        s = -0.0 if narrow else 0.0\n"
        "        for i in range(-r, r + 1): s += src[y, min(max(i, 0), w - 1)]\n"
        "        for x in range(w):\n"
        "            rows[y, x] = f(f(s) / f(n)) if narrow else f(s / n)\n"
        "            if narrow: s += src[y, min(x + r + 1, w - 1)] - src[y, max(x - r, 0)]\n"
        "            else:\n"
        "                s += src[y, min(x + r + 1, w - 1)]; s -= src[y, max(x - r, 0)]\n"
        "    out = np.zeros((h, w), f)\n"
        "    for y in range(h):\n"
        "        acc = np.zeros(w, f)\n"
        "        for j in range(-r, r + 1): acc = (acc + rows[min(max(y + j, 0), h - 1)]).astype(f)\n"
        "        out[y] = (acc / f(n)).astype(f)\n"
        "    return out\n";
    // Comparing the bit patterns tells −0.0 from 0.0, which == on floats does not.
    auto bits = [](const std::vector<float>& v) {
        std::vector<uint32_t> out(v.size());
        std::memcpy(out.data(), v.data(), v.size() * sizeof(float));
        return out;
    };
    for (uint32_t r : {1u, 2u, 12u}) {
        for (bool narrow : {true, false}) {
            // exec returns None, so `or` goes on to the call of bm. This fits a whole function
            // definition into the single expression peer_of takes; globals() makes bm visible to
            // that call.
            const std::string expr = "(exec(\"\"\"" + code + "\"\"\", globals()) or bm(a, " +
                                     std::to_string(r) + ", " + (narrow ? "True" : "False") + "))";
            const std::vector<float> peer = peer_of<float, float>(floats, "float32", expr, "float32");
            const std::vector<float> ours = narrow ? box_mean_f32(floats, kW, kH, r) : box_mean_plane(floats, kW, kH, r);
            EXPECT_EQ(bits(ours), bits(peer)) << "r " << r << (narrow ? " narrowed" : " in double");
        }
        // Shows that the plane really separates the two means; without this, both comparisons
        // could pass with one shared arithmetic.
        EXPECT_NE(bits(box_mean_f32(floats, kW, kH, r)), bits(box_mean_plane(floats, kW, kH, r))) << "r " << r;
    }
}

// Each row of the disc reaches int(sqrt(r² − dy²)) samples to either side. For r = 2.5 the rows dy
// = 0, ±1 and ±2 reach 2, 2 and 1, which makes 5 + 2 · 5 + 2 · 3 = 21 samples of equal weight.
TEST(GalleryPlanesPeer, DiscMeanIsTheMeanOverTheDiscOfHalfWidths) {
    ORVANE_REQUIRE_PEER(scipy_present());
    const std::vector<float> floats = random_plane<float>(9, 255.f);
    for (float r : {1.f, 2.5f, 6.f}) {
        const int32_t n = int32_t(r);
        // std::to_string writes six decimals, which is exact for these radii; one like 1/3 would
        // reach Python rounded.
        const std::string rs = std::to_string(r), ns = std::to_string(n);
        const std::string expr =
            "(lambda r, n: (lambda k: ndi.correlate(a.astype(np.float64), k / k.sum(), mode='nearest'))("
            "np.array([[1.0 if abs(dx) <= int(np.sqrt(max(r*r - dy*dy, 0))) else 0.0 for dx in range(-n, n+1)] "
            "for dy in range(-n, n+1)])))(" + rs + ", " + ns + ")";
        const std::vector<float> peer = peer_of<float, float>(floats, "float32", expr, "float32");
        const std::vector<float> ours = disc_mean_plane(floats, kW, kH, r);
        ASSERT_EQ(ours.size(), peer.size());
        for (size_t i = 0; i < ours.size(); ++i) ASSERT_NEAR(ours[i], peer[i], 2e-4f) << "r " << r << " at " << i;
    }
}

}  // namespace
}  // namespace orvane
