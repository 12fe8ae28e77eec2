// The one-field prompts: the radius a feather text gives, the character offsets of the
// first focus, and windowless runs that open a prompt, type into it and answer it (the
// proposed text replaced by typing, the second field left alone, a feather text that is
// no number keeping the prompt open), read back from the state snapshot and the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "case_name.h"
#include "dialogs/focused_text_field.h"
#include "dialogs/prompt_number_value.h"
#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/dialog_page_runs.h"
#include "support/dialog_run.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// One text given to the number reader with the result it has to give; the cases cover accepted,
// held and refused texts.
struct NumberCase {
    const char* what;
    const char* text;
    // Empty means the text is refused as a number, which differs from a number out of range: that
    // one is held to the nearest limit and still has a value.
    std::optional<float> value;
};

class PromptNumberValue : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PromptNumberValue, ReadsTheWholeTrimmedText) {
    // Both sides are optionals, so two empty ones count as equal and a refused text needs no
    // branch of its own. The floats are compared exactly: 2.5 and 12.25 have exact binary forms,
    // and the lower limit has to be the very float 0.1f.
    EXPECT_EQ(prompt_number_value(GetParam().text), GetParam().value) << GetParam().text;
}

// The limits seen here are 0.1 and 1000: "0" and "-3" both give 0.1, "5000" gives 1000. "inf" is
// refused instead of being held to 1000. A single comma serves as the decimal point, so " 2,5 "
// reads as 2.5 once trimmed, while "1,2,3" is refused, as is "5 px" with text left after the
// number.
INSTANTIATE_TEST_SUITE_P(
    Texts, PromptNumberValue,
    ::testing::Values(NumberCase{"plain", "5", 5.f}, NumberCase{"comma and spaces", " 2,5 ", 2.5f},
                      NumberCase{"point", "12.25", 12.25f}, NumberCase{"zero held to the least", "0", 0.1f},
                      NumberCase{"negative held to the least", "-3", 0.1f},
                      NumberCase{"large held to the most", "5000", 1000.f},
                      NumberCase{"letters", "abc", std::nullopt}, NumberCase{"empty", "", std::nullopt},
                      NumberCase{"spaces only", "   ", std::nullopt},
                      NumberCase{"trailing unit", "5 px", std::nullopt},
                      NumberCase{"infinity", "inf", std::nullopt}, NumberCase{"not a number", "nan", std::nullopt},
                      NumberCase{"two commas", "1,2,3", std::nullopt}),
    test::NameFromWhat());

// Counts given in characters come back as byte offsets, so an offset never lands inside a
// multi-byte letter. A count past the end is held to the text's size, and an empty text gives 0
// for a count of 4.
TEST(FocusedTextField, CountsTheSelectionInCharacters) {
    // Ten characters in 14 bytes: eight of one byte and two of three. A hex escape takes in every
    // hex digit after it, so a letter from a to f or a digit right behind one would need the
    // literal split there.
    const std::string text = "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t";  // "Tiếng Việt": two 3-byte letters
    EXPECT_EQ(utf8_offset_of_character(text, 0), 0u);
    // Two one-byte letters and one three-byte letter: 1 + 1 + 3 = 5.
    EXPECT_EQ(utf8_offset_of_character(text, 3), 5u);  // past "Tiế"
    EXPECT_EQ(utf8_offset_of_character(text, 10), text.size());
    EXPECT_EQ(utf8_offset_of_character(text, 99), text.size());
    EXPECT_EQ(utf8_offset_of_character("", 4), 0u);
}

using test::key_text;

// Windowless runs on a 200 × 100 grey picture.
class PromptRun : public test::DialogPageRuns {
protected:
    void SetUp() override {
        open_grey_page("text-prompt", false);
    }
    // Keeps only the state of a run. Each list of steps is written to stand alone, which is why
    // select.all is repeated wherever a selection is needed.
    JsonValue state_of(const std::vector<std::string>& steps) const { return run(steps).state; }
};

struct PromptCase {
    const char* what;
    // Plain entries are command ids; "type:" enters text, "key:" presses a key and "arg:" hands
    // over a command line argument. They stand in the order they are meant to happen.
    std::vector<std::string> steps;
    // Only the keys listed are compared. The values are JSON text, so a string carries its own
    // quotes ("\"feather\"") while a closed dialog is the bare word null.
    std::map<std::string, std::string> keys;  // snapshot key → compact JSON
};

// The fixture already derives from the GoogleTest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring that base in a second time.
class PromptAnswers : public PromptRun, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptAnswers, LeaveTheSnapshotKeys) {
    const JsonValue state = state_of(GetParam().steps);
    // EXPECT lets the loop go on after a mismatch, so one run reports all its wrong keys.
    for (const auto& [key, expected] : GetParam().keys)
        EXPECT_EQ(key_text(state, key.c_str()), expected) << key << "\n" << json_tree_text(state, JsonStyle::Compact);
}

// Values are compared as strings, so the members of dialog_values must stand in the order the
// snapshot writes them, "replacement" before "text". The Escape cases also look at the undo list:
// after select.all it holds "Select" alone, so the feather left no entry, and after the cancelled
// rename it is empty.
INSTANTIATE_TEST_SUITE_P(
    Snapshot, PromptAnswers,
    ::testing::Values(
        PromptCase{"new workspace proposes the next name", {"window.workspace.new"},
                   {{"dialog", "\"workspace_name\""}, {"dialog_values", "{\"text\":\"Workspace 1\"}"}}},
        // The proposed name is selected: the typed text takes its place.
        PromptCase{"typing replaces the proposed name", {"window.workspace.new", "type:Paint"},
                   {{"dialog", "\"workspace_name\""}, {"dialog_values", "{\"text\":\"Paint\"}"}}},
        PromptCase{"the second field takes no keys of its own", {"edit.find_replace_text", "type:abc"},
                   {{"dialog", "\"find_replace_text\""},
                    {"dialog_values", "{\"replacement\":\"\",\"text\":\"abc\"}"}}},
        PromptCase{"feather opens on five", {"select.all", "select.modify.feather"},
                   {{"dialog", "\"feather\""}, {"dialog_values", "{\"text\":\"5\"}"}}},
        PromptCase{"a feather text that is no number keeps the prompt",
                   {"select.all", "select.modify.feather", "type:abc", "key:Enter"},
                   {{"dialog", "\"feather\""}, {"dialog_values", "{\"text\":\"abc\"}"}, {"alerts", "[]"}}},
        PromptCase{"a feather of infinity keeps the prompt",
                   {"select.all", "select.modify.feather", "type:inf", "key:Enter"}, {{"dialog", "\"feather\""}}},
        PromptCase{"escape applies no feather", {"select.all", "select.modify.feather", "key:Escape"},
                   {{"dialog", "null"}, {"undo", "[\"Select\"]"}}},
        PromptCase{"rename layer types the new name", {"layer.rename", "type:Sky", "key:Enter"},
                   {{"dialog", "null"}, {"selected_layers", "[\"Sky\"]"}}},
        PromptCase{"escape renames nothing", {"layer.rename", "type:Sky", "key:Escape"},
                   {{"dialog", "null"}, {"selected_layers", "[\"Background\"]"}, {"undo", "[]"}}}),
    test::NameFromWhat());

TEST_F(PromptRun, AFeatherRadiusWithACommaAndSpacesIsOneStep) {
    // The baseline has the same select.all, so the difference between the two undo lists comes
    // from the feather alone.
    const JsonValue before = state_of({"select.all"});
    const JsonValue after = state_of({"select.all", "select.modify.feather", "type: 2,5 ", "key:Enter"});
    EXPECT_EQ(key_text(after, "dialog"), "null");
    const JsonValue* a = before.find("undo");
    const JsonValue* b = after.find("undo");
    // Fatal, because the next line goes through both pointers. They point into the two states,
    // which have to outlive them.
    ASSERT_TRUE(a && b);
    ASSERT_EQ(b->as_array().size(), a->as_array().size() + 1) << json_tree_text(*b, JsonStyle::Compact);
}

TEST_F(PromptRun, TheRenamedLayerIsWhatPsdToolsReads) {
    ORVANE_REQUIRE_PEER(test::python_imports("psd_tools", "python3-psd-tools"));
    const auto psd = dir / "o.psd";
    (void)state_of({"layer.rename", "type:Sky", "key:Enter", "arg:--export", "arg:" + psd.string()});
    // The path follows the script as an argument, which Python gives as sys.argv[1], so it needs
    // no quoting inside the script.
    const test::ToolRun names = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import sys\nfrom psd_tools import PSDImage\nprint([l.name for l in PSDImage.open(sys.argv[1])])",
         psd.string()});
    // Checked before the output, so that a failing script shows its error text and not just an
    // empty list.
    ASSERT_EQ(names.exit_code, 0) << names.err;
    // Python's print of a one-element list: the name in single quotes, then a line break. It also
    // shows that the file holds no second layer at the top level.
    EXPECT_EQ(names.out, "['Sky']\n");
}

// The prompt in the frame: the title's band and the field at the kind's width.
TEST_F(PromptRun, TheFieldHasTheKindsWidth) {
    ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
    for (const auto& [steps, width] : std::vector<std::pair<std::vector<std::string>, double>>{
             {{"window.workspace.new"}, 220.0}, {{"select.all", "select.modify.feather"}, 70.0}}) {
        (void)state_of(steps);
        // The picture has the same name for both prompts, so it is read right after its own run.
        const test::Frame f = test::probe_frame(dir / "s.png");
        ASSERT_TRUE(f.found()) << steps.back();
        const auto fields = test::whole_fields(f.fields);
        ASSERT_EQ(fields.size(), 1u) << steps.back();
        // Both edges are columns that belong to the field, hence the + 1: columns 100 to 319 make
        // 220.
        EXPECT_EQ(fields[0][1] - fields[0][0] + 1, width) << steps.back();
        ASSERT_EQ(f.pills.size(), 2u) << steps.back();  // OK above Cancel
    }
}

}  // namespace
}  // namespace orvane
