// Customize Proof Condition in windowless runs: Simulate Paper Color ticked over Working
// CMYK is mode 4; another device dims the box and clears it; the box does not react
// while dimmed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/dialog_page_runs.h"
#include "support/dialog_run.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class ProofConditionSnapshot : public test::DialogPageRuns {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(open_grey_page("proof-condition"));
        if (IsSkipped()) return;
        const test::Frame f = test::probe_frame(run({"view.proof.custom"}).picture);
        ASSERT_TRUE(f.found());
        ASSERT_EQ(f.pills.size(), 2u);
        // The field column starts level with OK: the heading, then one device per line.
        const double left = f.band(0) + 24.0, top = f.pills[0][2];
        monitor_rgb = "click:" + test::at(left, top + 74.0);
        paper_colour = "click:" + test::at(left, top + 173.0);
    }
    std::string monitor_rgb, paper_colour;
};

TEST_F(ProofConditionSnapshot, PaperColourBelongsToWorkingCmyk) {
    const test::DialogRun paper = run({"view.proof.custom", paper_colour});
    EXPECT_EQ(paper.key("dialog_values"), "{\"mode\":4,\"paper_colour\":true}");
    const test::DialogRun other = run({"view.proof.custom", paper_colour, monitor_rgb});
    EXPECT_EQ(other.key("dialog_values"), "{\"mode\":3,\"paper_colour\":false}");
    // Dimmed, the box does not react.
    const test::DialogRun dimmed = run({"view.proof.custom", monitor_rgb, paper_colour});
    EXPECT_EQ(dimmed.key("dialog_values"), "{\"mode\":3,\"paper_colour\":false}");
    const test::DialogRun ok = run({"view.proof.custom", paper_colour, monitor_rgb, "key:Enter"});
    const std::string view = ok.key("view");
    EXPECT_NE(view.find("\"proof_colors\""), std::string::npos) << view;
    EXPECT_NE(view.find("\"proof.monitor\""), std::string::npos) << view;
}

TEST_F(ProofConditionSnapshot, ModeFourOpensOnWorkingCmykWithPaper) {
    const test::DialogRun r = run({"view.proof.custom", paper_colour, "key:Enter", "view.proof.custom"});
    EXPECT_EQ(r.key("dialog_values"), "{\"mode\":4,\"paper_colour\":true}");
}

}  // namespace
}  // namespace orvane
