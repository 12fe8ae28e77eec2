// The boxes and questions of the dialog frame in windowless runs at 1280 × 800: Delete
// Workspace with its list of workspaces and "All Custom Workspaces", the question before
// a filter runs on a type layer (answered by ORVANE_TYPE_FILTER_CHOICE or by Enter),
// About, and a long drop-down menu of the menu bar that scrolls above the window's foot.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "case_name.h"
#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::key_text;

std::string point(double x, double y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }

class MessageBoxesSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
        dir = test::scratch_folder("message-boxes");
        in = dir / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:#808080", "PNG24:" + in.string()}).exit_code, 0);
    }

    JsonValue state_of(std::vector<std::string> steps, std::vector<std::string> env = {},
                       const std::string& size = "1280x800") {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", size};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--snapshot", shot().string()});
        env.insert(env.end(), {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"});
        const test::ProgramRun r = test::run_program(env, args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto tree = parse_json<JsonValue>(r.out);
        return tree ? *tree : JsonValue();
    }
    std::filesystem::path shot() const { return dir / "s.png"; }

    std::filesystem::path dir, in;
};

TEST_F(MessageBoxesSnapshot, AllCustomWorkspacesDeletesEveryOne) {
    const std::vector<std::string> opened = {"--then-action", "window.workspace.new", "--key", "Enter",
                                             "--then-action", "window.workspace.delete"};
    const JsonValue asked = state_of(opened);
    EXPECT_EQ(key_text(asked, "dialog"), "\"delete_workspace\"");
    EXPECT_EQ(key_text(asked, "workspace"), "\"custom:Workspace 1\"");
    const test::Frame frame = test::probe_frame(shot());
    // The list's box: its outline's straight top and bottom edges (the rounded corners
    // are blended).
    ASSERT_EQ(frame.fields.size(), 2u) << "the workspace list's box";
    ASSERT_EQ(frame.pills.size(), 2u) << "Delete and Cancel";
    const std::vector<double> combo = {frame.fields[0][0], frame.fields[0][1], frame.fields[0][2],
                                       frame.fields[1][3]};
    EXPECT_NEAR(combo[1] - combo[0] + 1, 200.0, 8.0);
    // The list opens below its box, one line (19 px) per workspace, "All Custom
    // Workspaces" last.
    std::vector<std::string> all = opened;
    all.insert(all.end(), {"--click", point((combo[0] + combo[1]) / 2, (combo[2] + combo[3]) / 2), "--click",
                           point((combo[0] + combo[1]) / 2, combo[3] + 33.0)});
    const JsonValue chosen = state_of(all);
    EXPECT_EQ(key_text(chosen, "dialog_values"), "{\"chosen\":1}");
    all.insert(all.end(), {"--click", test::pill_centre(frame, 0)});
    const JsonValue deleted = state_of(all);
    EXPECT_EQ(key_text(deleted, "dialog"), "null");
    EXPECT_EQ(key_text(deleted, "workspace"), "\"essentials\"");
    all.insert(all.end(), {"--then-action", "window.workspace.delete"});
    const JsonValue none = state_of(all);
    EXPECT_EQ(key_text(none, "dialog"), "null");
    EXPECT_EQ(key_text(none, "status"), "\"No saved workspaces\"");
}

struct TypeFilterCase {
    const char* what;
    const char* choice;       // ORVANE_TYPE_FILTER_CHOICE, "" unset
    const char* key;          // pressed afterwards, "" none
    const char* dialog;       // the snapshot's "dialog"
    const char* smart;        // "smart_filters": [] on a smart object, else null
    const char* undo;
    bool text;  // the active layer is still a type layer
};

class TypeFilterQuestion : public ::testing::TestWithParam<TypeFilterCase> {};

TEST_P(TypeFilterQuestion, ConvertsBeforeTheFilterOrLeavesIt) {
    const TypeFilterCase& c = GetParam();
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("type-filter");
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:white", "PNG24:" + png.string()}).exit_code, 0);
    // A type layer typed on the canvas, then a filter with a dialog.
    std::vector<std::string> args{png.string(), "--lang", "en", "--size", "1280x800", "--then-tool", "type",
                                  "--click", "600,420", "--type", "Hi", "--key", "Enter,c",
                                  "--then-action", "filter.blur.gaussian"};
    if (*c.key) args.insert(args.end(), {"--key", c.key});
    args.insert(args.end(), {"--snapshot", (dir / "s.png").string()});
    std::vector<std::string> env = {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"};
    env.push_back(*c.choice ? std::string("ORVANE_TYPE_FILTER_CHOICE=") + c.choice
                            : std::string("-u ORVANE_TYPE_FILTER_CHOICE"));
    const test::ProgramRun run = test::run_program(env, args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Result<JsonValue> state = parse_json<JsonValue>(run.out);
    ASSERT_TRUE(state) << run.out;
    EXPECT_EQ(key_text(*state, "alerts"), "[]");
    EXPECT_EQ(key_text(*state, "dialog"), c.dialog);
    EXPECT_EQ(key_text(*state, "smart_filters"), c.smart);
    EXPECT_EQ(key_text(*state, "undo"), c.undo);
    EXPECT_EQ(key_text(*state, "text") != "null", c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Snapshot, TypeFilterQuestion,
    ::testing::Values(
        TypeFilterCase{"smart converts then opens the filter", "smart", "", "\"filter.blur.gaussian\"", "[]",
                       "[\"Add Hi\",\"Convert to Smart Object\"]", false},
        TypeFilterCase{"rasterize then opens the filter", "rasterize", "", "\"filter.blur.gaussian\"", "null",
                       "[\"Add Hi\",\"Rasterize Type\"]", false},
        TypeFilterCase{"cancel leaves the layer", "cancel", "", "null", "null", "[\"Add Hi\"]", true},
        TypeFilterCase{"unset asks", "", "", "\"type_filter\"", "null", "[\"Add Hi\"]", true},
        TypeFilterCase{"another value asks", "maybe", "", "\"type_filter\"", "null", "[\"Add Hi\"]", true},
        TypeFilterCase{"enter on the question converts", "", "Enter", "\"filter.blur.gaussian\"", "[]",
                       "[\"Add Hi\",\"Convert to Smart Object\"]", false},
        TypeFilterCase{"escape on the question leaves the layer", "", "Escape", "null", "null", "[\"Add Hi\"]",
                       true}),
    [](const auto& info) { return test::case_name(info.param.what); });

TEST_F(MessageBoxesSnapshot, AboutIsAColumnWithItsOkButton) {
    const JsonValue about = state_of({"--then-action", "app.about"});
    EXPECT_EQ(key_text(about, "about"), "true");
    const test::Frame frame = test::probe_frame(shot());
    ASSERT_TRUE(frame.found());
    // The 300-px column inside the body's inset on both sides.
    EXPECT_EQ(frame.band(1) - frame.band(0) + 1, 300.0 + 2 * 14.0);
    ASSERT_EQ(frame.pills.size(), 1u);
    EXPECT_NEAR((frame.pills[0][0] + frame.pills[0][1]) / 2.0, (frame.band(0) + frame.band(1)) / 2.0, 1.0);
    for (const char* key : {"Enter", "Escape"}) {
        const JsonValue closed = state_of({"--then-action", "app.about", "--key", key});
        EXPECT_EQ(key_text(closed, "about"), "false") << key;
    }
    const JsonValue clicked = state_of({"--then-action", "app.about", "--click", test::pill_centre(frame, 0)});
    EXPECT_EQ(key_text(clicked, "about"), "false");
}

// The open menu's window in the picture: its fill's extent under the title with one
// outline pixel around it, and how much of the column right of the fill (the scroll
// bar's) is not the fill.
constexpr const char* kMenuProbe = R"PY(
import sys
import numpy as np
from PIL import Image
from scipy import ndimage
a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)
x, y = int(sys.argv[2]), int(sys.argv[3])
# The menu's fill: the commonest colour around the seed, the seed moved onto it.
near = a[y - 60:y + 60, x - 10:x + 10].reshape(-1, 3)
values, counts = np.unique(near, axis=0, return_counts=True)
fill = (a == values[counts.argmax()]).all(axis=2)
x = x + min((c - x for c in np.where(fill[y])[0]), key=abs)
labels, count = ndimage.label(fill)
s = ndimage.find_objects(labels)[labels[y, x] - 1]
# One outline pixel around the fill.
left, right, top, bottom = s[1].start - 1, s[1].stop, s[0].start - 1, s[0].stop
print(left, right, top, bottom)
# The scroll bar right of the fill: a column of other colours along the whole height.
bar = max((~fill[top + 1:bottom, c]).mean() for c in range(right, right + 16))
print(bar)
)PY";

TEST_F(MessageBoxesSnapshot, ALongMenuScrollsAboveTheWindowsFoot) {
    const JsonValue bar = state_of({}, {}, "1280x400");
    const JsonValue* titles = bar.find("menu_titles");
    const JsonValue* xs = bar.find("menu_title_x");
    ASSERT_TRUE(titles && xs);
    double filter_x = -1;
    for (size_t i = 0; i < titles->as_array().size(); ++i)
        if (titles->as_array()[i].as_string() == "Filter") filter_x = xs->as_array()[i].as_number().as_f64();
    ASSERT_GT(filter_x, 0.0);
    (void)state_of({"--click", point(filter_x, 10)}, {}, "1280x400");
    const test::ToolRun probe =
        test::run_tool({"/usr/bin/python3", "-c", kMenuProbe, shot().string(), std::to_string(int(filter_x)), "150"});
    std::istringstream out(probe.out);
    double left = -1, right = -1, top = -1, bottom = -1, bar_share = -1;
    out >> left >> right >> top >> bottom >> bar_share;
    EXPECT_GE(right - left + 1, 230.0) << probe.out << probe.err;
    EXPECT_EQ(bottom + 1, 400.0 - 44.0);  // the window's last row 44 px above the foot
    EXPECT_GT(bar_share, 0.9);           // a scroll bar along the whole height
}

// The engine line and the shared-engine line are one label of two lines: the second
// line's letters stand one line height (the body font's 15 px) below the first's, with no
// item spacing between them.
TEST_F(MessageBoxesSnapshot, AboutsTwoEngineLinesAreOneLabel) {
    (void)state_of({"--then-action", "app.about"});
    const test::Frame frame = test::probe_frame(shot());
    ASSERT_TRUE(frame.found());
    ASSERT_EQ(frame.pills.size(), 1u);
    const test::FramePixels pixels = test::read_frame_pixels(shot());
    ASSERT_GT(pixels.width, 0u);
    // The lines of text between the band and the OK pill: runs of rows holding anything
    // but the window's fill. They are the name, the version and the two engine lines.
    std::vector<uint32_t> line_tops;
    bool inside = false;
    const uint32_t x0 = uint32_t(frame.band(0)) + 2, x1 = uint32_t(frame.band(1)) - 1;
    for (uint32_t y = uint32_t(frame.band(3)) + 1; y < uint32_t(frame.pills[0][2]); ++y) {
        const bool text = pixels.count(0x535353, x0, y, x1, y + 1) < x1 - x0;
        if (text && !inside) line_tops.push_back(y);
        inside = text;
    }
    ASSERT_EQ(line_tops.size(), 4u) << "the name, the version and two engine lines";
    EXPECT_NEAR(double(line_tops[3] - line_tops[2]), 15.0, 1.0) << "the letters' tops differ by a pixel at most";
}

}  // namespace
}  // namespace orvane
