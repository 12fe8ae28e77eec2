// The brush preset picker in the frame: windowless runs of the program on a white
// 400 × 300 picture at 1600 × 1000, clicks on the options bar's button, the popup's search,
// rows, "+" and the canvas, and the state snapshot's brush, tip and picker read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

// Where the frame puts things: the picker button leads the options bar under the menu
// bar; the popup hangs under it, its search field, first list row and "+" button there.
constexpr const char* kButton = "121,35";
constexpr const char* kSearch = "241,161";
constexpr const char* kFirstRowAfterSearch = "191,228";  // with a query: the recent row is gone
constexpr const char* kFirstHeader = "191,238";           // no query: under the recent row
constexpr const char* kPlus = "403,93";
constexpr const char* kCanvas = "900,500";

class BrushPickerSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("brush-picker-runs");
        in = dir / "white.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:white", "PNG24:" + in.string()}).exit_code, 0);
    }
    test::SnapshotShot run(const std::string& tool, std::vector<std::string> steps) {
        steps.insert(steps.begin(), {"--tool", tool});
        return test::snapshot_with_steps(in, "1600x1000", steps);
    }
    static const JsonValue& picker(const test::SnapshotShot& s) { return *s.state.find("brush_picker"); }
    static bool open(const test::SnapshotShot& s) { return picker(s).find("open")->as_bool(); }
    static std::string text_or_null(const JsonValue* v) {
        return v && v->kind() == JsonValue::Kind::String ? v->as_string() : std::string("null");
    }
    static std::vector<double> brush(const test::SnapshotShot& s) {
        std::vector<double> out;
        for (const JsonValue& e : s.state.find("brush")->as_array()) out.push_back(e.as_number().as_f64());
        return out;
    }
    // The brightest grey in a box of the snapshot's picture.
    static int brightest(const std::filesystem::path& png, int x0, int y0, int x1, int y1) {
        auto decoded = decode_image_file(png);
        if (!decoded || !layout_is_8bit(decoded->layout)) return -1;
        const uint32_t ch = layout_channels(decoded->layout);
        int best = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) best = std::max<int>(best, decoded->u8[(size_t(y) * decoded->width + size_t(x)) * ch]);
        return best;
    }

    std::filesystem::path dir, in;
};

// The button names itself on every hover, the picker open or not: over the open popup the
// tooltip's text is the only thing that tells the two frames apart.
TEST_F(BrushPickerSnapshot, TheButtonShowsItsTooltipAlsoWhileThePickerIsOpen) {
    const auto differing = [](const test::SnapshotShot& a, const test::SnapshotShot& b) {
        const test::FramePixels p = test::read_frame_pixels(a.picture), q = test::read_frame_pixels(b.picture);
        size_t n = 0;
        for (uint32_t y = 30; y < 90; ++y)
            for (uint32_t x = 100; x < 400; ++x) n += p.at(x, y) != q.at(x, y);
        return n;
    };
    const auto closed_hovered = run("brush", {"--hover", kButton});
    const auto closed_away = run("brush", {"--hover", kCanvas});
    EXPECT_GT(differing(closed_hovered, closed_away), 30u) << "the tooltip over a closed picker";
    const auto open_hovered = run("brush", {"--click", kButton, "--hover", kButton});
    const auto open_away = run("brush", {"--click", kButton, "--hover", kCanvas});
    ASSERT_TRUE(open(open_hovered));
    ASSERT_TRUE(open(open_away));
    EXPECT_GT(differing(open_hovered, open_away), 30u) << "the tooltip over the open picker";
}

TEST_F(BrushPickerSnapshot, TheButtonLeadsEveryBrushTipToolsBarAndOpensThePopup) {
    for (const char* tool : {"brush", "pencil", "eraser", "clone_stamp", "history_brush", "blur", "sharpen", "smudge",
                             "dodge", "burn", "sponge"}) {
        const auto shot = run(tool, {"--click", kButton});
        EXPECT_TRUE(open(shot)) << tool;
    }
    EXPECT_FALSE(open(run("move", {"--click", kButton})));
}

TEST_F(BrushPickerSnapshot, ASearchedPresetClickedBecomesTheBrushInUse) {
    const auto shot = run("brush", {"--click", kButton, "--click", kSearch, "--type", "chalk", "--click", kFirstRowAfterSearch});
    EXPECT_EQ(brush(shot), (std::vector<double>{60.0, 1.0}));
    EXPECT_EQ(text_or_null(shot.state.find("brush_tip")), "Chalk");
    EXPECT_EQ(text_or_null(picker(shot).find("current")), "Chalk");
    EXPECT_EQ(test::strings_at(picker(shot), "recent"), Names{"Chalk"});
    EXPECT_TRUE(open(shot));  // a single click leaves it open
    // The highlighted row of the current preset, #3D3D3D, where the row lies.
    EXPECT_EQ(brightest(shot.picture, 341, 215, 391, 240), 0x3D);
}

TEST_F(BrushPickerSnapshot, AnExpandedSetsPresetAppliesAndJoinsTheRecentRowNewestFirst) {
    // General Brushes opened: its header, then Soft Round, then Hard Round (35 px apart).
    const auto shot = run("brush", {"--click", kButton, "--click", kFirstHeader, "--click", "191,271", "--click", "191,306"});
    EXPECT_EQ(text_or_null(shot.state.find("brush_tip")), "null");
    EXPECT_EQ(brush(shot), (std::vector<double>{30.0, 1.0}));
    EXPECT_EQ(test::strings_at(picker(shot), "recent"), (Names{"Hard Round", "Soft Round"}));
    EXPECT_EQ(text_or_null(picker(shot).find("current")), "Hard Round");
}

TEST_F(BrushPickerSnapshot, PlusThenEnterSavesTheBrushUnderItsSuggestedName) {
    const auto shot = run("brush", {"--click", kButton, "--click", kSearch, "--type", "chalk", "--click",
                                    kFirstRowAfterSearch, "--click", kPlus, "--key", "Enter"});
    EXPECT_EQ(test::strings_at(picker(shot), "saved"), Names{"Chalk"});
    EXPECT_EQ(brush(shot)[0], 60.0);
}

TEST_F(BrushPickerSnapshot, EscapeOrACanvasPressClosesItAndThePressPaintsNothing) {
    EXPECT_FALSE(open(run("brush", {"--click", kButton, "--key", "Escape"})));
    const auto pressed = run("brush", {"--click", kButton, "--click", kCanvas});
    EXPECT_FALSE(open(pressed));
    EXPECT_EQ(test::strings_at(pressed.state, "undo"), Names{});
    // The canvas's secondary click opens it at the pointer; a press then closes it.
    EXPECT_TRUE(open(run("brush", {"--right-click", kCanvas})));
    const auto closed = run("brush", {"--right-click", kCanvas, "--click", "700,700"});
    EXPECT_FALSE(open(closed));
    EXPECT_EQ(test::strings_at(closed.state, "undo"), Names{});
}

TEST_F(BrushPickerSnapshot, ThePencilsPopupHasNoHardnessRow) {
    // The "Hardness:" label's light text sits left of the hardness field.
    const auto brush_shot = run("brush", {"--click", kButton});
    const auto pencil_shot = run("pencil", {"--click", kButton});
    EXPECT_GT(brightest(brush_shot.picture, 185, 102, 251, 118), 0xA0);
    EXPECT_LT(brightest(pencil_shot.picture, 185, 102, 251, 118), 0x80);
}

TEST_F(BrushPickerSnapshot, TheTooltipShowsOverTheOpenPopupWhileThePointerStaysOnTheButton) {
    // The popup and the bar above it differ, with the pointer left on the button, from the
    // frame with the pointer moved away onto the canvas by the button's tooltip.
    const auto on_button = run("brush", {"--click", kButton});
    const auto moved_away = run("brush", {"--click", kButton, "--hover", kCanvas});
    ASSERT_TRUE(open(on_button) && open(moved_away));
    auto a = decode_image_file(on_button.picture), b = decode_image_file(moved_away.picture);
    ASSERT_TRUE(a && b && layout_is_8bit(a->layout) && a->width == b->width && a->layout == b->layout);
    const size_t ch = layout_channels(a->layout);
    size_t differing = 0;
    for (size_t y = 0; y < 400; ++y)
        for (size_t x = 0; x < 700; ++x)
            for (size_t c = 0; c < ch; ++c)
                differing += a->u8[(y * a->width + x) * ch + c] != b->u8[(y * b->width + x) * ch + c];
    EXPECT_GT(differing, 0u);
}

// In either language the top row keeps the gear and "+" buttons inside the popup: the
// size and hardness fields give up width to a longer label instead.
TEST_F(BrushPickerSnapshot, TheGearAndPlusStayInsideThePopupInBothLanguages) {
    for (const char* lang : {"en", "vi"})
        for (const char* tool : {"brush", "pencil"}) {
            SCOPED_TRACE(std::string(lang) + " " + tool);
            const auto r = test::snapshot_run_in(dir, {in.string(), "--lang", lang, "--size", "1600x1000", "--tool", tool,
                                                       "--click", kButton});
            ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
            ASSERT_TRUE(open(r));
            const auto popup = test::noted_rect(r.state, "brush_picker");
            const auto gear = test::noted_rect(r.state, "brush_picker.gear");
            const auto plus = test::noted_rect(r.state, "brush_picker.new");
            const auto size = test::noted_rect(r.state, "brush_picker.size");
            ASSERT_GE(popup[0], 0);
            ASSERT_GE(gear[0], 0);
            ASSERT_GE(plus[0], 0);
            ASSERT_GE(size[0], 0);
            // The popup's own padding stays right of the buttons.
            EXPECT_LE(gear[2] + 4, popup[2]);
            EXPECT_LE(plus[2] + 4, popup[2]);
            EXPECT_LT(size[2], gear[0]);
            if (std::string(tool) != "pencil") {
                const auto hardness = test::noted_rect(r.state, "brush_picker.hardness");
                ASSERT_GE(hardness[0], 0);
                EXPECT_LT(hardness[2], gear[0]);
            }
            // The "+" drawn whole: the ink of its right arm too, where a cut button shows
            // the dark canvas.
            EXPECT_GT(brightest(r.picture, (plus[0] + plus[2]) / 2 + 1, plus[1], plus[2], plus[3]), 0x60);
        }
}

}  // namespace
}  // namespace orvane
