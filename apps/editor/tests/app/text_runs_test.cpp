// The styled ranges of a text edited character by character: a setting given to some
// characters, and the ranges carried along typing, deleting and replacing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text_runs.h"
#include "app/type_edit.h"

namespace orvane {
namespace {

TextRun sized(uint32_t start, uint32_t len, float size) {
    TextRun r;
    r.start = start;
    r.len = len;
    r.size = size;
    return r;
}

TextMeta text_of(std::string text) {
    TextMeta m;
    m.text = std::move(text);
    m.font = "DejaVu Sans";
    m.size = 36.f;
    return m;
}

TEST(TextSplice, FindsTheOneChangeInWholeCharactersCountedInUtf16Units) {
    struct Case {
        const char* what;
        std::string before, after;
        TextSplice splice;
    };
    const Case cases[] = {
        {"typed at the end", "Hel", "Hell", {3, 0, 1}},
        {"typed inside", "Hlo", "Hello", {1, 0, 2}},
        {"deleted", "Hello", "Ho", {1, 3, 0}},
        {"a selection replaced", "Hello", "Hey", {2, 3, 1}},
        {"unchanged", "same", "same", {4, 0, 0}},
        // "é" and "è" share their first byte: the change is the whole letter.
        {"a letter with a shared first byte", "caf\xC3\xA9", "caf\xC3\xA8", {3, 1, 1}},
        // A letter outside the first plane is two units.
        {"a letter of two units", "a\xF0\x9F\x98\x80" "b", "ab", {1, 2, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(text_splice(c.before, c.after), c.splice) << c.what;
}

TEST(ShiftTextRuns, RangesFollowTheirCharacters) {
    struct Case {
        const char* what;
        TextSplice splice;
        std::vector<TextRun> after;  // the range [2, 5) of "Hello world" at size 80
    };
    const Case cases[] = {
        {"typing before moves it", {0, 0, 2}, {sized(4, 3, 80)}},
        {"typing at its start goes before it", {2, 0, 1}, {sized(3, 3, 80)}},
        {"typing inside grows it", {3, 0, 2}, {sized(2, 5, 80)}},
        {"typing at its end goes on in its style", {5, 0, 1}, {sized(2, 4, 80)}},
        {"typing after it leaves it", {7, 0, 3}, {sized(2, 3, 80)}},
        {"deleting across its start cuts it", {1, 2, 0}, {sized(1, 2, 80)}},
        {"deleting it all removes it", {1, 6, 0}, {}},
        {"replacing from its first character keeps the style", {2, 3, 1}, {sized(2, 1, 80)}},
        {"replacing from before it gives the new text the style before", {0, 3, 1}, {sized(1, 2, 80)}},
    };
    for (const Case& c : cases) {
        std::vector<TextRun> runs = {sized(2, 3, 80)};
        shift_text_runs(runs, c.splice);
        EXPECT_EQ(runs, c.after) << c.what;
    }
    // At the very start of the text typing takes the first range's style.
    std::vector<TextRun> first = {sized(0, 2, 80)};
    shift_text_runs(first, {0, 0, 1});
    EXPECT_EQ(first, std::vector<TextRun>{sized(0, 3, 80)});
}

TEST(SetRunSettings, GivesTheSelectedCharactersTheSettingAndKeepsTheOthersSettings) {
    TextMeta m = text_of("Hello world");
    TextRun red;
    red.start = 0;
    red.len = 5;
    red.color = Rgb{1.f, 0.f, 0.f};
    m.runs = {red};
    // Size 80 on "lo w": the overlap keeps its red, and the ranges do not overlap after.
    set_run_settings(m, 3, 7, [](TextRun& r) { r.size = 80.f; });
    ASSERT_EQ(m.runs.size(), 3u);
    TextRun a = red, b = red, c = sized(5, 2, 80);
    a.len = 3;
    b.start = 3;
    b.len = 2;
    b.size = 80.f;
    EXPECT_EQ(m.runs[0], a);
    EXPECT_EQ(m.runs[1], b);
    EXPECT_EQ(m.runs[2], c);
    EXPECT_EQ(character_settings_at(m, 4).size, 80.f);
    EXPECT_EQ(character_settings_at(m, 4).color, (Rgb{1.f, 0.f, 0.f}));
    EXPECT_EQ(character_settings_at(m, 8).size, 36.f);

    // Giving them the text's own size back leaves only the colour, one range again.
    set_run_settings(m, 0, 11, [](TextRun& r) { r.size = 36.f; });
    EXPECT_EQ(m.runs, std::vector<TextRun>{red});
}

TEST(SetRunSettings, AnEarlierOverlappingRangeStillCountsWhereALaterOneLacksTheSetting) {
    // Later ranges win a position whole: the bold of the first range does not show under
    // the second; the rebuilt ranges keep exactly what was drawn.
    TextMeta m = text_of("abcdef");
    TextRun bold;
    bold.start = 0;
    bold.len = 4;
    bold.bold = true;
    m.runs = {bold, sized(2, 4, 50)};
    std::vector<TextMeta> drawn;
    for (uint32_t p = 0; p < 6; ++p) drawn.push_back(character_settings_at(m, p));
    set_run_settings(m, 0, 0, [](TextRun&) {});
    for (uint32_t p = 0; p < 6; ++p) {
        EXPECT_EQ(character_settings_at(m, p).bold, drawn[p].bold) << p;
        EXPECT_EQ(character_settings_at(m, p).size, drawn[p].size) << p;
    }
}

TEST(SelectedUnits, CountsTheFieldsByteSelectionInUtf16Units) {
    TypeEditSession s;
    s.kind = TypeEditKind::NewLayer;
    s.text = "\xC3\xA9t\xC3\xA9";  // "été": 5 bytes, 3 units
    s.selection_start = 5;
    s.selection_end = 2;
    const auto sel = selected_units(s);
    ASSERT_TRUE(sel.has_value());
    EXPECT_EQ(*sel, (std::pair<uint32_t, uint32_t>{1, 3}));
    s.selection_start = s.selection_end = 3;
    EXPECT_FALSE(selected_units(s).has_value());
    s.selection_end = 4;
    s.kind = TypeEditKind::None;
    EXPECT_FALSE(selected_units(s).has_value());
}

}  // namespace
}  // namespace orvane
