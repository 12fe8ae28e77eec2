// The guides a New Guide Layout makes from its typed fields.
#include "app/guide_layout.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

std::vector<Guide> vertical_at(std::initializer_list<float> positions) {
    std::vector<Guide> out;
    for (float p : positions) out.push_back(Guide{true, p});
    return out;
}

TEST(GuideLayout, TheDefaultsMakeEightColumnsWithTwentyPixelGutters) {
    const GuideLayoutState s = new_guide_layout_defaults();
    EXPECT_EQ(s.column_number, "8");
    EXPECT_EQ(s.column_gutter, "20 px");
    EXPECT_TRUE(s.columns_on);
    EXPECT_FALSE(s.rows_on || s.margin_on || s.clear_existing || s.body_flag);
    // (1000 − 7 · 20) / 8 = 107.5 wide.
    EXPECT_EQ(guides_from_layout(s, 1000.f, 600.f),
              vertical_at({0.f, 107.5f, 127.5f, 235.f, 255.f, 362.5f, 382.5f, 490.f, 510.f, 617.5f, 637.5f, 745.f,
                           765.f, 872.5f, 892.5f, 1000.f}));
}

TEST(GuideLayout, Cases) {
    struct Case {
        const char* name;
        GuideLayoutState state;
        std::vector<Guide> expected;
    };
    GuideLayoutState three;
    three.column_number = "3";
    three.column_gutter = "";
    GuideLayoutState rows_margin;
    rows_margin.columns_on = false;
    rows_margin.rows_on = rows_margin.margin_on = true;
    rows_margin.row_number = "2";
    rows_margin.row_gutter = "10";
    rows_margin.margin_top = "10";
    rows_margin.margin_left = "5 px";
    rows_margin.margin_bottom = "20";
    rows_margin.margin_right = "x";  // 0
    GuideLayoutState too_many = rows_margin;
    too_many.columns_on = true;
    too_many.column_number = "400";  // 400 columns cannot fit 300 pixels with 20-pixel gutters
    GuideLayoutState margins_off = three;
    margins_off.margin_top = "50";  // read only with the margin on
    GuideLayoutState counts[] = {three, three, three, three, three};
    counts[0].column_number = "0";
    counts[1].column_number = "-3";
    counts[2].column_number = "abc";
    counts[3].column_number = "2.9";  // truncated to 2
    counts[4].column_number = "30001";
    const std::vector<Guide> rows_and_margin{
        Guide{false, 10.f}, Guide{false, 130.f}, Guide{false, 140.f}, Guide{false, 260.f}, Guide{true, 5.f},
        Guide{true, 300.f}};
    const Case cases[] = {
        // Adjacent columns without a gutter share their edges: the repeats go.
        {"three columns, no gutter", three, vertical_at({0.f, 100.f, 200.f, 300.f})},
        {"margins off are not read", margins_off, vertical_at({0.f, 100.f, 200.f, 300.f})},
        // H = 280: (280 − 20 − 10 − 10) / 2 = 120 high; the top and bottom margin lines are
        // row edges already.
        {"rows inside margins, then the margin lines", rows_margin, rows_and_margin},
        {"columns that cannot fit add none; rows and margin still do", too_many, rows_and_margin},
        {"count 0", counts[0], {}},
        {"count below 0", counts[1], {}},
        {"count unreadable", counts[2], {}},
        {"count truncated", counts[3], vertical_at({0.f, 150.f, 300.f})},
        {"count above 30000", counts[4], {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(guides_from_layout(c.state, 300.f, 280.f), c.expected);
    }
}

TEST(GuideLayout, AHugeTypedCountAddsNothingAndReturnsAtOnce) {
    // Without a gutter any count leaves the cells some width: only the limit stops them.
    const auto layout = [](const char* count, float size) {
        GuideLayoutState s;
        s.column_number = count;
        s.column_gutter = "0";
        s.rows_on = true;
        s.row_number = count;
        s.row_gutter = "0";
        return guides_from_layout(s, size, size);
    };
    EXPECT_TRUE(layout("99999999999999999999999999999999999999999999999999", 1e9f).empty());  // saturates
    EXPECT_TRUE(layout("18446744073709551615", 1e9f).empty());
    EXPECT_TRUE(layout("30001", 1e6f).empty());
    // At the limit: every edge of each axis, once.
    EXPECT_EQ(layout("30000", 30000.f).size(), 2u * 30001u);
}

TEST(GuideLayout, DedupKeepsTheFirstOfEachOrientationAndPosition) {
    const std::vector<Guide> in{Guide{true, 5.f}, Guide{false, 5.f}, Guide{true, 5.f}, Guide{true, 5.5f},
                                Guide{false, 5.f}};
    EXPECT_EQ(dedup_guides(in), (std::vector<Guide>{Guide{true, 5.f}, Guide{false, 5.f}, Guide{true, 5.5f}}));
}

}  // namespace
}  // namespace orvane
