// The first filter engine's parameterless filters from the Filter menu in a windowless
// snapshot run: one history step named after the filter, the picture changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(FirstEngineSnapshotRun, FacetAndFragmentAreOneStepEach) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("first-engine");
    const auto in = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-seed", "3", "-size", "64x48", "xc:", "+noise", "Random", "-depth", "8",
                              "PNG32:" + in.string()})
                  .exit_code,
              0);
    for (const auto& [id, title] : {std::pair{"filter.pixelate.facet", "Facet"}, std::pair{"filter.pixelate.fragment", "Fragment"}}) {
        SCOPED_TRACE(id);
        const auto out = dir / (std::string(title) + ".png");
        test::SnapshotShot r = test::snapshot_run({in.string(), "--lang", "en", "--action", id, "--export", out.string()});
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{title}));
        EXPECT_NE(test::differing_pixels(in, out), "0");
    }
}

}  // namespace
}  // namespace orvane
