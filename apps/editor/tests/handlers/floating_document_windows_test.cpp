// Floating document windows as the frames draw them: the title with the zoom, the first
// size taken from the document area, and the close button that docks the document back
// as the active tab in the Tabs arrangement.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/app.h"
#include "handlers/floating_window_geometry.h"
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
    // Float puts the window 80 and 30 points into the document area, at the size the
    // area gives (not the screen's), and takes the asked-for place once.
    frame(app, {{"then-action", "window.arrange.float"}});
    ASSERT_EQ(app.layout.floating_views, std::vector<uint64_t>{id});
    ASSERT_TRUE(app.layout.document_area.has_value());
    const std::array<float, 4> area = *app.layout.document_area;
    const std::array<float, 2> size = ui::default_floating_window_size(area[2] - area[0], area[3] - area[1]);
    ASSERT_EQ(app.layout.floating_window_rects.count(id), 1u);
    const std::array<float, 4> body = app.layout.floating_window_rects.at(id);
    EXPECT_EQ(body[0], area[0] + 80.f);
    EXPECT_EQ(body[2] - body[0], size[0]);
    EXPECT_GT(body[1], area[1] + 30.f);  // below the title bar
    EXPECT_EQ(body[3] - (area[1] + 30.f), size[1]);
    EXPECT_TRUE(app.layout.floating_positions.empty()) << "the place asked for outlived its frame";
    // The close button ends the title bar. The float and the click share one run, as the
    // window's place is the toolkit's memory.
    app.layout.floating_views.clear();
    const std::string close = std::to_string(int(body[2]) - 13) + "," + std::to_string(int(body[1]) - 9);
    frame(app, {{"then-action", "window.arrange.float"}, {"click", close}});
    EXPECT_TRUE(app.layout.floating_views.empty());
    EXPECT_TRUE(app.layout.floating_window_rects.empty());
    EXPECT_EQ(app.layout.arrangement, Arrangement::Tabs);
    EXPECT_EQ(app.active_view()->view_id, id);
    EXPECT_FALSE(app.active_view()->needs_fit) << "docked back without a fit to the tab area";
}

TEST(FloatingDocumentWindows, APressOnTheBorderPaintsNothingAndOneInsideTheBodyPaints) {
    auto doc = test::core_document_app(400, 300);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    const uint64_t id = app.active_view()->view_id;
    frame(app, {{"then-action", "window.arrange.float"}});
    ASSERT_EQ(app.layout.floating_window_rects.count(id), 1u);
    const std::array<float, 4> body = app.layout.floating_window_rects.at(id);
    const auto at = [](float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); };
    const float mid_x = (body[0] + body[2]) / 2.f, mid_y = (body[1] + body[3]) / 2.f;
    // Each case floats the window afresh at the same place, then drags with the brush.
    const struct {
        const char* what;
        std::string from, to;
        size_t steps;
    } cases[] = {
        {"from just above the bottom edge", at(mid_x, body[3] - 2.f), at(mid_x, body[3] + 60.f), 0},
        {"from just inside the left edge", at(body[0] + 2.f, mid_y), at(body[0] - 60.f, mid_y), 0},
        {"from the bottom-right corner's square", at(body[2] - 9.f, body[3] - 9.f), at(body[2] - 9.f, body[3] - 60.f), 0},
        {"inside the body", at(mid_x, mid_y), at(mid_x + 60.f, mid_y + 30.f), 1},
    };
    for (const auto& c : cases) {
        app.layout.floating_views.clear();
        app.layout.floating_positions.clear();
            const size_t before = app.active_view()->session->undo_count();
        frame(app, {{"then-action", "window.arrange.float"},
                    {"then-tool", "brush"},
                    {"hover", c.from},
                    {"drag", c.from + "," + c.to}});
        EXPECT_EQ(app.active_view()->session->undo_count() - before, c.steps) << c.what;
    }
}

TEST(FloatingDocumentWindows, APressOnAnotherWindowsTitleBarCommitsTheRunningTransformFirst) {
    auto doc = test::core_document_app(400, 300);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    auto made = new_document_view("second", 300, 200, {1.f, 1.f, 1.f, 1.f}, 72.f);
    ASSERT_TRUE(std::holds_alternative<DocView>(made));
    app.add_document(std::get<DocView>(std::move(made)));
    const uint64_t first = app.docs.documents[0].view_id, second = app.active_view()->view_id;
    frame(app, {{"then-action", "window.arrange.cascade"}});
    ASSERT_EQ(app.layout.floating_window_rects.count(first), 1u);
    const std::array<float, 4> body = app.layout.floating_window_rects.at(first);
    // The second window lies 30 points right of and below the first: the first's title
    // bar shows left of it.
    const std::string title = std::to_string(int(body[0]) + 12) + "," + std::to_string(int(body[1]) - 9);
    app.layout.floating_views.clear();
    app.layout.floating_positions.clear();
    // The window's place is the toolkit's memory of one run: all steps share a run.
    frame(app, {{"then-action", "window.arrange.cascade"}, {"then-action", "edit.free_transform"}});
    ASSERT_EQ(app.active_view()->view_id, second);  // cascade ends on the last window
    ASSERT_TRUE(app.free_transform.has_value()) << "no transform to commit";
    app.layout.floating_views.clear();
    app.layout.floating_positions.clear();
    frame(app, {{"then-action", "window.arrange.cascade"}, {"then-action", "edit.free_transform"}, {"click", title}});
    EXPECT_EQ(app.active_view()->view_id, first);
    EXPECT_FALSE(app.free_transform.has_value()) << "the transform outlived its window's activation";
}

}  // namespace
}  // namespace orvane
