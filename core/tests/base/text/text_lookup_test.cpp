/*
 * Checks the interface text lookups, from exact keys up to composite history names and messages
 * with values filled in. Lookups that take a bool are told the language directly, while the others
 * answer for the current interface language, which the tests choose through LanguageGuard and
 * set_ui_language. Some expected texts are literals and others are built with translate, so that a
 * composite name is compared with the row it comes from. The map-building test reads a build
 * counter that an earlier lookup in the same process may already have raised, so it accepts 0 or 1
 * at its start.
 */
#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/language_guard.h"
#include "base/text/text_lookup.h"
#include "base/text/text_table.h"

namespace orvane {
namespace {


TEST(TextLookup, ParsesLanguageCodes) {
    struct Case {
        const char* code;
        std::optional<UiLanguage> want;
    };
    // Letter case and a region after "-" or "_" do not matter, but a single letter is not enough:
    // "v" and "e" give no language, just like the empty code and "fr".
    const Case cases[] = {
        {"VI", UiLanguage::Vietnamese}, {"vi-VN", UiLanguage::Vietnamese}, {"vietnamese", UiLanguage::Vietnamese},
        {"EN", UiLanguage::English},    {"en_US", UiLanguage::English},    {"", std::nullopt},
        {"v", std::nullopt},            {"e", std::nullopt},               {"fr", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_language_code(c.code), c.want) << c.code;
}

TEST(TextLookup, UnknownCodeKeepsLanguage) {
    LanguageGuard guard(UiLanguage::Vietnamese);
    // A refused code must return false and leave the language the guard chose; the next check
    // would fail if "fr" fell back to English.
    EXPECT_FALSE(set_ui_language("fr"));
    EXPECT_TRUE(is_vietnamese_ui());
    EXPECT_TRUE(set_ui_language("en-GB"));
    EXPECT_FALSE(is_vietnamese_ui());
}

TEST(TextLookup, EveryRowIsFoundUnderVietnameseAndEnglishStays) {
    const auto rows = translation_table();
    // The loop below would pass on an empty table, so the row count is asserted first.
    ASSERT_EQ(rows.size(), kTextTableRows);
    for (const TextRow& row : rows) {
        // The bool picks the language here, so no guard is needed. With false the key itself has
        // to come back.
        EXPECT_EQ(translate_text(row.english, true), row.vietnamese) << row.english;
        EXPECT_EQ(translate_text(row.english, false), row.english);
    }
}

TEST(TextLookup, ExactKeysOnly) {
    LanguageGuard guard(UiLanguage::Vietnamese);
    EXPECT_EQ(translate("Fade"), "Làm nhạt");
    // Letter case and trailing spaces belong to the key. A text that matches no row is returned
    // unchanged, not as an empty string.
    EXPECT_EQ(translate("fade"), "fade");
    EXPECT_EQ(translate("Fade "), "Fade ");
    EXPECT_EQ(translate("no such text anywhere"), "no such text anywhere");
}

TEST(TextLookup, FilledTextsTakeTheirKeysTranslationWithTheSameValues) {
    // The values are lifted out of the text and put into the translated pattern, so 12 and 34
    // survive and "disk full" stays English. A value may itself contain ": ", as "a: b" does. An
    // empty value is no match: with nothing before " bytes" the whole text comes back in English.
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"entry has 12 bytes, expected 34", "mục có 12 byte, cần 34"},
        {"The settings could not be saved: disk full", "Không lưu được phần cài đặt: disk full"},
        {"The settings in a: b could not be read; this run uses the defaults",
         "Không đọc được phần cài đặt trong a: b; lần chạy này dùng giá trị mặc định"},
        {"bad tile length", "độ dài ô không hợp lệ"},
        {"entry has  bytes, expected 34", "entry has  bytes, expected 34"},
        {"entry has 12 bytes, expected ", "entry has 12 bytes, expected "},
        {"no such text anywhere", "no such text anywhere"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(translate_filled_text(c.text, true), c.want) << c.text;
        // The same inputs with the translation off must come back byte for byte, whether or not a
        // pattern fits them.
        EXPECT_EQ(translate_filled_text(c.text, false), c.text);
    }
}

TEST(TextLookup, CompositeNames) {
    LanguageGuard guard(UiLanguage::Vietnamese);
    // The assertion keeps the case meaningful: the full name has a row, and that row must win over
    // translating "Add " and the remainder separately.
    ASSERT_TRUE(is_text_key("Add Layer Mask"));
    EXPECT_EQ(translate_composite_name("Add Layer Mask"), translate("Add Layer Mask"));
    // "Add Nois" is cut short on purpose so that no row fits. Only the leading verb is translated
    // then, and the rest is kept as it stands.
    ASSERT_FALSE(is_text_key("Add Nois"));
    EXPECT_EQ(translate_composite_name("Add Nois"), "Thêm Nois");
    EXPECT_EQ(translate_composite_name("Paint Strokes Here"), "Vẽ Strokes Here");
    // Both the whole name and its second word are keys here, and the result has to read as the
    // word for "Fade" followed by the translation of "Edge".
    ASSERT_TRUE(is_text_key("Fade Edge"));
    ASSERT_TRUE(is_text_key("Edge"));
    EXPECT_EQ(translate_composite_name("Fade Edge"), "Làm nhạt " + translate("Edge"));
    // With nothing after the verb the trailing space is still kept, which tells this case from the
    // bare "Add" below.
    EXPECT_EQ(translate_composite_name("Add "), "Thêm ");
    EXPECT_EQ(translate_composite_name("Fade"), "Làm nhạt");
    EXPECT_EQ(translate_composite_name("Add"), "Thêm");

    set_ui_language(UiLanguage::English);
    for (const char* t : {"Add Layer Mask", "Add Nois", "Fade Edge", "Add ", "Paint X", "Motion Blur"})
        EXPECT_EQ(translate_composite_name(t), t);
}

// An operation's history label is its menu title without the "…": it reads as the menu
// row does, alone, after "Fade" and inside an adjustment or fill layer's "New … Layer"
// and "Modify … Layer".
TEST(TextLookup, OperationTitlesAsHistoryNames) {
    LanguageGuard guard(UiLanguage::Vietnamese);
    // "Curves" must have no row of its own, or the cases below would not show that the label is
    // resolved through the row of "Curves…".
    ASSERT_FALSE(is_text_key("Curves"));
    ASSERT_EQ(translate("Curves…"), "Đường cong…");
    struct Case {
        const char* label;
        const char* shown;
    };
    // The operation's name is translated first and then set into the phrase around it, which may
    // change the word order: "New Levels Layer" gives "Lớp" + "Mức màu" + "mới". A name without a
    // row, such as "Unknown Thing", goes into the phrase untranslated.
    for (const Case& c : {Case{"Curves", "Đường cong"}, Case{"Fade Curves", "Làm nhạt Đường cong"},
                          Case{"Modify Curves Layer", "Sửa lớp Đường cong"},
                          Case{"Modify Levels Layer", "Sửa lớp Mức màu"},
                          Case{"New Levels Layer", "Lớp Mức màu mới"},
                          Case{"New Color Fill Layer", "Lớp Tô màu mới"},
                          Case{"New Adjustment Layer", "Lớp điều chỉnh mới"},
                          Case{"Auto-Align Layers", "Tự động căn chỉnh lớp"},
                          Case{"Add Noise", "Thêm Noise"},
                          Case{"Modify Unknown Thing Layer", "Sửa lớp Unknown Thing"},
                          Case{"Intersect Shape Areas", "Giao vùng hình"}})
        EXPECT_EQ(translate_composite_name(c.label), c.shown) << c.label;

    set_ui_language(UiLanguage::English);
    for (const char* t : {"Curves", "Fade Curves", "Modify Curves Layer", "Auto-Align Layers"})
        EXPECT_EQ(translate_composite_name(t), t);
}

TEST(TextLookup, AStepNamedAfterAnOperationTakesItsMenuTitlesRow) {
    // Operations record their menu title without its trailing "…"; the row of the title
    // gives the step its translation, also behind "Add " and "Fade ".
    LanguageGuard guard(UiLanguage::Vietnamese);
    struct Case {
        const char* step;
        const char* title;
    };
    for (const Case c : {Case{"Motion Blur", "Motion Blur…"}, Case{"Smart Sharpen", "Smart Sharpen…"},
                         Case{"Posterize", "Posterize…"}, Case{"Add Noise", "Add Noise…"}}) {
        // If the step had a row of its own, that row would answer and the fallback to the menu
        // title would go untested.
        ASSERT_FALSE(is_text_key(c.step)) << c.step;
        std::string want = translate(c.title);
        // These three bytes are "…" (U+2026) in UTF-8, which is why exactly 3 is taken off the
        // size below. The check comes first so that the cut cannot split another character.
        ASSERT_TRUE(want.ends_with("\xE2\x80\xA6")) << c.title;
        want.resize(want.size() - 3);
        EXPECT_EQ(translate_composite_name(c.step), want) << c.step;
        EXPECT_EQ(translate_composite_name(std::string("Fade ") + c.step), "Làm nhạt " + want) << c.step;
    }
    // A text with a row of its own keeps that row; the Paint Bucket's step is no "Paint …".
    EXPECT_EQ(translate_composite_name("Fade"), "Làm nhạt");
    EXPECT_EQ(translate_composite_name("Paint Bucket"), "Thùng sơn");
}

TEST(TextLookup, AFilledInTextTakesItsRowWithTheFillingKept) {
    LanguageGuard guard(UiLanguage::Vietnamese);
    struct Case {
        const char* text;
        const char* want;
    };
    // The pattern has to cover the whole text: one extra "!" after a message that otherwise fits
    // leaves it in English.
    const Case cases[] = {
        {"layer 'Odd' has an unknown blend mode", "lớp 'Odd' có chế độ hòa trộn không xác định"},
        // The name goes in as it is, never read as a pattern or a format.
        {"layer '{}%s' has an unknown blend mode", "lớp '{}%s' có chế độ hòa trộn không xác định"},
        {"layer 'Sky' is locked", "lớp 'Sky' đang bị khóa"},
        {"Fade", "Làm nhạt"},
        {"layer 'Odd' has an unknown blend mode!", "layer 'Odd' has an unknown blend mode!"},
        {"no such text anywhere", "no such text anywhere"},
    };
    for (const Case& c : cases) EXPECT_EQ(translate_filled(c.text), c.want) << c.text;
    set_ui_language(UiLanguage::English);
    EXPECT_EQ(translate_filled("layer 'Odd' has an unknown blend mode"), "layer 'Odd' has an unknown blend mode");
}

TEST(TextLookup, ConcurrentFirstUseBuildsOneMap) {
    // Run alone (as CTest runs each test) this is the process's first lookup; the eight
    // threads are let go together so that they ask for the map at once.
    const size_t before = text_map_builds();
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own element without a lock and the
    // vector never reallocates under them.
    std::vector<std::string> got(8);
    std::latch start(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            // Each thread blocks here until all eight have arrived, which makes the first lookups
            // overlap.
            start.arrive_and_wait();
            got[size_t(i)] = translate_text("Layer", true);
        });
    // The results may be read only after the joins, which order the threads' writes before the
    // checks below.
    for (auto& t : threads) t.join();
    for (const auto& g : got) EXPECT_EQ(g, "Lớp");
    EXPECT_LE(before, 1u);
    EXPECT_EQ(text_map_builds(), 1u);
}

TEST(TextLookup, PlaceholdersAreReplacedLiterally) {
    // The "%d" and "{}" inside the value must come out as typed. Each occurrence of the
    // placeholder is replaced, and a text without it stays as it is.
    EXPECT_EQ(replace_placeholder("Saving “%s”…", "%s", "100%d {}.png"), "Saving “100%d {}.png”…");
    EXPECT_EQ(replace_placeholder("{} and {}", "{}", "x"), "x and x");
    EXPECT_EQ(replace_placeholder("none", "{}", "x"), "none");
}

TEST(TextLookup, CapitalizesTheFirstCharacterWithFullMapping) {
    struct Case {
        const char* in;
        const char* want;
    };
    // Upper-casing can change the length: "ß" becomes the two letters "SS". Only the first
    // character changes, as "αβ" shows, and an empty text, a leading digit or malformed bytes pass
    // through untouched.
    const Case cases[] = {
        {"", ""},
        {"the layer", "The layer"},
        {"ßig", "SSig"},
        {"đang tải", "Đang tải"},
        {"ơn", "Ơn"},
        {"ưu", "Ưu"},
        {"ầm", "Ầm"},
        {"ỵ", "Ỵ"},
        {"élan", "Élan"},
        {"ÿ", "Ÿ"},
        {"ĳ", "Ĳ"},
        {"ľ", "Ľ"},
        {"αβ", "Αβ"},
        {"жук", "Жук"},
        {"1 layer", "1 layer"},
        {"\xff\xfe", "\xff\xfe"},
    };
    for (const auto& c : cases) EXPECT_EQ(capitalize_first(c.in), c.want) << c.in;
}

}  // namespace
}  // namespace orvane
