// The selection, slice and click tools in windowless runs on a white 200 × 150 picture at
// zoom 1: what each gesture leaves in the snapshot, and exports that are the same bytes
// on every run and on one processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// A missing or non-array value gives {-999} and an element that is not a number gives {-998}.
// Neither can be mistaken for an empty array or for a value these tests expect, and the odd number
// shows in the failure message.
std::vector<double> numbers_at(const JsonValue& state, std::string_view key) {
    std::vector<double> out;
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    if (!v || v->kind() != JsonValue::Kind::Array) return {-999};
    for (const JsonValue& e : v->as_array()) {
        if (e.kind() != JsonValue::Kind::Number) return {-998};
        // The parser keeps unsigned, signed and fractional numbers in separate members, so the
        // kind decides which one may be read. All become doubles, so that 20 and 20.0 compare
        // equal.
        const JsonNumber& n = e.as_number();
        out.push_back(n.kind == JsonNumber::Kind::Unsigned ? double(n.u)
                      : n.kind == JsonNumber::Kind::Signed ? double(n.i)
                                                           : n.f);
    }
    return out;
}

using test::text_at;

using test::number_at;

// True only when the key is present and null. A snapshot without the key fails the test instead of
// passing as "nothing selected".
bool selection_is_null(const JsonValue& state) {
    const JsonValue* v = state.find("selection");
    return v && v->kind() == JsonValue::Kind::Null;
}

// Runs share nothing but the files in dir, so a test that needs an earlier gesture repeats it in
// the same list of steps.
class CanvasToolShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        // The white picture must be written before the calibration run below, because run() opens
        // it while image is empty.
        ASSERT_EQ(test::run_tool({"convert", "-size", "200x150", "xc:white", "PNG24:" + white.string()}).exit_code, 0);
        // One calibration run: the document pixel under a known screen point.
        const test::SnapshotShot hover = run({"--hover", "600,450"});
        const std::vector<double> p = numbers_at(hover.state, "pointer");
        // The {-999} of a missing pointer has one element, so it stops here and never becomes an
        // origin.
        ASSERT_EQ(p.size(), 2u) << hover.run.out;
        // If the pointer reads (150, 100), the origin is (450, 350) and at(20, 30) becomes
        // "470,380". This holds only while one document pixel covers one screen point, that is at
        // zoom 1.
        origin_x = 600 - int(p[0]);
        origin_y = 450 - int(p[1]);
    }

    // Puts the steps between the picture and the snapshot option and parses what the program
    // prints as the state. Each call writes the same s.png, so a test that looks at the frame must
    // read it before the next run. The prefix goes to run_program, which is how a test pins the
    // program to one processor.
    test::SnapshotShot run(std::vector<std::string> steps, const std::string& prefix = "") {
        std::vector<std::string> args = {image.empty() ? white.string() : image, "--lang", "en"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--snapshot", (dir / "s.png").string()});
        test::SnapshotShot r;
        // Both entries have the form of env's -u option, which removes a variable, so that
        // settings or scripted input from the caller's shell do not steer the run.
        r.run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args, prefix);
        // An ASSERT here would not compile, since it returns without a value from a function that
        // must give one. After a failure the run goes on to the caller with whatever state it has.
        EXPECT_EQ(r.run.exit_code, 0) << r.run.err;
        // Output that does not parse leaves the state as it was made, and numbers_at then reports
        // -999.
        if (auto tree = parse_json<JsonValue>(r.run.out); tree) r.state = *tree;
        return r;
    }
    // The screen point of a document point, as "x,y" (with modifier letters).
    std::string at(int x, int y, const std::string& mods = "") const {
        return std::to_string(origin_x + x) + "," + std::to_string(origin_y + y) + (mods.empty() ? "" : "," + mods);
    }
    // The modifier letters follow the second point but belong to the whole gesture, press
    // included.
    std::string span(int x0, int y0, int x1, int y1, const std::string& mods = "") const {
        return at(x0, y0) + "," + at(x1, y1, mods);
    }

    std::filesystem::path dir = test::scratch_folder("canvas-tool-shots");
    // Must stay below dir: members are initialised in the order they are declared, and this one is
    // built from dir.
    std::filesystem::path white = dir / "white.png";
    // Empty means the white picture. A test that sets it does so after SetUp has measured the
    // origin on the white one, so its picture must also be 200 × 150 to sit in the same place.
    std::string image;
    int origin_x = 0, origin_y = 0;
};

TEST_F(CanvasToolShots, AMarqueeDragSelectsWhatWasDrawnAndAShiftDragAddsUnconstrained) {
    const test::SnapshotShot one = run({"--then-tool", "marquee_rect", "--drag", span(20, 30, 120, 90)});
    // The selection reads as x, y, width, height: 120 - 20 = 100 and 90 - 30 = 60.
    EXPECT_EQ(numbers_at(one.state, "selection"), (std::vector<double>{20, 30, 100, 60}));
    EXPECT_EQ(test::strings_at(one.state, "undo"), std::vector<std::string>{"Select"});
    // Shift at the press chose Add: the second rectangle (30 × 10) is not made square.
    const test::SnapshotShot two = run({"--then-tool", "marquee_rect", "--drag", span(20, 30, 120, 90), "--drag",
                                        span(150, 100, 180, 110, "s")});
    // The box around both rectangles runs from 20 to 180 and from 30 to 110, hence 160 × 80. Had
    // the second been squared to 30 × 30, it would have reached 130 and the height would be 100.
    EXPECT_EQ(numbers_at(two.state, "selection"), (std::vector<double>{20, 30, 160, 80}));
    EXPECT_EQ(test::strings_at(two.state, "undo"), (std::vector<std::string>{"Select", "Select"}));
}

TEST_F(CanvasToolShots, AMarqueeClickDeselectsButNotWithShift) {
    const std::string drag = span(20, 30, 120, 90);
    const test::SnapshotShot plain = run({"--then-tool", "marquee_rect", "--drag", drag, "--click", at(50, 50)});
    EXPECT_TRUE(selection_is_null(plain.state));
    EXPECT_EQ(test::strings_at(plain.state, "undo"), (std::vector<std::string>{"Select", "Deselect"}));
    // With shift the click adds nothing and removes nothing, so the drag's rectangle stays and no
    // second step is recorded.
    const test::SnapshotShot shifted = run({"--then-tool", "marquee_rect", "--drag", drag, "--click", at(50, 50, "s")});
    EXPECT_EQ(numbers_at(shifted.state, "selection"), (std::vector<double>{20, 30, 100, 60}));
    EXPECT_EQ(test::strings_at(shifted.state, "undo"), std::vector<std::string>{"Select"});
}

TEST_F(CanvasToolShots, ARowMarqueeClickSelectsOneRowAcrossTheDocument) {
    const test::SnapshotShot row = run({"--then-tool", "marquee_row", "--click", at(37, 64)});
    // Only one coordinate of the click counts for each tool: y = 64 picks the row over the full
    // width of 200, and x = 37 picks the column over the full height of 150.
    EXPECT_EQ(numbers_at(row.state, "selection"), (std::vector<double>{0, 64, 200, 1}));
    const test::SnapshotShot column = run({"--then-tool", "marquee_column", "--click", at(37, 64)});
    EXPECT_EQ(numbers_at(column.state, "selection"), (std::vector<double>{37, 0, 1, 150}));
}

TEST_F(CanvasToolShots, APolygonalLassoCommitsOnEnterOnlyWithThreePoints) {
    // Two points enclose no area, so Enter leaves the selection null and records no step.
    const test::SnapshotShot two = run({"--then-tool", "lasso_polygon", "--click", at(20, 30), "--click", at(120, 30),
                                        "--key", "Enter"});
    EXPECT_TRUE(selection_is_null(two.state));
    EXPECT_EQ(test::strings_at(two.state, "undo"), std::vector<std::string>{});
    const test::SnapshotShot three = run({"--then-tool", "lasso_polygon", "--click", at(20, 30), "--click",
                                          at(120, 30), "--click", at(120, 90), "--key", "Enter"});
    // The three points make a triangle, and the snapshot gives the box around it: 20 to 120
    // across, 30 to 90 down.
    EXPECT_EQ(numbers_at(three.state, "selection"), (std::vector<double>{20, 30, 100, 60}));
    EXPECT_EQ(test::strings_at(three.state, "undo"), std::vector<std::string>{"Select"});
}

TEST_F(CanvasToolShots, AnotherToolDropsThePolygonalLassosPoints) {
    const std::vector<std::string> clicks = {"--then-tool", "lasso_polygon", "--click", at(20, 30),
                                             "--click",     at(120, 30),     "--click", at(120, 90)};
    // Left open, the lasso's line runs to the pointer, here over the canvas left of the
    // picture; another tool takes the points away, so nothing of it is drawn there.
    std::vector<std::string> away = clicks;
    // A line left running from the last point (120, 90) to the pointer at (-60, 60) would pass x =
    // -40 at about y = 63 and x = -5 at about y = 69, inside the area counted below.
    away.insert(away.end(), {"--then-tool", "move", "--hover", at(-60, 60)});
    const test::SnapshotShot moved = run(away);
    // Read now, because the second run of this test writes its own frame to the same file.
    const test::FramePixels frame = test::read_frame_pixels(dir / "s.png");
    // Without this check a frame that could not be read might count no bright pixels and pass.
    ASSERT_GT(frame.width, 0u);
    EXPECT_EQ(frame.count_brighter(200, origin_x - 40, origin_y + 50, origin_x - 5, origin_y + 85), 0u);
    // Coming back and pressing Enter selects nothing: the old points are gone.
    std::vector<std::string> back = clicks;
    // Leaving and coming back have to happen within one run, as a new run would start without
    // points anyway.
    back.insert(back.end(), {"--then-tool", "brush", "--then-tool", "lasso_polygon", "--key", "Enter"});
    const test::SnapshotShot returned = run(back);
    EXPECT_TRUE(selection_is_null(returned.state));
    EXPECT_EQ(test::strings_at(returned.state, "undo"), std::vector<std::string>{});
}

TEST_F(CanvasToolShots, ABucketClickInsideASelectionFillsOnlyTheSelectedPartOfTheRegion) {
    const auto out = dir / "bucket.png", expected = dir / "expected.png";
    // The whole picture is one white region, so without the selection this click would fill all of
    // it. The selection has to be made first and must still be there afterwards.
    const test::SnapshotShot shot = run({"--then-tool", "marquee_rect", "--drag", span(20, 30, 120, 90), "--then-tool",
                                         "paint_bucket", "--click", at(50, 50), "--export", out.string()});
    EXPECT_EQ(test::strings_at(shot.state, "undo"), (std::vector<std::string>{"Select", "Paint Bucket"}));
    EXPECT_EQ(numbers_at(shot.state, "selection"), (std::vector<double>{20, 30, 100, 60}));
    // ImageMagick's rectangle includes both end points, so a selection 100 × 60 at 20,30 ends at
    // 119,89 and not at 120,90. Black is the foreground the program starts with.
    ASSERT_EQ(test::run_tool({"convert", "-size", "200x150", "xc:white", "-fill", "black", "-draw",
                              "rectangle 20,30 119,89", "PNG24:" + expected.string()})
                  .exit_code,
              0);
    EXPECT_EQ(test::differing_pixels(out, expected), "0");
}

TEST_F(CanvasToolShots, ASliceAddsOnlyTheMissingGuidesAndShowsSlices) {
    const test::SnapshotShot once = run({"--then-tool", "slice", "--drag", span(20, 30, 120, 90)});
    EXPECT_EQ(test::strings_at(once.state, "undo"), std::vector<std::string>{"New Slice"});
    const std::vector<std::string> view = test::strings_at(once.state, "view");
    EXPECT_NE(std::find(view.begin(), view.end(), "show.slices"), view.end());
    const JsonValue* guides = once.state.find("guide_lines");
    ASSERT_TRUE(guides && guides->kind() == JsonValue::Kind::Array);
    // The slice's edges give one guide each: x = 20 and 120, y = 30 and 90.
    EXPECT_EQ(guides->as_array().size(), 4u);
    // A second slice sharing the left and top edges adds the two it lacks.
    const test::SnapshotShot twice = run({"--then-tool", "slice", "--drag", span(20, 30, 120, 90), "--drag",
                                          span(20, 30, 60, 50)});
    EXPECT_EQ(test::strings_at(twice.state, "undo"), (std::vector<std::string>{"New Slice", "New Slice"}));
    // The pointer still refers to the first run's state, so it has to be looked up again in the
    // second.
    guides = twice.state.find("guide_lines");
    ASSERT_TRUE(guides && guides->kind() == JsonValue::Kind::Array);
    // The second slice finds x = 20 and y = 30 already there and adds x = 60 and y = 50, making 4
    // + 2 = 6. It is a step of its own even though half of its guides existed.
    EXPECT_EQ(guides->as_array().size(), 6u);
}

TEST_F(CanvasToolShots, ASliceWhileSlicesAreLockedOnlySaysSo) {
    // The lock has to come before the drag. The refused drag leaves no step and does not switch
    // the slices on in the view either.
    const test::SnapshotShot locked =
        run({"--then-action", "view.lock_slices", "--then-tool", "slice", "--drag", span(20, 30, 120, 90)});
    EXPECT_EQ(text_at(locked.state, "status"), "Slices are locked (View > Lock Slices)");
    EXPECT_EQ(test::strings_at(locked.state, "undo"), std::vector<std::string>{});
    const std::vector<std::string> view = test::strings_at(locked.state, "view");
    EXPECT_EQ(std::find(view.begin(), view.end(), "show.slices"), view.end());
}

TEST_F(CanvasToolShots, TheZoomClickStopsAt32) {
    std::vector<std::string> steps = {"--then-tool", "zoom"};
    // Thirteen preset steps lead from 1 to 32; the clicks after them stay there.
    for (int k = 0; k < 16; ++k) steps.insert(steps.end(), {"--click", at(100, 75)});
    const test::SnapshotShot shot = run(steps);
    EXPECT_EQ(number_at(shot.state, "zoom"), 32.0);
}

TEST_F(CanvasToolShots, TheEyedropperTakesOnlyOpaqueColours) {
    const auto half = dir / "half.png";
    // Red on the left half, transparent on the right.
    ASSERT_EQ(test::run_tool({"convert", "-size", "200x150", "xc:none", "-fill", "red", "-draw", "rectangle 0,0 99,149",
                              "PNG32:" + half.string()})
                  .exit_code,
              0);
    // Set only after the file exists. It has the white picture's size, so the measured origin
    // still fits: x = 150 and 160 fall on the transparent half and x = 50 on the red one.
    image = half.string();
    // The plain click and the one with the modifier letter both land on transparent pixels, and
    // both colours must keep their starting values, black and white.
    const test::SnapshotShot clear =
        run({"--then-tool", "eyedropper", "--click", at(150, 75), "--click", at(160, 75, "a")});
    EXPECT_EQ(numbers_at(clear.state, "foreground"), (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(numbers_at(clear.state, "background"), (std::vector<double>{1.0, 1.0, 1.0}));
    const test::SnapshotShot red = run({"--then-tool", "eyedropper", "--click", at(50, 75)});
    EXPECT_EQ(numbers_at(red.state, "foreground"), (std::vector<double>{1.0, 0.0, 0.0}));
    // Picking a colour does not change the document, so there is nothing to undo.
    EXPECT_EQ(test::strings_at(red.state, "undo"), std::vector<std::string>{});
}

TEST_F(CanvasToolShots, AToolWithoutAClickRuleSaysSoInTheStatus) {
    // The program accepts an unknown tool name at the start; the click is what brings up the
    // message, and it goes to the status line, not to an alert.
    const test::SnapshotShot shot = run({"--tool", "no_such_tool", "--click", at(50, 50)});
    EXPECT_EQ(text_at(shot.state, "status"), "This tool is not available in Orvane for Windows yet.");
    EXPECT_EQ(test::strings_at(shot.state, "alerts"), std::vector<std::string>{});
}

// A smart object's pixels come from its contents, so the bucket and the gradient refuse
// it as the brushes do: the message, no step, the picture as it was.
TEST_F(CanvasToolShots, FillToolsRefuseASmartObjectAndChangeNothing) {
    ORVANE_REQUIRE_PEER(test::tool_present("compare", "imagemagick"));
    struct Case {
        const char* what;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases = {
        {"bucket", {"--then-tool", "paint_bucket", "--click", at(100, 75)}},
        {"gradient", {"--then-tool", "gradient", "--drag", span(20, 30, 170, 110)}},
    };
    for (const Case& c : cases) {
        // Names the case in any failure inside the loop, where the line number alone would not
        // tell bucket from gradient.
        SCOPED_TRACE(c.what);
        const auto out = dir / (std::string("smart-") + c.what + ".png");
        // The conversion must come first, so that the gesture after it meets a smart object. Its
        // own step is then the only one that undo may hold.
        std::vector<std::string> steps = {"--then-action", "layer.smart.convert"};
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        steps.insert(steps.end(), {"--export", out.string()});
        const test::SnapshotShot shot = run(steps);
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        EXPECT_EQ(test::strings_at(shot.state, "undo"), std::vector<std::string>{"Convert to Smart Object"});
        EXPECT_EQ(test::strings_at(shot.state, "alerts"),
                  std::vector<std::string>{"Smart object: rasterize the layer before editing its pixels"});
        // Comparing with the picture that was opened covers the conversion as well: neither it nor
        // the refused gesture may change a pixel.
        EXPECT_EQ(test::differing_pixels(out, white), "0");
    }
}

// A stroke, a bucket fill and a wand selection cleared, each exported twice and once on
// a single processor: the same bytes every time.
TEST_F(CanvasToolShots, StrokeBucketAndWandExportsAreTheSameBytesEveryRun) {
    ORVANE_REQUIRE_PEER(test::tool_present("taskset", "util-linux"));
    const auto picture = dir / "plasma.png";
    // Plasma is random, and the fixed seed makes ImageMagick draw the same picture on each run of
    // the test. Its varied colours give the bucket and the wand a real region to find, unlike
    // plain white.
    ASSERT_EQ(test::run_tool({"convert", "-size", "200x150", "-seed", "7", "plasma:red-blue", "PNG24:" + picture.string()})
                  .exit_code,
              0);
    image = picture.string();
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        const char* step;
    };
    const std::vector<Case> cases = {
        {"stroke", {"--then-tool", "brush", "--drag", span(20, 30, 170, 110)}, "Brush"},
        {"bucket", {"--then-tool", "paint_bucket", "--click", at(100, 75)}, "Paint Bucket"},
        {"wand", {"--then-tool", "magic_wand", "--click", at(100, 75), "--then-action", "edit.clear"}, "Clear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> outs;
        // Two plain runs show that the result repeats; the third is held to processor 0, so work
        // split over threads is scheduled differently.
        for (const char* prefix : {"", "", "taskset -c 0"}) {
            // The number of results so far keeps the files apart: stroke0.png, stroke1.png,
            // stroke2.png.
            const auto out = dir / (std::string(c.what) + std::to_string(outs.size()) + ".png");
            std::vector<std::string> steps = c.steps;
            steps.insert(steps.end(), {"--export", out.string()});
            const test::SnapshotShot shot = run(steps, prefix);
            const std::vector<std::string> undo = test::strings_at(shot.state, "undo");
            ASSERT_FALSE(undo.empty());
            // Only the last step is compared, because the wand case selects before it clears and
            // so leaves more than one.
            EXPECT_EQ(undo.back(), c.step);
            outs.push_back(test::read_text(out));
            // Two exports that both failed would read as equal empty texts, so an empty one stops
            // the test before the comparison.
            ASSERT_FALSE(outs.back().empty());
        }
        EXPECT_EQ(outs[0], outs[1]);
        EXPECT_EQ(outs[0], outs[2]);
    }
}

}  // namespace
}  // namespace orvane
