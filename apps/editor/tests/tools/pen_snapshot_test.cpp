// The pen tools on the canvas end to end: windowless runs on a white 200 × 150 picture,
// scripted clicks and drags in screen points, the state snapshot's paths, anchors, pen
// state and undo list, and the handles read back from the saved package.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/calibrated_page_runs.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;
constexpr const char* kPython = "/usr/bin/python3";

class PenSnapshot : public test::CalibratedPageRuns {
protected:
    void SetUp() override { open_white_page("pen-runs", 200, 150, {"--tool", "pen"}); }
    // The page with `tool` chosen, then the steps.
    test::SnapshotShot run(const std::string& tool, std::vector<std::string> steps) const {
        steps.insert(steps.begin(), {"--tool", tool});
        return CalibratedPageRuns::run(steps);
    }
    static std::string pen_key(const test::SnapshotShot& s, const char* key) {
        const JsonValue* pen = s.state.find("pen");
        const JsonValue* v = pen ? pen->find(key) : nullptr;
        if (!v || v->kind() == JsonValue::Kind::Null) return "null";
        if (v->kind() == JsonValue::Kind::Number) return std::to_string(int64_t(v->as_number().as_f64()));
        std::string out;
        for (const JsonValue& e : v->as_array()) out += std::to_string(int64_t(e.as_number().as_f64())) + " ";
        return out;
    }
};

TEST_F(PenSnapshot, TheFirstClickMakesTheWorkPathWithOneCornerAnchor) {
    const auto shot = run("pen", {"--click", at(20, 30)});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::strings_at(shot.state, "paths"), Names{"Work Path"});
    EXPECT_EQ(shot.state.find("active_path")->as_number().as_f64(), 0.0);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Add Anchor Point"});
    EXPECT_EQ(pen_key(shot, "sub"), "0");
}

TEST_F(PenSnapshot, ADragGivesSymmetricHandlesKeptInTheSavedPackage) {
    const auto out = dir / "drag.orvane";
    const auto shot = run("pen", {"--drag", at(20, 30) + "," + at(50, 40), "--export", out.string()});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Add Anchor Point"});
    const test::ToolRun read = test::run_tool(
        {kPython, "-c",
         "import json, sys, zipfile\n"
         "m = json.loads(zipfile.ZipFile(sys.argv[1]).read('manifest.json'))\n"
         "print(json.dumps(m['paths'][0]['subpaths'][0]['anchors'][0], sort_keys=True))\n",
         out.string()});
    ASSERT_EQ(read.exit_code, 0) << read.err;
    // o = P, i = 2p − P.
    EXPECT_EQ(read.out, "{\"i\": [-10.0, 20.0], \"o\": [50.0, 40.0], \"p\": [20.0, 30.0]}\n");
}

TEST_F(PenSnapshot, AClickNearTheFirstAnchorClosesThePath) {
    const auto shot = run("pen", {"--click", at(20, 20), "--click", at(80, 20), "--click", at(80, 80), "--click",
                                  at(24, 24)});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::strings_at(shot.state, "undo"),
              (Names{"Add Anchor Point", "Add Anchor Point", "Add Anchor Point", "Close Path"}));
    EXPECT_EQ(pen_key(shot, "sub"), "null");
    // With a single anchor a click near it adds a second instead.
    const auto one = run("pen", {"--click", at(20, 20), "--click", at(24, 24)});
    EXPECT_EQ(test::strings_at(one.state, "undo"), (Names{"Add Anchor Point", "Add Anchor Point"}));
}

TEST_F(PenSnapshot, AltOnAnAnchorConvertsIt) {
    const auto shot = run("pen", {"--click", at(20, 20), "--click", at(80, 20), "--click", at(80, 80), "--key",
                                  "Escape", "--click", at(80, 20, "a")});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::strings_at(shot.state, "undo").back(), "Convert Point");
    EXPECT_EQ(pen_key(shot, "selected"), "0 1 ");
}

TEST_F(PenSnapshot, AFreeformStrokeWithinSixPixelsLeavesNothing) {
    const auto shot = run("freeform_pen", {"--drag", at(20, 20) + "," + at(23, 22)});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::strings_at(shot.state, "paths"), Names{});
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{});
    const auto long_stroke = run("freeform_pen", {"--drag", at(20, 20) + "," + at(120, 90)});
    EXPECT_EQ(test::strings_at(long_stroke.state, "undo"), Names{"Freeform Pen"});
    EXPECT_EQ(test::strings_at(long_stroke.state, "paths"), Names{"Work Path"});
}

TEST_F(PenSnapshot, DeleteRemovesTheLastAnchorDrawnElseTheWholePath) {
    const auto drawing = run("pen", {"--click", at(20, 20), "--click", at(80, 20), "--key", "Delete"});
    EXPECT_EQ(test::strings_at(drawing.state, "undo"),
              (Names{"Add Anchor Point", "Add Anchor Point", "Delete Anchor Point"}));
    const auto nothing = run("pen", {"--click", at(20, 20), "--click", at(80, 20), "--key", "Escape", "--key", "Delete"});
    EXPECT_EQ(test::strings_at(nothing.state, "undo").back(), "Delete Path");
    EXPECT_EQ(test::strings_at(nothing.state, "paths"), Names{});
}

// The shape tools share the canvas's drag: a rectangle drag becomes "Rectangle 1".
TEST_F(PenSnapshot, ARectangleDragBecomesANumberedLayer) {
    const auto shot = run("rectangle", {"--drag", at(20, 20) + "," + at(60, 50)});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Add Rectangle 1"});
    std::vector<double> bounds;
    for (const JsonValue& e : shot.state.find("active_bounds")->as_array()) bounds.push_back(e.as_number().as_f64());
    EXPECT_EQ(bounds, (std::vector<double>{20, 20, 40, 30}));
    const auto two = run("ellipse", {"--drag", at(20, 20) + "," + at(60, 50), "--drag", at(80, 20) + "," + at(100, 40)});
    EXPECT_EQ(test::strings_at(two.state, "undo"), (Names{"Add Ellipse 1", "Add Ellipse 2"}));
}

TEST_F(PenSnapshot, AnAltPolygonDragSpansItsBoxAboutTheStart) {
    const auto shot = run("polygon", {"--drag", at(50, 50) + "," + at(60, 56, "a")});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Add Polygon 1"});
    std::vector<double> bounds;
    for (const JsonValue& e : shot.state.find("active_bounds")->as_array()) bounds.push_back(e.as_number().as_f64());
    EXPECT_EQ(bounds, (std::vector<double>{40, 44, 20, 12}));
}

TEST_F(PenSnapshot, AShiftLineAtThirtyDegreesSnapsToFortyFive) {
    // From (20, 20) towards 30.1°: the line runs at 45°, so its box is square.
    const auto shot = run("line", {"--drag", at(20, 20) + "," + at(120, 78, "s")});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Add Line 1"});
    std::vector<double> bounds;
    for (const JsonValue& e : shot.state.find("active_bounds")->as_array()) bounds.push_back(e.as_number().as_f64());
    ASSERT_EQ(bounds.size(), 4u);
    EXPECT_EQ(bounds[2], bounds[3]);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The pointer over the canvas shows what a press there would do.
TEST_F(PenSnapshot, TheHoverCursorFollowsTheToolAPressWouldBe) {
    const auto cursor = [](const test::SnapshotShot& s) {
        const JsonValue* v = s.state.find("cursor");
        return v && v->kind() == JsonValue::Kind::String ? v->as_string() : std::string("<missing>");
    };
    // Drawing an open sub-path of three anchors (Auto Add/Delete on, as the pen starts).
    const std::vector<std::string> three = {"--click", at(20, 30), "--click", at(50, 30), "--click", at(80, 30)};
    struct Case {
        std::string hover;
        const char* expected;
    };
    const Case cases[] = {
        {at(150, 120), "icon:pen"},     // away from the path: the pen itself
        {at(50, 31), "anchor(false)"},  // a middle anchor: a click deletes it
        {at(80, 30), "icon:pen"},       // the last anchor: a click continues the sub-path
        {at(20, 29), "icon:pen"},       // the first: a click closes it
    };
    for (const Case& c : cases) {
        std::vector<std::string> steps = three;
        steps.insert(steps.end(), {"--hover", c.hover});
        const test::SnapshotShot shot = run("pen", steps);
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        EXPECT_EQ(cursor(shot), c.expected) << c.hover;
    }
}

}  // namespace
}  // namespace orvane
