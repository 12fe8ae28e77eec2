// The type options bar and Ctrl+Z while a text is being typed, through the drawn frame:
// a drag or click on the bar's control where the frame drew it changes the selected
// characters (or, with none selected, the whole text) and the edit goes on; the commit
// is one step. The field takes its typing back in runs.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "support/calibrated_page_runs.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using test::text_at;

// The active type layer's record (the snapshot's "text"), or null.
const JsonValue* layer_record(const JsonValue& state) {
    // The snapshot may hold no record under "text", so a value of another kind than an object
    // counts as none. The pointer returned points into `state` and must not outlive it.
    const JsonValue* t = state.kind() == JsonValue::Kind::Object ? state.find("text") : nullptr;
    return t && t->kind() == JsonValue::Kind::Object ? t : nullptr;
}

// The value comes back as compact JSON, so expectations carry JSON's own form: a string keeps its
// quotes ("\"Hey!\"") and a whole size its decimal ("36.0"). An absent record and an absent key
// both give "<missing>", so a test expecting that should also read a key the record must have.
std::string record_key(const JsonValue& state, const char* key) {
    const JsonValue* t = layer_record(state);
    const JsonValue* v = t ? t->find(key) : nullptr;
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

// A horizontal drag of `dx` pixels from the centre of a noted control.
std::string drag_from_control(const JsonValue& state, const char* name, int dx) {
    const auto c = test::control_centre(state, name);
    if (!c) return "<missing>";
    // Start point, then end point, at one height: a centre of (300, 20) with a `dx` of 44 gives
    // "300,20,344,20".
    return std::to_string((*c)[0]) + "," + std::to_string((*c)[1]) + "," + std::to_string((*c)[0] + dx) + "," +
           std::to_string((*c)[1]);
}

// Each run starts the program afresh and replays its steps from the beginning; nothing carries
// over from one run to the next. SetUp makes one run with "Hello" typed and keeps its snapshot,
// and the tests aim their clicks and drags by the control positions noted there. That holds
// because `with` opens every later run with the same steps.
class TypeOptionsWhileTyping : public test::CalibratedPageRuns {
protected:
    void SetUp() override {
        open_white_page("type-options-typing", 200, 100);
        // No commit here: the edit stays open with the caret after the "o", where the tests take
        // over.
        typing = {"--then-tool", "type", "--click", at(10, 70), "--type", "Hello"};
        const auto open = run(typing);
        ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
        bar = open.state;
        ASSERT_NE(test::control_point(bar, "size"), "<missing>");
    }
    // Puts the fixture's typing before `more` in a new list, leaving `typing` as it was, so one
    // test can build several runs from it.
    std::vector<std::string> with(std::vector<std::string> more) const {
        std::vector<std::string> steps = typing;
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    }
    // Set while the fixture is constructed, before SetUp, so the first run already finds these
    // fonts.
    test::ScopedEnv fonts{"ORVANE_FONT_DIR", std::string("/usr/share/fonts/truetype/dejavu")};
    std::vector<std::string> typing;
    // The snapshot of the run with "Hello" typed and nothing selected; it does not follow later
    // runs.
    JsonValue bar;
};

// From the caret after "Hello", three Shift+Left select back over "llo", characters 2 to 4. Hence
// the "start":2 and "len":3 in the runs expected below.
const std::vector<std::string> kSelectLlo = {"--key", "Left,s", "--key", "Left,s", "--key", "Left,s"};

TEST_F(TypeOptionsWhileTyping, TheBarsSizeGoesToTheSelectedCharactersAndTheEditGoesOn) {
    std::vector<std::string> steps = kSelectLlo;
    // The drag adds a point for each pixel: 36 and 44 make the 80.0 expected after the commit.
    steps.insert(steps.end(), {"--drag", drag_from_control(bar, "size", 44)});
    const auto dragged = run(with(steps));
    ASSERT_EQ(dragged.run.exit_code, 0) << dragged.run.err;
    // Still typing, nothing recorded yet; the bar shows the selection's new size.
    EXPECT_EQ(text_at(dragged.state, "type_edit"), "Hello");
    EXPECT_EQ(test::strings_at(dragged.state, "undo"), std::vector<std::string>{});

    // The second run repeats the selection and the drag and only adds the commit, so it records
    // what the first one showed still open.
    steps.insert(steps.end(), {"--key", "Enter,c"});
    const auto done = run(with(steps));
    ASSERT_EQ(done.run.exit_code, 0) << done.run.err;
    EXPECT_EQ(test::strings_at(done.state, "undo"), std::vector<std::string>{"Add Hello"});
    // The record's own size stays at 36.0; only the run over the selected letters departs from it.
    EXPECT_EQ(record_key(done.state, "size"), "36.0");
    // Compared as text, so the order of the keys and the form of the numbers count too.
    EXPECT_EQ(record_key(done.state, "runs"), R"([{"len":3,"size":80.0,"start":2}])");
}

// The family list takes the search's keys while it is open; the pick goes to the
// selection, and the field's keys come back with it.
TEST_F(TypeOptionsWhileTyping, AFamilyPickedFromTheBarsListGoesToTheSelection) {
    std::vector<std::string> steps = kSelectLlo;
    // "serif" must reach the list's search: had the field taken it, it would have replaced the
    // selected "llo" and the text would no longer read "Hello".
    steps.insert(steps.end(), {"--click", test::control_point(bar, "family"), "--type", "serif", "--key", "Enter"});
    const auto picked = run(with(steps));
    ASSERT_EQ(picked.run.exit_code, 0) << picked.run.err;
    EXPECT_EQ(text_at(picked.state, "type_edit"), "Hello");
    EXPECT_EQ(test::strings_at(picked.state, "undo"), std::vector<std::string>{});
    // End drops the selection and puts the caret last, so the "!" is added instead of replacing
    // "llo"; the run grows from 3 letters to 4.
    steps.insert(steps.end(), {"--key", "End", "--type", "!", "--key", "Enter,c"});
    const auto done = run(with(steps));
    ASSERT_EQ(done.run.exit_code, 0) << done.run.err;
    EXPECT_EQ(test::strings_at(done.state, "undo"), std::vector<std::string>{"Add Hello!"});
    EXPECT_EQ(record_key(done.state, "font"), "\"DejaVu Sans\"");
    // Typed at the end of the serif letters, the "!" goes on in their family.
    EXPECT_EQ(record_key(done.state, "runs"), R"([{"font":"DejaVu Serif","len":4,"start":2}])");
}

TEST_F(TypeOptionsWhileTyping, TheFieldHasItsKeysAndSelectionBackAfterTheBar) {
    // Typing after the drag replaces the selection, which takes its first letter's size.
    std::vector<std::string> steps = kSelectLlo;
    // No click on the canvas comes between the drag and the typing, so "y!" lands only if the
    // field has its keys back by itself. It replaces "llo": "He" and "y!" make "Hey!", with a run
    // of 2 letters from character 2.
    steps.insert(steps.end(), {"--drag", drag_from_control(bar, "size", 44), "--type", "y!", "--key", "Enter,c"});
    const auto done = run(with(steps));
    ASSERT_EQ(done.run.exit_code, 0) << done.run.err;
    EXPECT_EQ(record_key(done.state, "text"), "\"Hey!\"");
    EXPECT_EQ(record_key(done.state, "runs"), R"([{"len":2,"size":80.0,"start":2}])");
    EXPECT_EQ(test::strings_at(done.state, "undo"), std::vector<std::string>{"Add Hey!"});
}

TEST_F(TypeOptionsWhileTyping, WithNothingSelectedTheBarChangesTheWholeText) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        const char* key;
        const char* value;
    };
    const std::vector<Case> cases = {
        {"size", {"--drag", drag_from_control(bar, "size", 44)}, "size", "80.0"},
        {"centre alignment", {"--click", test::control_point(bar, "align_center")}, "align", "1"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> steps = c.steps;
        // The "!" shows that the edit is still open after the bar was used, with the caret still
        // at the end.
        steps.insert(steps.end(), {"--type", "!", "--key", "Enter,c"});
        const auto done = run(with(steps));
        ASSERT_EQ(done.run.exit_code, 0) << c.what << done.run.err;
        EXPECT_EQ(test::strings_at(done.state, "undo"), std::vector<std::string>{"Add Hello!"}) << c.what;
        EXPECT_EQ(record_key(done.state, c.key), c.value) << c.what;
        // A change to the whole text goes into the record's own key, so no run is left to override
        // it.
        EXPECT_EQ(record_key(done.state, "runs"), "<missing>") << c.what;
    }
}

TEST_F(TypeOptionsWhileTyping, EditingALayerTheBarChangeIsPartOfTheOneEditTypeStep) {
    const auto committed = run(with({"--key", "Enter,c"}));
    ASSERT_EQ(committed.run.exit_code, 0) << committed.run.err;
    // This run starts over, so it commits "Hello" again before the click on its letters reopens
    // the layer. End then puts the caret last wherever the click set it, which kSelectLlo relies
    // on.
    std::vector<std::string> steps = {"--key", "Enter,c", "--click", at(20, 55), "--key", "End"};
    steps.insert(steps.end(), kSelectLlo.begin(), kSelectLlo.end());
    steps.insert(steps.end(), {"--drag", drag_from_control(bar, "size", 44), "--key", "Enter,c"});
    const auto done = run(with(steps));
    ASSERT_EQ(done.run.exit_code, 0) << done.run.err;
    EXPECT_EQ(test::strings_at(done.state, "undo"), (std::vector<std::string>{"Add Hello", "Edit Type"}));
    EXPECT_EQ(record_key(done.state, "runs"), R"([{"len":3,"size":80.0,"start":2}])");
    EXPECT_EQ(text_at(done.state, "type_edit"), "<null>");
}

TEST_F(TypeOptionsWhileTyping, TheSwatchOpensAPickerWhoseColourTheSelectionTakes) {
    std::vector<std::string> steps = kSelectLlo;
    steps.insert(steps.end(), {"--click", test::control_point(bar, "color")});
    const auto opened = run(with(steps));
    ASSERT_EQ(opened.run.exit_code, 0) << opened.run.err;
    EXPECT_EQ(text_at(opened.state, "type_edit"), "Hello");
    const std::array<int, 4> picker = test::noted_rect(opened.state, "color_picker");
    // The picker is placed by this run's snapshot, since `bar` was noted before it opened.
    ASSERT_GT(picker[2], picker[0]) << "the picker is drawn";
    // Into its saturation and value square, away from its black corner.
    steps.insert(steps.end(), {"--click", std::to_string(picker[0] + 60) + "," + std::to_string(picker[1] + 30),
                               "--then-action", "type.commit"});
    const auto done = run(with(steps));
    ASSERT_EQ(done.run.exit_code, 0) << done.run.err;
    EXPECT_EQ(test::strings_at(done.state, "undo"), std::vector<std::string>{"Add Hello"});
    const std::string foreground = json_tree_text(*done.state.find("foreground"), JsonStyle::Compact);
    // The exact colour depends on where the click falls in the square, so the test asks only that
    // it is no longer black. The record's own colour stays black, as the pick went to the
    // selection.
    EXPECT_NE(foreground, "[0.0,0.0,0.0]");
    EXPECT_EQ(record_key(done.state, "color"), "[0.0,0.0,0.0]");
    const std::string runs = record_key(done.state, "runs");
    // Finding the prefix at position 0 means the runs begin with it. Together with the ending
    // checked next, this pins the run's place and leaves the colour's digits open.
    EXPECT_EQ(runs.rfind(R"([{"color":)", 0), 0u) << runs;
    EXPECT_NE(runs.find(R"("len":3,"start":2}])"), std::string::npos) << runs;
}

// "Bold", the second entry of the Style list that opens under its face.
TEST_F(TypeOptionsWhileTyping, BoldFromTheStyleListGoesToTheSelection) {
    const std::array<int, 4> face = test::noted_rect(bar, "style");
    std::vector<std::string> steps = kSelectLlo;
    // The second click falls 34 px below the face, on the list's second row. The "!" then replaces
    // "llo" and takes its bold, leaving one bold letter at character 2.
    steps.insert(steps.end(), {"--click", test::control_point(bar, "style"), "--click",
                               std::to_string(face[0] + 30) + "," + std::to_string(face[3] + 34), "--type", "!",
                               "--key", "Enter,c"});
    const auto done = run(with(steps));
    ASSERT_EQ(done.run.exit_code, 0) << done.run.err;
    EXPECT_EQ(test::strings_at(done.state, "undo"), std::vector<std::string>{"Add He!"});
    EXPECT_EQ(record_key(done.state, "runs"), R"([{"bold":true,"len":1,"start":2}])");
    EXPECT_EQ(record_key(done.state, "bold"), "<missing>");
}

// Escape closes the open picker and leaves the text being typed; the next one commits.
TEST_F(TypeOptionsWhileTyping, EscapeClosesThePickerAloneThenCommits) {
    const std::vector<std::string> steps = {"--click", test::control_point(bar, "color"), "--key", "Esc", "--type", "!"};
    const auto closed = run(with(steps));
    ASSERT_EQ(closed.run.exit_code, 0) << closed.run.err;
    EXPECT_EQ(text_at(closed.state, "type_edit"), "Hello!");
    // A left edge of -1 stands for a control the frame did not draw.
    EXPECT_EQ(test::noted_rect(closed.state, "color_picker")[0], -1);
    std::vector<std::string> again = steps;
    again.insert(again.end(), {"--key", "Esc"});
    const auto done = run(with(again));
    ASSERT_EQ(done.run.exit_code, 0) << done.run.err;
    EXPECT_EQ(test::strings_at(done.state, "undo"), std::vector<std::string>{"Add Hello!"});
}

TEST_F(TypeOptionsWhileTyping, CtrlZInTheFieldTakesBackTheTypingInRuns) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        // The text expected in the field after the steps. An empty string is an edit still open
        // with nothing in it, unlike "<null>", which a closed edit gives.
        const char* left;
    };
    // A run ends where a new word begins, so a space belongs to the word before it: "Hello world"
    // goes back to "Hello " and then to nothing. Typing steps in a row join, as "wo" and "rld" do,
    // and so do two Backspaces. Typing after Ctrl+Z drops what could be brought back, so the
    // Ctrl+Y after "you" changes nothing.
    const std::vector<Case> cases = {
        {"the last word", {"--type", " ", "--type", "wo", "--type", "rld", "--key", "z,c"}, "Hello "},
        {"then the word before with its space", {"--type", " ", "--type", "world", "--key", "z,c", "--key", "z,c"}, ""},
        {"Ctrl+Y brings a run back",
         {"--type", " ", "--type", "world", "--key", "z,c", "--key", "z,c", "--key", "y,c"}, "Hello "},
        {"Ctrl+Shift+Z too", {"--type", " ", "--type", "world", "--key", "z,c", "--key", "z,cs"}, "Hello world"},
        {"typing after Ctrl+Z starts afresh", {"--type", " ", "--type", "world", "--key", "z,c", "--type", "you",
                                               "--key", "y,c"}, "Hello you"},
        {"deleting is a run of its own",
         {"--key", "Backspace", "--key", "Backspace", "--key", "z,c"}, "Hello"},
        {"nothing to take back leaves the text", {"--key", "z,c", "--key", "z,c", "--key", "z,c"}, ""},
    };
    for (const Case& c : cases) {
        const auto r = run(with(c.steps));
        ASSERT_EQ(r.run.exit_code, 0) << c.what << r.run.err;
        EXPECT_EQ(text_at(r.state, "type_edit"), c.left) << c.what;
        // Ctrl+Z here works on the field's own runs; the document's undo list stays empty until a
        // commit.
        EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{}) << c.what;
    }
}

}  // namespace
}  // namespace orvane
