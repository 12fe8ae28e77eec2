// The properties group's Libraries tab as the frame shows it: 24 px of space, then
// "Coming soon" in the dimmed grey.
#include <gtest/gtest.h>

#include <array>

#include "support/core_document_app.h"
#include "support/frames.h"
#include "ui/control_rects.h"

namespace orvane {
namespace {

TEST(LibrariesPanel, ShowsComingSoonInTheDimmedGreyBelowItsGap) {
    auto made = test::core_document_app(40, 30, "en");
    ASSERT_NE(made.session, nullptr);
    App& app = *made.app;
    app.layout.props_tab = 2;
    const test::FramePixels f = test::frame_after_steps(app, {1280.f, 800.f}, {});
    std::array<float, 4> text{-1, -1, -1, -1};
    for (const NamedControlRect& r : control_rects())
        if (r.name == "libraries.coming_soon") text = r.rect;
    ASSERT_GE(text[0], 0.f) << "the line is drawn";
    const uint32_t x0 = uint32_t(text[0]), y0 = uint32_t(text[1]), x1 = uint32_t(text[2]), y1 = uint32_t(text[3]);
    // The text in #6E6E6E: its full-coverage pixels that grey, nothing brighter.
    EXPECT_GT(f.count(0x6E6E6E, x0, y0, x1 + 1, y1 + 1), 3u);
    EXPECT_EQ(f.count_brighter(0x6F, x0, y0, x1 + 1, y1 + 1), 0u);
    // The 24 px above the line hold nothing but the dock's fill.
    EXPECT_EQ(f.count(0x161616, x0, y0 - 24, x1, y0), size_t(x1 - x0) * 24u);
}

}  // namespace
}  // namespace orvane
