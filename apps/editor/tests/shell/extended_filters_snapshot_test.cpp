// Windowless snapshot runs of the filters that run through the second filter engine's
// Custom kernel (Filter > Blur > Blur and Sharpen > Sharpen More), and NTSC Colors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

// The 3 × 3 kernel of the Custom filter on the opaque 8-bit pixels in float32, in weight
// order, edges repeated; written back as a PNG.
bool numpy_kernel(const std::filesystem::path& in, const std::filesystem::path& out, const std::string& weights,
                  const std::string& scale) {
    const auto raw = in.parent_path() / "kernel_in.rgba", done = in.parent_path() / "kernel_out.rgba";
    if (test::run_tool({"convert", in.string(), "-depth", "8", "rgba:" + raw.string()}).exit_code != 0) return false;
    const std::string script =
        "import numpy as np, sys\n"
        "p = np.fromfile(sys.argv[1], dtype=np.uint8).reshape(48, 64, 4)\n"
        "c = p[:, :, :3].astype(np.float32) / np.float32(255)\n"
        "q = np.pad(c, ((1, 1), (1, 1), (0, 0)), mode='edge')\n"
        "k = np.array([" + weights + "], dtype=np.float32).reshape(3, 3)\n"
        "s = np.zeros_like(c)\n"
        "for i in range(3):\n"
        "    for j in range(3):\n"
        "        s = s + k[i, j] * q[i:i + 48, j:j + 64]\n"
        "v = np.clip(s / np.float32(" + scale + ") + np.float32(0), 0, 1)\n"
        "p[:, :, :3] = np.floor(v * 255 + 0.5).astype(np.uint8)\n"
        "p.tofile(sys.argv[2])\n";
    if (test::run_tool({kPython, "-c", script, raw.string(), done.string()}).exit_code != 0) return false;
    return test::run_tool({"convert", "-size", "64x48", "-depth", "8", "rgba:" + done.string(), "PNG32:" + out.string()})
               .exit_code == 0;
}

TEST(ExtendedFilterSnapshotRun, BlurRunsTheCustomKernelAndRecordsOneStep) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::tool_present(kPython, "python3-numpy"));
    const auto dir = test::scratch_folder("extended-blur");
    const auto in = dir / "in.png", out = dir / "out.png", expected = dir / "expected.png";
    ASSERT_EQ(test::run_tool({"convert", "-seed", "3", "-size", "64x48", "xc:", "+noise", "Random", "-depth", "8",
                              "PNG32:" + in.string()})
                  .exit_code,
              0);
    ASSERT_TRUE(numpy_kernel(in, expected, "0, 1, 0, 1, 4, 1, 0, 1, 0", "8"));
    test::SnapshotShot r = test::snapshot_run({in.string(), "--lang", "en", "--action", "filter.blur.blur", "--export",
                                               out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Blur"}));
    EXPECT_EQ(test::differing_pixels(expected, out), "0");
    EXPECT_NE(test::differing_pixels(in, out), "0");
}

// A row of telling colours and what NTSC Colors makes of them: pure red and cyan held to
// 181, green and magenta to 210, blue, yellow, dark red and a colour whose weakest channel
// is past 4/255 of its strongest unchanged, (255, 3, 0) to (221, 3, 0).
bool ntsc_pair(const std::filesystem::path& in, const std::filesystem::path& expected) {
    const auto row = [](const std::vector<std::string>& colours, const std::filesystem::path& file) {
        std::vector<std::string> args{"convert", "-size", std::to_string(colours.size()) + "x1", "xc:black"};
        for (size_t i = 0; i < colours.size(); ++i)
            args.insert(args.end(), {"-fill", colours[i], "-draw", "point " + std::to_string(i) + ",0"});
        args.push_back("PNG32:" + file.string());
        return test::run_tool(args).exit_code == 0;
    };
    return row({"rgb(255,0,0)", "rgb(0,255,0)", "rgb(0,0,255)", "rgb(0,255,255)", "rgb(255,0,255)",
                "rgb(255,255,0)", "rgb(128,0,0)", "rgb(255,30,30)", "rgb(255,3,0)"},
               in) &&
           row({"rgb(181,0,0)", "rgb(0,210,0)", "rgb(0,0,255)", "rgb(0,181,181)", "rgb(210,0,210)",
                "rgb(255,255,0)", "rgb(128,0,0)", "rgb(255,30,30)", "rgb(221,3,0)"},
               expected);
}

TEST(ExtendedFilterSnapshotRun, NtscColorsHoldsSaturatedColoursAndRecordsOneStep) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("extended-ntsc");
    const auto in = dir / "in.png", out = dir / "out.png", expected = dir / "expected.png";
    ASSERT_TRUE(ntsc_pair(in, expected));
    test::SnapshotShot r = test::snapshot_run({in.string(), "--lang", "en", "--action", "filter.video.ntsc_colors",
                                               "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"NTSC Colors"}));
    EXPECT_EQ(test::differing_pixels(expected, out), "0");
}

}  // namespace
}  // namespace orvane
