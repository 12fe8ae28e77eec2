// The move tool end to end: a windowless run on a picture whose copy is the top layer,
// dragged with the pointer held (the preview's offset in the snapshot) and released (one
// "Move").
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

// The snapshot's "move_preview" as "dx,dy", or "null".
std::string preview_of(const JsonValue& state) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find("move_preview") : nullptr;
    if (!v) return "<missing>";
    if (v->kind() != JsonValue::Kind::Array) return "null";
    std::string out;
    for (const JsonValue& e : v->as_array()) out += (out.empty() ? "" : ",") + std::to_string(int64_t(e.as_number().as_f64()));
    return out;
}

double zoom_of(const JsonValue& state) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find("zoom") : nullptr;
    return v && v->kind() == JsonValue::Kind::Number ? v->as_number().as_f64() : 0.0;
}

class MoveSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("move-runs");
    }
    std::filesystem::path picture(int w, int h) {
        const auto path = dir / ("red-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        EXPECT_EQ(test::run_tool({"convert", "-size", std::to_string(w) + "x" + std::to_string(h), "xc:red",
                                  "PNG24:" + path.string()})
                      .exit_code,
                  0);
        return path;
    }
    // The picture opened, its copy made the top layer, the move tool chosen, then `steps`.
    test::SnapshotShot run(const std::filesystem::path& in, std::vector<std::string> steps, std::vector<std::string> env = {}) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--action", "layer.new.via_copy", "--then-tool", "move"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--snapshot", (dir / "s.png").string()});
        env.insert(env.end(), {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"});
        test::SnapshotShot r;
        r.run = test::run_program(env, args);
        if (auto tree = parse_json<JsonValue>(r.run.out); tree) r.state = *tree;
        return r;
    }
    std::filesystem::path dir;
};

TEST_F(MoveSnapshot, ALayerOfTwoMillionPixelsShowsItsPreviewOffsetWhileHeld) {
    const auto in = picture(2000, 1000);
    const auto held = run(in, {"--drag-open", "700,450,760,480"});
    ASSERT_EQ(held.run.exit_code, 0) << held.run.err;
    const double z = zoom_of(held.state);
    ASSERT_GT(z, 0.0);
    // Whole pixels of the pointer's movement at the fitted zoom.
    const auto expected = std::to_string(int64_t(std::lround(60.0 / z))) + "," + std::to_string(int64_t(std::lround(30.0 / z)));
    EXPECT_EQ(preview_of(held.state), expected);

    const auto released = run(in, {"--drag", "700,450,760,480"});
    ASSERT_EQ(released.run.exit_code, 0) << released.run.err;
    EXPECT_EQ(preview_of(released.state), "null");
    EXPECT_EQ(test::strings_at(released.state, "undo"), (Names{"Layer Via Copy", "Move"}));
}

TEST_F(MoveSnapshot, NoPreviewBelowTwoMillionPixelsOrWithTheSwitch) {
    const auto small = run(picture(1000, 1000), {"--drag-open", "700,450,760,480"});
    ASSERT_EQ(small.run.exit_code, 0) << small.run.err;
    EXPECT_EQ(preview_of(small.state), "null");
    const auto off = run(picture(2000, 1000), {"--drag-open", "700,450,760,480"}, {"ORVANE_NO_MOVE_PREVIEW=1"});
    ASSERT_EQ(off.run.exit_code, 0) << off.run.err;
    EXPECT_EQ(preview_of(off.state), "null");
}

TEST_F(MoveSnapshot, ACommandDuringTheDragEndsThePreview) {
    const auto r = run(picture(2000, 1000), {"--drag-open", "700,450,760,480", "--then-action", "view.rulers"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(preview_of(r.state), "null");
}

// Another tool chosen while the move is held ends the preview: by its key or by a step.
TEST_F(MoveSnapshot, AnotherToolDuringTheDragEndsThePreview) {
    const auto in = picture(2000, 1000);
    const struct {
        const char* how;
        std::vector<std::string> steps;
    } cases[] = {{"the brush's key", {"--drag-open", "700,450,760,480", "--key", "b"}},
                 {"a step that picks the brush", {"--drag-open", "700,450,760,480", "--then-tool", "brush"}}};
    for (const auto& c : cases) {
        const auto r = run(in, c.steps);
        ASSERT_EQ(r.run.exit_code, 0) << c.how << "\n" << r.run.err;
        EXPECT_EQ(test::text_at(r.state, "tool"), "brush") << c.how;
        EXPECT_EQ(preview_of(r.state), "null") << c.how;
    }
}

}  // namespace
}  // namespace orvane
