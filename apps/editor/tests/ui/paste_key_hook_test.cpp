// The paste keys the hook catches: which presses record what, and one taking per press.
#include <gtest/gtest.h>

#include "ui/paste_key_hook.h"

namespace orvane::ui {
namespace {

// Builds a modifier set from letters: a is alt, s is shift, and c sets ctrl and command together.
// Other letters are ignored.
ModifierSet mods(std::string_view letters) {
    ModifierSet m;
    for (char c : letters) {
        if (c == 'a') m.alt = true;
        if (c == 'c') m.ctrl = m.command = true;
        if (c == 's') m.shift = true;
    }
    return m;
}

TEST(PasteKeyHook, RecordsCtrlVAndShiftInsertWithTheirModifiers) {
    struct Case {
        Key key;
        const char* held;
        uint8_t record;
    };
    // The record is a sum: 1 for a paste press, 2 for shift, 4 for alt, so "cas" with V gives 7.
    // Insert needs shift to paste at all, so shift adds nothing there and "as" gives 5.
    for (const Case& c : {Case{Key::V, "c", 1}, Case{Key::V, "cs", 3}, Case{Key::V, "cas", 7}, Case{Key::V, "ca", 5},
                          Case{Key::Insert, "s", 1}, Case{Key::Insert, "as", 5}, Case{Key::Insert, "cs", 0},
                          Case{Key::V, "a", 0}, Case{Key::Insert, "", 0}, Case{Key::C, "c", 0}})
        EXPECT_EQ(paste_key_record(InputEvent::key_event(c.key, true, mods(c.held))), c.record)
            << key_text(c.key) << " " << c.held;
    EXPECT_EQ(paste_key_record(InputEvent::key_event(Key::V, false, mods("c"))), 0);  // a release
}

// The pending record outlives a test, so it is emptied first.
TEST(PasteKeyHook, TheLastPressWinsAndIsTakenOnce) {
    (void)take_pending_paste_keys();
    // Ctrl+Shift+V alone would leave 3. Getting 1 shows that Shift+Insert replaces the earlier
    // record and is not merged into it.
    paste_key_hook({InputEvent::key_event(Key::V, true, mods("cs")), InputEvent::key_event(Key::A, true, {}),
                    InputEvent::key_event(Key::Insert, true, mods("s"))});
    EXPECT_EQ(take_pending_paste_keys(), 1);
    EXPECT_EQ(take_pending_paste_keys(), 0);
}

}  // namespace
}  // namespace orvane::ui
