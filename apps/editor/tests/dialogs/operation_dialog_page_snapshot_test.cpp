// The operation dialog in windowless runs at 1280 × 800, read back from the snapshot's
// picture with python3's PIL, numpy and scipy: a filter's preview pane beside the button
// column, its zoom and held original; the page's sliders, switches and Colorize; the
// curve canvas; what Enter and Escape leave in the document.
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/op_dialog_probe.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Probe = std::map<std::string, std::vector<std::vector<double>>>;

// Gives a place as the "x,y" text that --click, --hover and --hold take; two of them joined by a
// comma make a --drag. Halves round away from zero, so at(102.5, 50) is "103,50".
std::string at(double x, double y) { return std::to_string(int(std::lround(x))) + "," + std::to_string(int(std::lround(y))); }

// Null for a value that is not an object as well as for a missing key, so lookups can be chained
// without checking the kind first.
const JsonValue* member(const JsonValue& v, std::string_view key) {
    return v.kind() == JsonValue::Kind::Object ? v.find(key) : nullptr;
}

// A number of the dialog's values; NaN when absent.
double dialog_value(const JsonValue& state, std::string_view key) {
    // A missing "dialog_values" and a missing key both end as NaN. NaN equals nothing, itself
    // included, so an absent value fails an EXPECT_EQ even when 0 is expected.
    const JsonValue* values = member(state, "dialog_values");
    const JsonValue* v = values ? member(*values, key) : nullptr;
    return v && v->kind() == JsonValue::Kind::Number ? v->as_number().as_f64() : NAN;
}

// The result is JSON text, not the bare value: a string keeps its quotes, which is why the tests
// compare with "\"filter.blur.gaussian\"", and a closed dialog reads as null.
std::string text_of(const JsonValue& state, std::string_view key) {
    const JsonValue* v = member(state, key);
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

// Each run() starts the program anew on the same input, so nothing carries over from one run to
// the next. A test that needs a later state passes the whole list of steps again with more at its
// end; places measured in a first run hold in the later ones because the window size and the
// opening steps are the same.
class OperationPageSnapshot : public ::testing::Test {
protected:
    // The 300 × 400 gradient is turned a quarter, so the document is 400 × 300 with its middle at
    // (200, 150), the place the pane test relies on. PNG24 keeps alpha out of the file, so later
    // comparisons with in.png concern colour alone.
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
        dir = test::scratch_folder("op-page");
        in = dir / "in.png";
        // Opaque, a colour at every place that differs from its neighbours'.
        ASSERT_EQ(test::run_tool({"convert", "-size", "300x400", "gradient:rgb(250,20,40)-rgb(10,60,240)", "-rotate", "90",
                                  "-depth", "8", "PNG24:" + in.string()})
                      .exit_code,
                  0);
    }

    // The steps go between the fixed arguments and the output ones, in the order given. Language
    // and size are pinned because the tests work with pixel offsets and English step names. A
    // non-zero exit is recorded but does not stop the test, and `state` is filled only when
    // standard output parses as JSON.
    test::SnapshotShot run(std::vector<std::string> steps, const std::filesystem::path& out = {},
                           std::vector<std::string> env = {}) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", "1280x800"};
        args.insert(args.end(), steps.begin(), steps.end());
        if (!out.empty()) args.insert(args.end(), {"--export", out.string()});
        const auto picture = dir / "s.png";
        args.insert(args.end(), {"--snapshot", picture.string()});
        // In the form of env's -u, which unsets a variable: neither of these is meant to reach the
        // program from the shell that started the tests.
        env.insert(env.end(), {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"});
        test::SnapshotShot r;
        r.picture = picture;
        r.run = test::run_program(env, args);
        EXPECT_EQ(r.run.exit_code, 0) << r.run.err;
        if (auto tree = parse_json<JsonValue>(r.run.out); tree) r.state = *tree;
        return r;
    }

    // The picture's pixel as "[r,g,b]".
    std::string pixel_of_input(int x, int y) {
        // fx gives a channel as 0 to 1; times 255, plus 0.5 and cut to an integer, it is rounded:
        // 0.5 becomes 127.5, then 128. The brackets and commas without spaces match the compact
        // JSON of text_of, so the two can be compared as text.
        const test::ToolRun r = test::run_tool({"convert", in.string(), "-format",
                                                "[%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                                                    "}.r+0.5)],%[fx:int(255*p{" + std::to_string(x) + "," +
                                                    std::to_string(y) + "}.g+0.5)],%[fx:int(255*p{" + std::to_string(x) +
                                                    "," + std::to_string(y) + "}.b+0.5)]]",
                                                "info:"});
        return r.out;
    }

    std::filesystem::path dir, in;
};

// The steps that open Gaussian Blur. Tests copy the list before they add their own steps.
const std::vector<std::string> kBlur = {"--then-action", "filter.blur.gaussian"};

TEST_F(OperationPageSnapshot, AFilterShowsItsPaneSeventeenPixelsLeftOfTheButtonColumn) {
    const test::SnapshotShot r = run(kBlur);
    EXPECT_EQ(text_of(r.state, "dialog"), "\"filter.blur.gaussian\"");
    const Probe p = test::probe_op_dialog(r.picture);
    ASSERT_EQ(p.count("pane"), 1u);
    // A pane is left, right, top, bottom, and right and bottom are the last pixels inside it.
    // Hence the + 1 in the sizes: from 500 to 705 is 706 − 500 = 206 px.
    const std::vector<double>& pane = p.at("pane")[0];
    EXPECT_EQ(pane[1] - pane[0] + 1, 206.0);
    EXPECT_EQ(pane[3] - pane[2] + 1, 206.0);

    // OK, Cancel and Reset one above the other, 96 px wide, 17 px right of the pane.
    const test::Frame f = test::probe_frame(r.picture);
    ASSERT_EQ(f.pills.size(), 3u);
    // pane[1] + 1 is the first column outside the pane, and 17 columns stay free: a pane ending at
    // 705 puts the left edge of the pills at 723.
    for (const auto& pill : f.pills) {
        EXPECT_EQ(pill[1] - pill[0] + 1, 96.0);
        EXPECT_EQ(pill[0], pane[1] + 1 + 17);
    }
    // Confirms that the pills come from top to bottom, so that index 2 is the lowest one, Reset,
    // which the checks on "Preview" build on.
    EXPECT_LT(f.pills[0][2], f.pills[1][2]);
    EXPECT_LT(f.pills[1][2], f.pills[2][2]);
    // "Preview" ticked under them.
    ASSERT_EQ(p.count("ticked"), 1u);
    // The box has to begin below Reset's last row and line up with its left edge, give or take 3
    // px.
    EXPECT_GT(p.at("ticked")[0][2], f.pills[2][3]);
    EXPECT_NEAR(p.at("ticked")[0][0], f.pills[2][0], 3.0);
}

// Only what works on the layer's pixels can be shown live: the adjustments tick "Preview"
// under Reset, the image-wide dialog commands draw no such box there.
TEST_F(OperationPageSnapshot, PreviewShowsUnderResetOnlyWhereThePixelsCanBeShownLive) {
    const struct {
        const char* id;
        bool preview;
    } cases[] = {{"image.adjust.levels", true},
                 {"image.adjust.curves", true},
                 {"image.adjust.match_color", false},
                 {"image.apply_image", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const test::SnapshotShot r = run({"--then-action", c.id});
        EXPECT_EQ(text_of(r.state, "dialog"), "\"" + std::string(c.id) + "\"");
        std::vector<std::vector<double>> column;  // OK, Cancel and Reset: the 96-px pills
        // A page may have pills of its own; the exact width separates the button column from them.
        // Should another pill share that width, the count of 3 below fails rather than letting
        // column[2] be the wrong button.
        for (const auto& pill : test::probe_frame(r.picture).pills) {
            if (pill[1] - pill[0] + 1 == 96.0) column.push_back(pill);
        }
        ASSERT_EQ(column.size(), 3u);
        const Probe p = test::probe_op_dialog(r.picture);
        int under_reset = 0;
        // The key can be absent when no ticked box was found, and at() would throw then.
        if (p.count("ticked")) {
            for (const auto& box : p.at("ticked")) {
                // Ticked boxes elsewhere on the page do not count: the box must start below Reset
                // and within 3 px of its left edge.
                if (box[2] > column[2][3] && std::abs(box[0] - column[2][0]) <= 3.0) ++under_reset;
            }
        }
        EXPECT_EQ(under_reset, c.preview ? 1 : 0);
    }
}

TEST_F(OperationPageSnapshot, ThePaneZoomsByItsStepsAndShowsTheOriginalWhileHeld) {
    // This run only finds where things are. Unlike the pane's four edges, "zoom_in" is read as a
    // point, x and then y.
    const Probe first = test::probe_op_dialog(run(kBlur).picture);
    ASSERT_EQ(first.count("zoom_in"), 1u);
    const std::string zoom_in = at(first.at("zoom_in")[0][0], first.at("zoom_in")[0][1]);
    std::vector<std::string> twice = kBlur;
    twice.insert(twice.end(), {"--click", zoom_in, "--click", zoom_in});
    const test::SnapshotShot zoomed = run(twice);
    // The centre is the middle of the 400 × 300 document, so zooming by the button has not moved
    // the view.
    EXPECT_EQ(text_of(zoomed.state, "filter_pane"), "{\"centre\":[200.0,150.0],\"zoom\":3.0}");

    const std::vector<double>& pane = first.at("pane")[0];
    std::vector<std::string> held = kBlur;
    // The pointer is still down when the state is read, which a click would not give. The pane's
    // middle should then show the input's own pixel at (200, 150), and the press must not close
    // the dialog.
    held.insert(held.end(), {"--hold", at((pane[0] + pane[1]) / 2, (pane[2] + pane[3]) / 2)});
    const test::SnapshotShot h = run(held);
    EXPECT_EQ(text_of(h.state, "pane_held_renders"), "1");
    EXPECT_EQ(text_of(h.state, "pane_held_middle"), pixel_of_input(200, 150));
    EXPECT_EQ(text_of(h.state, "dialog"), "\"filter.blur.gaussian\"");

    // Over the document a click would aim the pane: the crosshair; over the pane it is not.
    std::vector<std::string> over_document = kBlur;
    // 100 px left of the pane at the same height, so the two hover runs differ in x alone.
    over_document.insert(over_document.end(), {"--hover", at(pane[0] - 100, (pane[2] + pane[3]) / 2)});
    EXPECT_EQ(text_of(run(over_document).state, "cursor"), "\"system:Crosshair\"");
    std::vector<std::string> over_pane = kBlur;
    over_pane.insert(over_pane.end(), {"--hover", at((pane[0] + pane[1]) / 2, (pane[2] + pane[3]) / 2)});
    EXPECT_NE(text_of(run(over_pane).state, "cursor"), "\"system:Crosshair\"");
}

TEST_F(OperationPageSnapshot, EnterCommitsOneStepAndEscapeLeavesThePixelsAsTheyWere) {
    std::vector<std::string> enter = kBlur;
    enter.insert(enter.end(), {"--key", "Enter"});
    // The whole list is compared, so a preview that left a step of its own would fail here as much
    // as a missing commit.
    EXPECT_EQ(test::strings_at(run(enter).state, "undo"), std::vector<std::string>{"Gaussian Blur"});

    std::vector<std::string> escape = kBlur;
    escape.insert(escape.end(), {"--key", "Escape"});
    const auto out = dir / "escaped.png";
    // An empty undo list does not prove that the preview's pixels are gone from the layer, so the
    // picture is exported after Escape and compared with the input.
    const test::SnapshotShot r = run(escape, out);
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{});
    EXPECT_EQ(test::differing_pixels(out, in), "0");
}

TEST_F(OperationPageSnapshot, ASliderClickSetsTheValueAtThatPlaceOfItsTravel) {
    const std::vector<std::string> open = {"--then-action", "image.adjust.brightness_contrast"};
    const Probe p = test::probe_op_dialog(run(open).picture);
    ASSERT_EQ(p.count("bar"), 1u);
    // The test indexes the second bar below, so both must have been found first.
    ASSERT_EQ(p.at("bar").size(), 2u);  // brightness, contrast
    // The bar runs 2 px inside the area, the travel 6 px inside it.
    const std::vector<double>& bar = p.at("bar")[1];
    // From the bar's edge, 2 px out to the area and 6 px in to the travel make + 4 on the left,
    // and 4 px at each end take 8 from the width. A bar from 100 to 307 is 208 px wide: the travel
    // starts at 104 and is 200 long, so t = 0.25 is clicked at x = 154.
    const double start = bar[0] + 4, length = bar[1] - bar[0] + 1 - 8;
    struct Case {
        double t;
        double contrast;  // −50 … 100, 0 in the middle
    };
    // Each half of the travel has its own scale: 0.25 is halfway from −50 to 0, so −25, and 0.75
    // halfway from 0 to 100, so 50. One straight scale over −50 … 100 would give −12.5 and 62.5
    // and would not have 0 in the middle.
    for (const Case c : {Case{0.25, -25.0}, Case{0.75, 50.0}, Case{0.5, 0.0}, Case{1.0, 100.0}}) {
        SCOPED_TRACE(c.t);
        std::vector<std::string> steps = open;
        steps.insert(steps.end(), {"--click", at(start + c.t * length, bar[2] + 6)});
        const test::SnapshotShot r = run(steps);
        EXPECT_EQ(dialog_value(r.state, "contrast"), c.contrast);
        // Shows that the click reached the second slider and left the first alone.
        EXPECT_EQ(dialog_value(r.state, "brightness"), 0.0);
    }
}

// A drag along a slider previews value after value; OK then commits the bytes the same
// value set at once commits (no older value's work reaches the layer), as one step.
TEST_F(OperationPageSnapshot, ASliderDragCommitsTheBytesOfItsLastValue) {
    const std::vector<std::string> open = {"--then-action", "image.adjust.brightness_contrast"};
    const Probe p = test::probe_op_dialog(run(open).picture);
    ASSERT_EQ(p.count("bar"), 1u);
    ASSERT_EQ(p.at("bar").size(), 2u);
    const std::vector<double>& bar = p.at("bar")[1];
    const double start = bar[0] + 4, length = bar[1] - bar[0] + 1 - 8, y = bar[2] + 6;
    std::vector<std::string> dragged = open;
    // The drag runs from t = 0.2, a contrast of −30, to t = 0.75, a contrast of 50. It ends on the
    // very place the second run clicks, so both commit the same value.
    dragged.insert(dragged.end(), {"--drag", at(start + 0.2 * length, y) + "," + at(start + 0.75 * length, y), "--key",
                                   "Enter"});
    const auto dragged_out = dir / "dragged.png";
    const test::SnapshotShot d = run(dragged, dragged_out);
    std::vector<std::string> clicked = open;
    clicked.insert(clicked.end(), {"--click", at(start + 0.75 * length, y), "--key", "Enter"});
    const auto clicked_out = dir / "clicked.png";
    const test::SnapshotShot c = run(clicked, clicked_out);
    EXPECT_EQ(test::strings_at(d.state, "undo"), std::vector<std::string>{"Brightness/Contrast"});
    EXPECT_EQ(test::strings_at(c.state, "undo"), std::vector<std::string>{"Brightness/Contrast"});
    // Without this check two exports that both equal the input would pass the comparison below.
    EXPECT_NE(test::differing_pixels(clicked_out, in), "0") << "the value changes the picture";
    EXPECT_EQ(test::differing_pixels(dragged_out, clicked_out), "0");
}

TEST_F(OperationPageSnapshot, ColorizeDrawnAsACheckBoxSetsHueAndSaturationAndClearsThem) {
    const std::vector<std::string> open = {"--then-action", "image.adjust.hue_saturation"};
    const Probe p = test::probe_op_dialog(run(open).picture);
    ASSERT_EQ(p.count("bar"), 1u);
    // The lowest slider found; its top and left edge tell the switch apart from boxes elsewhere in
    // the dialog.
    const std::vector<double>& last_bar = p.at("bar").back();
    // The switch: an unticked box under the sliders, at their left.
    std::string colorize;
    // The key is absent when no unticked box was found, so an empty list stands in for it and at()
    // does not throw. If several boxes match, the last one is taken.
    for (const auto& box : p.count("box") ? p.at("box") : std::vector<std::vector<double>>{})
        if (box[2] > last_bar[2] && std::abs(box[0] - last_bar[0]) <= 4) colorize = at((box[0] + box[1]) / 2, (box[2] + box[3]) / 2);
    // An empty text means no box matched; stop here, as the clicks below would have no place.
    ASSERT_FALSE(colorize.empty());

    std::vector<std::string> on = open;
    on.insert(on.end(), {"--click", colorize});
    const test::SnapshotShot r = run(on);
    // One click changes several values together: saturation goes to 25 and "colorize_exact" is set
    // along with the switch.
    EXPECT_EQ(dialog_value(r.state, "colorize"), 1.0);
    EXPECT_EQ(dialog_value(r.state, "hue"), 0.0);  // a black foreground has no hue
    EXPECT_EQ(dialog_value(r.state, "saturation"), 25.0);
    EXPECT_EQ(dialog_value(r.state, "colorize_exact"), 1.0);

    // `on` already holds the first click, so this run switches Colorize on and then off again.
    on.insert(on.end(), {"--click", colorize});
    const test::SnapshotShot off = run(on);
    EXPECT_EQ(dialog_value(off.state, "colorize"), 0.0);
    // Switching off has to clear the 25 that switching on stored, not just the switch itself.
    for (const char* key : {"hue", "saturation", "lightness", "colorize_exact"}) EXPECT_EQ(dialog_value(off.state, key), 0.0) << key;
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Curves' parts relative to its canvas (the rows above it and "Default" under it).
struct CurvesLayout {
    // Mind the two orders of edges: this one is left, right, top, bottom with inclusive ends,
    // while the noted rectangles below are left, top, right, bottom.
    std::vector<double> canvas;  // left, right, top, bottom
    std::array<int, 4> preset{}, load{}, save{};  // the preset row's controls as the frame noted them
    // Offsets count from the canvas's top-left corner with y downwards, so (64, 192) is low on the
    // left. Negative or larger offsets reach the controls around the canvas.
    std::string at_canvas(double x, double y) const { return at(canvas[0] + x, canvas[2] + y); }
    // `dy` moves the place down from the middle: {100, 40, 180, 60} with dy 177 gives "140,227".
    static std::string centre(const std::array<int, 4>& r, double dy = 0) {
        return at((r[0] + r[2]) / 2.0, (r[1] + r[3]) / 2.0 + dy);
    }
    std::string preset_box() const { return centre(preset); }
    // An item of the opened list, 177 px below the box's middle. It is there only after a click on
    // preset_box().
    std::string negative_item() const { return centre(preset, 177); }
    std::string load_preset() const { return centre(load); }
    std::string save_preset() const { return centre(save); }
    std::string channel_box() const { return at_canvas(150, -14); }
    // 44 px below the channel box, at canvas row 30. With the list closed this place lies on the
    // canvas, where a click edits the curve instead, so channel_box() has to be clicked first.
    std::string red_item() const { return at_canvas(150, -14 + 44); }
    // Row 269 is below the canvas, whose last row is 255.
    std::string default_button() const { return at_canvas(29, 269); }
};

class CurvesSnapshot : public OperationPageSnapshot {
protected:
    void SetUp() override {
        OperationPageSnapshot::SetUp();
        // A skip inside the base SetUp returns from that function alone; without this check the
        // program would still be run without its tools or input.
        if (IsSkipped()) return;
        // One run opens the dialog to measure it. The canvas is found in the picture, the preset
        // row's controls in the rectangles the state reports.
        const test::SnapshotShot r = run(open);
        const Probe p = test::probe_op_dialog(r.picture);
        ASSERT_EQ(p.count("canvas"), 1u);
        layout.canvas = p.at("canvas")[0];
        layout.preset = test::noted_rect(r.state, "op.preset");
        layout.load = test::noted_rect(r.state, "op.preset.load");
        layout.save = test::noted_rect(r.state, "op.preset.save");
    }
    // Puts the opening step before the given ones; every run starts with the dialog closed.
    std::vector<std::string> with(std::vector<std::string> steps) const {
        std::vector<std::string> all = open;
        all.insert(all.end(), steps.begin(), steps.end());
        return all;
    }
    const std::vector<std::string> open = {"--then-action", "image.adjust.curves"};
    CurvesLayout layout;
};

TEST_F(CurvesSnapshot, TheCanvasIsADarkSquareWithTheDiagonal) {
    EXPECT_EQ(layout.canvas[1] - layout.canvas[0] + 1, 256.0);
    EXPECT_EQ(layout.canvas[3] - layout.canvas[2] + 1, 256.0);
    // The identity curve covers the diagonal: the negative one leaves it in view.
    const test::SnapshotShot negative = run(with({"--click", layout.preset_box(), "--click", layout.negative_item()}));
    // The crop leaves out 4 px at each side, which gives a plot of 248 × 248. On the line from
    // bottom-left (0, 247) to top-right (247, 0), x + y is 247, so the script prints how many
    // pixels have the diagonal's exact grey and how far the worst one is from that sum.
    const test::ToolRun diagonal = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import sys, numpy as np\nfrom PIL import Image\n"
         "a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)\n"
         "l, t = int(sys.argv[2]), int(sys.argv[3])\n"
         "c = a[t + 4:t + 252, l + 4:l + 252]\n"
         "m = (c[:, :, 0] == 0x64) & (c[:, :, 1] == 0x64) & (c[:, :, 2] == 0x64)\n"
         "ys, xs = np.nonzero(m)\n"
         "print(len(xs), int(np.abs((xs + ys) - 247).max()) if len(xs) else -1)\n",
         negative.picture.string(), std::to_string(int(layout.canvas[0])), std::to_string(int(layout.canvas[2]))});
    std::istringstream in(diagonal.out);
    int count = 0, off = -1;
    in >> count >> off;
    // Needed beside the check below: with no grey pixel at all the script prints −1 as the
    // distance, which would pass as "at most 2".
    EXPECT_GT(count, 100);
    EXPECT_LE(off, 2);      // from the plot's bottom-left to its top-right
}

TEST_F(CurvesSnapshot, APressAddsAPointAndDraggingItOutRemovesIt) {
    const test::SnapshotShot added = run(with({"--click", layout.at_canvas(64, 192)}));
    // The two end points and the new one between them.
    EXPECT_EQ(dialog_value(added.state, "n"), 3.0);
    EXPECT_EQ(dialog_value(added.state, "x1"), 62.0);  // (64 − 4) ÷ 248 × 255, rounded
    // The drag has to start on the point, so it uses the same place as the click that added it.
    // Its end is 40 px left of the canvas.
    const test::SnapshotShot removed = run(with({"--click", layout.at_canvas(64, 192), "--drag",
                                                 layout.at_canvas(64, 192) + "," + layout.at_canvas(-40, 192)}));
    EXPECT_EQ(dialog_value(removed.state, "n"), 2.0);
    // Index 1 is the right end point again, moved down from index 2 when the point was removed.
    EXPECT_EQ(dialog_value(removed.state, "x1"), 255.0);
}

TEST_F(CurvesSnapshot, DefaultOnTheRedChannelStoresNoCurve) {
    // The order matters: open the channel list, pick Red, then press on the canvas, so that the
    // point goes to the red curve.
    const test::SnapshotShot edited =
        run(with({"--click", layout.channel_box(), "--click", layout.red_item(), "--click", layout.at_canvas(128, 64)}));
    EXPECT_EQ(dialog_value(edited.state, "rn"), 3.0);
    EXPECT_EQ(dialog_value(edited.state, "n"), 0.0);  // the RGB curve untouched
    const test::SnapshotShot reset = run(with({"--click", layout.channel_box(), "--click", layout.red_item(), "--click",
                                               layout.at_canvas(128, 64), "--click", layout.default_button()}));
    // Default stores a count of 0, not a curve of two points. The ends go back to (255, 255), and
    // the third slot, in use while there were three points, is zeroed, so no trace of the edit
    // stays in the values.
    EXPECT_EQ(dialog_value(reset.state, "rn"), 0.0);
    EXPECT_EQ(dialog_value(reset.state, "rx1"), 255.0);
    EXPECT_EQ(dialog_value(reset.state, "ry1"), 255.0);
    EXPECT_EQ(dialog_value(reset.state, "rx2"), 0.0);
}

TEST_F(CurvesSnapshot, TheNegativePresetCommitsTheInvertedPicture) {
    const auto out = dir / "negative.png";
    // For a pixel a and its inverse b, 255 − a − b is 0. The script prints the largest deviation
    // over all pixels and channels, so 0 means an exact inversion, without even a rounding error
    // of 1.
    const test::SnapshotShot r = run(with({"--click", layout.preset_box(), "--click", layout.negative_item(), "--key", "Enter"}), out);
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{"Curves"});
    const test::ToolRun worst = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import sys, numpy as np\nfrom PIL import Image\n"
         "a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)\n"
         "b = np.asarray(Image.open(sys.argv[2]).convert('RGB')).astype(int)\n"
         "print(int(np.abs(255 - a - b).max()))\n",
         in.string(), out.string()});
    EXPECT_EQ(worst.out, "0\n");
}

TEST_F(CurvesSnapshot, ASavedPresetFileLoadsBackToTheSameValues) {
    const auto acv = dir / "c.acv";
    // A file left by an earlier run would satisfy the check for existence below.
    std::filesystem::remove(acv);
    // The path for the file goes in through the environment. Enter is not pressed, so the dialog
    // is still open and its values can be read from the state.
    const test::SnapshotShot saved =
        run(with({"--click", layout.preset_box(), "--click", layout.negative_item(), "--click", layout.save_preset()}), {},
            {"ORVANE_SAVE_PATH=" + acv.string()});
    ASSERT_TRUE(std::filesystem::exists(acv));
    // Version 4, five curves, each a count and (output, input) pairs, all big-endian.
    const test::ToolRun read = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import sys, struct\nb = open(sys.argv[1], 'rb').read()\n"
         "v, n = struct.unpack('>HH', b[:4]); at = 4; out = [v, n]\n"
         "for i in range(n):\n"
         "    c, = struct.unpack('>H', b[at:at + 2]); at += 2\n"
         "    out.append([struct.unpack('>HH', b[at + 4 * k:at + 4 * k + 4]) for k in range(c)]); at += 4 * c\n"
         "print(out[0], out[1], out[2], at == len(b))\n",
         acv.string()});
    // The first curve maps input 0 to output 255 and input 255 to 0. Its count and two pairs take
    // 2 + 8 bytes, so the next curve starts at byte 14, and after the fifth the reader must stand
    // exactly at the end of the file.
    EXPECT_EQ(read.out, "4 5 [(255, 0), (0, 255)] True\n");

    // A new run in which Negative is not chosen, so the inverted curve can come only from the
    // file.
    const test::SnapshotShot loaded = run(with({"--click", layout.load_preset()}), {}, {"ORVANE_OPEN_PATH=" + acv.string()});
    EXPECT_EQ(text_of(loaded.state, "dialog_values"), text_of(saved.state, "dialog_values"));
    // Guards the comparison above: it would also hold if neither run had left the default curve.
    EXPECT_EQ(dialog_value(loaded.state, "n"), 2.0);
    EXPECT_EQ(dialog_value(loaded.state, "y0"), 255.0);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST_F(OperationPageSnapshot, SelectAndMaskPaintsWithItsBrushAndSendsTheResultToANewLayerWithMask) {
    // Select All comes first and leaves a step of its own, which is why "Select" precedes "Select
    // and Mask" in the undo list at the end.
    const std::vector<std::string> open = {"--then-action", "select.all", "--then-action", "select.select_and_mask"};
    const test::SnapshotShot first = run(open);
    EXPECT_EQ(text_of(first.state, "dialog"), "\"select.select_and_mask\"");
    const test::Frame f = test::probe_frame(first.picture);
    ASSERT_TRUE(f.found());
    // The brush toggle starts the page's first row; Output To ends the page.
    const double left = f.band(0), band_bottom = f.band(3), bottom = f.keys.at("bottom")[0];
    const std::string toggle = at(left + 185, band_bottom + 26);
    const std::string output_box = at(left + 180, bottom - 27);
    // The item lies 82 px below the Output To box and can be clicked once that box has opened its
    // list.
    const std::string with_mask = at(left + 180, bottom - 27 + 82);
    // On the document's pixels left of the dialog.
    const std::string stroke = at(left - 60, band_bottom + 60) + "," + at(left - 20, band_bottom + 140);

    std::vector<std::string> painted = open;
    // The brush is switched on before the drag, which then runs over the document and not over the
    // dialog.
    painted.insert(painted.end(), {"--click", toggle, "--drag", stroke});
    const test::SnapshotShot p = run(painted);
    EXPECT_GT(dialog_value(p.state, "refine_strokes"), 2.0);

    // `painted` keeps growing, so this run and the next paint the same stroke again before they go
    // on.
    painted.insert(painted.end(), {"--click", output_box, "--click", with_mask});
    EXPECT_EQ(dialog_value(run(painted).state, "refine_output"), 3.0);

    painted.insert(painted.end(), {"--key", "Enter"});
    const test::SnapshotShot done = run(painted);
    // Enter closes the dialog, adds a layer to the one that was there and records the whole work,
    // strokes included, as one step.
    EXPECT_EQ(text_of(done.state, "dialog"), "null");
    EXPECT_EQ(text_of(done.state, "layers"), "2");
    EXPECT_EQ(test::strings_at(done.state, "undo"), (std::vector<std::string>{"Select", "Select and Mask"}));
    EXPECT_EQ(test::strings_at(done.state, "alerts"), std::vector<std::string>{});
}

// Over the canvas and outside the dialog Select and Mask shows the crosshair, brush on or
// off, beyond the document's edges too (the brush paints there as well).
TEST_F(OperationPageSnapshot, SelectAndMaskShowsTheCrosshairOverTheCanvasWhateverTheBrush) {
    const std::vector<std::string> open = {"--then-action", "select.all", "--then-action", "select.select_and_mask"};
    const test::Frame f = test::probe_frame(run(open).picture);
    ASSERT_TRUE(f.found());
    const double left = f.band(0), band_bottom = f.band(3);
    const std::string toggle = at(left + 185, band_bottom + 26);
    struct Case {
        const char* name;
        bool brush;
        std::string where;
        const char* cursor;
    };
    // (120, 700) is a fixed place near the window's lower left, away from the document. The other
    // places are taken from the dialog's measured edges.
    const Case cases[] = {
        {"brush off, on the document", false, at(left - 60, band_bottom + 60), "\"system:Crosshair\""},
        {"brush off, beyond the document", false, at(120, 700), "\"system:Crosshair\""},
        {"brush on, on the document", true, at(left - 60, band_bottom + 60), "\"system:Crosshair\""},
        {"brush on, beyond the document", true, at(120, 700), "\"system:Crosshair\""},
        {"brush on, over the dialog", true, at(left + 100, band_bottom + 60), "<not a crosshair>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> steps = open;
        if (c.brush) steps.insert(steps.end(), {"--click", toggle});
        steps.insert(steps.end(), {"--hover", c.where});
        const std::string cursor = text_of(run(steps).state, "cursor");
        // Any other shape is folded into one text, so the case over the dialog does not depend on
        // which cursor the page shows there.
        EXPECT_EQ(cursor == "\"system:Crosshair\"" ? cursor : "<not a crosshair>", c.cursor);
    }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST_F(OperationPageSnapshot, LensCommandsDriveTheProfilePageAndAMalformedOneChangesNothing) {
    // The search text matches no lens, so the list is empty, and yet the pick works: it does not
    // depend on what the search lists.
    const std::vector<std::string> steps = {"--then-action", "filter.lens_correction", "--then-action", "lens.tab.custom",
                                            "--then-action", "lens.search.zzqxv",     "--then-action", "lens.pick.+3"};
    const test::SnapshotShot picked = run(steps);
    const JsonValue* lens = member(picked.state, "lens_correction");
    ASSERT_TRUE(lens && lens->kind() == JsonValue::Kind::Object);
    EXPECT_EQ(text_of(*lens, "tab"), "\"custom\"");
    EXPECT_EQ(text_of(*lens, "listed"), "0");
    ASSERT_EQ(member(*lens, "lens")->kind(), JsonValue::Kind::String);
    EXPECT_FALSE(member(*lens, "lens")->as_string().empty());
    // "profile_lens" counts from 1 and keeps 0 for no lens, so 4 is the lens at index 3 of the
    // database.
    EXPECT_EQ(dialog_value(picked.state, "profile_lens"), 4.0);

    std::vector<std::string> malformed = steps;
    // The same steps with one more at the end, so a difference from `picked` could only come from
    // the malformed pick. run() also expects the program to end with exit code 0 after it.
    malformed.insert(malformed.end(), {"--then-action", "lens.pick.x"});
    const test::SnapshotShot after = run(malformed);
    EXPECT_EQ(text_of(after.state, "lens_correction"), text_of(picked.state, "lens_correction"));
    EXPECT_EQ(text_of(after.state, "dialog_values"), text_of(picked.state, "dialog_values"));
}

TEST_F(OperationPageSnapshot, TheAutoCorrectionSwitchesShowTheirValues) {
    // The four switches and "Preview" ticked; one switched off shows unticked.
    const Probe all_on = test::probe_op_dialog(run({"--then-action", "filter.lens_correction"}).picture);
    ASSERT_EQ(all_on.count("ticked"), 1u);
    EXPECT_EQ(all_on.at("ticked").size(), 5u);
    // The command changes the value without a click on the switch; the state shows the new value,
    // and the picture, with one ticked box fewer, shows that the page draws it.
    const test::SnapshotShot off = run({"--then-action", "filter.lens_correction", "--then-action", "lens.off.auto_ca"});
    EXPECT_EQ(dialog_value(off.state, "auto_ca"), 0.0);
    EXPECT_EQ(test::probe_op_dialog(off.picture).at("ticked").size(), 4u);
}

}  // namespace
}  // namespace orvane
