/*
 * Pins the contents of the built command menus and the rules their ids, labels and shortcuts keep.
 * The menus are compared with the reference table row by row, then counted, searched by id and
 * shortcut, and walked for uniqueness and notation. Further tests cover the localized copy, which
 * may change texts only, and the helpers that build single items and the adjustment list. The
 * interface language is shared state, so tests that switch it do so through a scope object that
 * puts English back.
 */
#include "commands/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "commands/menu_data.h"
#include "commands/menu_walks.h"
#include "base/text/text_lookup.h"

namespace orvane {
namespace {

using catalogue_fixture::BuiltRow;
using catalogue_fixture::FixtureRow;
using catalogue_fixture::Mark;
using catalogue_fixture::Row;

// The menus before availability marking.
std::vector<CommandMenu> menus_as_built() {
    // The order is the order of the menu bar and must stay in step with the reference table,
    // because the two are compared by row index.
    return {build_file_menu(),   build_edit_menu(),   build_image_menu(),   build_layer_menu(),
            build_type_menu(),   build_select_menu(), build_filter_menu(),  build_view_menu(),
            build_plugins_menu(), build_window_menu(), build_help_menu()};
}

// Sets the interface language for one test and puts English back afterwards.
class ScopedLanguage {
public:
    explicit ScopedLanguage(UiLanguage language) { set_ui_language(language); }
    // Goes back to English, not to the language set before, so an inner scope that ends also ends
    // the effect of an outer one.
    ~ScopedLanguage() { set_ui_language(UiLanguage::English); }
};

// The counters start at zero and are only added to, so one object can sum up several menus; use a
// fresh one for figures of a single menu.
struct Counts {
    size_t items = 0, submenus = 0, separators = 0;
    int deepest = 0;
};

void count_entries(const std::vector<MenuEntry>& entries, int depth, Counts& c) {
    for (const MenuEntry& e : entries) {
        if (e.item()) ++c.items;
        if (e.is_separator()) ++c.separators;
        if (const Submenu* sub = e.submenu()) {
            ++c.submenus;
            // Records the depth at which the submenu entry itself sits, not that of its content: a
            // submenu directly in a menu counts as 1, one inside it as 2.
            c.deepest = std::max(c.deepest, depth);
            count_entries(sub->entries, depth + 1, c);
        }
    }
}

TEST(CommandCatalogue, MatchesTheMenuReferenceEntryByEntryAsBuilt) {
    const std::vector<BuiltRow> built = catalogue_fixture::walk(menus_as_built());
    const auto expected = catalogue_fixture::rows();
    // Stops here on a size mismatch, since the loop reads both lists with the same index.
    ASSERT_EQ(built.size(), expected.size());
    for (size_t i = 0; i < built.size(); ++i) {
        const FixtureRow& want = expected[i];
        const BuiltRow& got = built[i];
        SCOPED_TRACE(testing::Message() << "row " << i << " " << want.id << " " << want.label);
        // Depth and kind stop the test at once: after a missing or extra entry all later rows are
        // shifted, and going on would bury the first real difference.
        ASSERT_EQ(got.depth, want.depth);
        ASSERT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.label, want.label);
        EXPECT_EQ(got.shortcut, want.shortcut);
        if (want.kind == Row::Item) {
            // Before marking, only items with Mark::None are available. Those marked Registry or
            // FixedList are still off here and get switched on in the finished catalogue.
            EXPECT_EQ(got.available, want.mark == Mark::None);
        }
    }
}

TEST(CommandCatalogue, HoldsElevenMenusAndTheStatedNumbersOfEntries) {
    const std::vector<CommandMenu> menus = build_command_catalogue();
    const std::vector<std::string> titles = {"File", "Edit",   "Image",   "Layer",  "Type", "Select",
                                             "Filter", "View", "Plugins", "Window", "Help"};
    ASSERT_EQ(menus.size(), titles.size());
    Counts c;
    for (size_t i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(menus[i].title, titles[i]);
        count_entries(menus[i].entries, 1, c);
    }
    EXPECT_EQ(c.items, 624u);
    EXPECT_EQ(c.submenus, 59u);
    EXPECT_EQ(c.separators, 100u);
    // Two is the depth of a submenu inside a submenu, so a third level of nesting would fail here.
    EXPECT_EQ(c.deepest, 2);

    // Per menu: entries at the top level and items in all.
    const std::vector<std::pair<size_t, size_t>> per_menu = {{26, 37}, {45, 60}, {24, 57},  {46, 143},
                                                             {25, 46}, {27, 24}, {26, 119}, {33, 65},
                                                             {2, 2},   {41, 66}, {7, 5}};
    // The first number counts separators and submenus but not what is inside them, the second
    // counts items at every depth. Select therefore has more entries (27) than items (24), while
    // Layer has 46 entries and 143 items. The second numbers add up to the 624 above.
    for (size_t i = 0; i < menus.size(); ++i) {
        SCOPED_TRACE(menus[i].title);
        Counts m;
        count_entries(menus[i].entries, 1, m);
        EXPECT_EQ(menus[i].entries.size(), per_menu[i].first);
        EXPECT_EQ(m.items, per_menu[i].second);
    }
}

TEST(CommandCatalogue, OnlyStackModeNestsInsideASubmenu) {
    const std::vector<CommandMenu> menus = build_command_catalogue();
    std::vector<std::string> nested;
    for (const CommandMenu& menu : menus) {
        for (const MenuEntry& e : menu.entries) {
            const Submenu* sub = e.submenu();
            if (!sub) continue;
            for (const MenuEntry& inner : sub->entries) {
                if (const Submenu* deeper = inner.submenu()) {
                    nested.push_back(menu.title + " > " + sub->label + " > " + deeper->label);
                    // The entries of the inner submenu must not open a further one, since this
                    // loop looks no deeper and would otherwise miss it.
                    for (const MenuEntry& leaf : deeper->entries) EXPECT_EQ(leaf.submenu(), nullptr);
                }
            }
        }
    }
    EXPECT_EQ(nested, std::vector<std::string>{"Layer > Smart Objects > Stack Mode"});
}

TEST(CommandCatalogue, IdsAreUniqueAndStartWithTheirMenuTitle) {
    const std::vector<CommandMenu> menus = build_command_catalogue();
    std::set<std::string> seen;
    for (const CommandMenu& menu : menus) {
        // The dot belongs to the prefix, so "File" gives "file." and an id such as "files.new"
        // would not pass.
        std::string prefix = menu.title + ".";
        std::transform(prefix.begin(), prefix.end(), prefix.begin(), [](char ch) { return char(std::tolower(ch)); });
        std::vector<std::pair<std::string, bool>> flat;
        flatten_menu_entries(menu.entries, flat);
        for (const auto& [id, available] : flat) {
            EXPECT_TRUE(id.starts_with(prefix)) << id;
            // The set is shared by all menus, so an id used in two different menus is caught as
            // well as a repeat within one.
            EXPECT_TRUE(seen.insert(id).second) << "twice: " << id;
        }
    }
    EXPECT_EQ(seen.size(), 624u);
}

// Modifier words in the order ctrl, alt, shift, cmd, each at most once, then a key name.
bool valid_shortcut(const std::string& text) {
    // The order of this list is the order required in a shortcut, as the search below moves
    // through it in one direction only.
    static const std::vector<std::string> modifiers = {"ctrl", "alt", "shift", "cmd"};
    static const std::set<std::string> function_keys = {"F5", "F6", "F7", "F8", "F9", "F12"};
    std::vector<std::string> parts;
    size_t start = 0;
    // Cuts the text at each plus sign; what follows the last one is the key. "alt+shift+cmd+B"
    // gives alt, shift, cmd and B. Text without a plus, even empty text, still gives one part, so
    // there is a last part to take.
    for (size_t plus; (plus = text.find('+', start)) != std::string::npos; start = plus + 1)
        parts.push_back(text.substr(start, plus - start));
    parts.push_back(text.substr(start));
    const std::string key = parts.back();
    parts.pop_back();
    size_t next_modifier = 0;
    for (const std::string& word : parts) {
        // The search begins after the modifier found last, which refuses wrong order and repeats
        // in one step. In "shift+alt+cmd+B", shift is at index 2, so alt at index 1 is no longer
        // reachable; in "cmd+cmd+B" the second search starts at the end of the list.
        auto it = std::find(modifiers.begin() + long(next_modifier), modifiers.end(), word);
        if (it == modifiers.end()) return false;
        next_modifier = size_t(it - modifiers.begin()) + 1;
    }
    if (function_keys.count(key)) return true;
    // Refuses an empty key, as in "" or "cmd+", before key[0] is read, along with function keys
    // outside the set above.
    if (key.size() != 1) return false;
    const char k = key[0];
    // Letters must be upper case, and of the digits only 0 and 1 pass; a new default shortcut with
    // another key needs this list extended.
    return (k >= 'A' && k <= 'Z') || k == '0' || k == '1' || std::string("',-/;=[]").find(k) != std::string::npos;
}

TEST(CommandCatalogue, ShortcutsFollowTheNotationAndNoneOccursTwice) {
    // The checker is tried on known good and bad texts first, so that a checker that accepts
    // anything can't make the loop below pass.
    EXPECT_TRUE(valid_shortcut("alt+shift+cmd+B"));
    EXPECT_FALSE(valid_shortcut("shift+alt+cmd+B"));
    EXPECT_FALSE(valid_shortcut("cmd+cmd+B"));
    EXPECT_FALSE(valid_shortcut("cmd+b"));

    const std::vector<CommandShortcut> shortcuts = default_shortcuts(build_command_catalogue());
    ASSERT_EQ(shortcuts.size(), 96u);
    std::set<std::string> distinct;
    for (const CommandShortcut& s : shortcuts) {
        EXPECT_TRUE(valid_shortcut(s.shortcut)) << s.id << " " << s.shortcut;
        // Two commands with the same shortcut would leave the lookup by shortcut without a single
        // answer.
        EXPECT_TRUE(distinct.insert(s.shortcut).second) << "twice: " << s.shortcut;
    }
    // The two that use the word "ctrl".
    std::vector<std::string> with_ctrl;
    for (const CommandShortcut& s : shortcuts) {
        // Looking at the start of the text is enough, because ctrl comes before the other
        // modifiers in the notation.
        if (s.shortcut.starts_with("ctrl+")) with_ctrl.push_back(s.id);
    }
    EXPECT_EQ(with_ctrl, (std::vector<std::string>{"filter.last", "window.minimize"}));
}

TEST(CommandCatalogue, ShortcutLookupFindsTheCommandByTheExactText) {
    const std::vector<CommandMenu> menus = build_command_catalogue();
    struct Case {
        const char* shortcut;
        std::optional<std::string> id;
    };
    // The rows without an id show that the text is compared as it is: other letter case or the
    // same keys in another order find nothing. The empty text must not match the many items that
    // have no shortcut.
    const Case cases[] = {
        {"cmd+N", "file.new"},
        {"F12", "file.revert"},
        {"shift+F5", "edit.fill"},
        {"alt+F9", "window.actions"},
        {"Q", "select.quick_mask"},
        {"shift+cmd+'", "layer.quick_export_png"},
        {"cmd+,", "layer.hide"},
        {"ctrl+cmd+M", "window.minimize"},
        {"alt+shift+cmd+B", "image.adjust.black_white"},
        {"cmd+I", "image.adjust.invert"},
        {"Ctrl+N", std::nullopt},
        {"cmd+n", std::nullopt},
        {"shift+alt+cmd+B", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortcut);
        EXPECT_EQ(command_for_shortcut(menus, c.shortcut), c.id);
    }
    // The shortcuts of unavailable items are defaults all the same.
    const std::vector<CommandMenu> unmarked = build_command_catalogue(catalogue_fixture::empty_registry_has);
    // With an empty registry this item stays unavailable, which makes it a fit example of a
    // shortcut that is found regardless of the flag.
    const MenuItem* levels = find_menu_item(unmarked, "image.adjust.levels");
    ASSERT_NE(levels, nullptr);
    EXPECT_FALSE(levels->available);
    EXPECT_EQ(command_for_shortcut(unmarked, "cmd+L"), std::optional<std::string>("image.adjust.levels"));
    // No item of the Type menu carries one; Layer > New Adjustment Layer neither.
    for (const CommandShortcut& s : default_shortcuts(menus)) {
        EXPECT_FALSE(s.id.starts_with("type.")) << s.id;
        EXPECT_FALSE(s.id.starts_with("layer.adjust.")) << s.id;
    }
}

TEST(CommandCatalogue, LabelsUseOnlyTheEllipsisDegreeAndEAcuteOutsideAscii) {
    for (const BuiltRow& row : catalogue_fixture::walk(build_command_catalogue())) {
        std::string rest = row.label;
        for (const char* allowed : {"\u2026", "\u00b0", "\u00e9"}) {
            // Each pass removes one occurrence and searches again from the start. The length comes
            // from the string, as these characters take more than one byte in UTF-8.
            for (size_t at; (at = rest.find(allowed)) != std::string::npos;) rest.erase(at, std::string(allowed).size());
        }
        // In UTF-8 every byte of a character outside ASCII has its top bit set, so any such byte
        // left over belongs to a character that isn't allowed.
        for (char ch : rest) EXPECT_EQ(static_cast<unsigned char>(ch) & 0x80, 0) << row.label;
        EXPECT_FALSE(row.label.ends_with("...")) << row.label;
        if (row.label.ends_with("\u2026")) {
            // The ellipsis has to follow some text; a label made of it alone is refused.
            EXPECT_NE(row.label.size(), std::string("\u2026").size());
        }
    }
}

TEST(CommandCatalogue, EveryTitleAndLabelIsAKeyOfTheTextLookup) {
    size_t texts = 0;
    for (const BuiltRow& row : catalogue_fixture::walk(build_command_catalogue())) {
        // Separator rows carry an empty label, which is no text to look up.
        if (row.kind == Row::Separator) continue;
        ++texts;
        EXPECT_TRUE(is_text_key(row.label)) << row.label;
    }
    // Menu titles, submenu labels and items together make 694 texts; the count shows that the loop
    // skipped nothing but separators.
    EXPECT_EQ(texts, 11u + 59u + 624u);
}

TEST(CommandCatalogue, LocalizedMenusUnderEnglishEqualTheCatalogue) {
    // Sets English outright so that the result doesn't depend on the language in force when the
    // test starts.
    ScopedLanguage english(UiLanguage::English);
    EXPECT_EQ(build_localized_menus(), build_command_catalogue());
}

TEST(CommandCatalogue, LocalizedMenusUnderVietnameseTranslateTextsAndKeepIdsShortcutsAndFlags) {
    const std::vector<BuiltRow> english = catalogue_fixture::walk(build_command_catalogue());
    std::vector<BuiltRow> vietnamese;
    {
        // The rows hold their own strings, so they stay usable after the menus are gone and the
        // language is English again.
        ScopedLanguage vi(UiLanguage::Vietnamese);
        vietnamese = catalogue_fixture::walk(build_localized_menus());
    }
    ASSERT_EQ(vietnamese.size(), english.size());
    size_t changed = 0;
    for (size_t i = 0; i < english.size(); ++i) {
        const BuiltRow& en = english[i];
        const BuiltRow& vi = vietnamese[i];
        SCOPED_TRACE(en.label);
        EXPECT_EQ(vi.kind, en.kind);
        EXPECT_EQ(vi.depth, en.depth);
        EXPECT_EQ(vi.id, en.id);
        EXPECT_EQ(vi.shortcut, en.shortcut);
        EXPECT_EQ(vi.available, en.available);
        // The language is passed as an argument here, so the expected text is Vietnamese although
        // the interface is back in English.
        EXPECT_EQ(vi.label, translate_text(en.label, true));
        if (vi.label != en.label) ++changed;
    }
    // Without this, a lookup that returned its input would pass the comparison above, as both
    // sides would be the same English text. The 100 separators have no text to change and still
    // count in the total.
    EXPECT_GT(changed, english.size() / 2);

    ScopedLanguage vi(UiLanguage::Vietnamese);
    const std::vector<CommandMenu> menus = build_localized_menus();
    const MenuEntry& first = menus[0].entries[0];
    ASSERT_NE(first.item(), nullptr);
    EXPECT_EQ(first.item()->id, "file.new");
    EXPECT_EQ(first.item()->label, translate_text("New…", true));
    // Checks that the text really differs, for the same reason: equality with the lookup alone
    // doesn't prove a translation.
    EXPECT_NE(first.item()->label, "New…");
    EXPECT_EQ(first.item()->shortcut, std::optional<std::string>("cmd+N"));
    EXPECT_EQ(menus[0].title, translate_text("File", true));
    EXPECT_NE(menus[0].title, "File");
}

TEST(CommandCatalogue, LocalizingKeepsTextsTheLookupLacks) {
    ScopedLanguage vi(UiLanguage::Vietnamese);
    // Two texts are missing from the lookup and one, "Undo", is known. It sits inside the submenu
    // with the unknown label, so the test also shows that a missing text doesn't keep the walk
    // from going deeper.
    std::vector<MenuEntry> entries = {new_menu_item("x.unknown", "Not a table text, surely", "cmd+K"),
                                      menu_data::separator(),
                                      menu_data::submenu("Also not in the table", {new_menu_item("x.y", "Undo")})};
    localize_menu_entries(entries);
    EXPECT_EQ(entries[0].item()->label, "Not a table text, surely");
    EXPECT_EQ(entries[0].item()->shortcut, std::optional<std::string>("cmd+K"));
    EXPECT_TRUE(entries[1].is_separator());
    EXPECT_EQ(entries[2].submenu()->label, "Also not in the table");
    EXPECT_EQ(entries[2].submenu()->entries[0].item()->label, translate_text("Undo", true));
    EXPECT_EQ(entries[2].submenu()->entries[0].item()->id, "x.y");
}

TEST(CommandCatalogue, NewMenuItemCopiesTheTextsAndTreatsAnEmptyShortcutAsNone) {
    std::string id = "file.new", label = "New…", shortcut = "cmd+N";
    const MenuEntry entry = new_menu_item(id, label, shortcut);
    // Overwriting the sources after the call would show through in the entry if it only referred
    // to them.
    id = label = shortcut = "changed";
    ASSERT_NE(entry.item(), nullptr);
    // The last field shows that an item made this way is available from the start.
    EXPECT_EQ(*entry.item(), (MenuItem{"file.new", "New…", "cmd+N", true}));
    // An empty shortcut is stored as no value, not as an empty string, so it can't turn up as a
    // shortcut of its own.
    EXPECT_EQ(new_menu_item("a.b", "B", "").item()->shortcut, std::nullopt);
}

TEST(CommandCatalogue, AdjustmentListKeepsShortcutsOnlyUnderTheImagePrefix) {
    // An empty name stands for a separator, at index 4 and 12, so the positions match the 18 built
    // entries one to one.
    const std::vector<std::string> names = {"brightness_contrast", "levels", "curves", "exposure", "",
                                            "vibrance", "hue_saturation", "color_balance", "black_white",
                                            "photo_filter", "channel_mixer", "color_lookup", "",
                                            "invert", "posterize", "threshold", "gradient_map",
                                            "selective_color"};
    const std::map<std::string, std::string> image_shortcuts = {
        {"levels", "cmd+L"}, {"curves", "cmd+M"},       {"hue_saturation", "cmd+U"},
        {"color_balance", "cmd+B"}, {"black_white", "alt+shift+cmd+B"}, {"invert", "cmd+I"}};
    // The third prefix belongs to no menu; it shows that shortcuts are kept for "image.adjust"
    // alone and not merely dropped for "layer.adjust". If both menus kept them, the same shortcut
    // would occur twice in the catalogue.
    for (const char* prefix : {"image.adjust", "layer.adjust", "other.adjust"}) {
        SCOPED_TRACE(prefix);
        const std::vector<MenuEntry> entries = adjustment_menu_entries(prefix);
        ASSERT_EQ(entries.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i].empty()) {
                EXPECT_TRUE(entries[i].is_separator());
                continue;
            }
            const MenuItem* item = entries[i].item();
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->id, std::string(prefix) + "." + names[i]);
            // Holds for invert under "image.adjust" too: the shared list builds it unavailable,
            // and the Image menu changes that afterwards.
            EXPECT_FALSE(item->available);
            const auto shortcut = image_shortcuts.find(names[i]);
            if (std::string(prefix) == "image.adjust" && shortcut != image_shortcuts.end()) {
                EXPECT_EQ(item->shortcut, std::optional<std::string>(shortcut->second));
            } else {
                EXPECT_EQ(item->shortcut, std::nullopt);
            }
        }
    }
    // The shortcut is passed in and still dropped, so the rule sits in the single-item helper and
    // callers may hand over the same arguments for either prefix.
    const MenuEntry one = adjustment_menu_item("layer.adjust", "levels", "Levels…", "cmd+L");
    EXPECT_EQ(*one.item(), (MenuItem{"layer.adjust.levels", "Levels…", std::nullopt, false}));
}

TEST(CommandCatalogue, ImageAdjustmentsAppendEightEntriesAfterTheList) {
    const CommandMenu image = build_image_menu();
    const Submenu* adjustments = image.entries[2].submenu();
    ASSERT_NE(adjustments, nullptr);
    EXPECT_EQ(adjustments->label, "Adjustments");
    ASSERT_EQ(adjustments->entries.size(), 26u);
    // The first 18 entries must be the shared list and the other 26 - 18 = 8 belong to the Image
    // menu only.
    std::vector<MenuEntry> head(adjustments->entries.begin(), adjustments->entries.begin() + 18);
    std::vector<MenuEntry> list = adjustment_menu_entries("image.adjust");
    for (MenuEntry& e : list) {
        // Invert is the one item in which the Image menu differs from the shared list, so its flag
        // is raised here before the two are compared.
        if (e.item() && e.item()->id == "image.adjust.invert") e.item()->available = true;
    }
    EXPECT_EQ(head, list);
    EXPECT_TRUE(adjustments->entries[18].is_separator());
    EXPECT_TRUE(adjustments->entries[21].is_separator());
    EXPECT_EQ(*adjustments->entries[22].item(), (MenuItem{"image.adjust.desaturate", "Desaturate", "shift+cmd+U", true}));
}

TEST(CommandCatalogue, SmartObjectsHoldTwoSeparatorsInARow) {
    const std::vector<CommandMenu> menus = build_command_catalogue();
    // Points into the menus built above, so that vector has to stay alive and unchanged while the
    // pointer is in use.
    const Submenu* smart = nullptr;
    for (const MenuEntry& e : menus[3].entries) {
        if (e.submenu() && e.submenu()->label == "Smart Objects") smart = e.submenu();
    }
    ASSERT_NE(smart, nullptr);
    // Needed before the fixed positions below are read. The pair of separators at 16 and 17 is
    // part of the expected layout, so tidying it into one would shift the later entries and fail
    // here.
    ASSERT_EQ(smart->entries.size(), 21u);
    EXPECT_EQ(smart->entries[15].item()->id, "layer.smart.convert_to_linked");
    EXPECT_TRUE(smart->entries[16].is_separator());
    EXPECT_TRUE(smart->entries[17].is_separator());
    EXPECT_EQ(smart->entries[18].item()->id, "layer.smart.to_layers");
    EXPECT_EQ(smart->entries[19].submenu()->label, "Stack Mode");
}

TEST(CommandCatalogue, FindMenuItemAnswersTheItemOrNull) {
    const std::vector<CommandMenu> menus = build_command_catalogue();
    const MenuItem* help = find_menu_item(menus, "help.help");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->label, "Orvane Help");
    // This item lies inside a submenu of a submenu, so the search has to go through all levels.
    EXPECT_EQ(find_menu_item(menus, "layer.smart.stack.median")->label, "Median");
    // Only item ids are searched: a submenu label finds nothing, and neither does the empty text,
    // although separators and submenus have no id.
    EXPECT_EQ(find_menu_item(menus, "Open Recent"), nullptr);
    EXPECT_EQ(find_menu_item(menus, ""), nullptr);
}

TEST(CommandCatalogue, EveryCallBuildsAFreshEqualCatalogue) {
    std::vector<CommandMenu> first = build_command_catalogue();
    // Changes one built copy; if calls shared their entries, the next catalogue would show the
    // changed label.
    first[0].entries[0].item()->label = "changed";
    EXPECT_EQ(build_command_catalogue()[0].entries[0].item()->label, "New…");
    EXPECT_EQ(build_command_catalogue(), build_command_catalogue());
}

}  // namespace
}  // namespace orvane
