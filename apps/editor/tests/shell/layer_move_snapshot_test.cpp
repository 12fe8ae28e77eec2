// The move tool's arrow keys and the alignment commands in a windowless run: each nudge
// is one "Move", the lone Background layer refuses with an alert, and an alignment of one
// layer is a free transform that Transform Again repeats.
#include <gtest/gtest.h>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// What one run leaves behind: its undo labels from oldest to newest, the alerts it raised, and the
// active layer's bounds as x, y, width, height. The untouched square reads {10, 5, 11, 11}.
struct MoveRun {
    std::vector<std::string> undo;
    std::vector<std::string> alerts;
    std::vector<int64_t> bounds;
};

// A missing key, a state that is no object or a value that is no array gives an empty list, so the
// caller's comparison fails instead of crashing. An element that is no number becomes -999, which
// keeps the others at their positions.
std::vector<int64_t> numbers_at(const JsonValue& state, std::string_view key) {
    std::vector<int64_t> out;
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    if (!v || v->kind() != JsonValue::Kind::Array) return out;
    for (const JsonValue& e : v->as_array()) {
        if (e.kind() != JsonValue::Kind::Number) {
            out.push_back(-999);
            continue;
        }
        const JsonNumber& n = e.as_number();
        // Only the member that `kind` names is read; negative bounds such as -10 need the signed
        // one.
        out.push_back(n.kind == JsonNumber::Kind::Unsigned ? int64_t(n.u)
                      : n.kind == JsonNumber::Kind::Signed ? n.i
                                                           : int64_t(n.f));
    }
    return out;
}

// A 32 × 24 picture, transparent but for a red square at (10, 5) of 11 × 11.
MoveRun run_with(const std::vector<std::string>& steps) {
    const auto dir = test::scratch_folder("layer-move");
    const auto in = dir / "in.png";
    // Both corners of the rectangle are drawn, so columns 10 to 20 and rows 5 to 15 make 11 × 11.
    // EXPECT, not ASSERT, since ASSERT cannot return from a function with a result.
    EXPECT_EQ(test::run_tool({"convert", "-size", "32x24", "xc:none", "-fill", "red", "-draw", "rectangle 10,5 20,15",
                              "PNG32:" + in.string()})
                  .exit_code,
              0);
    std::vector<std::string> args = {in.string(), "--lang", "en"};
    args.insert(args.end(), steps.begin(), steps.end());
    const test::SnapshotShot shot = test::snapshot_run(args);
    EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
    return MoveRun{test::strings_at(shot.state, "undo"), test::strings_at(shot.state, "alerts"),
                   numbers_at(shot.state, "active_bounds")};
}

TEST(LayerMoveSnapshot, ArrowKeysWithTheMoveToolNudgeByOneAndTenPixels) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const MoveRun moved =
        run_with({"--action", "layer.new.from_background", "--tool", "move", "--key", "Right", "--key", "Down,s"});
    // Converting the Background records "Rename Layer"; each key then adds its own "Move".
    EXPECT_EQ(moved.undo, (std::vector<std::string>{"Rename Layer", "Move", "Move"}));
    // Right adds 1 to x, 10 to 11; "Down,s" adds 10 to y, 5 to 15.
    EXPECT_EQ(moved.bounds, (std::vector<int64_t>{11, 15, 11, 11}));
    EXPECT_EQ(moved.alerts, std::vector<std::string>{});
}

TEST(LayerMoveSnapshot, TheLoneBackgroundLayerRefusesWithAnAlert) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const MoveRun lone = run_with({"--tool", "move", "--key", "Right"});
    EXPECT_EQ(lone.undo, std::vector<std::string>{});
    EXPECT_EQ(lone.alerts,
              (std::vector<std::string>{"The Background layer is locked; convert it to a layer first"}));
    EXPECT_EQ(lone.bounds, (std::vector<int64_t>{10, 5, 11, 11}));
}

TEST(LayerMoveSnapshot, AligningOneLayerIsAFreeTransformThatTransformAgainRepeats) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const MoveRun aligned =
        run_with({"--action", "select.all", "--action", "layer.align.left", "--action", "edit.transform.again"});
    EXPECT_EQ(aligned.undo, (std::vector<std::string>{"Select", "Free Transform", "Free Transform"}));
    // Aligning to the full selection moves x from 10 to 0; the repeat applies the same -10 again
    // and ends at -10, partly off the canvas with the size still 11 × 11.
    EXPECT_EQ(aligned.bounds, (std::vector<int64_t>{-10, 5, 11, 11}));
}

}  // namespace
}  // namespace orvane
