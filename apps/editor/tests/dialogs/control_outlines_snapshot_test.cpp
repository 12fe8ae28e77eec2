// The outlines of a dialog's standard controls by state, in windowless frames: #6B6B6B at
// rest and while pressed or open, #8C8C8C under the pointer, #4585D9 around the text field
// that holds the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

constexpr uint32_t kRest = 0x6B6B6B, kHovered = 0x8C8C8C, kFocused = 0x4585D9, kControlFill = 0x454545;

// The widest control filled in the controls' grey: a row of its fill below the rounded
// corners, the fill's left and right ends on it (the outline lies one pixel outside them)
// and the fill's top row (the outline's top edge lies one row above it).
struct FillRow {
    uint32_t y = 0, left = 0, right = 0, top = 0;
};
std::optional<FillRow> widest_control(const test::FramePixels& f, uint32_t min_width) {
    std::optional<FillRow> best;
    for (uint32_t y = 0; y < f.height; ++y)
        for (uint32_t x = 0; x < f.width;) {
            if (f.at(x, y) != kControlFill) {
                ++x;
                continue;
            }
            uint32_t end = x;
            while (end < f.width && f.at(end, y) == kControlFill) ++end;
            if (end - x >= min_width && (!best || end - x > best->right - best->left)) best = FillRow{y, x, end};
            x = end;
        }
    if (best) {
        const uint32_t middle = (best->left + best->right) / 2;
        best->top = best->y;
        while (best->top > 0 && f.at(middle, best->top - 1) == kControlFill) --best->top;
    }
    return best;
}

class ControlOutlinesSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("control-outlines");
        text_picture = dir / "words.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "480x90", "xc:white", "-font", std::string(kDejaVu) + "/DejaVuSerif.ttf",
                                  "-pointsize", "40", "-fill", "black", "-annotate", "+16+60", "Quick brown fox",
                                  "PNG24:" + text_picture.string()})
                      .exit_code,
                  0);
    }
    // The Match Font dialog over the picture, then the steps.
    test::SnapshotShot match_font(std::vector<std::string> steps) {
        std::vector<std::string> args{text_picture.string(), "--lang",        "en", "--then-action", "select.all",
                                      "--then-action",       "type.match_font"};
        args.insert(args.end(), steps.begin(), steps.end());
        return test::snapshot_run(args);
    }

    static constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu";
    test::ScopedEnv fonts{"ORVANE_FONT_DIR", kDejaVu};
    test::ScopedEnv reading{"ORVANE_TEST_OCR", "Quick brown fox"};
    std::filesystem::path dir, text_picture;
};

// The Match Font list's outline (the 300-px combo box, its only standard control): the
// rest colour, the hovered colour under the pointer, and the rest colour again while the
// list is held open under it.
TEST_F(ControlOutlinesSnapshot, AComboBoxIsOutlinedByItsState) {
    const auto rest = match_font({});
    ASSERT_EQ(rest.run.exit_code, 0) << rest.run.err;
    ASSERT_EQ(test::text_at(rest.state, "dialog"), "match_font");
    const test::FramePixels at_rest = test::read_frame_pixels(rest.picture);
    const std::optional<FillRow> combo = widest_control(at_rest, 280);
    ASSERT_TRUE(combo);
    // The straight parts of the left and right edges, below the rounded corners: the first
    // pixels that are not fill, walking out from just inside the fill.
    const uint32_t mid_y = combo->top + 8;
    uint32_t edge_x = combo->left + 1, right_x = combo->right - 2;
    while (edge_x > 0 && at_rest.at(edge_x, mid_y) == kControlFill) --edge_x;
    while (right_x + 1 < at_rest.width && at_rest.at(right_x, mid_y) == kControlFill) ++right_x;
    const std::string centre = std::to_string((combo->left + combo->right) / 2) + "," + std::to_string(mid_y);
    const struct {
        std::vector<std::string> steps;
        uint32_t outline;
        const char* state;
    } cases[] = {{{}, kRest, "at rest"},
                 {{"--hover", centre}, kHovered, "hovered"},
                 {{"--hover", "5,895"}, kRest, "the pointer elsewhere"},
                 {{"--click", centre, "--hover", centre}, kRest, "open"}};
    for (const auto& c : cases) {
        const auto r = match_font(c.steps);
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        const test::FramePixels f = test::read_frame_pixels(r.picture);
        EXPECT_EQ(f.at(edge_x, mid_y), c.outline) << c.state;
        EXPECT_EQ(f.at(right_x, mid_y), c.outline) << c.state << ": the right edge";
        // The top edge, past the corners, wholly in the one colour.
        EXPECT_EQ(f.count(c.outline, combo->left + 4, combo->top - 1, combo->right - 4, combo->top),
                  size_t(combo->right - combo->left - 8))
            << c.state;
    }
}

// The Find Layers prompt's empty name field takes the keyboard when it opens: its outline
// is the selection outline, all round; a dialog without a text field shows none.
TEST_F(ControlOutlinesSnapshot, TheTextFieldHoldingTheKeyboardIsOutlinedInTheSelectionBlue) {
    const auto prompt = test::snapshot_run({text_picture.string(), "--lang", "en", "--then-action", "select.find_layers"});
    ASSERT_EQ(prompt.run.exit_code, 0) << prompt.run.err;
    const test::FramePixels f = test::read_frame_pixels(prompt.picture);
    // The 220-px field's top and bottom edges, past their rounded corners, are runs of the
    // blue; its sides are blue columns as tall as the field's straight part.
    uint32_t longest = 0, rows = 0;
    for (uint32_t y = 0; y < f.height; ++y) {
        uint32_t run = 0, row_longest = 0;
        for (uint32_t x = 0; x < f.width; ++x) {
            run = f.at(x, y) == kFocused ? run + 1 : 0;
            row_longest = std::max(row_longest, run);
        }
        longest = std::max(longest, row_longest);
        rows += row_longest >= 200;
    }
    EXPECT_GE(longest, 210u);
    EXPECT_EQ(rows, 2u) << "the top and the bottom edge";
    EXPECT_GE(f.count(kFocused, 0, 0, f.width, f.height), 2u * 210u + 2u * 12u) << "and both sides";

    const auto combo_only = match_font({});
    const test::FramePixels m = test::read_frame_pixels(combo_only.picture);
    EXPECT_EQ(m.count(kFocused, 0, 0, m.width, m.height), 0u);
}

}  // namespace
}  // namespace orvane
