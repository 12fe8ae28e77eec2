// The options bar's standard controls outlined and filled by their state in windowless
// runs: the rotate view bar's button, check box and number field with the pointer
// elsewhere, over them and held on them, the crop bar's Fill list at rest, hovered and open,
// the slice select bar's disabled button; and the note editor's field, which holds the keyboard when the editor opens, in the
// dialogs' selection blue.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

constexpr uint32_t kRest = 0x3a3a3a, kHovered = 0x6e6e6e, kPressed = 0xa0a0a0;
constexpr uint32_t kTickHovered = 0xebebeb, kTickRest = 0xc8c8c8;
constexpr uint32_t kDialogFocus = 0x4585D9;
constexpr uint32_t kOffFill = 0x161616, kOffOutline = 0x333333, kOffText = 0xb8b8b8;
constexpr uint32_t kRestFill = 0x262626, kHoveredFill = 0x3a3a3a, kPressedFill = 0x505050, kOpenFill = 0x303030,
                   kFieldFill = 0x050505;

class BarControlStates : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("bar-control-states");
        page = dir / "a.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:gray60", "PNG24:" + page.string()}).exit_code, 0);
    }
    test::SnapshotShot run(const std::string& tool, std::vector<std::string> steps) {
        std::vector<std::string> args{page.string(), "--lang", "en", "--size", "1280x800", "--tool", tool};
        args.insert(args.end(), steps.begin(), steps.end());
        test::SnapshotShot shot = test::snapshot_run(args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    std::filesystem::path dir, page;
};

TEST_F(BarControlStates, TheRotateViewBarsControlsAreOutlinedByState) {
    const test::SnapshotShot first = run("rotate_view", {});
    const struct {
        const char* control;
    } controls[] = {{"rotate_view.reset"}, {"rotate_view.all_windows"}, {"rotate_view.angle"}};
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control);
        const std::array<int, 4> r = test::noted_rect(first.state, c.control);
        ASSERT_GE(r[0], 0);
        const uint32_t x = uint32_t(r[0]), y = uint32_t((r[1] + r[3]) / 2);
        const std::string over = test::control_point(first.state, c.control);
        const struct {
            std::vector<std::string> steps;
            uint32_t outline;
            const char* state;
        } states[] = {{{"--hover", "5,795"}, kRest, "the pointer elsewhere"},
                      {{"--hover", over}, kHovered, "hovered"},
                      {{"--hover", over, "--drag-open", over + "," + over}, kPressed, "held down"}};
        for (const auto& s : states) {
            const test::FramePixels f = test::read_frame_pixels(run("rotate_view", s.steps).picture);
            EXPECT_EQ(f.at(x, y), s.outline) << s.state;
        }
    }
}

// The check box's tick: the foreground at rest once it is ticked and the pointer has
// left, the lighter one under the pointer.
TEST_F(BarControlStates, TheCheckBoxTickTakesTheForegroundOfItsState) {
    const test::SnapshotShot first = run("rotate_view", {});
    const std::array<int, 4> r = test::noted_rect(first.state, "rotate_view.all_windows");
    ASSERT_GE(r[0], 0);
    const std::string over = test::control_point(first.state, "rotate_view.all_windows");
    const uint32_t side = uint32_t(r[3] - r[1]);
    const auto ticks = [&](const test::FramePixels& f, uint32_t colour) {
        return f.count(colour, uint32_t(r[0]) + 1, uint32_t(r[1]) + 1, uint32_t(r[0]) + side - 1, uint32_t(r[3]) - 1);
    };
    const test::FramePixels away = test::read_frame_pixels(run("rotate_view", {"--click", over, "--hover", "5,795"}).picture);
    EXPECT_GT(ticks(away, kTickRest), 0u);
    EXPECT_EQ(ticks(away, kTickHovered), 0u);
    const test::FramePixels under = test::read_frame_pixels(run("rotate_view", {"--click", over, "--hover", over}).picture);
    EXPECT_GT(ticks(under, kTickHovered), 0u);
    EXPECT_EQ(ticks(under, kTickRest), 0u);
}

// The rotate view bar's button and check box take the fill of their state; its number
// field keeps the sunken fill in every one.
TEST_F(BarControlStates, TheRotateViewBarsControlsAreFilledByState) {
    const test::SnapshotShot first = run("rotate_view", {});
    const struct {
        const char* control;
        uint32_t rest, hovered, held;
    } controls[] = {{"rotate_view.reset", kRestFill, kHoveredFill, kPressedFill},
                    {"rotate_view.all_windows", kRestFill, kHoveredFill, kPressedFill},
                    {"rotate_view.angle", kFieldFill, kFieldFill, kFieldFill}};
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control);
        const std::array<int, 4> r = test::noted_rect(first.state, c.control);
        ASSERT_GE(r[0], 0);
        const std::string over = test::control_point(first.state, c.control);
        // Inside the frame's top left corner, clear of its text and the check box's tick.
        const uint32_t x = uint32_t(r[0]) + 3, y = uint32_t(r[1]) + 3;
        const struct {
            std::vector<std::string> steps;
            uint32_t fill;
            const char* state;
        } states[] = {{{"--hover", "5,795"}, c.rest, "the pointer elsewhere"},
                      {{"--hover", over}, c.hovered, "hovered"},
                      {{"--hover", over, "--drag-open", over + "," + over}, c.held, "held down"}};
        for (const auto& s : states) {
            const test::FramePixels f = test::read_frame_pixels(run("rotate_view", s.steps).picture);
            EXPECT_EQ(f.at(x, y), s.fill) << s.state << std::hex << " 0x" << f.at(x, y);
        }
    }
}

// The crop bar's Fill list: its preview and its arrow square alike in the fill of its
// state, at rest, under the pointer and with its list shown after a click.
TEST_F(BarControlStates, TheFillListIsFilledByStateAndOpen) {
    const test::SnapshotShot first = run("crop", {});
    const std::array<int, 4> r = test::noted_rect(first.state, "crop.fill");
    ASSERT_GE(r[0], 0);
    const std::string over = test::control_point(first.state, "crop.fill");
    const uint32_t square = uint32_t(r[3] - r[1]);
    const uint32_t mid = uint32_t((r[1] + r[3]) / 2);
    const struct {
        std::vector<std::string> steps;
        uint32_t fill;
        const char* state;
    } states[] = {{{"--hover", "5,795"}, kRestFill, "the pointer elsewhere"},
                  {{"--hover", over}, kHoveredFill, "hovered"},
                  {{"--click", over}, kOpenFill, "its list shown"}};
    for (const auto& s : states) {
        const test::FramePixels f = test::read_frame_pixels(run("crop", s.steps).picture);
        const uint32_t preview = f.at(uint32_t(r[2]) - square - 3, mid), arrow = f.at(uint32_t(r[2]) - 3, uint32_t(r[1]) + 3);
        EXPECT_EQ(preview, s.fill) << s.state << std::hex << " 0x" << preview;
        EXPECT_EQ(arrow, s.fill) << s.state << std::hex << " 0x" << arrow;
    }
}

// The slice select bar's "Clear" is disabled while the picture has no guides: drawn in the
// not-interactive colours, opaque (its label in full text colour, not faded into the fill),
// under the pointer too.
TEST_F(BarControlStates, ADisabledButtonShowsTheNotInteractiveColours) {
    const test::SnapshotShot first = run("slice_select", {});
    const std::array<int, 4> r = test::noted_rect(first.state, "slice_select.clear");
    ASSERT_GE(r[0], 0);
    const std::string over = test::control_point(first.state, "slice_select.clear");
    for (const std::vector<std::string>& steps : {std::vector<std::string>{"--hover", "5,795"}, {"--hover", over}}) {
        SCOPED_TRACE(steps.back());
        const test::FramePixels f = test::read_frame_pixels(run("slice_select", steps).picture);
        const uint32_t mid = uint32_t((r[1] + r[3]) / 2);
        EXPECT_EQ(f.at(uint32_t(r[0]) + 2, mid), kOffFill) << std::hex << f.at(uint32_t(r[0]) + 2, mid);
        EXPECT_EQ(f.at(uint32_t(r[0]), mid), kOffOutline) << std::hex << f.at(uint32_t(r[0]), mid);
        EXPECT_GT(f.count(kOffText, uint32_t(r[0]) + 1, uint32_t(r[1]) + 1, uint32_t(r[2]) - 1, uint32_t(r[3]) - 1), 0u);
    }
}

// The note editor opens with the keyboard in its 260-px field: the field's top and bottom
// edges are long runs of the dialogs' selection blue.
TEST_F(BarControlStates, TheNoteEditorsFieldShowsTheFocusOutline) {
    const test::SnapshotShot probe = run("note", {"--hover", "640,400"});
    const auto p = test::pointer_at(probe.state);
    ASSERT_GT(p[0], -99999);
    const test::SnapshotShot open = run("note", {"--click", "640,400"});
    ASSERT_EQ(test::text_at(open.state, "dialog"), "note");
    const test::FramePixels f = test::read_frame_pixels(open.picture);
    uint32_t long_rows = 0;
    for (uint32_t y = 0; y < f.height; ++y) {
        uint32_t run_length = 0, longest = 0;
        for (uint32_t x = 0; x < f.width; ++x) {
            run_length = f.at(x, y) == kDialogFocus ? run_length + 1 : 0;
            longest = std::max(longest, run_length);
        }
        long_rows += longest >= 240;
    }
    EXPECT_EQ(long_rows, 2u) << "the field's top and bottom edges";
}

}  // namespace
}  // namespace orvane
