// The headings the dialogs set in strong text and the lines they set in small text, in
// windowless 1280 × 800 runs: each noted line is as wide as its text in the interface's
// bold face at the body size (strong), or as high as one line of the small size (10 px
// against the body's 12.5) and as wide as the text at that size (small), measured with
// the same fonts here.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/gui_context.h"
#include "support/snapshot_shot.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "ui/fonts.h"
#include "ui/text_styles.h"

namespace orvane {
namespace {

// Chooses what expect_lines measures: Strong checks the width alone, Small the height as well.
enum class Style { Strong, Small };

// One text measured in each face and size, so that a noted rectangle can be held against the right
// one and told from the others.
struct Widths {
    float regular = 0.f, bold = 0.f, small = 0.f;
    float small_line = 0.f, body_line = 0.f;  // line heights
};

// The order matters: the fonts go into the current ImGui context, and the atlas must be built
// before glyph widths can be read. The fonts end with the local context, so only numbers leave the
// function.
Widths widths_of(const std::string& text) {
    test::GuiContext gui;
    ui::install_interface_fonts();
    ImGui::GetIO().Fonts->Build();
    ImFont* regular = ImGui::GetIO().FontDefault;
    ImFont* bold = ui::bold_font();
    const char* s = text.c_str();
    // Filled by position, so this must follow the order of the fields in Widths. FLT_MAX and 0
    // mean no width limit and no wrapping: each text is measured as one line.
    return {regular->CalcTextSizeA(regular->FontSize, FLT_MAX, 0.f, s).x,
            bold->CalcTextSizeA(bold->FontSize, FLT_MAX, 0.f, s).x,
            regular->CalcTextSizeA(ui::small_text_size(), FLT_MAX, 0.f, s).x, ui::small_text_size(), regular->FontSize};
}

struct Line {
    const char* name;  // the noted rectangle
    // Only its measure is compared with the frame, so it has to be the text the dialog draws, in
    // the language the run asks for.
    const char* text;
    Style style;
};

// Returns void because the ASSERT macros need it; a fatal failure leaves this function, not the
// test that called it.
void expect_lines(const test::SnapshotShot& shot, const std::vector<Line>& lines) {
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    for (const Line& l : lines) {
        // Left, top, right, bottom in pixels; -1 in the first place stands for a name that was not
        // noted.
        const std::array<int, 4> r = test::noted_rect(shot.state, l.name);
        ASSERT_NE(r[0], -1) << l.name << " is noted";
        const Widths w = widths_of(l.text);
        const int width = r[2] - r[0], height = r[3] - r[1];
        if (l.style == Style::Strong) {
            // Makes the next check mean something: with the faces more than 3 px apart and 1 px
            // allowed, a line in the regular face misses by more than 2 px.
            ASSERT_GT(w.bold - w.regular, 3.f) << l.text << ": the faces tell apart";
            EXPECT_NEAR(width, w.bold, 1.0) << l.name << " in the bold face (regular: " << w.regular << ")";
        } else {
            // With a small size of 10, heights from 9 to 11 pass; a body line of 12.5 or two small
            // lines do not.
            EXPECT_NEAR(height, w.small_line, 1.0) << l.name << " is one small line";
            EXPECT_LT(w.small_line, w.body_line) << "smaller than the body";
            EXPECT_NEAR(width, w.small, 1.0) << l.name << " at the small size";
        }
    }
}

class TextStylesFrame : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::scratch_folder("text-styles-frame");
        picture = dir / "in.png";
        // The PNG24: prefix makes ImageMagick write plain 8-bit RGB. A fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_EQ(test::run_tool({"convert", "-size", "600x400", "gradient:red-blue", "PNG24:" + picture.string()}).exit_code,
                  0);
    }
    test::SnapshotShot run(const std::vector<std::string>& steps) {
        // The language is fixed because the expected widths are those of English texts; the steps
        // of each test follow these shared arguments.
        std::vector<std::string> args = {picture.string(), "--lang", "en", "--size", "1280x800"};
        args.insert(args.end(), steps.begin(), steps.end());
        return test::snapshot_run_in(dir, args);
    }
    std::filesystem::path dir, picture;
};

TEST_F(TextStylesFrame, LensCorrectionsHeadingsAreStrongAndItsCreditSmall) {
    expect_lines(run({"--then-action", "filter.lens_correction"}),
                 {{"lens.heading.correction", "Correction", Style::Strong},
                  {"lens.heading.search", "Search Criteria", Style::Strong},
                  {"lens.heading.profiles", "Lens Profiles", Style::Strong},
                  {"lens.credit", "Lens profiles: lensfun database, CC BY-SA 3.0", Style::Small}});
}

TEST_F(TextStylesFrame, SelectAndMasksOutputSettingsHeadingIsStrong) {
    // select.all comes first, so a selection exists when the second command runs.
    expect_lines(run({"--then-action", "select.all", "--then-action", "select.select_and_mask"}),
                 {{"sam.heading.output", "Output Settings", Style::Strong}});
}

TEST_F(TextStylesFrame, TheLiquifyBarsNameIsStrongInTheMainTextColour) {
    const test::SnapshotShot shot = run({"--then-action", "filter.liquify"});
    expect_lines(shot, {{"liquify.label", "Liquify", Style::Strong}});
    const std::array<int, 4> r = test::noted_rect(shot.state, "liquify.label");
    const test::FramePixels f = test::read_frame_pixels(shot.picture);
    // Glyph edges blend with the bar behind them, so only fully covered pixels show the text's own
    // colour. The largest value of the lowest byte over the rectangle finds them, provided the bar
    // is darker than the text.
    uint32_t brightest = 0;
    for (int y = r[1]; y < r[3]; ++y)
        for (int x = r[0]; x < r[2]; ++x) brightest = std::max(brightest, f.at(uint32_t(x), uint32_t(y)) & 0xFF);
    // An exact match, so a brighter text such as white (0xFF) fails just as a dimmer one does.
    EXPECT_EQ(brightest, 0xD6u) << "the glyphs' full ink is #D6D6D6";
}

}  // namespace
}  // namespace orvane
