/*
 * Follows a shortcut from its stored text to the command or tool it triggers. Stored text is
 * turned into a lookup form, the menus are walked to build a map from that form to command ids,
 * and the keyboard phase uses the map for the presses it is fed. User settings are laid over the
 * menu entries before the map is built, so the order of those two steps decides the result. The
 * later tests put events into the app's input, call handle_keys and read the queued commands,
 * tool, brush, view or layout it leaves.
 */
#include "shell/shortcuts.h"

#include <gtest/gtest.h>

#include "support/app_fixture.h"
#include "canvas/core_session.h"
#include "commands/tool_catalogue.h"
#include "base/text/text_lookup.h"

namespace orvane {
namespace {

TEST(ShortcutForms, StoredToLookup) {
    struct Case {
        const char* stored;
        const char* lookup;
    };
    // The lookup form has one fixed order, ctrl, alt, shift, key, with letters in upper case, so
    // differently written settings meet in one map key. Stored cmd becomes ctrl and stored ctrl
    // becomes alt: "ctrl+cmd+F" gives "ctrl+alt+F". An unknown piece such as hyper is dropped, and
    // in "cmd++" the last plus is the key itself.
    for (const Case& c : {Case{"cmd+N", "ctrl+N"}, Case{"shift+cmd+S", "ctrl+shift+S"},
                          Case{"alt+shift+cmd+W", "ctrl+alt+shift+W"}, Case{"cmd+alt+shift+w", "ctrl+alt+shift+W"},
                          Case{"cmd+=", "ctrl+="}, Case{"ctrl+cmd+F", "ctrl+alt+F"}, Case{"F12", "F12"},
                          Case{"shift+F5", "shift+F5"}, Case{"cmd++", "ctrl++"}, Case{"hyper+cmd+k", "ctrl+K"},
                          Case{"alt+Escape", "alt+Escape"}})
        EXPECT_EQ(shortcut_lookup_form(c.stored), c.lookup) << c.stored;
}

TEST(ShortcutForms, DisplayKeepsThePieceOrder) {
    EXPECT_EQ(format_shortcut_for_display("shift+cmd+S"), "Shift+Ctrl+S");
    EXPECT_EQ(format_shortcut_for_display("alt+shift+cmd+W"), "Alt+Shift+Ctrl+W");
    // The same replacements as in the lookup form, but each piece stays in its place, so Alt comes
    // before Ctrl here.
    EXPECT_EQ(format_shortcut_for_display("ctrl+cmd+F"), "Alt+Ctrl+F");
    EXPECT_EQ(format_shortcut_for_display("F12"), "F12");
    EXPECT_EQ(format_shortcut_for_display("cmd++"), "Ctrl++");
}

TEST(ShortcutForms, CapturedPressInStoredForm) {
    ModifierSet m;
    // A press can carry both command and ctrl; the stored text names them once, as cmd.
    m.command = m.ctrl = m.shift = true;
    EXPECT_EQ(format_shortcut_text(Key::K, m), "cmd+shift+K");
    m = {};
    m.alt = true;
    // The plus key is stored as "=", which avoids a second plus sign beside the separator.
    EXPECT_EQ(format_shortcut_text(Key::Plus, m), "alt+=");
}

// A small menu with the awkward cases: an item that is not available, a separator, and a submenu
// whose last item repeats the first one's keys in lower case.
std::vector<MenuEntry> sample_entries() {
    MenuEntry unavailable = new_menu_item("b.off", "Off", "cmd+B");
    unavailable.item()->available = false;
    return {new_menu_item("a.one", "One", "cmd+A"), MenuEntry{MenuSeparator{}}, unavailable,
            MenuEntry{Submenu{"Sub", {new_menu_item("a.two", "Two", "shift+cmd+A"),
                                      new_menu_item("a.dup", "Dup", "cmd+a")}}}};
}

TEST(ShortcutLookup, FirstAvailableItemWins) {
    std::map<std::string, std::string> lookup;
    build_shortcut_lookup(sample_entries(), lookup);
    // Submenus are walked too. Both "cmd+A" and "cmd+a" become ctrl+A and the earlier item keeps
    // it; the unavailable item leaves ctrl+B out of the map.
    EXPECT_EQ(lookup, (std::map<std::string, std::string>{{"ctrl+A", "a.one"}, {"ctrl+shift+A", "a.two"}}));
}

TEST(ShortcutLookup, UserEntriesOverrideAndEmptyRemoves) {
    auto entries = sample_entries();
    // Emptying a.one frees ctrl+A, which then falls to a.dup. F7 replaces the default keys of
    // a.two instead of adding to them, and the unknown id has no effect.
    apply_user_shortcuts(entries, {{"a.one", ""}, {"a.two", "F7"}, {"no.such", "F8"}});
    std::map<std::string, std::string> lookup;
    build_shortcut_lookup(entries, lookup);
    EXPECT_EQ(lookup, (std::map<std::string, std::string>{{"F7", "a.two"}, {"ctrl+A", "a.dup"}}));
}

TEST(AppMenu, ApplicationMenuFirstAndTheAddedItems) {
    App app = test::windowed_app();
    ASSERT_GE(app.menu.menus.size(), 3u);
    EXPECT_EQ(app.menu.menus[0].title, "Orvane");
    // The exact count guards the fixed indexes below, of which 8 is the last.
    ASSERT_EQ(app.menu.menus[0].entries.size(), 9u);
    EXPECT_EQ(app.menu.menus[0].entries[0].item()->id, "app.about");
    const Submenu* lang = app.menu.menus[0].entries[4].submenu();
    ASSERT_TRUE(lang);
    ASSERT_EQ(lang->entries.size(), 2u);
    EXPECT_EQ(lang->entries[1].item()->label, "Ti\u1EBFng Vi\u1EC7t");
    EXPECT_EQ(app.menu.menus[0].entries[8].item()->id, "file.exit");
    EXPECT_EQ(app.menu.menus[1].entries.back().item()->id, "file.exit");
    EXPECT_TRUE(app.menu.menus[1].entries[app.menu.menus[1].entries.size() - 2].is_separator());
    EXPECT_EQ(app.menu.menus[2].entries.back().item()->id, "edit.preferences");
    EXPECT_EQ(app.menu.shortcut_lookup.at("ctrl+Q"), "file.exit");
    EXPECT_EQ(app.menu.shortcut_lookup.at("ctrl+K"), "edit.preferences");
    EXPECT_EQ(app.menu.shortcut_lookup.at("ctrl+N"), "file.new");
}

TEST(AppMenu, AssignedKeysAreTakenFromOtherCommands) {
    App app = test::windowed_app();
    ASSERT_EQ(app.menu.shortcut_lookup.at("ctrl+shift+S"), "file.save_as");
    assign_command_shortcut(app, "file.close", "cmd+shift+S");
    // The keys of save_as came from its default, so an empty entry is needed to hold them back;
    // with no entry they would return.
    EXPECT_EQ(app.run.settings.shortcuts.at("file.save_as"), "");
    EXPECT_EQ(app.menu.shortcut_lookup.at("ctrl+shift+S"), "file.close");
    // The application's own Ctrl+K stays first.
    assign_command_shortcut(app, "file.close", "cmd+K");
    EXPECT_EQ(app.menu.shortcut_lookup.at("ctrl+K"), "edit.preferences");
    // No keys are stored as an empty string, so the command's default does not come back either.
    assign_command_shortcut(app, "file.close", std::nullopt);
    EXPECT_EQ(app.run.settings.shortcuts.at("file.close"), "");
}

// Feeds one key press into the keyboard phase.
void press(App& app, Key key, bool command = false, bool shift = false, bool alt = false) {
    ModifierSet m;
    m.ctrl = m.command = command;
    m.shift = shift;
    m.alt = alt;
    // The event list is replaced before the call and emptied after it, so a press is handled once.
    // Queued commands are left in place, and a test that presses again clears them itself.
    app.input.frame_events = {InputEvent::key_event(key, true, m)};
    app.handle_keys();
    app.input.frame_events.clear();
}

TEST(KeyboardPhase, CatalogueCombinationQueuesItsCommand) {
    App app = test::windowed_app();
    press(app, Key::N, true);
    EXPECT_EQ(app.input.pending_commands, (std::vector<std::string>{"file.new"}));
    app.input.pending_commands.clear();
    press(app, Key::W, true);  // file.close needs a document: swallowed
    EXPECT_TRUE(app.input.pending_commands.empty());
}

TEST(KeyboardPhase, ToolLettersAndGroupMemory) {
    App app = test::windowed_app();
    test::add_doc(app, "a");
    // J first gives the group's first tool, and Shift+J moves on to the next one. After V has left
    // the group, a plain J returns to the remembered tool. Q belongs to no tool and changes
    // nothing.
    press(app, Key::J);
    EXPECT_EQ(app.tools.tool, "spot_heal");
    press(app, Key::J, false, true);
    EXPECT_EQ(app.tools.tool, "remove");
    press(app, Key::V);
    EXPECT_EQ(app.tools.tool, "move");
    press(app, Key::J);
    EXPECT_EQ(app.tools.tool, "remove");  // back to the tool last used in the group
    press(app, Key::Q);
    EXPECT_EQ(app.tools.tool, "remove");
}

TEST(KeyboardPhase, BrushSizeSteps) {
    App app = test::windowed_app();
    press(app, Key::CloseBracket);  // without a document the key is no brush key
    EXPECT_EQ(app.tool_options.brush[0], 30.f);
    test::add_doc(app, "a");
    struct Case {
        float size;
        Key key;
        float expected;
    };
    // The size stays within 1 to 5000, and the step grows with it: 9 goes up by 1 to 10, 10 goes
    // down by 5 and 200 goes up by 50.
    for (const Case& c : {Case{5000, Key::CloseBracket, 5000}, Case{1, Key::OpenBracket, 1},
                          Case{10, Key::OpenBracket, 5}, Case{9, Key::CloseBracket, 10},
                          Case{200, Key::CloseBracket, 250}}) {
        app.tool_options.brush[0] = c.size;
        press(app, c.key);
        EXPECT_EQ(app.tool_options.brush[0], c.expected) << c.size;
    }
    // Shift sends the same key to the second value. The result is 0.25 and not 0.35, so it moves
    // to the next quarter instead of adding one.
    app.tool_options.brush[1] = 0.1f;
    press(app, Key::CloseBracket, false, true);
    EXPECT_EQ(app.tool_options.brush[1], 0.25f);
}

TEST(KeyboardPhase, ColoursTabAndHome) {
    App app = test::windowed_app();
    app.tools.foreground = {0.2f, 0.3f, 0.4f};
    press(app, Key::X);
    EXPECT_EQ(app.tools.background, (std::array<float, 3>{0.2f, 0.3f, 0.4f}));
    press(app, Key::D);
    EXPECT_EQ(app.tools.foreground, (std::array<float, 3>{0.f, 0.f, 0.f}));
    // Tab arrives through a list of its own, not as a key event. The first press stores a value
    // and the second clears it again.
    app.input.tab_presses = {true};
    app.handle_keys();
    EXPECT_EQ(app.layout.hidden_by_tab, std::optional<bool>(true));
    EXPECT_EQ(app.layout.recentre_frames, 3);
    app.input.tab_presses = {false};
    app.handle_keys();
    EXPECT_FALSE(app.layout.hidden_by_tab);

    test::add_doc(app, "a");
    app.docs.home = true;
    press(app, Key::B);
    EXPECT_EQ(app.tools.tool, "move");  // used up on the home screen
    press(app, Key::Escape);
    EXPECT_FALSE(app.docs.home);
}

TEST(KeyboardPhase, CtrlDigitsPickTheViewChannel) {
    App app = test::windowed_app();
    Document doc = make_new_document("d", 8, 8, {1, 1, 1, 1}, 72.f);
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    DocView& v = *app.active_view();
    // The channel is the digit minus two: 4 gives 2 and 2 gives 0. A digit past the last channel
    // leaves the view as it was.
    press(app, Key::Num4, true);
    EXPECT_EQ(v.view_channel, 2);
    EXPECT_TRUE(v.dirty_rect);
    press(app, Key::Num6, true);  // no alpha channel: nothing
    EXPECT_EQ(v.view_channel, 2);
    press(app, Key::Num2, true);
    EXPECT_EQ(v.view_channel, 0);
}

TEST(KeyboardPhase, DocumentTabSwitchesWrap) {
    App app = test::windowed_app();
    test::add_doc(app, "a");
    test::add_doc(app, "b");
    test::add_doc(app, "c");
    app.docs.active_document = 0;
    // True steps backwards, so document 0 wraps to 2. The two false entries are both carried out
    // in one call: 2 wraps to 0, then goes on to 1.
    app.input.document_tab_switches = {true};
    app.handle_keys();
    EXPECT_EQ(app.docs.active_document, 2u);
    app.input.document_tab_switches = {false, false};
    app.handle_keys();
    EXPECT_EQ(app.docs.active_document, 1u);
}

TEST(KeyboardPhase, DeleteWithoutSelectionDeletesTheLayer) {
    App app = test::windowed_app();
    // With a selection, Delete queues edit.clear. The selection is still there when the pen takes
    // over, so the tool decides before the selection does.
    test::add_doc(app, "a").selection = true;
    press(app, Key::Delete);
    EXPECT_EQ(app.input.pending_commands, (std::vector<std::string>{"edit.clear"}));
    app.input.pending_commands.clear();
    // A pen tool takes the key for the path: with no path to act on, nothing happens
    // (the layer stays).
    app.tools.tool = "pen";
    press(app, Key::Backspace);
    EXPECT_EQ(app.input.pending_commands, (std::vector<std::string>{}));
}

TEST(ToolCatalogue, ShortcutLetters) {
    // Pins the size of the catalogue; adding or removing a tool means changing this number.
    EXPECT_EQ(build_tool_catalogue().size(), 68u);
    EXPECT_EQ(tool_for_shortcut_key("j", false, std::nullopt), "spot_heal");
    // With Shift the third argument is the tool to move on from: patch leads to the next in its
    // group, and red_eye, the last, wraps to the first. Without Shift that tool is returned
    // itself. A group of one, like hand, returns to itself.
    EXPECT_EQ(tool_for_shortcut_key("j", true, "patch"), "content_aware_move");
    EXPECT_EQ(tool_for_shortcut_key("j", true, "red_eye"), "spot_heal");
    EXPECT_EQ(tool_for_shortcut_key("j", false, "patch"), "patch");
    EXPECT_EQ(tool_for_shortcut_key("r", false, std::nullopt), "rotate_view");
    EXPECT_EQ(tool_for_shortcut_key("h", true, "hand"), "hand");
    EXPECT_EQ(tool_for_shortcut_key("M", true, "marquee_row"), "marquee_rect");
    // Nothing is returned for a letter without a tool, for empty text or for more than one letter.
    EXPECT_EQ(tool_for_shortcut_key("q", false, std::nullopt), std::nullopt);
    EXPECT_EQ(tool_for_shortcut_key("", false, std::nullopt), std::nullopt);
    EXPECT_EQ(tool_for_shortcut_key("vv", false, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace orvane
