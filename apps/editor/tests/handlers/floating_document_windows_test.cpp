// Floating document windows as the frames draw them: the title with the zoom, the first
// size taken from the document area, and the close button that docks the document back
// as the active tab in the Tabs arrangement.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "support/core_document_app.h"
#include "support/frames.h"

namespace orvane {
namespace {

using Steps = std::vector<std::pair<std::string, std::string>>;

test::FramePixels frame(App& app, const Steps& steps = {}) { return test::frame_after_steps(app, {1280.f, 800.f}, steps); }

TEST(FloatingDocumentWindows, TheCloseButtonDocksTheDocumentBackAsTheActiveTab) {
    auto doc = test::core_document_app(400, 300);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    const uint64_t id = app.active_view()->view_id;
    // At 1280 × 800 Float puts the window at (128, 107), 80 and 30 points into the
    // document area, with a first size of 640 × 440 from that area; its close button ends
    // the title bar. The float and the click share one run, as the window's place is the
    // toolkit's memory.
    frame(app, {{"then-action", "window.arrange.float"}});
    ASSERT_EQ(app.layout.floating_views, std::vector<uint64_t>{id});
    EXPECT_EQ(app.layout.floating_positions.at(id), (std::array<float, 2>{128.f, 107.f}));
    app.layout.floating_views.clear();
    app.layout.floating_positions.clear();
    app.layout.floating_placed.clear();
    frame(app, {{"then-action", "window.arrange.float"}, {"click", "753,116"}});
    EXPECT_TRUE(app.layout.floating_views.empty());
    EXPECT_EQ(app.layout.arrangement, Arrangement::Tabs);
    EXPECT_EQ(app.active_view()->view_id, id);
}

}  // namespace
}  // namespace orvane
