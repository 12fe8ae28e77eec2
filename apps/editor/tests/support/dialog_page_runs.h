#pragma once
// A fixture of dialog runs over one grey 200 × 100 page written for the test: each run
// opens it, plays the steps and reads the snapshot back (dialog_run.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_run.h"
#include "support/test_support.h"

namespace orvane::test {

class DialogPageRuns : public ::testing::Test {
protected:
    // The page as `in` in a scratch folder `folder`; with `probed`, the tests also find
    // the dialog in the picture, which needs python3 with numpy, PIL and scipy. A caller
    // that goes on after it checks IsSkipped() and fatal failures.
    void open_grey_page(const std::string& folder, bool probed = true) {
        ORVANE_REQUIRE_PEER(tool_present("convert", "imagemagick"));
        if (probed) {
            ORVANE_REQUIRE_PEER(numpy_pil_and_scipy());
        }
        dir = scratch_folder(folder);
        in = dir / "in.png";
        ASSERT_EQ(run_tool({"convert", "-size", "200x100", "xc:gray", "PNG24:" + in.string()}).exit_code, 0);
    }
    // A run of the page with `steps`; a run that does not end with 0 fails the test.
    DialogRun run(const std::vector<std::string>& steps) const {
        DialogRun r = dialog_run(dir, in, steps);
        EXPECT_EQ(r.run.exit_code, 0) << r.run.err;
        return r;
    }

    std::filesystem::path dir, in;
};

}  // namespace orvane::test
