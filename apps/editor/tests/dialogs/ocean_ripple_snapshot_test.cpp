// Filter › Distort › Ocean Ripple… in a windowless run: the dialog opens on its defaults
// (size 9, magnitude 9), Enter commits one step, and the exported picture has moved
// nearly every pixel of a noise picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(OceanRippleSnapshot, EnterRipplesTheNoisePicture) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("ocean-ripple-run");
    const auto in = dir / "in.png", out = dir / "out.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "96x80", "xc:gray", "-seed", "5", "+noise", "Random", "-depth", "8",
                              "PNG24:" + in.string()})
                  .exit_code,
              0);
    const test::SnapshotShot shot = test::snapshot_run_in(
        dir, {in.string(), "--lang", "en", "--action", "filter.distort.ocean_ripple", "--key", "Enter", "--export",
              out.string()});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::list_size_at(shot.state, "undo"), 1u) << shot.run.out;
    const std::string differing = test::differing_pixels(in, out);
    EXPECT_GT(std::atof(differing.c_str()), 96 * 80 * 0.9) << differing;
}

}  // namespace
}  // namespace orvane
