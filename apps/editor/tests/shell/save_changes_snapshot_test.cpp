// The save-changes question of a close or a quit, answered by keys in windowless runs:
// what each answer leaves (documents, the quit, the file written).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "case_name.h"
#include "peer_required.h"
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
    const char* key;        // the answer ("" none)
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
    if (*c.key) args.insert(args.end(), {"--key", c.key});
    args.insert(args.end(), {"--snapshot", (dir / "shot.png").string()});
    std::vector<std::string> env = {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"};
    env.push_back(*c.save_name ? "ORVANE_SAVE_PATH=" + target.string() : std::string("-u ORVANE_SAVE_PATH"));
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
        QuestionCase{"dont save on the last document of a quit", "file.exit", "", "D", "null", "true", "1", false},
        QuestionCase{"escape ends the quit", "file.exit", "", "Escape", "null", "false", "1", false},
        QuestionCase{"enter means nothing", "file.exit", "", "Enter", "save_changes", "false", "1", false},
        // With no document left the snapshot holds only its documents, alerts and status.
        QuestionCase{"dont save closes the document", "file.close", "", "D", "<missing>", "<missing>", "0", false},
        QuestionCase{"save to a package then quit", "file.exit", "o.orvane", "S", "null", "true", "1", true},
        QuestionCase{"save to a package then close", "file.close", "o.orvane", "S", "<missing>", "<missing>", "0", true},
        // A flat file cannot hold two layers: the document keeps its changes and stays.
        QuestionCase{"a flat save keeps the document", "file.close", "o.png", "S", "null", "false", "1", true},
        QuestionCase{"a flat save ends the quit", "file.exit", "o.png", "S", "null", "false", "1", true}),
    test::NameFromWhat());

}  // namespace
}  // namespace orvane
