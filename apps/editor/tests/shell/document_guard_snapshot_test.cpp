// The document guard in windowless snapshot runs: without a document an id that names no
// command is ignored, whatever its family; with one it answers "Not available…".
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

constexpr const char* kNoSuchIds[] = {"view.no_such_thing", "type.no_such_thing", "window.workspace.no_such_thing",
                                      "layer.smart.no_such_thing", "layer.smart_filter.no_such_thing",
                                      "window.arrange.no_such_thing", "image.no_such_thing"};

TEST(DocumentGuard, IdsNamingNoCommandAreIgnoredWithoutADocument) {
    for (const char* id : kNoSuchIds) {
        SCOPED_TRACE(id);
        const test::SnapshotShot shot = test::snapshot_run_in(test::scratch_folder("document-guard"),
                                                              {"--lang", "en", "--action", id});
        test::expect_snapshot_keys(shot, {{"documents", "0"}, {"status", "\"\""}, {"alerts", "[]"}});
    }
}

TEST(DocumentGuard, TheSameIdsAnswerNotAvailableWithADocument) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    for (const char* id : kNoSuchIds) {
        // The smart filter family's runner answers an id of a filter it has not got silently.
        if (std::string_view(id).starts_with("layer.smart_filter.")) continue;
        SCOPED_TRACE(id);
        const auto dir = test::scratch_folder("document-guard-open");
        const auto png = dir / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "12x10", "xc:gray", "PNG24:" + png.string()}).exit_code, 0);
        const test::SnapshotShot shot =
            test::snapshot_run_in(dir, {png.string(), "--lang", "en", "--then-action", id});
        test::expect_snapshot_keys(shot, {{"status", "\"Not available in Orvane for Windows yet.\""}});
    }
}

}  // namespace
}  // namespace orvane
