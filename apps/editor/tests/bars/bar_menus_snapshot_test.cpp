// The three icons at the options bar's right end in a 1280 × 800 windowless frame: the
// Help icon answers a click with nothing, the Search menu finds commands whatever the
// case of the query, at most 12, and a pick runs the command and empties the query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "handlers/command_palette.h"
#include "support/core_document_app.h"
#include "support/frames.h"

namespace orvane {
namespace {

// The 102-px area starts 110 px before the right edge: Workspace at 1170, Help at 1204,
// Search at 1238, each 26 × 24 in the row from y 24, 8 px apart.
const std::string kHelp = "1217,36", kSearch = "1251,36";

std::vector<std::string> ids(const std::vector<ui::SearchResult>& results) {
    std::vector<std::string> out;
    for (const auto& r : results) out.push_back(r.id);
    return out;
}

TEST(BarMenus, TheSearchIgnoresCaseAndShowsAtMostTwelve) {
    auto doc = test::core_document_app(100, 50, "en");
    ASSERT_NE(doc.session, nullptr);
    const test::FramePixels p = test::frame_after_steps(*doc.app, {1280.f, 800.f}, {{"click", kSearch}, {"type", "BLUR"}});
    // The menu lists them under its field (it spans x 942 … 1280, y 37 … 275).
    EXPECT_GT(p.count_brighter(0xC0, 944, 70, 1280, 275), 1000u);
    // The menus are marked available once the first frame ran.
    const auto upper = ui::search_commands(*doc.app, "BLUR"), lower = ui::search_commands(*doc.app, "blur");
    EXPECT_EQ(ids(upper), ids(lower));
    ASSERT_EQ(upper.size(), 12u);
    EXPECT_EQ(upper.front().path, "Filter \u203A Blur \u203A Blur");
}

TEST(BarMenus, APickRunsTheCommandAndEmptiesTheQuery) {
    auto doc = test::core_document_app(100, 50, "en");
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    // "Invert" has one result; Enter picks the first.
    test::frame_after_steps(app, {1280.f, 800.f}, {{"click", kSearch}, {"type", "Invert"}, {"key", "Enter"}});
    EXPECT_EQ(app.menu.command_search, "");
    EXPECT_EQ(doc.session->history.undo_count(), 1u);
}

TEST(BarMenus, TheHelpIconDoesNothingWhenClicked) {
    auto doc = test::core_document_app(100, 50, "en");
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    const test::FramePixels still = test::frame_after_steps(app, {1280.f, 800.f}, {{"hover", kHelp}});
    const test::FramePixels clicked = test::frame_after_steps(app, {1280.f, 800.f}, {{"click", kHelp}});
    EXPECT_TRUE(app.input.pending_commands.empty());
    EXPECT_TRUE(app.dialogs.empty());
    // No menu opens under it: the frame is the hovered one (its tooltip included).
    EXPECT_EQ(clicked.rgba, still.rgba);
}

}  // namespace
}  // namespace orvane
