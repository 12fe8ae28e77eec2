// The status bar's texts: the zoom, the size and resolution.
#include <gtest/gtest.h>

#include "bars/status_bar.h"

namespace orvane {
namespace {

// The zoom is a factor, shown as a percentage. 2.00001 gives 200.001, close enough to a whole
// number to print as 200%, while 12.5 keeps both decimals.
TEST(StatusBar, ZoomIsWholeNearAWholeNumberElseTwoDecimals) {
    struct Case {
        float zoom;
        const char* text;
    };
    for (const Case& c : {Case{0.6667f, "66.67%"}, Case{2.00001f, "200%"}, Case{0.125f, "12.50%"}, Case{1.f, "100%"},
                          Case{0.33333f, "33.33%"}, Case{16.f, "1600%"}})
        EXPECT_EQ(status_zoom_text(c.zoom), c.text) << c.zoom;
}

TEST(StatusBar, SizeAndResolution) {
    struct Case {
        std::map<std::string, std::string> info;
        const char* text;
    };
    // The resolution is rounded, with a half going up: 150.5 shows 151. The text must be a number
    // to its end, so "96x" falls back to 72 like a missing entry instead of yielding 96.
    for (const Case& c : {Case{{}, "400 px x 300 px (72 ppi)"}, Case{{{"resolution", "299.6"}}, "400 px x 300 px (300 ppi)"},
                          Case{{{"resolution", "150.5"}}, "400 px x 300 px (151 ppi)"},
                          Case{{{"resolution", "dpi"}}, "400 px x 300 px (72 ppi)"},
                          Case{{{"resolution", "96x"}}, "400 px x 300 px (72 ppi)"}})
        EXPECT_EQ(status_size_text(400, 300, c.info), c.text);
}

}  // namespace
}  // namespace orvane
