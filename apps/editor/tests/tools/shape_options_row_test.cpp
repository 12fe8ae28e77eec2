// The shape tools' options bar row: the star's indent field and, through the frame at
// 1600 × 1000, the Star box switching the polygon into a star that the drag then draws.
#include "tools/shape_options_row.h"

#include <gtest/gtest.h>

#include "support/core_document_app.h"
#include "support/frames.h"
#include "tools/shape_outline.h"

namespace orvane {
namespace {

TEST(ShapeOptionsRow, TheIndentFieldShowsOneMinusTheRatioInPercent) {
    const std::pair<float, int> cases[] = {{0.5f, 50}, {0.01f, 99}, {0.99f, 1}, {0.333f, 67}, {1.f, 0}};
    for (const auto& [ratio, percent] : cases) EXPECT_EQ(star_indent_percent(ratio), percent) << ratio;
    EXPECT_FLOAT_EQ(star_ratio_for_indent(30), 0.7f);
    EXPECT_NEAR(star_ratio_for_indent(99), 0.01f, 1e-6f);
}

TEST(ShapeOptionsRow, TheStarBoxMakesThePolygonDragAStar) {
    test::CoreDocumentApp made = test::core_document_app(200, 120, "en");
    ASSERT_NE(made.session, nullptr);
    App& app = *made.app;
    app.set_active_tool("polygon");
    // The row after the home button, the tool button and the separator: "Sides:", its
    // field, then the Star box at x 213 … 233 on the bar's line.
    (void)test::frame_after_steps(app, {1600.f, 1000.f}, {{"click", "222,37"}});
    EXPECT_TRUE(app.tools.shape.star);
    EXPECT_EQ(app.tools.shape.sides, 5u);
    const std::optional<VecPath> outline =
        shape_outline_for_drag("polygon", app.tools.shape, {50.f, 50.f}, {90.f, 80.f}, false, false);
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->name, "Star");
    ASSERT_EQ(outline->subpaths.size(), 1u);
    EXPECT_EQ(outline->subpaths[0].anchors.size(), 10u);  // five points, five inner corners
}

}  // namespace
}  // namespace orvane
