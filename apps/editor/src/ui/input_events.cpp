/*
 * Looks keys up in one constant table and builds input events. A key's enum value is its row
 * number, so text and index are direct reads, while the way back from an index searches the rows.
 * The factories start from a default event and set just the fields of their kind, so two events
 * built from equal arguments compare equal.
 */
#include "ui/input_events.h"

#include <array>

namespace orvane {

namespace {

// The table must keep one row per Key, in enum order. A row too few still compiles and leaves a
// null text at the end, from which no std::string may be built.
struct KeyRow {
    const char* text;  // key_text
    uint16_t index;    // io.KeysDown index
};

// In Key order. Usage codes of the USB HID keyboard page; 0x180 and above are ours.
constexpr std::array<KeyRow, kKeyCount> kKeys = {{
    {"Down", 81}, {"Left", 80}, {"Right", 79}, {"Up", 82}, {"Escape", 41}, {"Tab", 43}, {"Backspace", 42},
    {"Enter", 40}, {"Space", 44}, {"Insert", 73}, {"Delete", 76}, {"Home", 74}, {"End", 77}, {"PageUp", 75},
    {"PageDown", 78}, {"Copy", 124}, {"Cut", 123}, {"Paste", 125}, {"Colon", 0x180}, {",", 54}, {"\\", 49},
    {"/", 56}, {"Pipe", 0x181}, {"Questionmark", 0x182}, {"Exclamationmark", 0x183}, {"[", 47}, {"]", 48},
    {"OpenCurlyBracket", 0x184}, {"CloseCurlyBracket", 0x185}, {"`", 53}, {"-", 45}, {".", 55}, {"=", 87},
    {"=", 46}, {";", 51}, {"'", 52},
    {"0", 39}, {"1", 30}, {"2", 31}, {"3", 32}, {"4", 33}, {"5", 34}, {"6", 35}, {"7", 36}, {"8", 37}, {"9", 38},
    {"A", 4}, {"B", 5}, {"C", 6}, {"D", 7}, {"E", 8}, {"F", 9}, {"G", 10}, {"H", 11}, {"I", 12}, {"J", 13},
    {"K", 14}, {"L", 15}, {"M", 16}, {"N", 17}, {"O", 18}, {"P", 19}, {"Q", 20}, {"R", 21}, {"S", 22}, {"T", 23},
    {"U", 24}, {"V", 25}, {"W", 26}, {"X", 27}, {"Y", 28}, {"Z", 29},
    {"F1", 58}, {"F2", 59}, {"F3", 60}, {"F4", 61}, {"F5", 62}, {"F6", 63}, {"F7", 64}, {"F8", 65}, {"F9", 66},
    {"F10", 67}, {"F11", 68}, {"F12", 69}, {"F13", 104}, {"F14", 105}, {"F15", 106}, {"F16", 107},
    {"F17", 108}, {"F18", 109}, {"F19", 110}, {"F20", 111}, {"F21", 112}, {"F22", 113}, {"F23", 114},
    {"F24", 115}, {"F25", 0x186}, {"F26", 0x187}, {"F27", 0x188}, {"F28", 0x189}, {"F29", 0x18A},
    {"F30", 0x18B}, {"F31", 0x18C}, {"F32", 0x18D}, {"F33", 0x18E}, {"F34", 0x18F}, {"F35", 0x190},
}};

Key key_at(size_t i) { return Key(i); }

}  // namespace

std::string key_text(Key key) { return kKeys[size_t(key)].text; }
uint16_t key_index(Key key) { return kKeys[size_t(key)].index; }

// No index occurs twice in the table, so the first match is the one answer; 41 gives Escape, and
// an index outside the table, such as 88, gives nothing.
std::optional<Key> key_for_index(uint16_t index) {
    for (size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i].index == index) return key_at(i);
    return std::nullopt;
}

InputEvent InputEvent::moved(Point2f p) {
    InputEvent e;
    e.kind = Kind::PointerMoved;
    e.pos = p;
    return e;
}
InputEvent InputEvent::button_event(Point2f p, PointerButton b, bool pressed, ModifierSet m) {
    InputEvent e;
    e.kind = Kind::PointerButton;
    e.pos = p;
    e.button = b;
    e.pressed = pressed;
    e.modifiers = m;
    return e;
}
// repeat stays false, so a held key's repeats look like first presses unless the caller sets it.
InputEvent InputEvent::key_event(Key k, bool pressed, ModifierSet m) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = k;
    e.pressed = pressed;
    e.modifiers = m;
    return e;
}
InputEvent InputEvent::text_event(std::string t) {
    InputEvent e;
    e.kind = Kind::Text;
    e.text = std::move(t);
    return e;
}

}  // namespace orvane
