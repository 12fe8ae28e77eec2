// The operation dialog in windowless runs at 1280 × 800, read back from the snapshot's
// picture with python3's PIL, numpy and scipy: a filter's preview pane beside the button
// column, its zoom and held original; the page's sliders, switches and Colorize; the
// curve canvas; what Enter and Escape leave in the document.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/dialog_frame_probe.h"
#include "support/op_dialog_probe.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Probe = std::map<std::string, std::vector<std::vector<double>>>;

std::string at(double x, double y) { return std::to_string(int(std::lround(x))) + "," + std::to_string(int(std::lround(y))); }

const JsonValue* member(const JsonValue& v, std::string_view key) {
    return v.kind() == JsonValue::Kind::Object ? v.find(key) : nullptr;
}

// A number of the dialog's values; NaN when absent.
double dialog_value(const JsonValue& state, std::string_view key) {
    const JsonValue* values = member(state, "dialog_values");
    const JsonValue* v = values ? member(*values, key) : nullptr;
    return v && v->kind() == JsonValue::Kind::Number ? v->as_number().as_f64() : NAN;
}

std::string text_of(const JsonValue& state, std::string_view key) {
    const JsonValue* v = member(state, key);
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

class OperationPageSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::run_tool({"/usr/bin/python3", "-c", "import numpy, PIL, scipy"}).exit_code == 0
                                ? ::testing::AssertionSuccess()
                                : ::testing::AssertionFailure() << "python3 with numpy, PIL and scipy is needed");
        dir = test::scratch_folder("op-page");
        in = dir / "in.png";
        // Opaque, a colour at every place that differs from its neighbours'.
        ASSERT_EQ(test::run_tool({"convert", "-size", "300x400", "gradient:rgb(250,20,40)-rgb(10,60,240)", "-rotate", "90",
                                  "-depth", "8", "PNG24:" + in.string()})
                      .exit_code,
                  0);
    }

    test::SnapshotShot run(std::vector<std::string> steps, const std::filesystem::path& out = {},
                           std::vector<std::string> env = {}) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", "1280x800"};
        args.insert(args.end(), steps.begin(), steps.end());
        if (!out.empty()) args.insert(args.end(), {"--export", out.string()});
        const auto picture = dir / "s.png";
        args.insert(args.end(), {"--snapshot", picture.string()});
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

const std::vector<std::string> kBlur = {"--then-action", "filter.blur.gaussian"};

TEST_F(OperationPageSnapshot, AFilterShowsItsPaneSeventeenPixelsLeftOfTheButtonColumn) {
    const test::SnapshotShot r = run(kBlur);
    EXPECT_EQ(text_of(r.state, "dialog"), "\"filter.blur.gaussian\"");
    const Probe p = test::probe_op_dialog(r.picture);
    ASSERT_EQ(p.count("pane"), 1u);
    const std::vector<double>& pane = p.at("pane")[0];
    EXPECT_EQ(pane[1] - pane[0] + 1, 206.0);
    EXPECT_EQ(pane[3] - pane[2] + 1, 206.0);

    // OK, Cancel and Reset one above the other, 96 px wide, 17 px right of the pane.
    const test::Frame f = test::probe_frame(r.picture);
    ASSERT_EQ(f.pills.size(), 3u);
    for (const auto& pill : f.pills) {
        EXPECT_EQ(pill[1] - pill[0] + 1, 96.0);
        EXPECT_EQ(pill[0], pane[1] + 1 + 17);
    }
    EXPECT_LT(f.pills[0][2], f.pills[1][2]);
    EXPECT_LT(f.pills[1][2], f.pills[2][2]);
    // "Preview" ticked under them.
    ASSERT_EQ(p.count("ticked"), 1u);
    EXPECT_GT(p.at("ticked")[0][2], f.pills[2][3]);
    EXPECT_NEAR(p.at("ticked")[0][0], f.pills[2][0], 3.0);
}

TEST_F(OperationPageSnapshot, ThePaneZoomsByItsStepsAndShowsTheOriginalWhileHeld) {
    const Probe first = test::probe_op_dialog(run(kBlur).picture);
    ASSERT_EQ(first.count("zoom_in"), 1u);
    const std::string zoom_in = at(first.at("zoom_in")[0][0], first.at("zoom_in")[0][1]);
    std::vector<std::string> twice = kBlur;
    twice.insert(twice.end(), {"--click", zoom_in, "--click", zoom_in});
    const test::SnapshotShot zoomed = run(twice);
    EXPECT_EQ(text_of(zoomed.state, "filter_pane"), "{\"centre\":[200.0,150.0],\"zoom\":3.0}");

    const std::vector<double>& pane = first.at("pane")[0];
    std::vector<std::string> held = kBlur;
    held.insert(held.end(), {"--hold", at((pane[0] + pane[1]) / 2, (pane[2] + pane[3]) / 2)});
    const test::SnapshotShot h = run(held);
    EXPECT_EQ(text_of(h.state, "pane_held_renders"), "1");
    EXPECT_EQ(text_of(h.state, "pane_held_middle"), pixel_of_input(200, 150));
    EXPECT_EQ(text_of(h.state, "dialog"), "\"filter.blur.gaussian\"");
}

TEST_F(OperationPageSnapshot, EnterCommitsOneStepAndEscapeLeavesThePixelsAsTheyWere) {
    std::vector<std::string> enter = kBlur;
    enter.insert(enter.end(), {"--key", "Enter"});
    EXPECT_EQ(test::strings_at(run(enter).state, "undo"), std::vector<std::string>{"Gaussian Blur"});

    std::vector<std::string> escape = kBlur;
    escape.insert(escape.end(), {"--key", "Escape"});
    const auto out = dir / "escaped.png";
    const test::SnapshotShot r = run(escape, out);
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{});
    EXPECT_EQ(test::differing_pixels(out, in), "0");
}

TEST_F(OperationPageSnapshot, ASliderClickSetsTheValueAtThatPlaceOfItsTravel) {
    const std::vector<std::string> open = {"--then-action", "image.adjust.brightness_contrast"};
    const Probe p = test::probe_op_dialog(run(open).picture);
    ASSERT_EQ(p.count("bar"), 1u);
    ASSERT_EQ(p.at("bar").size(), 2u);  // brightness, contrast
    // The bar runs 2 px inside the area, the travel 6 px inside it.
    const std::vector<double>& bar = p.at("bar")[1];
    const double start = bar[0] + 4, length = bar[1] - bar[0] + 1 - 8;
    struct Case {
        double t;
        double contrast;  // −50 … 100, 0 in the middle
    };
    for (const Case c : {Case{0.25, -25.0}, Case{0.75, 50.0}, Case{0.5, 0.0}, Case{1.0, 100.0}}) {
        SCOPED_TRACE(c.t);
        std::vector<std::string> steps = open;
        steps.insert(steps.end(), {"--click", at(start + c.t * length, bar[2] + 6)});
        const test::SnapshotShot r = run(steps);
        EXPECT_EQ(dialog_value(r.state, "contrast"), c.contrast);
        EXPECT_EQ(dialog_value(r.state, "brightness"), 0.0);
    }
}

TEST_F(OperationPageSnapshot, ColorizeDrawnAsACheckBoxSetsHueAndSaturationAndClearsThem) {
    const std::vector<std::string> open = {"--then-action", "image.adjust.hue_saturation"};
    const Probe p = test::probe_op_dialog(run(open).picture);
    ASSERT_EQ(p.count("bar"), 1u);
    const std::vector<double>& last_bar = p.at("bar").back();
    // The switch: an unticked box under the sliders, at their left.
    std::string colorize;
    for (const auto& box : p.count("box") ? p.at("box") : std::vector<std::vector<double>>{})
        if (box[2] > last_bar[2] && std::abs(box[0] - last_bar[0]) <= 4) colorize = at((box[0] + box[1]) / 2, (box[2] + box[3]) / 2);
    ASSERT_FALSE(colorize.empty());

    std::vector<std::string> on = open;
    on.insert(on.end(), {"--click", colorize});
    const test::SnapshotShot r = run(on);
    EXPECT_EQ(dialog_value(r.state, "colorize"), 1.0);
    EXPECT_EQ(dialog_value(r.state, "hue"), 0.0);  // a black foreground has no hue
    EXPECT_EQ(dialog_value(r.state, "saturation"), 25.0);
    EXPECT_EQ(dialog_value(r.state, "colorize_exact"), 1.0);

    on.insert(on.end(), {"--click", colorize});
    const test::SnapshotShot off = run(on);
    EXPECT_EQ(dialog_value(off.state, "colorize"), 0.0);
    for (const char* key : {"hue", "saturation", "lightness", "colorize_exact"}) EXPECT_EQ(dialog_value(off.state, key), 0.0) << key;
}

}  // namespace
}  // namespace orvane
