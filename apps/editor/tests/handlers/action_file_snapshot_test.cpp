// File › Scripts › Browse… plays an action file in a windowless run: an empty list of
// actions reads and ran; a file's steps all play, its filters with their parameters and
// its plain commands, and "Ran NAME" is the status the playback ends with; a file that is
// no action file is said so and plays nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

struct ActionFileCase {
    const char* name;  // the file's stem
    const char* text;
    const char* status;
    std::vector<std::string> undo;
};

TEST(ActionFileSnapshot, PlayingAFileEndsOnItsStatus) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("action-file-run");
    const auto png = dir / "photo.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "plasma:fractal", "-seed", "3", "PNG24:" + png.string()})
                  .exit_code,
              0);
    const std::vector<ActionFileCase> cases = {
        {"empty", "[]", "Ran empty", {}},
        {"filters-then-plain",
         R"([{"name": "Soft grey", "steps": [
               {"id": "filter.blur.gaussian", "params": {"radius": 2.0}},
               {"id": "filter.noise.add", "params": {"amount": 10.0}},
               {"id": "image.adjust.desaturate"}]}])",
         "Ran filters-then-plain",
         {"Gaussian Blur", "Add Noise", "Desaturate"}},
        {"one-action", R"({"name": "Grey", "steps": [{"id": "image.adjust.desaturate"}]})", "Ran one-action",
         {"Desaturate"}},
        {"not-actions", R"({"steps": []})", "Not an Orvane action file", {}},
    };
    for (const ActionFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / (std::string(c.name) + ".json");
        test::write_text(file, c.text);
        const test::SnapshotShot shot = test::snapshot_run_in(
            dir, {png.string(), "--lang", "en", "--then-action", "file.scripts.browse"},
            {"ORVANE_OPEN_PATH=" + file.string()});
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        EXPECT_EQ(test::text_at(shot.state, "status"), c.status) << shot.run.out;
        EXPECT_EQ(test::strings_at(shot.state, "undo"), c.undo) << shot.run.out;
    }
}

}  // namespace
}  // namespace orvane
