// The colour chips reach the document's own operations: windowless runs on a grey page
// where X swaps the colours to white over black, then a tool or command that takes the
// foreground or the background colour from the document's session paints with them, in
// the exported picture and in the drawn frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "io/flat/image_decode.h"
#include "support/calibrated_page_runs.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

class SessionColours : public test::CalibratedPageRuns {
protected:
    void SetUp() override {
        open_white_page("session-colours", 200, 150);
        // The same size in grey, so that both colours show.
        ASSERT_EQ(test::run_tool({"convert", "-size", "200x150", "xc:#808080", "PNG24:" + in.string()}).exit_code, 0);
    }

    // 0xRRGGBB of an exported picture's pixel; 0xFF000000 when it cannot be read.
    static uint32_t exported_at(const std::filesystem::path& png, int x, int y) {
        auto decoded = decode_image_file(png);
        if (!decoded || !layout_is_8bit(decoded->layout) || x >= int(decoded->width) || y >= int(decoded->height))
            return 0xFF000000u;
        const uint8_t* p = &decoded->u8[(size_t(y) * decoded->width + size_t(x)) * layout_channels(decoded->layout)];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

struct ColourCase {
    const char* name;
    std::vector<std::string> steps;  // after X; "@x,y" is a document point, "@x,y-x,y" a segment
    Names undo;
    int x, y;        // a document pixel the operation painted
    uint32_t colour;  // what it holds afterwards
    bool whole_page = false;  // the operation covers every pixel
};

TEST_F(SessionColours, ToolsAndCommandsPaintWithTheChosenColours) {
    const std::vector<ColourCase> cases = {
        // Erasing the Background paints the background colour, black after the swap.
        {"eraser", {"--then-tool", "eraser", "--drag", "@30,75-170,75"}, {"Eraser"}, 100, 75, 0x000000},
        // Clear on the Background fills the selection with the background colour.
        {"clear", {"--then-tool", "marquee_rect", "--drag", "@50,40-150,110", "--key", "Delete"}, {"Select", "Clear"},
         100, 75, 0x000000},
        // Stroke draws its band in the foreground colour, white after the swap.
        {"stroke", {"--then-tool", "marquee_rect", "--drag", "@50,40-150,110", "--then-action", "edit.stroke", "--key",
                    "Return"},
         {"Select", "Stroke"}, 50, 75, 0xFFFFFF},
        // Alt+Backspace fills with the foreground colour, Ctrl+Backspace with the background.
        {"fill foreground", {"--key", "Backspace,a"}, {"Fill"}, 100, 75, 0xFFFFFF, true},
        {"fill background", {"--key", "Backspace,c"}, {"Fill"}, 100, 75, 0x000000, true},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = dir / (std::string(c.name) + ".png");
        std::vector<std::string> steps{"--key", "X"};
        for (const std::string& s : c.steps) {
            if (!s.starts_with("@")) {
                steps.push_back(s);
                continue;
            }
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            if (std::sscanf(s.c_str(), "@%d,%d-%d,%d", &x0, &y0, &x1, &y1) == 4) steps.push_back(segment(x0, y0, x1, y1));
            else if (std::sscanf(s.c_str(), "@%d,%d", &x0, &y0) == 2) steps.push_back(at(x0, y0));
        }
        steps.insert(steps.end(), {"--export", out.string()});
        const auto r = run(steps);
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(test::strings_at(r.state, "undo"), c.undo);
        EXPECT_EQ(exported_at(out, c.x, c.y), c.colour);
        EXPECT_EQ(exported_at(out, 5, 5), c.whole_page ? c.colour : 0x808080u);
        // The frame shows the document at zoom 1 from the calibrated origin.
        const test::FramePixels frame = test::read_frame_pixels(r.picture);
        EXPECT_EQ(frame.at(uint32_t(origin[0] + c.x), uint32_t(origin[1] + c.y)), c.colour);
    }
}

}  // namespace
}  // namespace orvane
