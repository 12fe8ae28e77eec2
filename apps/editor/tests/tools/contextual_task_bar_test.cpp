// The contextual task bar as the frames draw it: its mode for the tools and sessions,
// its place 14 points under the image or the selection (and at a pin, kept 8 points
// inside the canvas), its buttons and menu clicked where the picture shows them, and
// the snapshot's `task_bar` and `task_bar_rect`.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "peer_required.h"
#include "python_peer.h"
#include "canvas/view_geometry.h"
#include "support/core_document_app.h"
#include "support/frames.h"
#include "support/snapshot_shot.h"
#include "tools/contextual_task_bar.h"

namespace orvane {
namespace {

using Steps = std::vector<std::pair<std::string, std::string>>;

test::FramePixels frame(App& app, const Steps& steps = {}) { return test::frame_after_steps(app, {1280.f, 800.f}, steps); }

std::string at(float x, float y) { return std::to_string(int(std::lround(x))) + "," + std::to_string(int(std::lround(y))); }

// The bar's rectangle as the last frame drew it (x0, y0, x1, y1).
std::array<float, 4> bar_rect(const App& app) {
    EXPECT_TRUE(app.task_bar.rect.has_value());
    return app.task_bar.rect.value_or(std::array<float, 4>{0.f, 0.f, 0.f, 0.f});
}

// The image's lowest edge and horizontal middle on screen.
std::array<float, 2> image_bottom_middle(const App& app) {
    const auto& c = *app.canvas.canvas_rect;
    const DocView& v = *app.active_view();
    const float w = float(v.doc_width()), h = float(v.doc_height());
    const Quad q = view_document_to_screen(Quad{ViewPoint{0.f, 0.f}, {w, 0.f}, {0.f, h}, {w, h}}, v, {c[0], c[1]});
    return {(q[0].x + q[1].x) * 0.5f, q[3].y};
}

TEST(ContextualTaskBar, TheImageBarSitsCentred14PointsUnderTheImageInItsFrame) {
    auto doc = test::core_document_app(400, 300);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    const test::FramePixels p = frame(app);
    ASSERT_EQ(app.task_bar.mode, TaskBarMode::Image);
    const auto r = bar_rect(app);
    const auto [middle, bottom] = image_bottom_middle(app);
    EXPECT_EQ(r[1], std::round(bottom + 14.f));
    EXPECT_NEAR((r[0] + r[2]) * 0.5f, middle, 1.f);
    EXPECT_GT(r[2] - r[0], 200.f);
    EXPECT_GE(r[3] - r[1], 34.f);
    // The frame's fill inside and its 1-px border on the top edge, away from the rounded corners.
    EXPECT_EQ(p.at(uint32_t(r[0] + 2.f), uint32_t((r[1] + r[3]) * 0.5f)), 0x2B2B2Bu);
    EXPECT_EQ(p.at(uint32_t((r[0] + r[2]) * 0.5f), uint32_t(r[1])), 0x525252u);
    // The grip's #8C8C8C bar, 3 × 14 in the 10 × 26 area after the 4-point margin.
    EXPECT_GE(p.count(0x8C8C8C, uint32_t(r[0] + 4.f), uint32_t(r[1]), uint32_t(r[0] + 14.f), uint32_t(r[3])), 24u);
}

TEST(ContextualTaskBar, TheModeFollowsTheSelectionAndHidesForTheToolsAndSessionsThatWantTheCanvas) {
    auto doc = test::core_document_app(400, 300);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    frame(app, {{"then-action", "select.all"}});
    EXPECT_EQ(app.task_bar.mode, TaskBarMode::Selection);
    struct Case {
        const char* tool;
        TaskBarMode mode;
    };
    for (const Case& c : {Case{"type", TaskBarMode::Hidden}, Case{"type_vertical", TaskBarMode::Hidden},
                          Case{"hand", TaskBarMode::Hidden}, Case{"zoom", TaskBarMode::Hidden},
                          Case{"perspective_crop", TaskBarMode::Hidden}, Case{"brush", TaskBarMode::Selection},
                          Case{"crop", TaskBarMode::Crop}}) {
        app.set_active_tool(c.tool);
        frame(app);
        EXPECT_EQ(app.task_bar.mode, c.mode) << c.tool;
    }
    // The crop tool without a box: hidden.
    app.crop.box.reset();
    EXPECT_EQ(task_bar_mode_for(app), TaskBarMode::Hidden);
    // A free transform hides it while it runs.
    app.set_active_tool("move");
    frame(app, {{"then-action", "select.deselect"}, {"then-action", "edit.free_transform"}});
    EXPECT_TRUE(app.free_transform.has_value());
    EXPECT_EQ(app.task_bar.mode, TaskBarMode::Hidden);
}

TEST(ContextualTaskBar, TheCropBarSitsUnderTheCropBox) {
    auto doc = test::core_document_app(400, 300);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    app.set_active_tool("crop");
    frame(app);
    ASSERT_EQ(app.task_bar.mode, TaskBarMode::Crop);
    ASSERT_TRUE(app.crop.box.has_value());
    const auto& c = *app.canvas.canvas_rect;
    const CropBox box = *app.crop.box;
    const Quad q = view_document_to_screen(Quad{ViewPoint{box.x0, box.y1}, {box.x1, box.y1}, {box.x0, box.y1},
                                                {box.x1, box.y1}},
                                           *app.active_view(), {c[0], c[1]});
    EXPECT_EQ(bar_rect(app)[1], std::round(q[0].y + 14.f));
    // Only the disabled "Generative Expand" and "more": far narrower than the image bar.
    EXPECT_LT(bar_rect(app)[2] - bar_rect(app)[0], 200.f);
}

TEST(ContextualTaskBar, DeselectOnTheSelectionBarQueuesItsCommandAndTheImageBarComesBack) {
    auto doc = test::core_document_app(400, 300);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    frame(app, {{"then-action", "select.all"}});
    ASSERT_EQ(app.task_bar.mode, TaskBarMode::Selection);
    // "Deselect" ends the row, 6 points inside the frame's right edge.
    const auto r = bar_rect(app);
    frame(app, {{"click", at(r[2] - 16.f, (r[1] + r[3]) * 0.5f)}});
    EXPECT_FALSE(app.active_view()->session->has_selection());
    EXPECT_EQ(app.task_bar.mode, TaskBarMode::Image);
}

// A command the editor cannot run yet is drawn disabled, as the menus and the Properties
// panel show it: clicking "Remove background" answers nothing and queues nothing.
TEST(ContextualTaskBar, ACommandThatCannotRunIsShownDisabledAndIgnoresClicks) {
    auto doc = test::core_document_app(400, 300);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    frame(app);
    ASSERT_EQ(app.task_bar.mode, TaskBarMode::Image);
    const auto r = bar_rect(app);
    // "Remove background" spans about 37 % … 72 % of the image bar's width, after the grip,
    // "Select subject" and the separator.
    const float middle_y = (r[1] + r[3]) * 0.5f;
    frame(app, {{"click", at(r[0] + (r[2] - r[0]) * 0.55f, middle_y)}});
    frame(app);
    EXPECT_EQ(app.messages.status, "");
    EXPECT_TRUE(app.input.pending_commands.empty());
    EXPECT_TRUE(doc.session->history.undo_list().empty());
    EXPECT_EQ(app.task_bar.mode, TaskBarMode::Image);
}

TEST(ContextualTaskBar, DraggingTheGripPinsTheBarWhereItWasDropped) {
    auto doc = test::core_document_app(400, 300);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    frame(app);
    const auto r = bar_rect(app);
    const auto& c = *app.canvas.canvas_rect;
    const float gx = r[0] + 9.f, gy = (r[1] + r[3]) * 0.5f;
    frame(app, {{"drag", at(gx, gy) + "," + at(gx + 60.f, gy - 100.f)}});
    ASSERT_TRUE(app.run.settings.task_bar_pin.has_value());
    EXPECT_EQ((*app.run.settings.task_bar_pin)[0], r[0] + 60.f - c[0]);
    EXPECT_EQ((*app.run.settings.task_bar_pin)[1], r[1] - 100.f - c[1]);
    // Pinned, it stays there when the view zooms.
    frame(app, {{"then-action", "view.zoom_out"}});
    EXPECT_EQ(bar_rect(app)[0], r[0] + 60.f);
    EXPECT_EQ(bar_rect(app)[1], r[1] - 100.f);
}

TEST(ContextualTaskBar, TheMenuHidesTheBarAndPinTwiceFollowsAgain) {
    auto doc = test::core_document_app(400, 300);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    frame(app);
    const auto r = bar_rect(app);
    // "more" is the image bar's last button; its menu opens at the pointer.
    const float mx = r[2] - 6.f - 13.f, my = (r[1] + r[3]) * 0.5f;
    const std::string more = at(mx, my);
    const auto entry = [&](int i) { return at(mx + 40.f, my + 17.f + 23.f * float(i)); };
    frame(app, {{"click", more}, {"click", entry(2)}});
    ASSERT_TRUE(app.run.settings.task_bar_pin.has_value());
    EXPECT_EQ((*app.run.settings.task_bar_pin)[0], r[0] - (*app.canvas.canvas_rect)[0]);
    frame(app, {{"click", more}, {"click", entry(2)}});
    EXPECT_FALSE(app.run.settings.task_bar_pin.has_value());
    frame(app, {{"click", more}, {"click", entry(0)}});
    EXPECT_EQ(app.run.settings.task_bar, std::optional<bool>(false));
    EXPECT_EQ(app.task_bar.mode, TaskBarMode::Hidden);
}

TEST(ContextualTaskBarPlace, FollowsTheCornersOrThePinAndStays8PointsInsideTheCanvas) {
    const CanvasRect c{{100.f, 50.f}, {900.f, 650.f}};
    const std::array<float, 2> size{300.f, 34.f};
    // A view turned by 45°: centred between the leftmost and rightmost corners, under the lowest.
    const std::array<ViewPoint, 4> turned{ViewPoint{500.f, 100.f}, {700.f, 300.f}, {300.f, 300.f}, {500.f, 500.f}};
    EXPECT_EQ(task_bar_position(c, size, std::nullopt, turned), (ViewPoint{350.f, 514.f}));
    // Content below the canvas: kept 8 points above its bottom.
    const std::array<ViewPoint, 4> low{ViewPoint{400.f, 700.f}, {600.f, 700.f}, {400.f, 900.f}, {600.f, 900.f}};
    EXPECT_EQ(task_bar_position(c, size, std::nullopt, low), (ViewPoint{350.f, 650.f - 34.f - 8.f}));
    // A pin outside the canvas is kept inside it, the pin itself untouched.
    const std::optional<std::array<float, 2>> pin = std::array<float, 2>{2000.f, -40.f};
    EXPECT_EQ(task_bar_position(c, size, pin, low), (ViewPoint{900.f - 300.f - 8.f, 58.f}));
    // A canvas narrower than the bar and its margins puts it at the left margin.
    const CanvasRect narrow{{100.f, 50.f}, {300.f, 650.f}};
    EXPECT_EQ(task_bar_position(narrow, size, std::nullopt, turned).x, 108.f);
    // Rounded to whole points.
    const std::array<ViewPoint, 4> half{ViewPoint{400.3f, 100.f}, {600.f, 100.f}, {400.3f, 300.4f}, {600.f, 300.4f}};
    EXPECT_EQ(task_bar_position(c, size, std::nullopt, half), (ViewPoint{350.f, 314.f}));
}

TEST(ContextualTaskBarSnapshot, TheSnapshotNamesTheModeAndTheRoundedRectangle) {
    const auto dir = test::scratch_folder("task-bar-snapshot");
    ASSERT_TRUE(test::write_solid_png(dir / "in.png", 400, 300, 0x808080));
    const test::SnapshotShot image = test::snapshot_with_steps(dir / "in.png", "1280x800", {});
    ASSERT_EQ(image.state.find("task_bar")->as_string(), "image");
    const JsonValue* rect = image.state.find("task_bar_rect");
    ASSERT_TRUE(rect && rect->kind() == JsonValue::Kind::Array && rect->as_array().size() == 4);
    for (const JsonValue& v : rect->as_array()) {
        const double d = v.as_number().as_f64();
        EXPECT_EQ(d, std::round(d));
    }
    const test::SnapshotShot selected =
        test::snapshot_with_steps(dir / "in.png", "1280x800", {"--then-action", "select.all"});
    EXPECT_EQ(selected.state.find("task_bar")->as_string(), "selection");
    const test::SnapshotShot hand =
        test::snapshot_with_steps(dir / "in.png", "1280x800", {"--tool", "hand"});
    EXPECT_EQ(hand.state.find("task_bar")->kind(), JsonValue::Kind::Null);
    EXPECT_EQ(hand.state.find("task_bar_rect")->kind(), JsonValue::Kind::Null);
    std::filesystem::remove_all(dir);
}

// The colours around the middle button of a menu opened at (x, y): the longest row of the
// buttons' rest fill (#262626) right of and below the point, then the pixels just outside
// that run on the left and the right, and just above and below it in a column left of
// the label.
constexpr const char* kMenuOutlineProbe = R"PY(
import sys
import numpy as np
from PIL import Image
a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)
x0, y0 = int(sys.argv[2]), int(sys.argv[3])
box = a[y0:y0 + 160, x0:x0 + 320]
fill = (box[:, :, 0] == 0x26) & (box[:, :, 1] == 0x26) & (box[:, :, 2] == 0x26)
best = (0, 0, 0, 0)
for y in range(fill.shape[0]):
    x = 0
    while x < fill.shape[1]:
        if not fill[y, x]:
            x += 1
            continue
        s = x
        while x < fill.shape[1] and fill[y, x]:
            x += 1
        if x - s > best[0]:
            best = (x - s, y, s, x - 1)
n, y, l, r = best
if n == 0:
    print('none')
    sys.exit(0)
m = l + 3
top = y
while top - 1 >= 0 and fill[top - 1, m]:
    top -= 1
bottom = y
while bottom + 1 < fill.shape[0] and fill[bottom + 1, m]:
    bottom += 1
hexa = lambda p: '%02X%02X%02X' % tuple(p)
print(hexa(box[y, l - 1]), hexa(box[y, r + 1]), hexa(box[top - 1, m]), hexa(box[bottom + 1, m]))
)PY";

// The task bar's own menu, opened by a click on "more" at the bar's end: its buttons are
// outlined in the menu's line colour, not in the outline of the standard buttons.
TEST(ContextualTaskBarSnapshot, TheMenusButtonsAreOutlinedInTheMenusLineColour) {
    ORVANE_REQUIRE_PEER(test::numpy_and_pil());
    const auto dir = test::scratch_folder("task-bar-menu");
    ASSERT_TRUE(test::write_solid_png(dir / "in.png", 400, 300, 0x808080));
    const test::SnapshotShot shown = test::snapshot_with_steps(dir / "in.png", "1280x800", {});
    const JsonValue* rect = shown.state.find("task_bar_rect");
    ASSERT_TRUE(rect && rect->kind() == JsonValue::Kind::Array && rect->as_array().size() == 4) << shown.run.out;
    const auto& r = rect->as_array();
    const double x = r[0].as_number().as_f64(), y = r[1].as_number().as_f64();
    const double w = r[2].as_number().as_f64(), h = r[3].as_number().as_f64();
    const float mx = float(x + w - 19.0), my = float(y + h / 2.0);
    const test::SnapshotShot opened = test::snapshot_with_steps(dir / "in.png", "1280x800", {"--click", at(mx, my)});
    ASSERT_EQ(opened.run.exit_code, 0) << opened.run.err;
    const test::ToolRun probe = test::run_tool({test::kSystemPython, "-c", kMenuOutlineProbe, opened.picture.string(),
                                                std::to_string(int(mx)), std::to_string(int(my))});
    EXPECT_EQ(probe.out, "484848 484848 484848 484848\n") << probe.err;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
