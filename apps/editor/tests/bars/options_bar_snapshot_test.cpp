// The options bar as a 1280 × 800 windowless frame draws it: the home button with its
// door, the divider at x 47, the active tool's icon and chevron with the reset menu
// (which resets every tool option), and the controls chosen by the tool's id.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "support/core_document_app.h"
#include "support/frames.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// The menu bar is 20 px; the bar's 24-px row starts 4 px into the 32-px strip.
constexpr uint32_t kRowTop = 24, kRowBottom = 48, kStripBottom = 52;

test::FramePixels frame(App& app, const std::vector<std::pair<std::string, std::string>>& steps = {}) {
    return test::frame_after_steps(app, {1280.f, 800.f}, steps);
}

TEST(OptionsBarFrame, TheHouseWithItsDoorTheDividerTheToolIconAndTheDimChevron) {
    auto doc = test::core_document_app(100, 50);
    ASSERT_NE(doc.session, nullptr);
    const test::FramePixels p = frame(*doc.app);
    ASSERT_EQ(p.width, 1280u);
    // The house lies within x 8 … 40; the door is the strip's fill cut into its wall.
    EXPECT_GT(p.count(0xB8B8B8, 8, kRowTop, 40, kRowBottom), 100u);
    EXPECT_EQ(p.count(0xB8B8B8, 0, kRowTop, 8, kRowBottom) + p.count(0xB8B8B8, 40, kRowTop, 47, kRowBottom), 0u);
    EXPECT_EQ(p.at(23, 41), 0x161616u);
    EXPECT_EQ(p.at(24, 41), 0x161616u);
    EXPECT_EQ(p.at(19, 41), 0xB8B8B8u);
    EXPECT_EQ(p.at(28, 41), 0xB8B8B8u);
    // One column of #333333 from the row's top to the strip's bottom edge.
    EXPECT_EQ(p.count(0x333333, 47, kRowTop, 48, kStripBottom), size_t(kStripBottom - kRowTop));
    EXPECT_EQ(p.at(46, 36), 0x161616u);
    EXPECT_EQ(p.at(48, 36), 0x161616u);
    EXPECT_NE(p.at(47, kStripBottom), 0x333333u);
    // The move tool's icon in the button that starts at x 54.
    EXPECT_GT(p.count(0xB8B8B8, 54, kRowTop, 76, kRowBottom), 15u);
    // The chevron, 6 px from the button's right edge: a grey no brighter than #6E6E6E.
    int brightest = 0;
    for (uint32_t y = 32; y < 41; ++y)
        for (uint32_t x = 74; x < 86; ++x) {
            const uint32_t c = p.at(x, y);
            EXPECT_TRUE((c >> 16) == (c & 0xFF)) << std::hex << c;
            brightest = std::max<int>(brightest, int(c & 0xFF));
        }
    EXPECT_GT(brightest, 0x40);
    EXPECT_LE(brightest, 0x6E);
    // The separator after the tool button.
    EXPECT_EQ(p.count(0x333333, 86, kRowTop, 100, kRowBottom), size_t(kRowBottom - kRowTop));
}

TEST(OptionsBarFrame, ResetAllToolsFromTheToolButtonsMenuRestoresEveryToolOption) {
    auto doc = test::core_document_app(100, 50);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    app.tool_options.brush = {80.f, 0.5f};
    app.tool_options.paint = {0.25f, 0.5f};
    app.tool_options.tolerance = 100.f;
    app.tool_options.feather = 12.f;
    app.tool_options.gradient_kind = 3;
    app.tool_options.contiguous = false;
    app.tool_options.auto_select = true;
    app.set_active_tool("brush");
    app.tools.foreground = {1.f, 0.f, 0.f};
    // The menu opens at the pointer: the disabled name, a separator, Reset Tool, Reset All Tools.
    frame(app, {{"click", "70,36"}, {"click", "125,101"}});
    const ToolOptions fresh = default_tool_options();
    EXPECT_EQ(app.tool_options.brush, fresh.brush);
    EXPECT_EQ(app.tool_options.paint, fresh.paint);
    EXPECT_EQ(app.tool_options.tolerance, fresh.tolerance);
    EXPECT_EQ(app.tool_options.feather, 0.f);
    EXPECT_EQ(app.tool_options.gradient_kind, 0);
    EXPECT_TRUE(app.tool_options.contiguous);
    EXPECT_FALSE(app.tool_options.auto_select);
    // The tool and the colours stay.
    EXPECT_EQ(app.tools.tool, "brush");
    EXPECT_EQ(app.tools.foreground, (std::array<float, 3>{1.f, 0.f, 0.f}));
}

TEST(OptionsBarFrame, TheMenusFirstEntryIsTheToolsNameAndCannotBeChosen) {
    auto doc = test::core_document_app(100, 50);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    app.tool_options.brush = {80.f, 0.5f};
    const test::FramePixels open = frame(app, {{"click", "70,36"}});
    // "Move Tool" in the dimmed text of a disabled entry, "Reset Tool" in the menu's bright text.
    const auto brightest = [&](uint32_t y0, uint32_t y1) {
        uint32_t most = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = 76; x < 180; ++x) most = std::max(most, open.at(x, y) & 0xFF);
        return most;
    };
    EXPECT_GT(brightest(40, 62), 0x80u);
    EXPECT_LT(brightest(40, 62), 0xB0u);
    EXPECT_EQ(brightest(72, 92), 0xE8u);
    frame(app, {{"click", "70,36"}, {"click", "110,51"}});
    EXPECT_EQ(app.tool_options.brush[0], 80.f);
}

TEST(OptionsBarFrame, TheToolsIdChoosesItsControls) {
    auto doc = test::core_document_app(100, 50);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    // Zoom and hand: "100%" and "Fit Screen".
    app.set_active_tool("hand");
    app.active_view()->zoom = 3.f;
    frame(app, {{"click", "124,36"}});
    EXPECT_EQ(app.active_view()->zoom, 1.f);
    // A tool without controls shows its name after the separator; the note tool its own
    // row ("Show Notes" and the hint), reaching well past where a name would end.
    app.set_active_tool("rectangle");
    const test::FramePixels named = frame(app);
    EXPECT_GT(named.count_brighter(0x80, 100, kRowTop, 300, kRowBottom), 60u);
    EXPECT_EQ(named.count_brighter(0x40, 400, kRowTop, 1100, kRowBottom), 0u);
    app.set_active_tool("note");
    const test::FramePixels note = frame(app);
    EXPECT_GT(note.count_brighter(0x60, 400, kRowTop, 1100, kRowBottom), 60u);
}

// Items shorter than the row (the quick selection's mode buttons, the gradient preview)
// sit at its vertical centre, like the frames beside them.
TEST(OptionsBarFrame, ShortItemsSitCentredInTheRow) {
    auto doc = test::core_document_app(100, 50);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    struct Case {
        const char* tool;
        uint32_t height;
    };
    for (const Case c : {Case{"quick_select", 20}, Case{"gradient", 18}}) {
        app.set_active_tool(c.tool);
        const test::FramePixels p = frame(app);
        // The first item after the separator that follows the tool button.
        uint32_t x = 92;
        while (x < 200 && p.at(x, 36) != 0x333333u) ++x;
        while (x < 200 && (p.at(x, 36) == 0x333333u || p.at(x, 36) == 0x161616u)) ++x;
        ASSERT_LT(x, 200u) << c.tool;
        x += 3;
        uint32_t top = kRowTop - 3, bottom = kStripBottom;  // below the menu bar
        while (top < kStripBottom && p.at(x, top) == 0x161616u) ++top;
        while (bottom > top && p.at(x, bottom - 1) == 0x161616u) --bottom;
        EXPECT_EQ(bottom - top, c.height) << c.tool;
        EXPECT_EQ(top - kRowTop, kRowBottom - bottom) << c.tool;
    }
}

}  // namespace
}  // namespace orvane
