// The adjustment Settings grid: which parameters get a row, in which order, and how
// numbers, units and choices read.
#include "panels/properties_sections.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/text/text_lookup.h"

namespace orvane {
namespace {

TEST(AdjustmentValueText, WholeNumbersDropTheirFractionOthersShowTwoDecimals) {
    struct Case {
        float value;
        const char* unit;
        const char* text;
    };
    // The leftover fraction is judged from the value cut toward zero: 2.00005 lies 0.00005 past 2
    // and reads "2", but -1.99999 lies nearly a whole unit past -1, so it keeps two decimals and
    // rounds to "-2.00". A result that rounds to zero loses its minus sign, while -0.006 still
    // reads "-0.01". Word units follow a space; % and the degree sign do not.
    const Case cases[] = {
        {0.5f, "%", "0.50%"},      {12.f, "px", "12 px"},  {45.f, "\u00B0", "45\u00B0"},
        {2.00005f, "", "2"},       {2.5f, "", "2.50"},     {-3.f, "levels", "-3 levels"},
        {-1.99999f, "%", "-2.00%"}, {-0.00001f, "\u00B0", "0\u00B0"}, {-0.001f, "", "0.00"},
        {-0.006f, "", "-0.01"},
    };
    for (const Case& c : cases) EXPECT_EQ(adjustment_value_text(c.value, c.unit), c.text) << c.value << c.unit;
}

TEST(AdjustmentSettingsRows, KeyOrderLabelledEntriesAndChoicesByIndex) {
    set_ui_language(UiLanguage::English);
    OpSpec spec;
    // Listed with "b" before "a" so that rows in key order differ from rows in declaration order.
    // The blank label of "hidden" keeps it out of the grid even though it has a value.
    spec.params = {
        {"b", "Brightness", "", nullptr},
        {"a", "Amount", "%", nullptr},
        {"hidden", "", "", nullptr},
        {"mode", "Mode", "", make_option_list({"Red", "Green", "Blue"})},
    };
    // "unknown" has no entry in the spec and so gets no row. The 1.9 is cut to index 1, "Green";
    // rounding would give "Blue".
    const ParamMap params = {{"b", 12.f}, {"a", 0.5f}, {"hidden", 3.f}, {"unknown", 1.f}, {"mode", 1.9f}};
    const std::vector<std::pair<std::string, std::string>> want = {
        {"Amount", "0.50%"}, {"Brightness", "12"}, {"Mode", "Green"}};
    EXPECT_EQ(adjustment_settings_rows(params, spec), want);

    // An index past the list is an empty cell; a negative or NaN one is the first.
    for (const auto& [value, shown] : std::vector<std::pair<float, std::string>>{
             {7.f, ""}, {-2.f, "Red"}, {std::numeric_limits<float>::quiet_NaN(), "Red"}}) {
        const auto rows = adjustment_settings_rows({{"mode", value}}, spec);
        // Stops here on a missing row, since the next line indexes rows[0].
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].second, shown) << value;
    }
    // With no spec there are no labels, so even known keys give no rows.
    EXPECT_TRUE(adjustment_settings_rows(params, std::nullopt).empty());
}

TEST(AdjustmentSettingsRows, CurvesWithAPointListShowWhatThePointsMap) {
    set_ui_language(UiLanguage::English);
    OpSpec spec;
    spec.id = "image.adjust.curves";
    spec.params = {{"p50", "Output at 50%", "", nullptr}, {"n", "", "", nullptr}};
    // p50 disagrees with the list on purpose: the three points send 128 to 191, so a row reading
    // 128 would show that the stored key was used.
    const ParamMap stale = {{"p50", 128.f}, {"n", 3.f}, {"x0", 0.f},   {"y0", 0.f},
                            {"x1", 128.f}, {"y1", 191.f}, {"x2", 255.f}, {"y2", 255.f}};
    const std::vector<std::pair<std::string, std::string>> bent = {{"Output at 50%", "191"}};
    EXPECT_EQ(adjustment_settings_rows(stale, spec), bent);
    // Without a list the stored key is the curve; another operation's keys are its own.
    const std::vector<std::pair<std::string, std::string>> kept = {{"Output at 50%", "128"}};
    // n = 0 means an empty point list, so p50 is shown as stored.
    EXPECT_EQ(adjustment_settings_rows({{"p50", 128.f}, {"n", 0.f}}, spec), kept);
    spec.id = "image.adjust.levels";
    EXPECT_EQ(adjustment_settings_rows(stale, spec), kept);
}

}  // namespace
}  // namespace orvane
