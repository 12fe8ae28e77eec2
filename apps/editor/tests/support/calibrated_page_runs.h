#pragma once
// A fixture of windowless snapshot runs over one picture at zoom 1 in English, with the
// window point of the document's origin found once by a hover over a probe point, so
// that steps can be given in document pixels.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane::test {

class CalibratedPageRuns : public ::testing::Test {
protected:
    static constexpr int kProbeX = 700, kProbeY = 450;

    // A white w × h page (ImageMagick's PNG24) as `in` in a scratch folder `folder`, and
    // `origin` found after `probe_steps` (such as "--tool", "pen"); a failed calibration
    // fails the test before its body.
    void open_white_page(const std::string& folder, int w, int h, const std::vector<std::string>& probe_steps = {}) {
        ORVANE_REQUIRE_PEER(tool_present("convert", "imagemagick"));
        dir = scratch_folder(folder);
        in = dir / "white.png";
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        ASSERT_EQ(run_tool({"convert", "-size", size, "xc:white", "PNG24:" + in.string()}).exit_code, 0);
        origin = origin_after(probe_steps);
        ASSERT_FALSE(HasFailure()) << "the calibration run failed";
    }
    // Where the document's origin lies on the screen after `steps`: the pointer a hover
    // over the probe point then reads, in whole document pixels.
    std::array<int, 2> origin_after(std::vector<std::string> steps) const {
        steps.insert(steps.end(), {"--hover", point(kProbeX, kProbeY)});
        const SnapshotShot probe = run(steps);
        EXPECT_EQ(probe.run.exit_code, 0) << probe.run.err;
        const std::array<int, 2> p = pointer_at(probe.state);
        return {kProbeX - p[0], kProbeY - p[1]};
    }

    // The picture in English with `steps`.
    SnapshotShot run(const std::vector<std::string>& steps) const {
        std::vector<std::string> args{in.string(), "--lang", "en"};
        args.insert(args.end(), steps.begin(), steps.end());
        return snapshot_run(args);
    }
    static std::string point(int x, int y) { return step_point(x, y); }
    // The window point of a document pixel, then `modifiers` (",c" and the like) when given.
    std::string at(int x, int y, const char* modifiers = nullptr) const {
        std::string s = point(origin[0] + x, origin[1] + y);
        return modifiers ? s + "," + modifiers : s;
    }
    std::string segment(int x0, int y0, int x1, int y1) const { return at(x0, y0) + "," + at(x1, y1); }

    std::filesystem::path dir, in;
    std::array<int, 2> origin{0, 0};
};

}  // namespace orvane::test
