/*
 * Turns step words and script text into input records: one path reads command line switches into a
 * list of steps, the other reads a whole script into a queue of timed entries. Both pass through
 * parse_test_step, which splits the value at commas and reads points, key names and modifier
 * letters. The script path then spreads each step over frames with step_frames and hangs waiting
 * commands on the next entry. Reading stops at the first switch or line that does not read, and
 * the caller gets that text instead of a partial result.
 */
#include "scripted/test_script.h"

#include <cmath>
#include <cstdio>
#include <charconv>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "commands/tool_catalogue.h"
#include "platform/entry_path.h"

namespace orvane {

namespace {


// A 32-bit float in the usual decimal syntax, or inf / infinity / nan in any case.
std::optional<float> read_step_number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::string_view body = s;
    bool negative = false;
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        // The sign is taken off by hand because from_chars does not accept a leading plus; it is
        // put back on the result at the end.
        body.remove_prefix(1);
    }
    if (body.empty() || body[0] == '+' || body[0] == '-') return std::nullopt;
    std::string lower;
    for (char c : body) lower += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (lower == "inf" || lower == "infinity") return negative ? -INFINITY : INFINITY;
    if (lower == "nan") return negative ? -NAN : NAN;
    // Digits, an optional point, an optional exponent; nothing else.
    size_t i = 0, digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
    }
    // "5." and ".5" pass with one digit counted, while "." and "e3" end here.
    if (digits == 0) return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        size_t j = i + 1;
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
        size_t exp_digits = 0;
        while (j < body.size() && body[j] >= '0' && body[j] <= '9') ++j, ++exp_digits;
        // An exponent needs digits of its own, after its optional sign: "1e" and "1e+" are
        // refused, "1e+2" reads as 100.
        if (exp_digits == 0) return std::nullopt;
        i = j;
    }
    if (i != body.size()) return std::nullopt;
    float v = 0.f;
    auto r = std::from_chars(body.data(), body.data() + body.size(), v);
    // from_chars leaves v untouched when the value is out of range, so the double reading only
    // decides which end was passed: "1e39" gives infinity, "1e-60" gives zero.
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the float range: the nearest float, infinity or zero.
        double d = std::strtod(std::string(body).c_str(), nullptr);
        v = std::isinf(d) || std::fabs(d) > 1.0 ? INFINITY : 0.f;
    } else if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

// The result has at least one part, since an empty text yields one empty part; the key step relies
// on this when it takes parts[0]. Empty parts are kept, so "a,,b" gives three. The parts are views
// into s and must not outlive its text.
std::vector<std::string_view> split_commas(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t c = s.find(',', start);
        if (c == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, c - start));
        start = c + 1;
    }
}

// Reads two neighbouring parts from index `at`. Blanks are not trimmed, so "10, 20" fails on its
// second part. Infinity and nan pass as coordinates, because read_step_number accepts them.
std::optional<Point2f> read_point(const std::vector<std::string_view>& parts, size_t at) {
    if (parts.size() < at + 2) return std::nullopt;
    auto x = read_step_number(parts[at]);
    auto y = read_step_number(parts[at + 1]);
    if (!x || !y) return std::nullopt;
    return Point2f{*x, *y};
}

// Tells an absent part from an empty one; parse_step_modifiers turns both into no modifiers.
std::optional<std::string_view> part_or_none(const std::vector<std::string_view>& parts, size_t at) {
    if (parts.size() <= at) return std::nullopt;
    return parts[at];
}

bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Decodes one UTF-8 character at s[i] (valid UTF-8 assumed); its length in `len`.
char32_t decode_at(std::string_view s, size_t i, size_t& len) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        len = 1;
        return c;
    }
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // A character cut off by the end of the text is returned as its bare first byte with length 1,
    // so nothing is read past the end and callers still move forward.
    if (i + n > s.size()) {
        len = 1;
        return c;
    }
    // The lead byte keeps only its payload bits, then each following byte adds six. For C2 A0:
    // 0xC2 & 0x1F is 2, and (2 << 6) | 0x20 is 0xA0, the no-break space.
    char32_t v = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    len = n;
    return v;
}

// Trims whole characters from both ends. The back end steps over continuation bytes (10xxxxxx) to
// find where the last character starts, and never goes below b, so a text of nothing but white
// space comes out empty.
std::string_view trim_unicode(std::string_view s) {
    size_t b = 0;
    while (b < s.size()) {
        size_t len = 1;
        if (!is_unicode_space(decode_at(s, b, len))) break;
        b += len;
    }
    size_t e = s.size();
    while (e > b) {
        size_t start = e - 1;
        while (start > b && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        size_t len = 1;
        if (!is_unicode_space(decode_at(s, start, len))) break;
        e = start;
    }
    return s.substr(b, e - b);
}

// Index of the first white-space character, or npos.
size_t first_space(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t len = 1;
        if (is_unicode_space(decode_at(s, i, len))) return i;
        // Moving by the decoded length keeps the index on character starts, so a continuation byte
        // is not tested as if it were a character.
        i += len;
    }
    return std::string_view::npos;
}

// Accepts digits with one optional plus. "0" is a valid wait, 3600000 is the largest one, and
// 3600001 is refused, as is a number too big for 64 bits, which from_chars reports as an error.
std::optional<uint64_t> read_wait(std::string_view v) {
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    if (v.empty()) return std::nullopt;
    for (char c : v)
        if (c < '0' || c > '9') return std::nullopt;
    uint64_t n = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return std::nullopt;
    if (n > kLongestScriptWaitMs) return std::nullopt;
    return n;
}

}  // namespace

// Single characters go through the switch, longer names through an exact, case-sensitive table,
// then the numbered families. The offset arithmetic needs the enumerators A to Z, Num0 to Num9 and
// F1 to F35 to stand in unbroken order in Key; inserting one among them would shift the results.
std::optional<Key> parse_key_name(std::string_view t) {
    if (t.size() == 1) {
        char c = t[0];
        if (c >= 'a' && c <= 'z') return Key(size_t(Key::A) + size_t(c - 'a'));
        if (c >= 'A' && c <= 'Z') return Key(size_t(Key::A) + size_t(c - 'A'));
        if (c >= '0' && c <= '9') return Key(size_t(Key::Num0) + size_t(c - '0'));
        switch (c) {
            case ' ': return Key::Space;
            case '!': return Key::Exclamationmark;
            case '\'': return Key::Quote;
            case '+': return Key::Plus;
            // A key step cannot get here with ",", because its value is split at commas first and
            // parts[0] is then empty. The name "Comma" is the spelling that works there.
            case ',': return Key::Comma;
            case '-': return Key::Minus;
            case '.': return Key::Period;
            case '/': return Key::Slash;
            case ':': return Key::Colon;
            case ';': return Key::Semicolon;
            case '=': return Key::Equals;
            case '?': return Key::Questionmark;
            case '[': return Key::OpenBracket;
            case '\\': return Key::Backslash;
            case ']': return Key::CloseBracket;
            case '`': return Key::Backtick;
            case '{': return Key::OpenCurlyBracket;
            case '|': return Key::Pipe;
            case '}': return Key::CloseCurlyBracket;
            default: return std::nullopt;
        }
    }
    struct Named {
        std::string_view name;
        Key key;
    };
    static const Named kNamed[] = {
        {"Down", Key::ArrowDown}, {"Left", Key::ArrowLeft}, {"Right", Key::ArrowRight}, {"Up", Key::ArrowUp},
        {"ArrowDown", Key::ArrowDown}, {"ArrowLeft", Key::ArrowLeft}, {"ArrowRight", Key::ArrowRight},
        {"ArrowUp", Key::ArrowUp}, {"\u23F7", Key::ArrowDown}, {"\u23F4", Key::ArrowLeft},
        {"\u23F5", Key::ArrowRight}, {"\u23F6", Key::ArrowUp}, {"Esc", Key::Escape}, {"Escape", Key::Escape},
        {"Tab", Key::Tab}, {"Backspace", Key::Backspace}, {"Enter", Key::Enter}, {"Return", Key::Enter},
        {"Space", Key::Space}, {"Insert", Key::Insert}, {"Help", Key::Insert}, {"Delete", Key::Delete},
        {"Home", Key::Home}, {"End", Key::End}, {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
        {"Copy", Key::Copy}, {"Cut", Key::Cut}, {"Paste", Key::Paste}, {"Colon", Key::Colon},
        {"Comma", Key::Comma}, {"Backslash", Key::Backslash}, {"Slash", Key::Slash}, {"Pipe", Key::Pipe},
        {"Questionmark", Key::Questionmark}, {"Exclamationmark", Key::Exclamationmark},
        {"OpenBracket", Key::OpenBracket}, {"CloseBracket", Key::CloseBracket},
        {"OpenCurlyBracket", Key::OpenCurlyBracket}, {"CloseCurlyBracket", Key::CloseCurlyBracket},
        {"Backtick", Key::Backtick}, {"Backquote", Key::Backtick}, {"Grave", Key::Backtick},
        {"Minus", Key::Minus}, {"\u2212", Key::Minus}, {"Period", Key::Period}, {"Plus", Key::Plus},
        {"Equals", Key::Equals}, {"Equal", Key::Equals}, {"NumpadEqual", Key::Equals},
        {"Semicolon", Key::Semicolon}, {"Quote", Key::Quote},
    };
    for (const auto& n : kNamed)
        if (n.name == t) return n.key;
    // "Digit5" and "Numpad5" both give Num0 + 5, so the two rows of digits are not told apart.
    for (std::string_view prefix : {std::string_view("Digit"), std::string_view("Numpad")}) {
        if (t.size() == prefix.size() + 1 && t.starts_with(prefix) && t.back() >= '0' && t.back() <= '9')
            return Key(size_t(Key::Num0) + size_t(t.back() - '0'));
    }
    if (t.size() >= 2 && t.size() <= 3 && t[0] == 'F') {
        int n = 0;
        auto r = std::from_chars(t.data() + 1, t.data() + t.size(), n);
        // Each condition refuses something: "F1x" leaves text unread, "F05" has a leading zero,
        // "F-1" reads as a negative number, and "F36" is past the last key.
        if (r.ec == std::errc() && r.ptr == t.data() + t.size() && t[1] != '0' && n >= 1 && n <= 35)
            return Key(size_t(Key::F1) + size_t(n - 1));
    }
    return std::nullopt;
}

// Letters other than these three, capitals included, are skipped without failing the step: "C"
// sets nothing and "xs" sets Shift alone.
ModifierSet parse_step_modifiers(std::optional<std::string_view> letters) {
    ModifierSet m;
    if (!letters) return m;
    for (char c : *letters) {
        if (c == 'a') m.alt = true;
        if (c == 'c') m.ctrl = m.command = true;
        if (c == 's') m.shift = true;
    }
    return m;
}

// The value is used in two ways: split into parts for points, keys and modifiers, or whole for
// text steps, so "type" with "a,b" keeps its comma. "end-session" is not known here; both callers
// handle that word before calling.
std::optional<InputStep> parse_test_step(std::string_view kind, std::string_view value) {
    using K = InputStep::Kind;
    InputStep s;
    const std::vector<std::string_view> parts = split_commas(value);
    // The helpers fill the shared `s` and return a copy, and at most one of them runs in a call.
    // Where `mods` is false, parts after the point are ignored rather than refused.
    auto point_step = [&](K k, bool mods) -> std::optional<InputStep> {
        auto p = read_point(parts, 0);
        if (!p) return std::nullopt;
        s.kind = k;
        s.a = *p;
        if (mods) s.modifiers = parse_step_modifiers(part_or_none(parts, 2));
        return s;
    };
    // Parts 0 to 3 are the two points and part 4 the modifiers: "10,20,110,80,s" drags from (10,
    // 20) to (110, 80) with Shift.
    auto drag_step = [&](K k, bool mods) -> std::optional<InputStep> {
        auto a = read_point(parts, 0);
        auto b = read_point(parts, 2);
        if (!a || !b) return std::nullopt;
        s.kind = k;
        s.a = *a;
        s.b = *b;
        if (mods) s.modifiers = parse_step_modifiers(part_or_none(parts, 4));
        return s;
    };
    auto text_step = [&](K k) {
        s.kind = k;
        s.text = std::string(value);
        return std::optional<InputStep>(s);
    };
    if (kind == "click") return point_step(K::Click, true);
    if (kind == "hover") return point_step(K::Hover, true);
    if (kind == "double-click") return point_step(K::DoubleClick, false);
    if (kind == "right-click") return point_step(K::RightClick, false);
    if (kind == "hold") return point_step(K::Hold, false);
    if (kind == "drag") return drag_step(K::Drag, true);
    if (kind == "right-drag") return drag_step(K::RightDrag, true);
    if (kind == "drag-open") return drag_step(K::DragOpen, false);
    if (kind == "key") {
        auto k = parse_key_name(parts[0]);
        if (!k) return std::nullopt;
        s.kind = K::Key;
        s.key = *k;
        s.modifiers = parse_step_modifiers(part_or_none(parts, 1));
        return s;
    }
    if (kind == "type") return text_step(K::Type);
    if (kind == "then-tool") {
        // An unknown id would leave the run on no tool at all while it reports nothing.
        if (!find_catalogue_tool(value)) return std::nullopt;
        return text_step(K::ThenTool);
    }
    // Unlike the tool id above, the command id is not checked here, so a misspelled one still
    // reads as a valid step.
    if (kind == "then-action") return text_step(K::ThenAction);
    if (kind == "copy-outside") {
        s.kind = K::CopyOutside;
        s.text = platform::entry_path(value);
        return s;
    }
    if (kind == "drop") {
        auto p = read_point(parts, 0);
        if (!p) return std::nullopt;
        s.kind = K::Drop;
        s.a = *p;
        // The path may itself hold commas, so everything after the two numbers is joined again:
        // "5,5,a,b.png" drops "a,b.png" at (5, 5).
        std::string path;
        for (size_t i = 2; i < parts.size(); ++i) {
            if (i > 2) path += ',';
            path += parts[i];
        }
        s.text = platform::entry_path(path);
        return s;
    }
    return std::nullopt;
}

std::variant<std::vector<InputStep>, std::string> parse_command_line_steps(const std::vector<CommandLineStep>& raw) {
    std::vector<InputStep> steps;
    for (const CommandLineStep& r : raw) {
        // This must come before parse_test_step, which would refuse the word. A value given with
        // it is ignored.
        if (r.kind == "end-session") {
            steps.push_back(InputStep::end_session());
            continue;
        }
        auto step = parse_test_step(r.kind, r.value);
        if (!step) return "--" + r.kind;
        steps.push_back(std::move(*step));
    }
    return steps;
}

// Each element is one frame's events, and an empty one lets a frame pass without input. Every kind
// must yield at least one frame: parse_test_script attaches waiting commands and the step's own
// command to frame 0, so a new kind left out of the switch would drop its command.
std::vector<FrameBatch> step_frames(const InputStep& s) {
    using K = InputStep::Kind;
    using E = InputEvent;
    const ModifierSet none;
    const PointerButton primary = PointerButton::Primary, secondary = PointerButton::Secondary;
    std::vector<FrameBatch> f;
    auto empty = [&](size_t n) {
        for (size_t i = 0; i < n; ++i) f.emplace_back();
    };
    auto drag = [&](PointerButton b, ModifierSet m, bool release) {
        f.push_back({E::moved(s.a)});
        f.push_back({E::button_event(s.a, b, true, m)});
        // Twelve equal moves, starting one step away from a. From x = 0 to x = 120 they land on
        // 10, 20 and so on up to 120, so the pointer is at b before any release.
        for (int k = 1; k <= 12; ++k) {
            const float t = float(k) / 12.f;
            f.push_back({E::moved({s.a.x + (s.b.x - s.a.x) * t, s.a.y + (s.b.y - s.a.y) * t})});
        }
        if (release) f.push_back({E::button_event(s.b, b, false, m)});
        empty(1);
    };
    switch (s.kind) {
        case K::Click:
            f.push_back({E::moved(s.a)});
            f.push_back({E::button_event(s.a, primary, true, s.modifiers)});
            f.push_back({E::button_event(s.a, primary, false, s.modifiers)});
            empty(1);
            break;
        case K::Hover:
            // The move event carries no modifiers; for a hover they reach the queue only through
            // the entry's own modifiers field.
            f.push_back({E::moved(s.a)});
            empty(2);
            break;
        case K::DoubleClick:
            f.push_back({E::moved(s.a)});
            for (int i = 0; i < 2; ++i) {
                f.push_back({E::button_event(s.a, primary, true, none)});
                f.push_back({E::button_event(s.a, primary, false, none)});
            }
            empty(1);
            break;
        case K::RightClick:
            f.push_back({E::moved(s.a)});
            f.push_back({E::button_event(s.a, secondary, true, none)});
            f.push_back({E::button_event(s.a, secondary, false, none)});
            empty(2);
            break;
        case K::Hold:
            f.push_back({E::moved(s.a)});
            f.push_back({E::button_event(s.a, primary, true, none)});
            // In a script, seven empty frames put the release eight slots after the press, which
            // is 800 ms at 100 ms a slot.
            empty(7);
            f.push_back({E::button_event(s.a, primary, false, none)});
            empty(3);
            break;
        case K::Drag: drag(primary, s.modifiers, true); break;
        case K::RightDrag: drag(secondary, s.modifiers, true); break;
        // The button is left down: this drag ends with one empty frame after the last move and
        // sends no release.
        case K::DragOpen: drag(primary, none, false); break;
        case K::Key:
            f.push_back({E::key_event(s.key, true, s.modifiers)});
            f.push_back({E::key_event(s.key, false, s.modifiers)});
            empty(1);
            break;
        case K::Type:
            f.push_back({E::text_event(s.text)});
            empty(1);
            break;
        // The frames only bring the pointer to the spot. The file itself is not an event;
        // parse_test_script sets it on the second of these four entries.
        case K::Drop:
            f.push_back({E::moved(s.a)});
            empty(3);
            break;
        case K::ThenTool:
        case K::ThenAction:
        case K::EndSession:
        // Command steps send no input. The first of the four frames carries the command, and the
        // other three let time pass before the next step.
        case K::CopyOutside: empty(4); break;
    }
    return f;
}

uint64_t entry_slots(const TestInputEntry& entry) {
    // Rounds up through the remainder, so no sum can overflow: 300 ms is 3 slots, 250 ms is 2 + 1
    // = 3, and 0 still counts as 1.
    return std::max<uint64_t>(1, entry.wait_ms / kTestInputSlotMs + (entry.wait_ms % kTestInputSlotMs ? 1 : 0));
}

// A script without steps still counts 14 slots: ten leading entries, three trailing ones and the
// last.
uint64_t slots_to_play(const TestInput& player) {
    uint64_t n = 0;
    for (const TestInputEntry& e : player.queue) n += entry_slots(e);
    return n;
}

std::variant<TestInput, BadScriptLine> parse_test_script(std::string_view text) {
    // Some editors begin a UTF-8 file with a byte-order mark; it is no part of the first step.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    TestInput player;
    // Ten empty entries come first, so a second passes before the first line takes effect.
    player.queue.resize(10);
    // Commands from state and quit lines wait here until an entry is made. They run before that
    // entry's events, and so after everything the earlier lines queued.
    std::vector<EntryCommand> pending;
    auto push_step = [&](const InputStep& step) {
        const auto frames = step_frames(step);
        // The modifiers are set on every frame of the step, the empty ones at its end included;
        // the next step starts from its own set.
        const ModifierSet held = step.holds_modifiers() ? step.modifiers : ModifierSet{};
        for (size_t i = 0; i < frames.size(); ++i) {
            TestInputEntry e;
            e.events = frames[i];
            e.modifiers = held;
            if (i == 0) {
                // Waiting commands go ahead of the step's own, which keeps the order of the lines.
                // The clear is needed because a moved-from vector has no promised content.
                e.commands = std::move(pending);
                pending.clear();
                using K = InputStep::Kind;
                if (step.kind == K::ThenTool) e.commands.push_back({EntryCommand::Kind::ThenTool, step.text});
                if (step.kind == K::ThenAction) e.commands.push_back({EntryCommand::Kind::ThenAction, step.text});
                if (step.kind == K::EndSession) e.commands.push_back({EntryCommand::Kind::EndSession, {}});
                if (step.kind == K::CopyOutside) e.commands.push_back({EntryCommand::Kind::CopyOutside, step.text});
            }
            // The file goes on the frame after the pointer move, so the position is already known
            // when it lands; a step of a single frame would carry it on that one.
            if (step.kind == InputStep::Kind::Drop && i == (frames.size() > 1 ? 1u : 0u)) e.dropped_file = step.text;
            player.queue.push_back(std::move(e));
        }
    };
    size_t start = 0;
    // The comparison includes the end so that a last line without a newline is read; setting start
    // to size + 1 is what ends the loop.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The cut applies anywhere in the line, also inside a value: "type a#b" types "a".
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim_unicode(line);
        if (line.empty()) continue;
        const size_t sp = first_space(line);
        const std::string_view word = line.substr(0, sp);
        const std::string_view value = sp == std::string_view::npos ? std::string_view() : trim_unicode(line.substr(sp));
        // A state line without a path falls through to parse_test_step, which does not know the
        // word, and so comes back as a bad line.
        if (word == "state" && !value.empty()) {
            pending.push_back({EntryCommand::Kind::State, platform::entry_path(value)});
        } else if (word == "quit") {
            pending.push_back({EntryCommand::Kind::Quit, {}});
        } else if (word == "wait") {
            auto ms = read_wait(value);
            if (!ms) return BadScriptLine{std::string(line)};
            // A wait is one entry whatever its length, so an hour does not fill the queue with
            // 36000 entries. Commands waiting from earlier lines go on it and run when the wait
            // begins, not after it.
            TestInputEntry e;
            e.commands = std::move(pending);
            pending.clear();
            e.wait_ms = *ms;
            player.queue.push_back(std::move(e));
        } else if (word == "end-session") {
            push_step(InputStep::end_session());
        } else {
            auto step = parse_test_step(word, value);
            if (!step) return BadScriptLine{std::string(line)};
            push_step(*step);
        }
    }
    // Three empty entries let the last step settle before the leftover commands run. "click 10,20"
    // followed by a state line gives 10 + 4 + 3 + 1 = 18 entries, with the state command on the
    // last. That last entry is added even when no command is left.
    for (int i = 0; i < 3; ++i) player.queue.emplace_back();
    TestInputEntry last;
    last.commands = std::move(pending);
    player.queue.push_back(std::move(last));
    return player;
}

std::string visible_script_text(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte alone. A stray continuation byte counts as one
        // character with its own value, so damaged text still moves forward, and a sequence cut
        // off at the end is copied as it is.
        const size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (i + len > text.size()) {
            out += text.substr(i);
            break;
        }
        // The shift leaves the payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. EF BB BF
        // becomes 0xF, then 0x3FB, then 0xFEFF.
        uint32_t c = len == 1 ? b : b & (0xFFu >> (len + 1));
        for (size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        // Controls, format characters and spaces that look like none or like a plain space.
        const bool invisible = c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xA0 || c == 0xAD ||
                               (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
                               (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
        if (invisible) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\u{%X}", unsigned(c));
            out += buf;
        } else {
            out += text.substr(i, len);
        }
        i += len;
    }
    return out;
}

}  // namespace orvane
