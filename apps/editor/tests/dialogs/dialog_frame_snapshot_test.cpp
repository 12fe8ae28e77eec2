// The one dialog frame in windowless runs at 1280 × 800, read back from the snapshot's
// picture with python3's PIL and numpy: the band, the body, the title, the message's
// text and the OK pill where the frame puts them; the band's drag, the move pointer, the
// keys and a click outside; and the boxes and questions that answer in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::Frame;
using test::probe_frame;

using test::key_text;

std::string point(double x, double y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }

class DialogFrameSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::numpy_and_pil());
        dir = test::scratch_folder("dialog-frame");
        in = dir / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:#808080", "PNG24:" + in.string()}).exit_code, 0);
    }

    // A run at 1280 × 800 (or `size`); the picture is `dir`/s.png afterwards.
    test::ProgramRun run(std::vector<std::string> steps, std::vector<std::string> env = {},
                         const std::string& size = "1280x800") {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", size};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--snapshot", shot().string()});
        env.insert(env.end(), {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"});
        return test::run_program(env, args);
    }
    JsonValue state_of(std::vector<std::string> steps, std::vector<std::string> env = {}) {
        const test::ProgramRun r = run(std::move(steps), std::move(env));
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto tree = parse_json<JsonValue>(r.out);
        return tree ? *tree : JsonValue();
    }
    std::filesystem::path shot() const { return dir / "s.png"; }

    std::filesystem::path dir, in;
};

const std::vector<std::string> kNothingSelected = {"--then-action", "select.modify.feather"};

// A dialog's title is drawn in the interface language: in Vietnamese these two band
// titles are their own letters, not the English title's.
TEST_F(DialogFrameSnapshot, TransformSelectionAndContentAwareScaleTitlesAreDrawnInVietnamese) {
    for (const std::string id : {"select.transform", "edit.content_aware_scale"}) {
        SCOPED_TRACE(id);
        std::map<std::string, std::vector<double>> title;
        for (const std::string lang : {"en", "vi"}) {
            const std::filesystem::path picture = dir / (lang + ".png");
            const test::ProgramRun r = test::run_program(
                {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"},
                {in.string(), "--lang", lang, "--size", "1280x800", "--action", "select.all", "--then-action", id,
                 "--snapshot", picture.string()});
            ASSERT_EQ(r.exit_code, 0) << r.err;
            const auto state = parse_json<JsonValue>(r.out);
            ASSERT_TRUE(state);
            EXPECT_EQ(key_text(*state, "dialog"), "\"" + id + "\"");
            const Frame f = probe_frame(picture);
            ASSERT_TRUE(f.found()) << "no band in the " << lang << " picture";
            ASSERT_EQ(f.keys.at("title").size(), 2u);
            title[lang] = f.keys.at("title");
        }
        EXPECT_GT(title["vi"][0], 0.0);
        EXPECT_NE(title["vi"][0], title["en"][0]) << "the Vietnamese band shows the English title";
    }
}

TEST_F(DialogFrameSnapshot, AMessageShowsInTheFrameWhereItsPartsBelong) {
    const JsonValue state = state_of(kNothingSelected);
    EXPECT_EQ(key_text(state, "alerts"), "[\"Nothing selected\"]");
    const Frame f = probe_frame(shot());
    ASSERT_TRUE(f.found()) << "no band in the picture";
    EXPECT_EQ(f.band(3) - f.band(2) + 1, 26.0);
    EXPECT_NEAR((f.band(0) + f.band(1) + 1) / 2.0, 640.0, 1.0);
    EXPECT_EQ(f.below_body, "535353");
    EXPECT_EQ(f.below_edge, "383838");
    ASSERT_EQ(f.keys.at("title").size(), 2u);
    EXPECT_GT(f.keys.at("title")[0], 0.0);  // the title's own colour
    EXPECT_NEAR(f.keys.at("title")[1], 640.0, 3.0);
    ASSERT_EQ(f.keys.at("text").size(), 3u);
    EXPECT_GT(f.keys.at("text")[0], 0.0);
    EXPECT_LE(f.keys.at("text")[2] - f.keys.at("text")[1] + 1, 420.0);
    EXPECT_GE(f.keys.at("text")[1], f.band(0) + 14.0);  // the body's inset
    // One pill: "OK", 96 × 24, right of the text's start, inside the body's inset.
    ASSERT_EQ(f.pills.size(), 1u);
    const std::vector<double>& ok = f.pills[0];
    EXPECT_EQ(ok[1] - ok[0] + 1, 96.0);
    EXPECT_EQ(ok[3] - ok[2] + 1, 24.0);
    EXPECT_GE(ok[4], 60.0);  // the outline's colour along the top
    EXPECT_EQ(ok[1], f.band(1) - 14.0);
    EXPECT_EQ(f.keys.at("bottom")[0] - ok[3], 14.0);
}

TEST_F(DialogFrameSnapshot, TheBandDragsTheWindowAndKeepsItOnScreen) {
    (void)state_of(kNothingSelected);
    const Frame home = probe_frame(shot());
    ASSERT_TRUE(home.found());
    const double gx = home.band(0) + 20.0, gy = home.band(2) + 13.0;
    (void)state_of({"--then-action", "select.modify.feather", "--drag",
                    point(gx, gy) + "," + point(gx + 200.0, gy + 60.0)});
    const Frame moved = probe_frame(shot());
    EXPECT_EQ(moved.band(0), home.band(0) + 200.0);
    EXPECT_EQ(moved.band(2), home.band(2) + 60.0);
    (void)state_of({"--then-action", "select.modify.feather", "--drag",
                    point(gx, gy) + "," + point(gx + 5000.0, gy)});
    const Frame pushed = probe_frame(shot());
    EXPECT_EQ(pushed.band(1), 1279.0);  // the right edge at the application window's
    EXPECT_EQ(pushed.band(2), home.band(2));
    // The offset is kept unbounded: 100 px back still leaves the window at the edge.
    const double px = pushed.band(0) + 20.0;
    (void)state_of({"--then-action", "select.modify.feather", "--drag", point(gx, gy) + "," + point(gx + 5000.0, gy),
                    "--drag", point(px, gy) + "," + point(px - 100.0, gy)});
    EXPECT_EQ(probe_frame(shot()).band(1), 1279.0);
    // Two messages: the second opens where the first was dragged to (the same title).
    const JsonValue second = state_of({"--then-action", "select.modify.feather", "--then-action",
                                       "select.modify.feather", "--drag",
                                       point(gx, gy) + "," + point(gx + 200.0, gy + 60.0), "--key", "Enter"});
    EXPECT_EQ(key_text(second, "alerts"), "[\"Nothing selected\"]");
    const Frame again = probe_frame(shot());
    EXPECT_EQ(again.band(0), home.band(0) + 200.0);
    EXPECT_EQ(again.band(2), home.band(2) + 60.0);
}

TEST_F(DialogFrameSnapshot, TheBandShowsTheMovePointer) {
    (void)state_of(kNothingSelected);
    const Frame home = probe_frame(shot());
    ASSERT_TRUE(home.found());
    const JsonValue over = state_of({"--then-action", "select.modify.feather", "--hover",
                                     point(home.band(0) + 20.0, home.band(2) + 13.0)});
    EXPECT_EQ(key_text(over, "cursor"), "\"move\"");
    const JsonValue body = state_of({"--then-action", "select.modify.feather", "--hover",
                                     point(home.band(0) + 20.0, home.band(3) + 8.0)});
    EXPECT_NE(key_text(body, "cursor"), "\"move\"");
}

TEST_F(DialogFrameSnapshot, EnterAndEscapeDismissAndAClickOutsideDoesNothing) {
    for (const char* key : {"Enter", "Escape"}) {
        const JsonValue s = state_of({"--then-action", "select.modify.feather", "--key", key});
        EXPECT_EQ(key_text(s, "alerts"), "[]") << key;
    }
    // Where a click picks another tool while no dialog is open.
    const std::string tool_button = point(24.0, 130.0);
    const JsonValue free = state_of({"--click", tool_button});
    ASSERT_NE(key_text(free, "tool"), "\"move\"") << "no tool button at " << tool_button;
    const JsonValue blocked = state_of({"--then-action", "select.modify.feather", "--click", tool_button});
    EXPECT_EQ(key_text(blocked, "tool"), "\"move\"");
    EXPECT_EQ(key_text(blocked, "alerts"), "[\"Nothing selected\"]");
}

TEST_F(DialogFrameSnapshot, NewStyleIsDrawnOverItsOpenerWhichStaysOnScreen) {
    const std::vector<std::string> opened = {"--then-action", "layer.new.layer", "--then-action",
                                             "layer.style.drop_shadow"};
    const JsonValue style = state_of(opened);
    EXPECT_EQ(key_text(style, "dialog"), "\"layer_style\"");
    const Frame alone = probe_frame(shot());
    ASSERT_EQ(alone.keys.count("bands"), 1u);
    EXPECT_EQ(alone.keys.at("bands")[0], 1.0);
    // The column: the OK and Cancel pills, then the plain button New Style… below Cancel.
    ASSERT_EQ(alone.pills.size(), 2u);
    size_t lowest = 0;
    for (size_t i = 1; i < alone.pills.size(); ++i)
        if (alone.pills[i][2] > alone.pills[lowest][2]) lowest = i;
    const std::vector<double>& cancel = alone.pills[lowest];
    std::vector<std::string> over = opened;
    over.insert(over.end(), {"--click", point((cancel[0] + cancel[1]) / 2.0, cancel[3] + 17.0)});
    const JsonValue both = state_of(over);
    EXPECT_EQ(key_text(both, "dialog"), "\"new_style\"");
    const Frame two = probe_frame(shot());
    EXPECT_EQ(two.keys.at("bands")[0], 2.0);
    EXPECT_EQ(two.pills.size(), 4u);  // its OK and Cancel over the opener's two
    // Escape answers the top one only; the opener is back alone.
    over.insert(over.end(), {"--key", "Escape"});
    const JsonValue back = state_of(over);
    EXPECT_EQ(key_text(back, "dialog"), "\"layer_style\"");
    EXPECT_EQ(probe_frame(shot()).keys.at("bands")[0], 1.0);
}

}  // namespace
}  // namespace orvane
