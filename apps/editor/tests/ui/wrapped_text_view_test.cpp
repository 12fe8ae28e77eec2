// The wrapped lines of a long text: laid out a share at a time they come out as in one
// go; every line fits its width, the scroll bar's width is left free once the lines are
// taller than the view, and a character never splits across lines.
#include "ui/wrapped_text_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/gui_context.h"

namespace orvane {
namespace {

constexpr float kTall = 1e6f;  // a view every text fits in

// Reads the current toolkit context, so a test needs its GuiContext alive before it calls this or
// either helper below.
ImFont* font() { return ImGui::GetIO().Fonts->Fonts[0]; }

struct Laid {
    std::vector<std::string> lines;
    std::vector<size_t> offsets;  // where each line starts in the text
    int calls = 0;                // lay_out calls until done
};

// Calls one WrappedTextLines with the same arguments until it reports done, each call taking at
// most its share of the work. The cap on calls turns a layout that never finishes into a failed
// comparison instead of a hang.
Laid lay_out(const std::string& text, float width, float max_height, size_t budget) {
    ui::WrappedTextLines lines;
    Laid out;
    bool done = false;
    while (!done && out.calls < 100000) {
        done = lines.lay_out(text, font(), font()->FontSize, width, max_height, budget);
        ++out.calls;
    }
    for (size_t i = 0; i < lines.line_count(); ++i) {
        // Copied into strings, so the result can be compared after `lines` is gone.
        out.lines.emplace_back(lines.line(i));
        // Measured from the first line's data, so it is a position in the text only while that
        // line starts at the text's first byte.
        out.offsets.push_back(size_t(lines.line(i).data() - lines.line(0).data()));
    }
    return out;
}

float width_of(const std::string& line) {
    // A wrap width of 0 turns wrapping off, so the line is measured as one row.
    return font()->CalcTextSizeA(font()->FontSize, 1e9f, 0.f, line.data(), line.data() + line.size()).x;
}

// Holds the cases a wrap can get wrong: an empty paragraph, a run of blanks, a word wider than the
// line, letters of several bytes and a newline at the end.
const std::string kNote =
    "Faster brushes and steadier strokes.\n\nThe layers panel keeps its place;   a word "
    "Pneumonoultramicroscopicsilicovolcanoconiosis-longer-than-any-line-is-broken-inside itself.\n"
    "Tiếng Việt: phím tắt mới.\n";

TEST(WrappedTextView, AShareAtATimeGivesTheLinesOfOneGo) {
    test::GuiContext gui;
    const Laid whole = lay_out(kNote, 180.f, kTall, SIZE_MAX);
    EXPECT_EQ(whole.calls, 1);
    for (size_t budget : {size_t(1), size_t(7), size_t(64)}) {
        const Laid shared = lay_out(kNote, 180.f, kTall, budget);
        EXPECT_EQ(shared.lines, whole.lines) << budget;
        EXPECT_EQ(shared.offsets, whole.offsets) << budget;
        EXPECT_GT(shared.calls, 1) << budget;
    }
}

TEST(WrappedTextView, LinesFitTheirWidthKeepTheTextsOrderAndStartOnNoBlank) {
    test::GuiContext gui;
    const Laid laid = lay_out(kNote, 180.f, kTall, SIZE_MAX);
    ASSERT_GT(laid.lines.size(), 6u);
    size_t empty = 0;
    for (size_t i = 0; i < laid.lines.size(); ++i) {
        // The first paragraph is 36 bytes long, so its newline is at 36 and the empty line starts
        // at 37, on the second newline.
        if (laid.lines[i].empty()) {
            ++empty;
            EXPECT_EQ(laid.offsets[i], kNote.find("\n\n") + 1) << "the empty paragraph is an empty line";
        }
        EXPECT_LE(width_of(laid.lines[i]), 180.f) << laid.lines[i];
        EXPECT_EQ(kNote.compare(laid.offsets[i], laid.lines[i].size(), laid.lines[i]), 0) << i;
        if (i > 0) {
            // At least, not equal: blanks and newlines at a break may belong to no line, but no
            // two lines may overlap.
            EXPECT_GE(laid.offsets[i], laid.offsets[i - 1] + laid.lines[i - 1].size());
        }
        if (!laid.lines[i].empty()) {
            EXPECT_NE(laid.lines[i][0], ' ') << i;
        }
    }
    // The newline that ends the text adds no empty line of its own.
    EXPECT_EQ(empty, 1u);
    EXPECT_TRUE(laid.lines.back().ends_with("mới.")) << laid.lines.back();
}

TEST(WrappedTextView, LinesTallerThanTheViewLeaveTheScrollBarsWidthFree) {
    test::GuiContext gui;
    // With no blank to break at, lines fill up to the last letter that fits, so the first line's
    // width shows which limit was used.
    const std::string xs(400, 'x');
    const float width = 200.f, bar = ImGui::GetStyle().ScrollbarSize;
    const Laid fits = lay_out(xs, width, kTall, SIZE_MAX);
    const Laid scrolls = lay_out(xs, width, 3.f * font()->FontSize, SIZE_MAX);
    EXPECT_GT(width_of(fits.lines[0]), width - bar);
    EXPECT_LE(width_of(fits.lines[0]), width);
    EXPECT_LE(width_of(scrolls.lines[0]), width - bar);
    // Decided within the first lines, whatever the share.
    EXPECT_EQ(lay_out(xs, width, 3.f * font()->FontSize, 5).lines, scrolls.lines);
}

TEST(WrappedTextView, ACharacterWiderThanTheLineTakesALineOfItsOwn) {
    test::GuiContext gui;
    const Laid laid = lay_out("éé€", 1.f, kTall, SIZE_MAX);
    // Each line takes at least one whole character even when it is too wide, otherwise the layout
    // could not advance.
    EXPECT_EQ(laid.lines, (std::vector<std::string>{"é", "é", "€"}));
}

TEST(WrappedTextView, AnotherTextIsLaidOutAfresh) {
    test::GuiContext gui;
    ui::WrappedTextLines lines;
    ASSERT_TRUE(lines.lay_out(kNote, font(), font()->FontSize, 180.f, kTall, SIZE_MAX));
    // Only the text differs from the call before, so the change of text alone must discard the
    // earlier lines.
    ASSERT_TRUE(lines.lay_out("Two\nlines", font(), font()->FontSize, 180.f, kTall, SIZE_MAX));
    ASSERT_EQ(lines.line_count(), 2u);
    EXPECT_EQ(lines.line(0), "Two");
    EXPECT_EQ(lines.line(1), "lines");
}

}  // namespace
}  // namespace orvane
