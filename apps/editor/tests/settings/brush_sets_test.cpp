// The built-in brush sets and the rules that read presets against them and the brush
// library: display names, tip lookup, search, the user's sampled brushes, thumbnails.
#include <gtest/gtest.h>

#include "base/json/json_record.h"
#include "base/text/text_lookup.h"
#include "layers/brush_library.h"
#include "settings/brush_picker_list.h"
#include "settings/brush_sets.h"
#include "settings/brush_tip_thumbnail.h"
#include "settings/settings_records.h"

namespace orvane {
namespace {

// Angle and roundness keep their defaults. A tip of nullopt means that the preset names no library
// brush, and a size of nullopt that it sets no size.
BrushPreset preset(std::string name, std::optional<std::string> tip, std::optional<float> size, float hardness) {
    BrushPreset p;
    p.name = std::move(name);
    p.tip = std::move(tip);
    p.size = size;
    p.hardness = hardness;
    return p;
}

TEST(BrushSets, FourSetsInOrderWithTheirPresets) {
    const auto sets = default_brush_sets();
    // ASSERT, not EXPECT, because the lines below index the list and must not run on a shorter
    // one.
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[0].name, "General Brushes");
    EXPECT_EQ(sets[3].name, "Special Effects Brushes");
    std::vector<size_t> counts;
    for (const auto& s : sets) counts.push_back(s.presets.size());
    EXPECT_EQ(counts, (std::vector<size_t>{5, 5, 3, 4}));
    // Soft Round and Hard Round have no tip and differ, apart from the name, in hardness alone: 0
    // against 1.
    EXPECT_EQ(sets[0].presets[0], preset("Soft Round", std::nullopt, 30.f, 0.f));
    EXPECT_EQ(sets[0].presets[1], preset("Hard Round", std::nullopt, 30.f, 1.f));
    EXPECT_EQ(sets[1].presets[0], preset("Chalk", "Chalk", 60.f, 1.f));
    EXPECT_EQ(sets[3].presets[3], preset("Smoke", "Smoke", 100.f, 1.f));
    // The tips are a list of their own: 16 names with "Square" first and "Soft Round" last,
    // whereas the sets hold 5 + 5 + 3 + 4 = 17 presets.
    const auto tips = builtin_tip_names();
    ASSERT_EQ(tips.size(), 16u);
    EXPECT_EQ(tips.front(), "Square");
    EXPECT_EQ(tips[14], "Smoke");
    EXPECT_EQ(tips.back(), "Soft Round");
}

TEST(BrushSets, DisplayNamesTranslateOnlyTheBuiltInPresets) {
    set_ui_language(UiLanguage::Vietnamese);
    // The translation depends on the whole preset, not just its name: at size 60 Chalk is the
    // built-in one, at 61 it is the user's and keeps its text. The escaped bytes form one UTF-8
    // letter, and the n after them is no hex digit, so it ends the escape.
    EXPECT_EQ(brush_preset_display_name(preset("Chalk", "Chalk", 60.f, 1.f)), "Ph\xE1\xBA\xA5n");
    EXPECT_EQ(brush_preset_display_name(preset("Chalk", "Chalk", 61.f, 1.f)), "Chalk");
    // A failed EXPECT does not leave the test, so English is set again here whatever the lines
    // above gave.
    set_ui_language(UiLanguage::English);
    EXPECT_EQ(brush_preset_display_name(preset("Chalk", "Chalk", 60.f, 1.f)), "Chalk");
    // A user preset of a built-in name but another size keeps its text.
    EXPECT_EQ(brush_preset_display_name(preset("Hard Round", std::nullopt, 25.f, 1.f)), "Hard Round");
    EXPECT_EQ(brush_preset_display_name(preset("mine", std::nullopt, 25.f, 1.f)), "mine");
}

TEST(BrushSets, TipIndexIsTheFirstLibraryBrushOfThatName) {
    const std::vector<std::string> names{"Soft Round", "Chalk", "Chalk", "mine"};
    EXPECT_EQ(preset_tip_index(preset("c", "Chalk", 1.f, 1.f), names), std::optional<size_t>(1));
    EXPECT_EQ(preset_tip_index(preset("c", "chalk", 1.f, 1.f), names), std::nullopt);  // byte for byte
    EXPECT_EQ(preset_tip_index(preset("r", std::nullopt, 1.f, 1.f), names), std::nullopt);
    // Names of built-in tips are skipped, which leaves "mine". Its preset uses the library name as
    // both name and tip, sets no size and has hardness 1.
    EXPECT_EQ(library_brushes_as_presets(names), (std::vector<BrushPreset>{preset("mine", "mine", std::nullopt, 1.f)}));
}

TEST(BrushSets, SearchTrimsAndLowerCasesAndMatchesNameOrDisplayName) {
    // The typed text is trimmed and lowered once, up front. The matching function is given this
    // prepared form.
    const std::string q = brush_search_query("  CHALK \t");
    EXPECT_EQ(q, "chalk");
    EXPECT_TRUE(brush_preset_matches_query(preset("Chalk", "Chalk", 60.f, 1.f), q));
    EXPECT_FALSE(brush_preset_matches_query(preset("Charcoal", "Charcoal", 60.f, 1.f), q));
    // An empty query matches, so a list without a search keeps its presets.
    EXPECT_TRUE(brush_preset_matches_query(preset("x", std::nullopt, 1.f, 1.f), ""));
}

TEST(BrushSets, RemovingMatchingPresetsKeepsTheOthersInOrder) {
    std::vector<BrushPreset> list{preset("a", std::nullopt, 1.f, 1.f), preset("b", std::nullopt, 1.f, 1.f),
                                  preset("a", std::nullopt, 1.f, 1.f), preset("a", std::nullopt, 2.f, 1.f)};
    // Removal moves later entries down, so a comparison that read list[0] along the way would
    // change from "a" to "b". The result has to follow the value the entry had before the call.
    remove_matching_presets(list, list[0]);  // an entry of the list itself
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "b");
    // The "a" of size 2 stays: an entry goes only when the whole preset is equal, not on its name.
    EXPECT_EQ(list[1].size, std::optional<float>(2.f));
}

TEST(BrushSets, APresetObjectWithOnlyANameReadsTheDefaults) {
    // "name" is the only key given. A missing tip or size reads as empty, hardness as 1, angle as
    // 0 and roundness as 1, so shorter records still load.
    const auto p = parse_json<BrushPreset>(R"({"name":"x"})");
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, preset("x", std::nullopt, std::nullopt, 1.f));
    EXPECT_EQ(p->angle, 0.f);
    EXPECT_EQ(p->roundness, 1.f);
    const auto text = to_json_text(preset("x", std::nullopt, std::nullopt, 1.f), JsonStyle::Compact);
    ASSERT_TRUE(text);
    // rfind with position 0 tests for a prefix without searching the rest of the text. Empty tip
    // and size are written as null and not dropped, and the keys come in declared order.
    EXPECT_EQ(text->rfind(R"({"name":"x","tip":null,"size":null,"hardness":1)", 0), 0u) << *text;
    EXPECT_LT(text->find("\"angle\""), text->find("\"roundness\""));
}

TEST(BrushTipThumbnail, AFullTipIsOpaqueLightAndAMissingOneTransparent) {
    // The library is shared by the whole process, so its contents are kept here and put back at
    // the end.
    const auto kept = brush_library_snapshot();
    // Each brush is 4 by 4, hence 16 coverage values.
    replace_brush_library({SampledBrush{"full", std::vector<float>(16, 1.f), 4, 4},
                           SampledBrush{"half", std::vector<float>(16, 0.5f), 4, 4}});
    const auto full = render_tip_thumbnail_rgba(0, 8);
    ASSERT_EQ(full.size(), 8u * 8u * 4u);
    // The pixel at row 4, column 4 of an 8 pixel wide RGBA image: (4 * 8 + 4) * 4 = 144 is its red
    // byte and 147 its alpha. The colour is a fixed light grey, and coverage goes into the alpha.
    const size_t centre = (4 * 8 + 4) * 4;
    EXPECT_EQ(full[centre], 235);
    EXPECT_EQ(full[centre + 3], 255);
    EXPECT_EQ(render_tip_thumbnail_rgba(1, 8)[centre + 3], 128);  // 127.5 rounds away from zero
    // The library holds two brushes, so index 7 names none. The result still has the full 256
    // bytes, all zero, so a caller gets the same size either way.
    const auto none = render_tip_thumbnail_rgba(7, 8);
    EXPECT_EQ(none, std::vector<uint8_t>(8u * 8u * 4u, 0));
    replace_brush_library(kept);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Turns rows into short texts so that one vector comparison covers order, headers and presets:
// "[Name v]" is an expanded set, "[Name >]" a collapsed one.
std::vector<std::string> row_names(const std::vector<BrushListRow>& rows) {
    std::vector<std::string> out;
    for (const BrushListRow& r : rows) out.push_back(r.header ? "[" + r.set_name + (r.expanded ? " v]" : " >]") : r.preset.name);
    return out;
}

// Holds only some of the built-in tips, so that presets with a missing tip can be seen to drop
// out, and one brush of the user's, "mine".
const std::vector<std::string> kLibrary{"Soft Round", "Chalk", "Charcoal", "Square", "Sponge", "Grass", "mine"};

TEST(BrushPickerList, CollapsedSetsThenTheUsersBrushesThenSavedPresets) {
    BrushPreset saved;
    saved.name = "kept";
    BrushPreset gone;
    gone.name = "gone";
    gone.tip = "deleted brush";
    // "kept" names no tip and is listed; "gone" names a tip the library lacks and gets no row. The
    // third argument holds the expanded sets, here none.
    const auto rows = build_brush_list(kLibrary, {saved, gone}, {}, "");
    EXPECT_EQ(row_names(rows), (std::vector<std::string>{"[General Brushes >]", "[Dry Media Brushes >]",
                                                         "[Wet Media Brushes >]", "[Special Effects Brushes >]",
                                                         "mine", "kept"}));
    // 4 headers and 2 preset rows: 4 × 29 + 2 × 35.
    EXPECT_EQ(brush_list_height(rows), 186.f);
}

TEST(BrushPickerList, ASearchExpandsTheMatchingSetsAndDropsTheEmptyOnes) {
    for (const char* typed : {"chalk", "  CHALK "}) {
        // No set is marked as expanded, yet the set with a match opens. "mine" disappears because
        // the query applies to the user's brushes too.
        const auto rows = build_brush_list(kLibrary, {}, {}, brush_search_query(typed));
        EXPECT_EQ(row_names(rows), (std::vector<std::string>{"[Dry Media Brushes v]", "Chalk"})) << typed;
    }
    // An expanded set lists only the presets whose tips the library holds.
    const auto rows = build_brush_list(kLibrary, {}, {"General Brushes"}, "");
    // General Brushes has five presets, but three show: Soft Round and Hard Round need no tip, and
    // Square is in the library. The other two are left out.
    EXPECT_EQ(row_names(rows), (std::vector<std::string>{"[General Brushes v]", "Soft Round", "Hard Round", "Square",
                                                         "[Dry Media Brushes >]", "[Wet Media Brushes >]",
                                                         "[Special Effects Brushes >]", "mine"}));
}

TEST(BrushPickerList, TheHeightClampsTo30And300) {
    auto rows_of = [](size_t headers, size_t presets) {
        std::vector<BrushListRow> rows(headers + presets);
        for (size_t i = 0; i < headers; ++i) rows[i].header = true;
        return rows;
    };
    // 4 × 29 + 5 × 35 = 291 stays below the upper limit. With ten presets the sum is 466 and is
    // cut to 300, and an empty list still gets 30.
    EXPECT_EQ(brush_list_height(rows_of(4, 5)), 291.f);
    EXPECT_EQ(brush_list_height(rows_of(4, 10)), 300.f);
    EXPECT_EQ(brush_list_height(rows_of(0, 0)), 30.f);
}

}  // namespace
}  // namespace orvane
