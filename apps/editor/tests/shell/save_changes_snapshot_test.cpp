// The save-changes question of a close or a quit, answered by keys or by its buttons where
// the dialog frame draws them, in windowless runs: what each answer leaves (documents,
// the quit, the file written).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "case_name.h"
#include "peer_required.h"
#include "support/dialog_frame_probe.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

std::string value_of(const JsonValue& state, std::string_view name) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(name) : nullptr;
    if (!v) return "<missing>";
    switch (v->kind()) {
        case JsonValue::Kind::Null: return "null";
        case JsonValue::Kind::Bool: return v->as_bool() ? "true" : "false";
        case JsonValue::Kind::String: return v->as_string();
        case JsonValue::Kind::Number: return std::to_string(v->as_number().u);
        default: return "<other>";
    }
}

struct QuestionCase {
    const char* what;
    const char* command;    // file.exit or file.close
    const char* save_name;  // ORVANE_SAVE_PATH's file ("" unset)
    const char* key;        // the answer: a key, or the button "Save" or "Don't Save" ("" none)
    const char* dialog;     // the snapshot's "dialog" at the end
    const char* exiting;
    const char* documents;
    bool written;  // the save path exists
};

class SaveChangesQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(SaveChangesQuestion, AnswersAsTheKeySays) {
    const QuestionCase& c = GetParam();
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    const auto dir = test::scratch_folder("save-changes");
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"/usr/bin/convert", "-size", "40x30", "xc:red", "PNG24:" + png.string()}).exit_code, 0);
    const auto target = dir / c.save_name;
    std::vector<std::string> args = {png.string(), "--lang", "en", "--then-action", "layer.new.layer",
                                     "--then-action", c.command};
    std::vector<std::string> env = {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"};
    env.push_back(*c.save_name ? "ORVANE_SAVE_PATH=" + target.string() : std::string("-u ORVANE_SAVE_PATH"));
    const std::string answer = c.key;
    if (answer == "Save" || answer == "Don't Save") {
        // The question's buttons, left to right: Save, Don't Save, Cancel.
        std::vector<std::string> asked = args;
        asked.insert(asked.end(), {"--snapshot", (dir / "asked.png").string()});
        ASSERT_EQ(test::run_program(env, asked).exit_code, 0);
        const test::Frame frame = test::probe_frame(dir / "asked.png");
        ASSERT_EQ(frame.pills.size(), 3u) << "the question's three buttons";
        args.insert(args.end(), {"--click", test::pill_centre(frame, answer == "Save" ? 0 : 1)});
    } else if (!answer.empty()) {
        args.insert(args.end(), {"--key", c.key});
    }
    args.insert(args.end(), {"--snapshot", (dir / "shot.png").string()});
    const test::ProgramRun run = test::run_program(env, args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Result<JsonValue> state = parse_json<JsonValue>(run.out);
    ASSERT_TRUE(state) << run.out;
    EXPECT_EQ(value_of(*state, "dialog"), c.dialog) << run.out;
    EXPECT_EQ(value_of(*state, "exiting"), c.exiting);
    EXPECT_EQ(value_of(*state, "documents"), c.documents);
    EXPECT_EQ(*c.save_name && std::filesystem::exists(target), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SaveChangesQuestion,
    ::testing::Values(
        QuestionCase{"quit asks first", "file.exit", "", "", "save_changes", "false", "1", false},
        // The last "Don't Save" of a quit lets the window close; the documents go with it.
        QuestionCase{"dont save on the last document of a quit", "file.exit", "", "Don't Save", "null", "true", "1", false},
        QuestionCase{"escape ends the quit", "file.exit", "", "Escape", "null", "false", "1", false},
        QuestionCase{"enter means nothing", "file.exit", "", "Enter", "save_changes", "false", "1", false},
        QuestionCase{"a letter means nothing", "file.exit", "", "S", "save_changes", "false", "1", false},
        // With no document left the snapshot holds only its documents, alerts and status.
        QuestionCase{"dont save closes the document", "file.close", "", "Don't Save", "<missing>", "<missing>", "0", false},
        QuestionCase{"save to a package then quit", "file.exit", "o.orvane", "Save", "null", "true", "1", true},
        QuestionCase{"save to a package then close", "file.close", "o.orvane", "Save", "<missing>", "<missing>", "0", true},
        // A flat file cannot hold two layers: the document keeps its changes and stays.
        QuestionCase{"a flat save keeps the document", "file.close", "o.png", "Save", "null", "false", "1", true},
        QuestionCase{"a flat save ends the quit", "file.exit", "o.png", "Save", "null", "false", "1", true}),
    test::NameFromWhat());

// File > Close All with two unsaved tabs asks about the last tab first: answered Don't
// Save, that one closes and the first tab is asked about next.
TEST(SaveChangesQuestion, CloseAllAsksAboutTheLastTabFirst) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    const auto dir = test::scratch_folder("close-all-order");
    for (const char* name : {"first.png", "second.png"})
        ASSERT_EQ(test::run_tool({"/usr/bin/convert", "-size", "40x30", "xc:red", "PNG24:" + (dir / name).string()})
                      .exit_code,
                  0);
    std::vector<std::string> args = {(dir / "first.png").string(), (dir / "second.png").string(), "--lang", "en"};
    const test::SnapshotShot opened = test::snapshot_saving_to(dir, "", args);
    const std::vector<test::SnapshotRect> tabs = test::rects_at(opened.state, "document_tab_rects");
    ASSERT_EQ(tabs.size(), 2u) << opened.run.out;
    const std::string first_tab = test::step_point(int(tabs[0][0] + tabs[0][2] / 2), int(tabs[0][1] + tabs[0][3] / 2));
    // The second tab is active after the opens: it is edited, then the first one.
    args.insert(args.end(), {"--then-action", "layer.new.layer", "--click", first_tab, "--then-action",
                             "layer.new.layer", "--then-action", "file.close_all"});
    const test::SnapshotShot asked = test::snapshot_saving_to(dir, "", args);
    ASSERT_EQ(value_of(asked.state, "dialog"), "save_changes") << asked.run.out;
    ASSERT_EQ(value_of(asked.state, "documents"), "2");
    const test::Frame frame = test::probe_frame(asked.picture);
    ASSERT_EQ(frame.pills.size(), 3u) << "the question's three buttons";
    args.insert(args.end(), {"--click", test::pill_centre(frame, 1)});
    const test::SnapshotShot answered = test::snapshot_saving_to(dir, "", args);
    EXPECT_EQ(value_of(answered.state, "documents"), "1") << answered.run.out;
    EXPECT_EQ(value_of(answered.state, "document"), "first");
    EXPECT_EQ(value_of(answered.state, "dialog"), "save_changes");
}

}  // namespace
}  // namespace orvane
