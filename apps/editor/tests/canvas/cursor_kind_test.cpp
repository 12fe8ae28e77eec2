// The cursor each tool shows over the canvas and the text the state snapshot gives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/cursor_kind.h"
#include "case_name.h"

namespace orvane {
namespace {

// Table-driven checks that feed a tool name and an Alt flag to tool_cursor_kind, turn the result
// into a string with cursor_kind_text, and compare that string with the row's text. Each row
// becomes its own test, so one wrong mapping fails alone. A separate test builds kinds directly,
// which reaches texts that no row of the table produces, such as system:Grabbing.
struct CursorCase {
    // Becomes the test's name by way of test::case_name; googletest needs these names to be unique
    // within the suite.
    const char* name;
    std::string tool;
    bool alt;
    std::string text;
};

class ToolCursor : public ::testing::TestWithParam<CursorCase> {};

TEST_P(ToolCursor, MapsTheToolToItsKind) {
    const CursorCase& c = GetParam();
    // Comparing text checks both functions together, so a failure here may come from the mapping
    // or from the wording.
    EXPECT_EQ(cursor_kind_text(tool_cursor_kind(c.tool, c.alt)), c.text);
}

// Alt matters only for some tools: heal goes from brush to scope, while brush stays brush. A name
// the mapping doesn't know gives system:Default, the same text as move, rather than an error.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolCursor,
    ::testing::Values(CursorCase{"heal_with_alt_samples", "heal", true, "scope"},
                      CursorCase{"clone_stamp_with_alt_samples", "clone_stamp", true, "scope"},
                      CursorCase{"heal_shows_the_outline", "heal", false, "brush"},
                      CursorCase{"brush_with_alt_keeps_the_outline", "brush", true, "brush"},
                      CursorCase{"quick_select_is_a_brush", "quick_select", false, "brush"},
                      CursorCase{"paint_bucket_borrows_the_blur_icon", "paint_bucket", false, "icon:blur"},
                      CursorCase{"magic_eraser_borrows_the_eraser_icon", "magic_eraser", false, "icon:eraser"},
                      CursorCase{"patch_is_a_lasso", "patch", false, "icon:lasso"},
                      CursorCase{"zoom_in", "zoom", false, "zoom(false)"},
                      CursorCase{"zoom_out_with_alt", "zoom", true, "zoom(true)"},
                      CursorCase{"add_anchor", "add_anchor", false, "anchor(true)"},
                      CursorCase{"delete_anchor", "delete_anchor", false, "anchor(false)"},
                      CursorCase{"object_select_has_no_separator", "object_select", false, "objectselect"},
                      CursorCase{"polygon_lasso", "lasso_polygon", false, "polygonlasso"},
                      CursorCase{"triangle_is_a_plus", "triangle", false, "plus"},
                      CursorCase{"rotate_view", "rotate_view", false, "rotate"},
                      CursorCase{"hand_grabs", "hand", false, "system:Grab"},
                      CursorCase{"vertical_type_is_text", "type_vertical", false, "system:Text"},
                      CursorCase{"move_is_the_arrow", "move", false, "system:Default"},
                      CursorCase{"an_unknown_tool_is_the_arrow", "no_such_tool", false, "system:Default"}),
    [](const auto& info) { return test::case_name(info.param.name); });

TEST(CursorKindText, GivesEachKindsOwnForm) {
    // The two floats passed beside the name leave no trace in the text.
    EXPECT_EQ(cursor_kind_text(CursorKind::icon_of("", {1.f, 2.f})), "icon:");
    EXPECT_EQ(cursor_kind_text(CursorKind::system(SystemCursor::Grabbing)), "system:Grabbing");
    EXPECT_EQ(cursor_kind_text(CursorKind::system(SystemCursor::ZoomOut)), "system:ZoomOut");
    const std::vector<std::pair<CursorTag, const char*>> units = {
        {CursorTag::Brush, "brush"}, {CursorTag::Eye, "eye"},     {CursorTag::Convert, "convert"},
        {CursorTag::Ruler, "ruler"}, {CursorTag::Note, "note"},   {CursorTag::Count, "count"}};
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong tag.
    for (const auto& [tag, text] : units) EXPECT_EQ(cursor_kind_text(CursorKind::of(tag)), text);
}

}  // namespace
}  // namespace orvane
