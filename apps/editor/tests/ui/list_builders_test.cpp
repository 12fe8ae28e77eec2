/*
 * Feeds small hand-made lists to the builders and compares the rows, labels, menu items, JSON and
 * numbers that come back. The interface language is shared state, so each test that compares
 * titles sets it first, and the one that switches to Vietnamese sets English again before it goes
 * on. The last test also writes a real file in a scratch folder and removes the folder when done.
 */
#include "ui/list_builders.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/text/text_lookup.h"
#include "commands/core_startup.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(ListBuilders, SmartFilterRowsRunNewestFirstWithoutTheEllipsis) {
    start_core(CoreServices{});
    set_ui_language(UiLanguage::English);
    std::vector<SmartFilter> filters(3);
    filters[0].op = "filter.blur.gaussian";  // titled "Gaussian Blur…"
    // An op without a title shows its raw id as the label, and its row is kept even though the
    // filter is disabled.
    filters[1].op = "filter.no.such";
    filters[1].enabled = false;
    filters[2].op = "filter.blur.gaussian";
    const auto rows = ui::smart_filter_rows(filters, 0);
    EXPECT_EQ(rows, (std::vector<ui::SmartFilterRow>{
                        {"Gaussian Blur", 2, true}, {"filter.no.such", 1, false}, {"Gaussian Blur", 0, true}}));
    // The second argument is a base added to each position: the newest of three filters sits at 2,
    // so a base of 4 gives 6.
    EXPECT_EQ(ui::smart_filter_rows(filters, 4)[0].index, 6u);
    EXPECT_TRUE(ui::smart_filter_rows({}, 0).empty());
}

TEST(ListBuilders, HistoryBulletsAndLanguages) {
    set_ui_language(UiLanguage::English);
    const std::vector<std::string> steps = {"Open", "Brush Tool", "Deselect"};
    EXPECT_EQ(ui::history_step_labels(steps), (std::vector<std::string>{"Deselect", "Brush Tool", "Open"}));
    const char* const news[] = {"Smart Objects and Smart Filters"};
    EXPECT_EQ(ui::bullet_lines(news), (std::vector<std::string>{"\u2022 Smart Objects and Smart Filters"}));
    set_ui_language(UiLanguage::Vietnamese);
    EXPECT_EQ(ui::bullet_lines(news)[0], "\u2022 " + translate("Smart Objects and Smart Filters"));
    // Guards the check above, which would also pass if the translation fell back to the English
    // text.
    EXPECT_NE(ui::bullet_lines(news)[0], "\u2022 Smart Objects and Smart Filters");
    set_ui_language(UiLanguage::English);

    const ui::InterfaceLanguage languages[] = {{"en", "English"}, {"vi", "Tiếng Việt"}};
    const auto items = ui::language_menu_items(languages);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].item()->id, "app.language.en");
    EXPECT_EQ(items[1].item()->id, "app.language.vi");
    // The label is the given name as it stands, even while the interface is in English.
    EXPECT_EQ(items[1].item()->label, "Tiếng Việt");
    EXPECT_FALSE(items[1].item()->shortcut);
}

TEST(ListBuilders, GuidesNumbersAndFiles) {
    // JSON has no infinity, so the second guide's position comes out as null, yet the guide keeps
    // its place in the array.
    const ui::GuideLine guides[] = {{120.5f, true}, {std::numeric_limits<float>::infinity(), false}};
    const JsonValue json = ui::guides_to_json(guides);
    ASSERT_EQ(json.as_array().size(), 2u);
    const auto& first = json.as_array()[0].as_array();
    EXPECT_EQ(first[0].kind(), JsonValue::Kind::Bool);
    EXPECT_EQ(first[1].as_number().as_f32(), 120.5f);
    EXPECT_EQ(json.as_array()[1].as_array()[1].kind(), JsonValue::Kind::Null);

    // The lenient reader takes a decimal comma.
    const std::vector<std::string> texts = {"1,5 px", "abc", "-2.25"};
    EXPECT_EQ(ui::parse_number_texts(texts, true), (std::vector<float>{1.5f, 0.f, -2.25f}));
    // With the flag off even the well-formed "-2.25" gives 0; in both modes the result keeps one
    // number per text.
    EXPECT_EQ(ui::parse_number_texts(texts, false), (std::vector<float>{0.f, 0.f, 0.f}));

    const auto dir = test::scratch_folder("named-files");
    test::write_text(dir / "a.txt", "alpha\n");
    const std::vector<std::string> names = {"a.txt", "missing.txt"};
    // A file that can't be read gives an empty string, so results stay in step with the names.
    EXPECT_EQ(ui::read_named_files(dir, names), (std::vector<std::string>{"alpha\n", ""}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
