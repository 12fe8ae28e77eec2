// The ruler, count and note tools and Straighten Layer end to end: windowless runs on a
// picture at zoom 1 with scripted drags and clicks, the snapshot's `measure`, `count`,
// `notes`, `dialog` and `undo` read back, and the marks found in the frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

std::vector<double> numbers_at(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    if (!v || v->kind() != JsonValue::Kind::Array) return {};
    std::vector<double> out;
    for (const JsonValue& e : v->as_array()) out.push_back(e.as_number().as_f64());
    return out;
}

bool is_null_at(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    return v && v->kind() == JsonValue::Kind::Null;
}

using test::text_at;

uint64_t count_at(const JsonValue& state) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find("count") : nullptr;
    return v && v->kind() == JsonValue::Kind::Number ? v->as_number().u : 9999;
}

class MeasureTools : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("measure-runs");
        in = dir / "grey.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:gray50", "PNG24:" + in.string()}).exit_code, 0);
        const test::SnapshotShot probe = run("ruler", {"--hover", "700,450"});
        ASSERT_EQ(probe.run.exit_code, 0) << probe.run.err;
        const auto p = test::pointer_at(probe.state);
        origin = {700 - p[0], 450 - p[1]};
    }
    test::SnapshotShot run(const std::string& tool, std::vector<std::string> steps) {
        steps.insert(steps.begin(), {"--tool", tool});
        return test::snapshot_with_steps(in, "1600x1000", steps);
    }
    std::string at(double x, double y, const std::string& mods = "") const {
        const auto text = [](double v) {
            std::string s = std::to_string(v);
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
            return s;
        };
        return text(origin[0] + x) + "," + text(origin[1] + y) + (mods.empty() ? "" : "," + mods);
    }
    std::string drag(double x0, double y0, double x1, double y1) const { return at(x0, y0) + "," + at(x1, y1); }

    std::filesystem::path dir, in;
    std::array<int, 2> origin{0, 0};
};

TEST_F(MeasureTools, ARulerDragMeasuresItsLineAndAnEndDraggedAgainMoves) {
    const auto line = run("ruler", {"--drag", drag(100, 200, 200, 150)});
    // 100 across and 50 up: 26.6° above the horizontal, 111.8 long.
    EXPECT_EQ(numbers_at(line.state, "measure"), (std::vector<double>{100, 200, 100, -50, 26.6, 111.8}));
    // The end picked up within reach (6 points off) follows the pointer; the start stays.
    const auto end_moved = run("ruler", {"--drag", drag(100, 200, 200, 150), "--drag", drag(204, 154, 300, 200)});
    EXPECT_EQ(numbers_at(end_moved.state, "measure"), (std::vector<double>{100, 200, 200, 0, 0, 200}));
    // The start picked up: the line now runs from the old end to the pointer.
    const auto start_moved = run("ruler", {"--drag", drag(100, 200, 200, 150), "--drag", drag(102, 203, 200, 250)});
    EXPECT_EQ(numbers_at(start_moved.state, "measure"), (std::vector<double>{200, 150, 0, 100, -90, 100}));
    // A press away from both ends starts a new line.
    const auto fresh = run("ruler", {"--drag", drag(100, 200, 200, 150), "--drag", drag(20, 20, 20, 60)});
    EXPECT_EQ(numbers_at(fresh.state, "measure"), (std::vector<double>{20, 20, 0, 40, -90, 40}));
    EXPECT_TRUE(is_null_at(run("ruler", {}).state, "measure"));
}

TEST_F(MeasureTools, AFlatLineMeasuresZeroDegreesNotMinusZero) {
    const auto flat = run("ruler", {"--drag", drag(300, 100, 100, 100)});
    const std::vector<double> m = numbers_at(flat.state, "measure");
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[4], -180);
    const auto level = run("ruler", {"--drag", drag(100, 100, 300, 100.01)});
    const std::vector<double> l = numbers_at(level.state, "measure");
    ASSERT_EQ(l.size(), 6u);
    EXPECT_FALSE(std::signbit(l[4])) << l[4];
}

TEST_F(MeasureTools, TheRulerLineIsDrawnBlackUnderWhiteWithCrossesAtItsEnds) {
    const auto shot = run("ruler", {"--drag", drag(100, 100, 300, 100)});
    const test::FramePixels frame = test::read_frame_pixels(shot.picture);
    ASSERT_GT(frame.width, 0u);
    const uint32_t y = uint32_t(origin[1] + 100), x = uint32_t(origin[0] + 200);
    // Across the line: black edge, white core, black edge, grey beyond.
    EXPECT_EQ(frame.count(0xFFFFFF, x, y - 1, x + 1, y + 2), 1u + 0u * frame.at(x, y));
    EXPECT_EQ(frame.at(x, y - 3), 0x7F7F7Fu);
    EXPECT_GT(frame.count(0x000000, x, y - 2, x + 1, y + 3), 0u);
    // The cross at the start reaches 5 points up.
    const uint32_t sx = uint32_t(origin[0] + 100);
    EXPECT_GT(frame.count_brighter(200, sx - 1, y - 5, sx + 2, y - 2), 0u);
    // Another tool does not show the line.
    const auto other = run("ruler", {"--drag", drag(100, 100, 300, 100), "--then-tool", "move"});
    EXPECT_EQ(test::read_frame_pixels(other.picture).at(x, y), 0x7F7F7Fu);
}

TEST_F(MeasureTools, CountClicksAddMarksAndAltClickRemovesTheLaterOfTwoNear) {
    const auto two = run("count", {"--click", at(100, 100), "--click", at(105, 100)});
    EXPECT_EQ(count_at(two.state), 2u);
    // Between the two: the later one goes; then the first is still found.
    const auto removed = run("count", {"--click", at(100, 100), "--click", at(105, 100), "--click", at(150, 150),
                                       "--click", at(103, 100, "a")});
    EXPECT_EQ(count_at(removed.state), 2u);
    // Alt-click far from every mark changes nothing; the marks left are 1 (100, 100) and
    // 2 (150, 150): the label "2" sits beside the second.
    const auto far = run("count", {"--click", at(100, 100), "--click", at(200, 200, "a")});
    EXPECT_EQ(count_at(far.state), 1u);
    const auto shown = run("count", {"--click", at(100, 100), "--click", at(150, 150), "--hover", "5,500"});
    const test::FramePixels frame = test::read_frame_pixels(shown.picture);
    const uint32_t mx = uint32_t(origin[0] + 150), my = uint32_t(origin[1] + 150);
    EXPECT_EQ(frame.at(mx, my), 0x00A0FFu);
    // The number's blue ink above and right of the mark.
    size_t blue = 0;
    for (uint32_t y = my - 18; y < my - 4; ++y)
        for (uint32_t x = mx + 5; x < mx + 16; ++x) {
            const uint32_t c = frame.at(x, y);
            blue += (c & 0xFF) > 180 && (c >> 16 & 0xFF) < 90;
        }
    EXPECT_GT(blue, 3u);
    // Hidden with the toggle.
    const auto hidden = run("count", {"--click", at(150, 150), "--hover", "5,500", "--then-action", "view.show.count"});
    EXPECT_EQ(test::read_frame_pixels(hidden.picture).at(mx, my), 0x7F7F7Fu);
    // No history step and no change mark.
    EXPECT_EQ(test::strings_at(removed.state, "undo"), std::vector<std::string>{});
}

TEST_F(MeasureTools, ClearRemovesTheRulerLine) {
    const auto shot = run("ruler", {"--drag", drag(100, 200, 200, 150), "--then-action", "ruler.clear"});
    EXPECT_TRUE(is_null_at(shot.state, "measure"));
}

// A picture with a dark bar through its centre, 30° or 60° below the horizontal.
std::filesystem::path tilted_bar(const std::filesystem::path& dir, int degrees) {
    const std::filesystem::path out = dir / ("bar" + std::to_string(degrees) + ".png");
    const double r = degrees * M_PI / 180.0, len = 120.0;
    const double x0 = 200 - std::cos(r) * len, y0 = 150 - std::sin(r) * len;
    const double x1 = 200 + std::cos(r) * len, y1 = 150 + std::sin(r) * len;
    const std::string line = "line " + std::to_string(x0) + "," + std::to_string(y0) + " " + std::to_string(x1) + "," +
                             std::to_string(y1);
    EXPECT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:white", "-stroke", "black", "-strokewidth", "6", "-draw",
                              line, "PNG24:" + out.string()})
                  .exit_code,
              0);
    return out;
}

// The rows (or columns) of the exported picture holding dark pixels, within a centre box.
std::array<int, 2> dark_extent(const std::filesystem::path& picture, bool rows) {
    const test::FramePixels f = test::read_frame_pixels(picture);
    int lo = 1 << 30, hi = -1;
    for (uint32_t y = 100; y < 200; ++y)
        for (uint32_t x = 150; x < 250; ++x)
            if ((f.at(x, y) & 0xFF) < 64) {
                const int v = rows ? int(y) : int(x);
                lo = std::min(lo, v), hi = std::max(hi, v);
            }
    return {lo, hi};
}

class StraightenRuns : public MeasureTools {
protected:
    // The tilted bar measured along its middle with the ruler, straightened and exported.
    test::SnapshotShot straighten(int degrees, const std::filesystem::path& out) {
        const double r = degrees * M_PI / 180.0;
        in = tilted_bar(dir, degrees);
        return run("ruler", {"--drag",
                             drag(200 - 100 * std::cos(r), 150 - 100 * std::sin(r), 200 + 100 * std::cos(r),
                                  150 + 100 * std::sin(r)),
                             "--then-action", "ruler.straighten", "--export", out.string()});
    }
};

TEST_F(StraightenRuns, StraightenLevelsTheRulerLineAsOneFreeTransform) {
    const std::filesystem::path out = dir / "level.png";
    const auto shot = straighten(30, out);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), std::vector<std::string>{"Free Transform"});
    EXPECT_TRUE(is_null_at(shot.state, "measure"));
    // The bar, 6 pixels thick, now lies level across the centre.
    const auto rows = dark_extent(out, true);
    EXPECT_GE(rows[0], 145);
    EXPECT_LE(rows[1], 155);
    // Beside ImageMagick's counter-clockwise turn of the same picture by 30°, cut back to
    // the picture's size about its centre.
    const std::filesystem::path peer = dir / "peer.png";
    ASSERT_EQ(test::run_tool({"convert", in.string(), "-background", "none", "-rotate", "-30", "-gravity", "center",
                              "-extent", "400x300", "PNG32:" + peer.string()})
                  .exit_code,
              0);
    const test::FramePixels ours = test::read_frame_pixels(out), theirs = test::read_frame_pixels(peer);
    ASSERT_EQ(ours.width, theirs.width);
    size_t far_off = 0;
    for (uint32_t y = 120; y < 180; ++y)
        for (uint32_t x = 120; x < 280; ++x)
            far_off += std::abs(int(ours.at(x, y) & 0xFF) - int(theirs.at(x, y) & 0xFF)) > 96;
    EXPECT_LT(far_off, 160u);
}

TEST_F(StraightenRuns, AStraightenOfASteepLineTurnsItUpright) {
    const std::filesystem::path out = dir / "upright.png";
    const auto shot = straighten(60, out);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), std::vector<std::string>{"Free Transform"});
    const auto columns = dark_extent(out, false);
    EXPECT_GE(columns[0], 195);
    EXPECT_LE(columns[1], 205);
}

TEST_F(MeasureTools, StraightenWithoutALineDoesNothing) {
    const auto shot = run("ruler", {"--then-action", "ruler.straighten"});
    EXPECT_EQ(test::strings_at(shot.state, "undo"), std::vector<std::string>{});
}

TEST_F(MeasureTools, ANoteClickOpensTheEditorAndOkPinsTheTypedText) {
    const auto open = run("note", {"--click", at(100, 100)});
    EXPECT_EQ(text_at(open.state, "dialog"), "note");
    const JsonValue* flag = open.state.find("note_dialog");
    ASSERT_TRUE(flag && flag->kind() == JsonValue::Kind::Bool);
    EXPECT_TRUE(flag->as_bool());
    const auto pinned =
        run("note", {"--click", at(100, 100), "--type", "Sky too bright", "--key", "Enter", "--hover", "5,500"});
    EXPECT_EQ(test::strings_at(pinned.state, "notes"), std::vector<std::string>{"Sky too bright"});
    EXPECT_EQ(text_at(pinned.state, "dialog"), "<null>");
    // Only blanks add nothing; Escape drops the text.
    EXPECT_EQ(test::strings_at(run("note", {"--click", at(100, 100), "--type", "   ", "--key", "Enter"}).state, "notes"),
              std::vector<std::string>{});
    EXPECT_EQ(test::strings_at(run("note", {"--click", at(100, 100), "--type", "x", "--key", "Escape"}).state, "notes"),
              std::vector<std::string>{});
    // The pad: yellow around the note's point, with its ruled lines.
    const test::FramePixels frame = test::read_frame_pixels(pinned.picture);
    const uint32_t px = uint32_t(origin[0] + 100), py = uint32_t(origin[1] + 100);
    EXPECT_GT(frame.count(0xFFE666, px - 7, py - 9, px + 7, py + 9), 100u);
    EXPECT_EQ(frame.at(px, py - 10), 0x7F7F7Fu);
}

// The pad's outline is its own outermost ring of pixels in (51, 51, 51), the yellow just
// inside it, the picture just outside.
TEST_F(MeasureTools, ANotesOutlineIsTheOutermostRingOfItsPad) {
    const auto pinned =
        run("note", {"--click", at(100, 100), "--type", "ring", "--key", "Enter", "--hover", "5,500"});
    const test::FramePixels frame = test::read_frame_pixels(pinned.picture);
    const uint32_t px = uint32_t(origin[0] + 100), py = uint32_t(origin[1] + 100);
    constexpr uint32_t kEdge = 0x333333, kPad = 0xFFE666, kPicture = 0x7F7F7F;
    for (const uint32_t y : {py - 7, py, py + 7}) {
        EXPECT_EQ(frame.at(px - 8, y), kPicture) << y;
        EXPECT_EQ(frame.at(px - 7, y), kEdge) << y;
        EXPECT_EQ(frame.at(px - 6, y), kPad) << y;
        EXPECT_EQ(frame.at(px + 5, y), kPad) << y;
        EXPECT_EQ(frame.at(px + 6, y), kEdge) << y;
        EXPECT_EQ(frame.at(px + 7, y), kPicture) << y;
    }
    for (const uint32_t x : {px - 5, px + 4}) {
        EXPECT_EQ(frame.at(x, py - 10), kPicture) << x;
        EXPECT_EQ(frame.at(x, py - 9), kEdge) << x;
        EXPECT_EQ(frame.at(x, py - 8), kPad) << x;
        EXPECT_EQ(frame.at(x, py + 7), kPad) << x;
        EXPECT_EQ(frame.at(x, py + 8), kEdge) << x;
        EXPECT_EQ(frame.at(x, py + 9), kPicture) << x;
    }
}

TEST_F(MeasureTools, NinePointsFromANoteOpensItAndAltClickRemovesIt) {
    const std::vector<std::string> pin = {"--click", at(100, 100), "--type", "first", "--key", "Enter"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> steps = pin;
        steps.insert(steps.end(), more.begin(), more.end());
        return run("note", steps);
    };
    // 9 points away reaches the note: its editor holds its text, and OK changes it.
    const auto edited = with({"--click", at(109, 100), "--key", "A,c", "--type", "second", "--key", "Enter"});
    EXPECT_EQ(test::strings_at(edited.state, "notes"), std::vector<std::string>{"second"});
    // 10 points away misses it: a new note. (The toolkit takes the pointer in whole
    // points; half a point past the reach is the unit test's.)
    const auto added = with({"--click", at(110, 100), "--type", "other", "--key", "Enter"});
    EXPECT_EQ(test::strings_at(added.state, "notes"), (std::vector<std::string>{"first", "other"}));
    const auto removed = with({"--click", at(104, 104, "a")});
    EXPECT_EQ(test::strings_at(removed.state, "notes"), std::vector<std::string>{});
    EXPECT_EQ(text_at(removed.state, "dialog"), "<null>");
    // Alt on empty canvas opens a new note.
    EXPECT_EQ(text_at(with({"--click", at(200, 200, "a")}).state, "dialog"), "note");
}

TEST_F(MeasureTools, NotesShowWithTheToggleAfterTheToolIsLeft) {
    const std::vector<std::string> pin = {"--click", at(100, 100), "--type", "kept",   "--key",
                                          "Enter",   "--hover",   "5,500",  "--then-tool", "move"};
    const uint32_t px = uint32_t(origin[0] + 100), py = uint32_t(origin[1] + 100);
    const auto hidden = run("note", pin);
    EXPECT_EQ(test::read_frame_pixels(hidden.picture).count(0xFFE666, px - 7, py - 9, px + 7, py + 9), 0u);
    std::vector<std::string> shown_steps = pin;
    shown_steps.insert(shown_steps.end(), {"--then-action", "view.show.notes"});
    const auto shown = run("note", shown_steps);
    EXPECT_GT(test::read_frame_pixels(shown.picture).count(0xFFE666, px - 7, py - 9, px + 7, py + 9), 100u);
}

}  // namespace
}  // namespace orvane
