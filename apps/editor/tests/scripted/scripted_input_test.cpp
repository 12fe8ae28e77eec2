/*
 * Tests run from the smallest unit of the test-input language to the whole program. A line is
 * parsed into a step, a step expands into frames of input events, and a script becomes a queue of
 * entries that the player hands to the app one per 100 ms. Many expectations are positions in that
 * queue, counted from ten lead-in entries plus the frame counts checked in StepFrames, so a
 * changed frame count moves the indexes used further down. The last group starts the real program
 * with ORVANE_TEST_INPUT set and judges it by exit code, error text and the files it leaves.
 */
#include "scripted/scripted_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/app_fixture.h"
#include "case_name.h"
#include "peer_required.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// The letter c sets both ctrl and command, while mac_cmd stays off. Letters without a meaning are
// skipped rather than refused, so "xay" still yields Alt and "xy" yields nothing.
TEST(StepModifiers, LettersAnywhereInAnyOrder) {
    EXPECT_FALSE(parse_step_modifiers(std::nullopt).any());
    ModifierSet cs = parse_step_modifiers("sc");
    EXPECT_TRUE(cs.ctrl && cs.command && cs.shift && !cs.alt && !cs.mac_cmd);
    EXPECT_TRUE(parse_step_modifiers("xay").alt);
    EXPECT_FALSE(parse_step_modifiers("xy").any());
    EXPECT_FALSE(parse_step_modifiers("C").any());  // letters are lower case
}

// One row of the grammar table. The text in `what` becomes the test's name through NameFromWhat,
// so it has to differ from row to row.
struct ParseCase {
    const char* what;
    const char* kind;
    const char* value;
    bool ok;
};

class StepGrammar : public ::testing::TestWithParam<ParseCase> {};

// Only acceptance is judged here; what an accepted step holds is checked in
// ValuesKeepTheirWholeText.
TEST_P(StepGrammar, AcceptsOrRefuses) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(parse_test_step(c.kind, c.value).has_value(), c.ok) << c.kind << " " << c.value;
}

// Numbers are read strictly: a blank after the comma, an unfinished exponent or a doubled sign
// refuses the step, yet a leading plus, inf and NaN pass. Modifier letters are lenient, so
// "10,20,x,y" is a plain click. Function keys end at F35 and take no leading zero. Kinds must
// match exactly, including case and hyphens.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepGrammar,
    ::testing::Values(
        ParseCase{"click at a point", "click", "10,20", true},
        ParseCase{"click with a blank after the comma", "click", "10, 20", false},
        ParseCase{"click with one number", "click", "10", false},
        ParseCase{"click with unknown modifier letters and a fourth part", "click", "10,20,x,y", true},
        ParseCase{"click with signs and an exponent", "click", "+1.5e2,-3", true},
        ParseCase{"click at inf and NaN", "click", "inf,NaN", true},
        ParseCase{"click with an unfinished exponent", "click", "1e,2", false},
        ParseCase{"click with two minus signs", "click", "--1,2", false},
        ParseCase{"hover with Shift", "hover", "1,2,s", true},
        ParseCase{"drag with three numbers", "drag", "1,2,3", false},
        ParseCase{"drag with Ctrl", "drag", "1,2,3,4,c", true},
        ParseCase{"drag-open", "drag-open", "1,2,3,4", true},
        ParseCase{"key with Ctrl", "key", "A,c", true},
        ParseCase{"key escape in lower case", "key", "escape", false},
        ParseCase{"key Esc", "key", "Esc", true},
        ParseCase{"key as a bare comma", "key", ",", false},
        ParseCase{"key Comma", "key", "Comma", true},
        ParseCase{"key F35", "key", "F35", true},
        ParseCase{"key F36", "key", "F36", false},
        ParseCase{"key F01", "key", "F01", false},
        ParseCase{"key Digit7", "key", "Digit7", true},
        ParseCase{"key as the up arrow symbol", "key", "\u23F6", true},
        ParseCase{"type nothing", "type", "", true},
        ParseCase{"then-tool", "then-tool", "brush", true},
        ParseCase{"then-tool with a tool the toolbox lacks", "then-tool", "no_such_tool", false},
        ParseCase{"then-tool with nothing", "then-tool", "", false},
        ParseCase{"drop at a point without a path", "drop", "100,50", true},
        ParseCase{"drop with one number", "drop", "100", false},
        ParseCase{"Click with a capital", "Click", "1,2", false},
        ParseCase{"end-session as a step", "end-session", "", false},
        ParseCase{"double_click with an underscore", "double_click", "1,2", false}),
    test::NameFromWhat());

// A comma separates fields only where the kind expects numbers or modifiers. For drop the first
// two commas end the coordinates and the rest is the path, commas included: "100,50,/tmp/a,b.png"
// gives the point 100,50 and the text "/tmp/a,b.png".
TEST(StepGrammar, ValuesKeepTheirWholeText) {
    auto type = parse_test_step("type", "a,b");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->text, "a,b");
    auto drop = parse_test_step("drop", "100,50,/tmp/a,b.png");
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->text, "/tmp/a,b.png");
    EXPECT_EQ(drop->a, (Point2f{100.f, 50.f}));
    // Without a path the drop is still a valid step and its text is empty.
    EXPECT_EQ(parse_test_step("drop", "100,50")->text, "");
    // Single letters name the same key in either case, unlike longer names such as "escape", which
    // the grammar table refuses.
    auto lower = parse_test_step("key", "a");
    auto upper = parse_test_step("key", "A");
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(lower->key, upper->key);
    auto click = parse_test_step("click", "10,20,cs");
    ASSERT_TRUE(click);
    EXPECT_TRUE(click->modifiers.ctrl && click->modifiers.shift);
}

// Reading a name and writing the key is not a round trip: several names lead to one key, and
// key_text gives that key's single spelling. Plus and Equals both come back as "=", Numpad3 as "3"
// and Help as "Insert", whereas Colon keeps its name.
TEST(KeyNames, PunctuationIsWrittenAsItsCharacter) {
    EXPECT_EQ(key_text(*parse_key_name("Plus")), "=");
    EXPECT_EQ(key_text(*parse_key_name("Equals")), "=");
    EXPECT_EQ(key_text(*parse_key_name("Comma")), ",");
    EXPECT_EQ(key_text(*parse_key_name("\\")), "\\");
    EXPECT_EQ(key_text(*parse_key_name("ArrowUp")), "Up");
    EXPECT_EQ(key_text(*parse_key_name("Return")), "Enter");
    EXPECT_EQ(key_text(*parse_key_name("Grave")), "`");
    EXPECT_EQ(key_text(*parse_key_name("Numpad3")), "3");
    EXPECT_EQ(key_text(*parse_key_name("Help")), "Insert");
    EXPECT_EQ(key_text(*parse_key_name("Colon")), "Colon");
}

// The number of frames one step expands to. In a script these frames become queue entries, so each
// count is also the number of 100 ms slots the step takes.
struct FrameCount {
    const char* kind;
    const char* value;
    size_t frames;
};

class StepFrames : public ::testing::TestWithParam<FrameCount> {};

TEST_P(StepFrames, Count) {
    const FrameCount& c = GetParam();
    // The grammar refuses end-session as a step, so it is built directly. The std::string makes
    // this a comparison of text; two const char pointers would compare addresses.
    auto step = c.kind == std::string("end-session") ? std::optional(InputStep::end_session())
                                                      : parse_test_step(c.kind, c.value);
    ASSERT_TRUE(step);
    EXPECT_EQ(step_frames(*step).size(), c.frames) << c.kind;
}

// A drag-open has 15 frames against a drag's 16 because it has no release. The four frames of
// click, drop, then-tool and end-session are what the script tests below add up to find their
// entries.
INSTANTIATE_TEST_SUITE_P(Steps, StepFrames,
                         ::testing::Values(FrameCount{"click", "1,2", 4}, FrameCount{"hover", "1,2", 3},
                                           FrameCount{"double-click", "1,2", 6}, FrameCount{"right-click", "1,2", 5},
                                           FrameCount{"hold", "1,2", 13}, FrameCount{"drag", "1,2,3,4", 16},
                                           FrameCount{"right-drag", "1,2,3,4", 16},
                                           FrameCount{"drag-open", "1,2,3,4", 15}, FrameCount{"key", "A", 3},
                                           FrameCount{"type", "x", 2}, FrameCount{"drop", "1,2", 4},
                                           FrameCount{"then-tool", "brush", 4}, FrameCount{"end-session", "", 4}),
                         // Each case is named after its step's kind.
                         [](const ::testing::TestParamInfo<FrameCount>& info) { return test::case_name(info.param.kind); });

// Frame 1 presses, frames 2 to 13 move and frame 14 releases. From 0,0 to 120,24 each move covers
// a twelfth, 10 across and 2 down, so the first lands on 10,2 and the twelfth exactly on 120,24.
TEST(StepFrames, DragMovesInTwelveEqualSteps) {
    auto drag = parse_test_step("drag", "0,0,120,24,s");
    ASSERT_TRUE(drag);
    auto f = step_frames(*drag);
    EXPECT_EQ(f[1][0].kind, InputEvent::Kind::PointerButton);
    EXPECT_TRUE(f[1][0].pressed && f[1][0].modifiers.shift);
    EXPECT_EQ(f[2][0].pos, (Point2f{10.f, 2.f}));
    EXPECT_EQ(f[13][0].pos, (Point2f{120.f, 24.f}));
    EXPECT_FALSE(f[14][0].pressed);
    // No frame of a drag-open may let go of the button, so the drag is still under way when the
    // step ends.
    auto open = parse_test_step("drag-open", "0,0,12,0");
    auto g = step_frames(*open);
    for (const auto& batch : g)
        for (const auto& e : batch) EXPECT_FALSE(e.kind == InputEvent::Kind::PointerButton && !e.pressed);
}

// ASSERT macros need a function returning void, so a refused script is recorded with EXPECT and an
// empty TestInput is returned. The calling test then goes on, and its own size checks should stop
// it before it indexes the queue.
TestInput parsed(std::string_view text) {
    auto r = parse_test_script(text);
    EXPECT_TRUE(std::holds_alternative<TestInput>(r));
    return std::holds_alternative<TestInput>(r) ? std::get<TestInput>(r) : TestInput{};
}

// The entries the player delivers, one per 100 ms slot: a wait's entry and then its
// empty slots.
std::vector<TestInputEntry> slots_of(const TestInput& t) {
    std::vector<TestInputEntry> out;
    for (const TestInputEntry& e : t.queue) {
        // The copy keeps the entry's events and commands but loses its wait, so it stands for a
        // single slot. The loop then starts at 1 because that slot is already in: a wait of 250 ms
        // takes 3 slots, this one and two empty ones.
        TestInputEntry first = e;
        first.wait_ms = 0;
        out.push_back(first);
        for (uint64_t i = 1; i < entry_slots(e); ++i) out.emplace_back();
    }
    return out;
}

TEST(TestScript, QueueLayoutWithWaitsAndDirectives) {
    // 10 lead-in entries, the click's 4, a wait of 250 ms (3), 3 idle and the last entry.
    TestInput t = parsed("state /tmp/a.json # first\nclick 10,20\r\nwait 250\nstate /tmp/b.json\nquit\n");
    const std::vector<TestInputEntry> slots = slots_of(t);
    ASSERT_EQ(slots.size(), 10u + 4u + 3u + 3u + 1u);
    EXPECT_EQ(slots_to_play(t), slots.size());
    // A state directive takes no entry of its own. It is held until the next step and attached to
    // that step's first entry, here the click's, at index 10 right after the lead-in. The trailing
    // comment and the carriage return are not part of any value.
    const auto& first_click = slots[10];
    ASSERT_EQ(first_click.commands.size(), 1u);
    EXPECT_EQ(first_click.commands[0], (EntryCommand{EntryCommand::Kind::State, "/tmp/a.json"}));
    EXPECT_EQ(first_click.events.at(0).kind, InputEvent::Kind::PointerMoved);
    EXPECT_TRUE(slots[14].commands.empty());  // the wait's entry: no directive pending
    // With no step left to carry them, the closing state and quit both land on the final entry, in
    // script order.
    const auto& last = slots.back();
    ASSERT_EQ(last.commands.size(), 2u);
    EXPECT_EQ(last.commands[0].value, "/tmp/b.json");
    EXPECT_EQ(last.commands[1].kind, EntryCommand::Kind::Quit);
    EXPECT_FALSE(t.next_due);
}

TEST(TestScript, WaitLengthsAndCommandSteps) {
    // Waits round up to whole slots of 100 ms and take at least one: 0 gives 1, 100 gives 1 and
    // 101 gives 2. The longest accepted wait, 3600000 ms, gives 36000. The 4 added to the sum are
    // the three idle entries and the last one.
    for (auto [ms, entries] : {std::pair{"0", 1u}, {"100", 1u}, {"101", 2u}, {"+300", 3u}, {"3600000", 36000u}}) {
        TestInput t = parsed(std::string("wait ") + ms);
        EXPECT_EQ(slots_of(t).size(), 10u + entries + 4u) << ms;
        EXPECT_EQ(t.queue.size(), 10u + 1u + 4u) << ms;  // a wait is one entry, whatever its length
    }
    // Unlike state and quit, then-action takes four entries of its own. It starts at 10, the drop
    // at 14 and end-session at 18, so the dropped file sits at 15.
    TestInput t = parsed("then-action layer.duplicate\ndrop 5,6,/x.png\nend-session");
    ASSERT_EQ(t.queue[10].commands.size(), 1u);
    EXPECT_EQ(t.queue[10].commands[0], (EntryCommand{EntryCommand::Kind::ThenAction, "layer.duplicate"}));
    EXPECT_EQ(t.queue[15].dropped_file, "/x.png");  // the drop's second entry
    EXPECT_EQ(t.queue[18].commands.at(0).kind, EntryCommand::Kind::EndSession);
}

// A script names its files from the folder the program started in; each arrives fixed to
// that folder, so a later working folder cannot move what it dropped, copied or wrote.
TEST(TestScript, FilesItNamesAreFixedToTheStartFolder) {
    const auto started = test::scratch_folder("script-paths");
    std::optional<TestInput> t;
    {
        // The paths have to be made absolute during parsing, while this folder is the working
        // folder; the queue is read only after the block has ended.
        const test::ScopedWorkingFolder in(started);
        t = parsed("state out/a.json\ndrop 5,6,in/../photo.png\ncopy-outside pic.png\nstate /abs/./b.json\n");
    }
    std::vector<std::string> named;
    // Names are gathered in playing order, an entry's commands before its dropped file, so the
    // comparison checks the order as well. The expected paths also show that "in/.." and "/./" are
    // folded away.
    for (const TestInputEntry& e : slots_of(*t)) {
        for (const EntryCommand& c : e.commands)
            if (c.kind == EntryCommand::Kind::State || c.kind == EntryCommand::Kind::CopyOutside) named.push_back(c.value);
        if (e.dropped_file) named.push_back(*e.dropped_file);
    }
    EXPECT_EQ(named, (std::vector<std::string>{(started / "out/a.json").string(), (started / "photo.png").string(),
                                               (started / "pic.png").string(), "/abs/b.json"}));
}

TEST(TestScript, BadLinesAreReportedAsWritten) {
    // The reported line has lost its indentation and trailing comment but keeps its inner blanks.
    // The waits cover a sign, a fraction, a missing number, one millisecond over the limit, the
    // largest 64-bit value and a number too long for 64 bits, none of which may wrap round to a
    // short wait.
    for (auto [text, line] : {std::pair{"wait -1", "wait -1"}, {"wait 1.5", "wait 1.5"}, {"state", "state"},
                              {"  click 10, 20  # c", "click 10, 20"}, {"key escape", "key escape"},
                              {"wait", "wait"}, {"wait 99999999999999999999", "wait 99999999999999999999"},
                              {"wait 3600001", "wait 3600001"},
                              {"wait 18446744073709551615", "wait 18446744073709551615"},
                              {"fly 1,2", "fly 1,2"}}) {
        auto r = parse_test_script(text);
        ASSERT_TRUE(std::holds_alternative<BadScriptLine>(r)) << text;
        EXPECT_EQ(std::get<BadScriptLine>(r).line, line);
    }
    // A script without a single step is valid, so comments and blank lines alone are not an error.
    EXPECT_TRUE(std::holds_alternative<TestInput>(parse_test_script("# only a comment\n\n   \n")));
}

// The mark is the three bytes EF BB BF that some editors put at the start of a UTF-8 file. Equal
// queues show that it leaves no trace in the parsed steps.
TEST(TestScript, ALeadingByteOrderMarkIsNoPartOfTheFirstStep) {
    auto marked = parse_test_script("\xEF\xBB\xBFkey A\nwait 200\n");
    auto plain = parse_test_script("key A\nwait 200\n");
    ASSERT_TRUE(std::holds_alternative<TestInput>(marked));
    EXPECT_EQ(std::get<TestInput>(marked).queue, std::get<TestInput>(plain).queue);
    // Only a leading one: inside a line it is a character of the step.
    EXPECT_TRUE(std::holds_alternative<BadScriptLine>(parse_test_script("key A\n\xEF\xBB\xBFkey B\n")));
}

TEST(TestScript, RefusedLinesShowTheirInvisibleCharactersAsEscapes) {
    for (auto [text, shown] : {std::pair{"key\xE2\x80\x8B A", "key\\u{200B} A"},
                               {"\xEF\xBB\xBF" "click", "\\u{FEFF}click"},
                               {"type a\tb\x7F", "type a\\u{9}b\\u{7F}"},
                               {"hover\xC2\xA0" "1,2", "hover\\u{A0}1,2"},
                               {"type caf\xC3\xA9 \xE2\x80\x94 ok", "type caf\xC3\xA9 \xE2\x80\x94 ok"}})
        EXPECT_EQ(visible_script_text(text), shown) << shown;
}

TEST(TestScript, PlayerDeliversOneEntryPerHundredMilliseconds) {
    App app = test::windowed_app();
    TestInput t = parsed("key B,s");
    // Dropping the ten lead-in entries makes the key's press the first thing the player delivers.
    t.queue.erase(t.queue.begin(), t.queue.begin() + 10);
    FrameInput in;
    play_test_input(t, app, in, 1.0);
    ASSERT_EQ(in.events.size(), 1u);
    EXPECT_TRUE(in.modifiers.shift);
    FrameInput early;
    // Only 50 ms have passed since the entry played at 1.0, so nothing is due. The release follows
    // at 1.1, a full slot after the press.
    play_test_input(t, app, early, 1.05);
    EXPECT_TRUE(early.events.empty());
    FrameInput later;
    play_test_input(t, app, later, 1.1);
    ASSERT_EQ(later.events.size(), 1u);
    EXPECT_FALSE(later.events[0].pressed);
}

TEST(TestScript, PlayerTakesAWaitAsOneEmptyEntryPer100Milliseconds) {
    App app = test::windowed_app();
    TestInput t = parsed("state /tmp/never.json\nwait 250\nkey B");
    t.queue.erase(t.queue.begin(), t.queue.begin() + 10);
    t.queue.front().commands.clear();  // keep the state directive from writing
    // The wait stays one queue entry while it plays, so progress is measured in slots: each call
    // must use up exactly one, whether or not it delivers events.
    const uint64_t before = slots_to_play(t);
    std::vector<size_t> events;
    for (double now = 0.0; events.size() < 4; now += 0.1) {
        FrameInput in;
        play_test_input(t, app, in, now);
        events.push_back(in.events.size());
        EXPECT_EQ(slots_to_play(t), before - events.size());
    }
    // Three slots of the wait without events, then the key's press.
    EXPECT_EQ(events, (std::vector<size_t>{0, 0, 0, 1}));
}

TEST(TestScript, PlayerPerformsCommandsBeforeTheEvents) {
    App app = test::windowed_app();
    TestInput t = parsed("then-tool crop\nthen-action app.about");
    t.queue.erase(t.queue.begin(), t.queue.begin() + 10);
    FrameInput in;
    play_test_input(t, app, in, 0.0);
    // The tool has changed after a single call, so then-tool acts within the slot that carries it.
    EXPECT_EQ(app.tools.tool, "crop");
    // Draining the queue plays the then-action as well. The player only puts that command in
    // pending_commands, and since no app frame runs here it is still waiting there afterwards.
    for (double now = 0.1; !t.queue.empty(); now += 0.1) play_test_input(t, app, in, now);
    EXPECT_EQ(app.input.pending_commands, (std::vector<std::string>{"app.about"}));
}

// Every Tab event leaves the list, but only some presses are noted, each as whether Shift was
// held. Shift+Tab adds true to tabs and plain Tab adds false, Ctrl+Shift+Tab adds true to
// switches, and the release and Alt+Tab are removed without a note.
TEST(TabFilter, TakesTabKeysOutOfTheInput) {
    ModifierSet none, shift, ctrl_shift, alt;
    shift.shift = true;
    ctrl_shift.ctrl = ctrl_shift.command = ctrl_shift.shift = true;
    alt.alt = true;
    FrameBatch events = {InputEvent::key_event(Key::Tab, true, shift), InputEvent::key_event(Key::A, true, none),
                         InputEvent::key_event(Key::Tab, false, shift),
                         InputEvent::key_event(Key::Tab, true, ctrl_shift), InputEvent::key_event(Key::Tab, true, alt),
                         InputEvent::key_event(Key::Tab, true, none)};
    std::vector<bool> tabs, switches;
    take_tab_presses(events, tabs, switches);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, Key::A);
    EXPECT_EQ(tabs, (std::vector<bool>{true, false}));
    EXPECT_EQ(switches, (std::vector<bool>{true}));
}

TEST(TestInputVariable, BadScriptsEndTheProgramWithCodeTwo) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    auto dir = test::scratch_folder("script");
    test::write_text(dir / "bad.txt", "click 1,2\nkey escape\n");
    // A lone E9 byte is an accented letter in Latin-1 but not valid UTF-8, so the file is refused
    // as a whole and no step is named. For this case and the missing file only the message's
    // prefix is compared.
    test::write_text(dir / "latin1.txt", std::string("type caf\xE9\n"));
    for (auto [file, err] : {std::pair{"bad.txt", "ORVANE_TEST_INPUT: cannot read the step \"key escape\"\n"},
                             {"missing.txt", "ORVANE_TEST_INPUT: "}, {"latin1.txt", "ORVANE_TEST_INPUT: "}}) {
        auto r = test::run_program({"ORVANE_TEST_INPUT=" + (dir / file).string(), "ORVANE_SETTINGS_DIR=" + dir.string()},
                                   {}, "xvfb-run -a");
        EXPECT_EQ(r.exit_code, 2) << file << ": " << r.err;
        EXPECT_TRUE(r.err.starts_with(err)) << r.err;
    }
}

// A script saved with a byte-order mark plays; a refused step names its invisible
// characters, so the person sees why a line that looks right is refused.
TEST(TestInputVariable, AMarkedScriptPlaysAndARefusedStepShowsWhatItHolds) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    auto dir = test::scratch_folder("script");
    test::write_text(dir / "marked.txt", "\xEF\xBB\xBFwait 100\nstate " + (dir / "a.json").string() + "\nquit\n");
    test::write_text(dir / "hidden.txt", "wait 100\nkey\xE2\x80\x8B A\n");
    auto played = test::run_program(
        {"ORVANE_TEST_INPUT=" + (dir / "marked.txt").string(), "ORVANE_SETTINGS_DIR=" + dir.string()}, {},
        "timeout 60 xvfb-run -a");
    EXPECT_EQ(played.exit_code, 0) << played.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "a.json"));
    // The zero-width space sticks to the word "key", so the kind is unknown and the step is
    // refused. The timeout ends a run that would otherwise hang.
    auto refused = test::run_program(
        {"ORVANE_TEST_INPUT=" + (dir / "hidden.txt").string(), "ORVANE_SETTINGS_DIR=" + dir.string()}, {},
        "timeout 60 xvfb-run -a");
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_EQ(refused.err, "ORVANE_TEST_INPUT: cannot read the step \"key\\u{200B} A\"\n");
}

TEST(TestInputVariable, AnEndlessWaitAFolderOrAPipeEndTheProgramWithCodeTwo) {
    auto dir = test::scratch_folder("script");
    test::write_text(dir / "endless.txt", "wait 18446744073709551615\n");
    std::filesystem::create_directory(dir / "folder");
    // Opening a pipe for reading blocks until something writes to it, and nothing does here. The
    // program must therefore notice the file type first; if it waited, the timeout would end it
    // with another exit code and the test would fail instead of hanging.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    for (auto [file, err] : {std::pair{"endless.txt", "ORVANE_TEST_INPUT: cannot read the step \"wait 18446744073709551615\"\n"},
                             {"folder", "ORVANE_TEST_INPUT: Is a directory (os error 21)\n"},
                             {"pipe", "ORVANE_TEST_INPUT: not a regular file"}}) {
        // Xvfb is used when present but not required, since each of these scripts must be refused
        // with the same message with or without a display.
        auto r = test::run_program({"ORVANE_TEST_INPUT=" + (dir / file).string(), "ORVANE_SETTINGS_DIR=" + dir.string()},
                                   {}, test::on_path("xvfb-run") ? "timeout 20 xvfb-run -a" : "timeout 20");
        EXPECT_EQ(r.exit_code, 2) << file << ": " << r.err;
        EXPECT_TRUE(r.err.starts_with(err)) << r.err;
    }
}

TEST(TestInputVariable, StateAndQuitDirectivesPlayInAWindowedRun) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    auto dir = test::scratch_folder("script");
    // No step follows the first state, so it, quit and the second state share the last entry.
    // Commands run in order and quit ends the playing, which is why a.json is written and
    // never.json is not.
    test::write_text(dir / "s.txt", "key B\nthen-action app.about\nwait 200\nstate " + (dir / "a.json").string() +
                                        "\nquit\nstate " + (dir / "never.json").string() + "\n");
    auto r = test::run_program({"ORVANE_TEST_INPUT=" + (dir / "s.txt").string(), "ORVANE_SETTINGS_DIR=" + dir.string()},
                               {}, "timeout 60 xvfb-run -a");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(test::read_text(dir / "a.json"), "{\"alerts\":[],\"documents\":0,\"status\":\"\"}");
    EXPECT_FALSE(std::filesystem::exists(dir / "never.json"));
    const std::string log = test::read_text(dir / "run.log");
    EXPECT_NE(log.find("test input: "), std::string::npos);
    EXPECT_NE(log.find("test input: quit"), std::string::npos);
}

// The script's pointer is the one the windowed frame sees, as in a windowless run: a
// click on the toolbox picks its tool, its press held over the frames the window draws
// between the script's entries.
TEST(TestInputVariable, ClicksReachTheWindowedFrame) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto dir = test::scratch_folder("script");
    const auto png = dir / "photo.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "64x48", "xc:red", png.string()}).exit_code, 0);
    // The brush's group button lies at 21,340 in the toolbox (the same click in a
    // windowless run picks the brush); the document opens within the first second.
    test::write_text(dir / "s.txt", "wait 1000\nclick 21,340\nwait 300\nstate " + (dir / "a.json").string() +
                                        "\nquit\n");
    auto r = test::run_program({"ORVANE_TEST_INPUT=" + (dir / "s.txt").string(), "ORVANE_SETTINGS_DIR=" + dir.string()},
                               {png.string()}, "timeout 60 xvfb-run -a");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string state = test::read_text(dir / "a.json");
    // The comma after the 1 keeps a count such as 10 from matching. An open document is checked
    // first, so a picture that failed to load is told apart from a click that missed.
    EXPECT_NE(state.find("\"documents\":1,"), std::string::npos) << state;
    EXPECT_NE(state.find("\"tool\":\"brush\""), std::string::npos) << state;
}

}  // namespace
}  // namespace orvane
