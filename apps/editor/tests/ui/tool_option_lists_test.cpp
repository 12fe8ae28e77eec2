// The choice lists of the tool options and the layer controls drawn in a toolkit frame: a
// click on an entry writes its value (the crop presets also empty the ratio fields, the
// blend list skips Pass Through); the ratio fields', settings rows' and labels' texts.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>

#include "support/gui_context.h"
#include "ui/layer_property_controls.h"
#include "ui/menu_lists.h"
#include "ui/tool_option_lists.h"

namespace orvane::ui {
namespace {

// Drives a list through the real toolkit, with the pointer and button set by hand. The toolkit
// recognises a click by comparing successive frames, so a click takes several calls of frame(),
// and the list's code runs in each of them.
class ChoiceListFrames : public ::testing::Test {
protected:
    // One frame of the list in a window at the origin, the pointer at `pointer`, the
    // button down or up.
    void frame(const std::function<void()>& list, ImVec2 pointer, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        // The toolkit requires a positive time step, and it reads all of this input in NewFrame,
        // so it is set before that call.
        io.DeltaTime = 1.f / 60.f;
        io.MousePos = pointer;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.f, 0.f));
        // Without a title bar the first entry starts right below the window's padding, which
        // click() counts on. The automatic size keeps the rows from being cut off or scrolled.
        ImGui::Begin("list", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
        list();
        // Measured inside the frame, where the font is current; click() uses it to find a row.
        entry_height_ = ImGui::GetTextLineHeightWithSpacing();
        ImGui::End();
        ImGui::Render();
    }
    // A click on entry `k`: pressed in one frame, released in the next.
    void click(const std::function<void()>& list, int k) {
        frame(list, ImVec2(-100.f, -100.f), false);  // the first frame lays the window out
        const float padding = ImGui::GetStyle().WindowPadding.y;
        // The middle of row k: with a padding of 8 and rows of 17, entry 3 is hit at 8 + 17 × 3.5
        // = 67.5.
        const ImVec2 at(30.f, padding + entry_height_ * (float(k) + 0.5f));
        // The pointer rests on the entry for one frame first, so that the press finds it already
        // hovered.
        frame(list, at, false);
        frame(list, at, true);
        frame(list, at, false);
    }
    test::GuiContext gui_{ImVec2(400.f, 400.f)};
    // A starting value only: the first frame of a click replaces it before it is used.
    float entry_height_ = 17.f;
};

TEST_F(ChoiceListFrames, AClickWritesTheEntrysValue) {
    int32_t kind = 0;
    click([&] { gradient_kind_list(kind); }, 3);
    EXPECT_EQ(kind, 3);  // "Reflected"
    int32_t method = 1;
    click([&] { gradient_method_list(method); }, 0);
    EXPECT_EQ(method, 0);
    bool groups = false;
    click([&] { move_auto_select_list(groups); }, 1);
    EXPECT_TRUE(groups);
    const std::vector<std::string> patterns = {"Bubbles", "M\xE1\xBA\xABu"};
    int32_t pattern = 0;
    click([&] { brush_texture_pattern_list(patterns, pattern); }, 1);
    EXPECT_EQ(pattern, 1);
}

TEST_F(ChoiceListFrames, ACropPresetEmptiesTheRatioFields) {
    uint32_t preset = 2;  // "1 : 1 (Square)"
    // Neither is zero, so the emptying shows.
    float width = 4.f, height = 3.f;
    bool changed = false;
    click([&] { crop_ratio_preset_list(preset, width, height, changed); }, 6);
    EXPECT_EQ(preset, 6u);
    EXPECT_EQ(crop_ratio_preset_labels()[preset], "16 : 9");
    EXPECT_EQ(width, 0.f);
    EXPECT_EQ(height, 0.f);
    EXPECT_TRUE(changed);
    // The preset already chosen does the same.
    width = 2.f;
    // The preset number stays 6 this time, so only the flag can tell the caller that the ratio
    // fields were emptied.
    changed = false;
    click([&] { crop_ratio_preset_list(preset, width, height, changed); }, 6);
    EXPECT_EQ(width, 0.f);
    EXPECT_TRUE(changed);
    EXPECT_FLOAT_EQ(crop_ratio_preset_ratio(6), 1.7777778f);
    // The first entry has no ratio to give and answers -1, which no real ratio can be.
    EXPECT_EQ(crop_ratio_preset_ratio(0), -1.f);
}

TEST_F(ChoiceListFrames, NoClickLeavesTheValueAndAnOutOfRangeValueMarksNothing) {
    // Lies past the last label. The list must neither mark a row for it nor pull it back into
    // range, and -1 reports that nothing was picked.
    int32_t kind = 9;
    int64_t picked = 0;
    frame([&] { picked = choice_entries(gradient_kind_labels(), kind); }, ImVec2(-100.f, -100.f), false);
    EXPECT_EQ(picked, -1);
    EXPECT_EQ(kind, 9);
}

TEST_F(ChoiceListFrames, TheBlendListNeverOffersPassThrough) {
    uint8_t mode = 0;
    click([&] { blend_mode_choice_list(mode); }, 1);
    // The value is not the row number: value 1, Pass Through, is left out, so row 1 stands for
    // value 2.
    EXPECT_EQ(mode, 2);  // Dissolve follows Normal
    mode = 1;  // a group's Pass Through marks no entry and stays until a pick
    frame([&] { blend_mode_choice_list(mode); }, ImVec2(-100.f, -100.f), false);
    EXPECT_EQ(mode, 1);
    uint64_t channel = 0;
    // The toolkit hides whatever follows ## in a label, so a channel with this name tests that its
    // row can still be picked. Row 0 comes before the alphas, which makes the second alpha row 2.
    const std::vector<std::string> alphas = {"Alpha 1", "##"};
    click([&] { channel_choice_list(alphas, channel); }, 2);
    EXPECT_EQ(channel, 2u);
}

TEST(LayerPropertyTexts, SettingsRowsColourLabelsAndResolution) {
    // Without an option list the value is shown as a number; the loop below only swaps the unit.
    ParamSpec number{"k", "Amount", "", nullptr};
    struct Case {
        const char* unit;
        float value;
        const char* text;
    };
    // A value very near a whole number loses its decimals: 3.00003 does, 2.99995 does not and is
    // rounded to "3.00". Percent and degree signs join the number, other units follow a space, and
    // a result of zero carries no minus sign.
    for (const Case& c : {Case{"", 3.00003f, "3"}, Case{"", 2.99995f, "3.00"}, Case{"%", 50.f, "50%"},
                          Case{"px", 12.5f, "12.50 px"}, Case{"\xC2\xB0", 90.f, "90\xC2\xB0"}, Case{"levels", -2.f, "-2 levels"},
                          Case{"\xC2\xB0", -0.f, "0\xC2\xB0"}, Case{"", -0.004f, "0.00"}}) {
        number.unit = c.unit;
        EXPECT_EQ(settings_row_value_text(number, c.value), c.text) << c.value;
    }
    ParamSpec choice{"m", "Mode", "", make_option_list({"Soft", "Hard", "Both"})};
    // Past the last option the text is empty, below the first it is the first option, and a
    // fraction is cut off: 1.9 reads as option 1.
    EXPECT_EQ(settings_row_value_text(choice, 7.f), "");
    EXPECT_EQ(settings_row_value_text(choice, -2.f), "Soft");
    EXPECT_EQ(settings_row_value_text(choice, 1.9f), "Hard");
    EXPECT_EQ(color_label_item_text(0, 0), "\xE2\x9C\x93 No Color");
    // Spaces take the place of the tick on an entry that is not the current one.
    EXPECT_EQ(color_label_item_text(1, 0), "   Red");
    EXPECT_EQ(canvas_resolution_text(299.5f), "300 ppi");
    EXPECT_EQ(canvas_resolution_text(72.f), "72 ppi");
}

TEST_F(ChoiceListFrames, ToolMenuGroupsApartByOneSeparatorAndAPickChoosesTheTool) {
    const std::vector<ToolMenuEntry> tools = {{"Rectangular Marquee Tool", "M", "A", "marquee_rect"},
                                              {"Elliptical Marquee Tool", "M", "A", "marquee_ellipse"},
                                              {"Single Row Marquee Tool", "", "A", "marquee_row"},
                                              {"Lasso Tool", "L", "B", "lasso"},
                                              {"Polygonal Lasso Tool", "L", "B", "lasso_poly"}};
    std::vector<size_t> separators;
    for (size_t i = 0; i < tools.size(); ++i)
        if (tool_menu_separator_before(tools, i)) separators.push_back(i);
    // The group changes from A to B at index 3, the only place for a line.
    EXPECT_EQ(separators, std::vector<size_t>{3});
    const std::vector<ToolMenuEntry> ungrouped = {{"A", "", "", "a"}, {"B", "", "G", "b"}};
    // An empty group beside a named one does not count as a change.
    EXPECT_FALSE(tool_menu_separator_before(ungrouped, 1));
    EXPECT_EQ(tool_menu_entry_text(tools[2]), "Single Row Marquee Tool");
    EXPECT_EQ(tool_menu_entry_text(tools[0]), "Rectangular Marquee Tool    M");
    std::optional<std::string> chosen;
    // The list gives a value only in the frame of the pick, so the lambda stores it just then. The
    // answer is the tool's id, not its row.
    click([&] {
        if (auto c = toolbox_tool_menu_list(std::span(tools).first(2), "marquee_rect")) chosen = c;
    }, 1);
    EXPECT_EQ(chosen, "marquee_ellipse");
    uint32_t sort = 0;
    const std::vector<std::string> sorts = {"Recent", "Name"};
    click([&] { home_sort_list(sorts, sort); }, 1);
    EXPECT_EQ(sort, 1u);
}

TEST(CropRatioFieldText, ZeroIsEmptyElseTheShortestDecimal) {
    // Zero is what choosing a crop preset writes into the ratio fields, so they then show as
    // empty.
    EXPECT_EQ(crop_ratio_field_text(0.0), "");
    EXPECT_EQ(crop_ratio_field_text(2.5), "2.5");
    EXPECT_EQ(crop_ratio_field_text(16.0), "16");
}

}  // namespace
}  // namespace orvane::ui
