// One windowless run repeated: its canvas snapshot, its exports (a flat picture and a
// package) and its state are the same bytes every time and on one processor
// (`taskset -c 0`) as on all of them. Only the state's frame times are measured (and
// only frames of 2 ms or more are listed), so they are left out of the comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

struct Outputs {
    test::ProgramRun program;
    std::string snapshot, flat, package, state;
};

// The state text with the value of "frame_ms" taken out.
std::string without_frame_times(const std::string& state) {
    const std::string key = "\"frame_ms\":[";
    const size_t at = state.find(key);
    if (at == std::string::npos) return state;
    const size_t end = state.find(']', at);
    if (end == std::string::npos) return state;
    return state.substr(0, at + key.size()) + state.substr(end);
}

// Every run writes the same files (the state names them), read and removed afterwards.
Outputs run_once(const std::filesystem::path& dir, const std::filesystem::path& picture, const std::string& prefix) {
    const auto shot = dir / "shot.png", package = dir / "out.orvane", flat = dir / "out.png";
    for (const auto& p : {shot, package, flat}) std::filesystem::remove(p);
    Outputs o;
    // Noise (seeded), a second layer, a blur on the pool, a flipped and zoomed view over
    // a transparent picture (the checkerboard shows), the package saved, the merge exported.
    o.program = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", "ORVANE_SAVE_PATH=" + package.string()},
                                  {picture.string(), "--lang", "en", "--action", "filter.noise.add", "--key", "Enter",
                                   "--then-action", "layer.duplicate", "--key", "Enter", "--then-action",
                                   "filter.blur.gaussian", "--key", "Enter", "--then-action", "view.flip_horizontal",
                                   "--then-action", "view.zoom_in", "--then-action", "file.save_as", "--export",
                                   flat.string(), "--snapshot", shot.string()},
                                  prefix);
    o.snapshot = test::read_text(shot);
    o.flat = test::read_text(flat);
    o.package = test::read_text(package);
    o.state = without_frame_times(o.program.out);
    return o;
}

TEST(SnapshotDeterminism, TheSameRunGivesTheSameBytesAcrossRunsAndOnOneProcessor) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::tool_present("taskset", "util-linux"));
    const auto dir = test::scratch_folder("snapshot-determinism");
    const auto picture = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:none", "-fill", "rgba(0,200,0,0.6)", "-draw",
                              "circle 150,100 150,40", "-fill", "rgb(200,30,20)", "-draw", "rectangle 10,10 90,60",
                              "-depth", "8", "PNG32:" + picture.string()})
                  .exit_code,
              0);
    const Outputs first = run_once(dir, picture, "");
    ASSERT_EQ(first.program.exit_code, 0) << first.program.err;
    const JsonValue state = [&] {
        auto tree = parse_json<JsonValue>(first.program.out);
        return tree ? *tree : JsonValue{};
    }();
    EXPECT_EQ(test::strings_at(state, "undo"),
              (std::vector<std::string>{"Add Noise", "Duplicate Layer", "Gaussian Blur"}));
    EXPECT_EQ(test::strings_at(state, "alerts"), std::vector<std::string>{});
    ASSERT_FALSE(first.snapshot.empty());
    ASSERT_FALSE(first.flat.empty());
    ASSERT_FALSE(first.package.empty());
    EXPECT_NE(first.state.find("\"frame_ms\":[]"), std::string::npos);

    for (const char* prefix : {"", "taskset -c 0"}) {
        SCOPED_TRACE(*prefix ? prefix : "again");
        const Outputs again = run_once(dir, picture, prefix);
        ASSERT_EQ(again.program.exit_code, 0) << again.program.err;
        EXPECT_TRUE(again.snapshot == first.snapshot);
        EXPECT_TRUE(again.flat == first.flat);
        EXPECT_TRUE(again.package == first.package);
        EXPECT_EQ(again.state, first.state);
    }
}

}  // namespace
}  // namespace orvane
