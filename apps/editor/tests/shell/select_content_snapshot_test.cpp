// Select > Subject and Select > Sky end to end: a picture opened in a windowless run, the
// command dispatched by id, the selection's bounds and the history read from the state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Starts the program once with a single action and parses its standard output as the state. A
// non-zero exit is recorded with the program's error text but does not stop the test. Output that
// does not parse gives a default JsonValue, so the readers below check a value's kind before they
// look inside it.
JsonValue windowless_state(const std::filesystem::path& dir, const std::filesystem::path& in, const std::string& action) {
    const test::ProgramRun run = test::run_program(
        {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"},
        {in.string(), "--lang", "en", "--snapshot", (dir / "shot.png").string(), "--action", action});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    auto tree = parse_json<JsonValue>(run.out);
    return tree ? *tree : JsonValue{};
}

// A missing key, or one that is no array, reads as "<missing>", which keeps it apart from a list
// that is there but empty. An expectation of no undo steps therefore cannot pass because the key
// is absent. Elements that are not strings become "?" and still count towards the length.
std::vector<std::string> strings_of(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    if (!v || v->kind() != JsonValue::Kind::Array) return {"<missing>"};
    std::vector<std::string> out;
    for (const JsonValue& e : v->as_array()) out.push_back(e.kind() == JsonValue::Kind::String ? e.as_string() : "?");
    return out;
}

// The selection's [x, y, width, height], empty when there is none.
std::vector<double> selection_of(const JsonValue& state) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find("selection") : nullptr;
    std::vector<double> out;
    if (!v || v->kind() != JsonValue::Kind::Array) return out;
    for (const JsonValue& e : v->as_array()) {
        // One element that is no number discards the whole rectangle, so callers get either
        // complete bounds or none.
        if (e.kind() != JsonValue::Kind::Number) return {};
        const JsonNumber& n = e.as_number();
        // JsonNumber keeps unsigned, signed and floating values in separate members, and only the
        // one its kind names may be read.
        out.push_back(n.kind == JsonNumber::Kind::Unsigned ? double(n.u)
                      : n.kind == JsonNumber::Kind::Signed ? double(n.i)
                                                            : n.f);
    }
    return out;
}

class SelectContentSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("select_content");
    }
    std::filesystem::path make(const std::string& name, std::vector<std::string> args) {
        const auto path = dir / name;
        // These go last because convert applies settings in order and takes its final argument as
        // the output; args is a copy, so the caller's list stays as it was.
        args.push_back("-depth");
        args.push_back("8");
        args.push_back("PNG32:" + path.string());
        EXPECT_EQ(test::run_tool(args).exit_code, 0);
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(SelectContentSnapshot, SubjectAndSkySelectAndRecordOneStep) {
    const auto subject = make("subject.png", {"convert", "-size", "600x400", "xc:rgb(128,128,128)", "-fill",
                                              "rgb(20,90,30)", "-draw", "ellipse 300,200 120,80 0,360"});
    const JsonValue s = windowless_state(dir, subject, "select.subject");
    EXPECT_EQ(strings_of(s, "undo"), std::vector<std::string>{"Select"});
    const std::vector<double> b = selection_of(s);
    ASSERT_EQ(b.size(), 4u);
    // The ellipse covers x 180 … 420 and y 120 … 280; the soft rim may reach a little past.
    EXPECT_NEAR(b[0], 180, 4);
    EXPECT_NEAR(b[1], 120, 4);
    // The state holds a width, so the right edge is x plus width: 180 + 240 = 420.
    EXPECT_NEAR(b[0] + b[2], 420, 4);
    EXPECT_NEAR(b[1] + b[3], 280, 4);

    // The -append stacks the 300x80 ground under the 300x200 gradient. The picture is 300x280 and
    // its sky ends at y 200, the one edge that gets a tolerance below.
    const auto sky = make("sky.png", {"convert", "-size", "300x200", "gradient:rgb(120,170,235)-rgb(200,220,250)",
                                      "(", "-size", "300x80", "xc:rgb(70,60,40)", ")", "-append"});
    const JsonValue k = windowless_state(dir, sky, "select.sky");
    EXPECT_EQ(strings_of(k, "undo"), std::vector<std::string>{"Select"});
    const std::vector<double> kb = selection_of(k);
    ASSERT_EQ(kb.size(), 4u);
    EXPECT_EQ(kb[0], 0);
    EXPECT_EQ(kb[1], 0);
    EXPECT_EQ(kb[2], 300);
    EXPECT_NEAR(kb[3], 200, 3);
}

TEST_F(SelectContentSnapshot, AFailureAlertsAndRecordsNothing) {
    const auto flat = make("flat.png", {"convert", "-size", "60x60", "xc:gray"});
    const JsonValue s = windowless_state(dir, flat, "select.subject");
    EXPECT_EQ(strings_of(s, "alerts"), std::vector<std::string>{"No subject found"});
    // An empty list here also proves that the key exists.
    EXPECT_EQ(strings_of(s, "undo"), std::vector<std::string>{});
    EXPECT_TRUE(selection_of(s).empty());
    const auto ground = make("ground.png", {"convert", "-size", "60x60", "xc:rgb(70,60,40)"});
    const JsonValue k = windowless_state(dir, ground, "select.sky");
    EXPECT_EQ(strings_of(k, "alerts"), std::vector<std::string>{"No sky found along the top of the image"});
    EXPECT_EQ(strings_of(k, "undo"), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvane
