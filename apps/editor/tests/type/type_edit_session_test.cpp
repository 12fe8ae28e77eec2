// The type edit on one document: what starting, committing, cancelling and the type
// options do to the layers, their visibility, the selection and the undo history.
#include <gtest/gtest.h>

#include "support/core_document_app.h"

#include "app/app.h"
#include "app/type_edit.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/core_startup.h"
#include "ops/dialog_command_runner.h"
#include "settings/settings.h"
#include "type/find_replace_text.h"
#include "typeset/face_lookup.h"

namespace orvane {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own app, a 200 ×
// 100 document and the type tool active. The tests stand in for the keyboard by writing
// app->type.session.text between the begin and commit calls, then read the result from session.
class TypeEdit : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreDocumentApp made = test::core_document_app(200, 100);
        ASSERT_NE(made.session, nullptr);
        app = std::move(made.app);
        session = made.session;
        app->set_active_tool("type");
        // The size is fixed because some tests check pixel positions, such as a second line
        // reaching below row 70 or an O lying inside a small scan window.
        app->tools.type_size = 24.f;
    }
    std::vector<std::string> undo_names() const {
        std::vector<std::string> names;
        // An entry without a step still adds an empty name, so the list's size equals the number
        // of undo entries.
        for (const UndoEntry& e : session->history.undo_list()) names.push_back(e.step ? e.step->name() : "");
        return names;
    }
    // Both lookups are dereferenced unchecked, so call this only while the document has an active
    // layer.
    const Layer& active() const { return *session->document.find_layer(*session->active_layer_id()); }
    // A committed new text layer; its id.
    LayerId type_layer(const std::string& text) {
        // The commit makes the new layer the active one, which is how its id is found. Each call
        // also leaves one "Add <text>" step that the callers count in their undo lists.
        begin_new_type_edit(*app, 20.f, 60.f, std::nullopt);
        app->type.session.text = text;
        commit_type_edit(*app);
        return *session->active_layer_id();
    }

    std::unique_ptr<App> app;
    // A plain pointer from the same helper result as app; the fixture never deletes it.
    EditSession* session = nullptr;
};

TEST_F(TypeEdit, ANewTextTakesTheToolsOptionsAndBecomesOneAddStep) {
    app->tools.foreground = {1.f, 0.f, 0.f};
    // A family that is not installed forces the fallback.
    app->tools.type_family = "No Such Family";
    app->tools.type_bold = true;
    app->tools.type_antialias = 4;
    begin_new_type_edit(*app, 20.f, 60.f, std::nullopt);
    ASSERT_TRUE(app->type.open());
    // The family resolves to the default one and is stored back.
    EXPECT_EQ(app->tools.type_family, fallback_font_family(font_registry_ready()));
    const TextMeta& meta = app->type.session.text_meta;
    EXPECT_EQ(meta.font, app->tools.type_family);
    EXPECT_TRUE(meta.bold);
    EXPECT_EQ(meta.antialias, 4);
    EXPECT_EQ(meta.color.r, 1.f);
    EXPECT_FALSE(meta.vertical);
    app->type.session.text = "Line one\nand two";
    commit_type_edit(*app);
    EXPECT_FALSE(app->type.open());
    // The line break in the text becomes a space in the step's name.
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Add Line one and two"});
    ASSERT_TRUE(active().text);
    EXPECT_EQ(active().text->text, "Line one\nand two");
    ASSERT_TRUE(active().tiles());
    const auto bounds = active().tiles()->alpha_bounds();
    ASSERT_TRUE(bounds);
    // The text starts at x 20; one pixel of slack is left for a soft glyph edge.
    EXPECT_GE(bounds->x, 19);
    EXPECT_GT(bounds->bottom(), 70);  // the second line lies below the first baseline
}

TEST_F(TypeEdit, ADraggedBoxStartsOneAscentDownAndIsAtLeastEightWide) {
    begin_new_type_edit(*app, 10.f, 10.f, std::array{3.f, 40.f});
    const TextMeta& meta = app->type.session.text_meta;
    // The dragged width of 3 is raised to 8, while the height of 40 is kept as drawn.
    EXPECT_EQ(meta.box_width, 8.f);
    EXPECT_EQ(meta.box_height, 40.f);
    // The record's y is the first baseline, not the box's top, so the ascent is added to the 10
    // where the drag began.
    EXPECT_FLOAT_EQ(meta.y, 10.f + font_ascent_px(font_registry_ready(), meta));
}

TEST_F(TypeEdit, EditingALayerHidesItUntilTheCommitWhichIsOneEditTypeStep) {
    const LayerId id = type_layer("Old");
    ASSERT_TRUE(begin_existing_type_edit(*app, id));
    // Hiding the layer records no step: the undo list further down holds only the add and the
    // edit.
    EXPECT_FALSE(session->document.find_layer(id)->props.visible);
    EXPECT_EQ(app->type.session.text, "Old");
    app->type.session.text = "New text";
    commit_type_edit(*app);
    const Layer& layer = *session->document.find_layer(id);
    EXPECT_TRUE(layer.props.visible);
    EXPECT_EQ(layer.text->text, "New text");
    EXPECT_EQ(layer.props.name, "New text");
    EXPECT_EQ(undo_names(), (std::vector<std::string>{"Add Old", "Edit Type"}));
    ASSERT_TRUE(session->undo().ok());
    EXPECT_EQ(session->document.find_layer(id)->text->text, "Old");
}

TEST_F(TypeEdit, EditingAWarpedTextJoinsOnlyItsOwnSteps) {
    const LayerId id = type_layer("Arc");
    ASSERT_TRUE(run_dialog_command(*session, "type.warp", {{"style", 1.f}, {"bend", 50.f}}).ok());
    ASSERT_TRUE(begin_existing_type_edit(*app, id));
    app->type.session.text = "Arch";
    commit_type_edit(*app);
    // The earlier warp stays its own step; the commit and the warp re-applied are one.
    EXPECT_EQ(undo_names(), (std::vector<std::string>{"Add Arc", "Warp Text", "Edit Type"}));
    EXPECT_TRUE(session->document.find_layer(id)->text->warp);
    // One undo takes back the new text and the re-applied warp together, leaving "Arc" still
    // warped by the earlier step.
    ASSERT_TRUE(session->undo().ok());
    EXPECT_EQ(session->document.find_layer(id)->text->text, "Arc");
    EXPECT_TRUE(session->document.find_layer(id)->text->warp);
}

TEST_F(TypeEdit, WhiteSpaceOrCancelLeavesTheEditedLayerAsItWasAndShown) {
    const LayerId id = type_layer("Keep");
    // A copy, because the layer's own tiles may be redrawn by the edits below.
    const TileMap before = *session->document.find_layer(id)->tiles();
    // The first pass commits nothing but white space, the second cancels a real change. Both use
    // the same layer, so the second also shows that it can be edited again after the first.
    for (const bool cancel : {false, true}) {
        ASSERT_TRUE(begin_existing_type_edit(*app, id));
        app->type.session.text = cancel ? "Changed" : " \n\t ";
        cancel ? cancel_type_edit(*app) : commit_type_edit(*app);
        const Layer& layer = *session->document.find_layer(id);
        EXPECT_TRUE(layer.props.visible) << cancel;
        EXPECT_EQ(layer.text->text, "Keep") << cancel;
        EXPECT_EQ(layer.tiles()->alpha_bounds(), before.alpha_bounds()) << cancel;
        EXPECT_EQ(undo_names(), std::vector<std::string>{"Add Keep"}) << cancel;
    }
}

TEST_F(TypeEdit, ATypeMaskEditSelectsTheGlyphsWithTheirPartialCoverage) {
    app->set_active_tool("type_mask");
    begin_new_type_edit(*app, 20.f, 60.f, std::nullopt);
    EXPECT_TRUE(app->type.session.mask_mode);
    app->type.session.text = "O";
    commit_type_edit(*app);
    EXPECT_EQ(session->document.layers.size(), 1u);  // no layer is made
    ASSERT_TRUE(session->document.selection);
    bool full = false, partial = false;
    // The window starts two pixels left of the text's x and ends just below its baseline at 60, so
    // it takes in the O.
    for (int y = 30; y < 62; ++y)
        for (int x = 18; x < 50; ++x) {
            const float v = session->document.selection->read_value(x, y);
            // Both kinds must turn up: full values inside the stroke and fractions along its edge.
            // A selection cut to on and off would leave partial false.
            full |= v == 1.f;
            partial |= v > 0.f && v < 1.f;
        }
    EXPECT_TRUE(full);
    EXPECT_TRUE(partial);
    EXPECT_EQ(session->document.selection->read_value(5, 5), 0.f);
}

TEST_F(TypeEdit, OptionsReachTheTextBeingEditedElseTheActiveTypeLayer) {
    begin_new_type_edit(*app, 20.f, 60.f, std::nullopt);
    app->type.session.text = "abc";
    app->run_command(nullptr, "type.aa.crisp");
    EXPECT_EQ(app->tools.type_antialias, 2);
    EXPECT_EQ(app->type.session.text_meta.antialias, 2);
    app->run_command(nullptr, "type.orientation.vertical");
    EXPECT_TRUE(app->type.session.text_meta.vertical);
    EXPECT_EQ(app->type.session.text, "abc");
    app->run_command(nullptr, "type.commit");
    const LayerId id = *session->active_layer_id();
    // Options changed while the edit was open are part of its add step and record none of their
    // own.
    EXPECT_EQ(undo_names().size(), 1u);
    // With no edit open, the same kind of command now changes the active layer's record and adds a
    // step.
    app->run_command(nullptr, "type.aa.none");
    EXPECT_EQ(session->document.find_layer(id)->text->antialias, 0);
    EXPECT_EQ(undo_names().back(), "Edit Type");
    app->run_command(nullptr, "type.opentype.swash");
    EXPECT_EQ(session->document.find_layer(id)->text->ot, std::vector<std::string>{"swsh"});
    EXPECT_EQ(undo_names().size(), 3u);
}

TEST_F(TypeEdit, ConvertParagraphGoesToABoxAndBack) {
    const LayerId id = type_layer("Point");
    app->run_command(nullptr, "type.convert_paragraph");
    // Copied, since the second conversion changes the layer's record.
    const TextMeta boxed = *session->document.find_layer(id)->text;
    EXPECT_GT(boxed.box_width, 20.f);
    EXPECT_GT(boxed.box_height, 10.f);
    app->run_command(nullptr, "type.convert_paragraph");
    // A box of zero width and height marks text without a box.
    EXPECT_EQ(session->document.find_layer(id)->text->box_width, 0.f);
    EXPECT_EQ(session->document.find_layer(id)->text->box_height, 0.f);
}

TEST_F(TypeEdit, UpdateAllRendersEveryTypeLayerFromItsRecord) {
    const LayerId a = type_layer("A");
    const LayerId b = type_layer("B");
    // Pixels that no longer match the record are drawn anew.
    session->document.find_layer_mut(a)->tiles()->clear();
    app->run_command(nullptr, "type.update_all");
    EXPECT_TRUE(session->document.find_layer(a)->tiles()->alpha_bounds());
    EXPECT_TRUE(session->document.find_layer(b)->tiles()->alpha_bounds());
    // Each type layer gets its own step, even B, whose pixels were not cleared.
    EXPECT_EQ(undo_names(), (std::vector<std::string>{"Add A", "Add B", "Edit Type", "Edit Type"}));
}

TEST_F(TypeEdit, ACommitAfterItsDocumentClosedEndsSilently) {
    begin_new_type_edit(*app, 20.f, 60.f, std::nullopt);
    app->type.session.text = "lost";
    // The edit refers to its document by this value, and 5 matches none here, as if the document
    // had been closed.
    app->type.session.document = 5;
    commit_type_edit(*app);
    EXPECT_FALSE(app->type.open());
    EXPECT_TRUE(app->messages.alerts.empty());
    EXPECT_EQ(session->document.layers.size(), 1u);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Folding case can change a letter's length: İ becomes i followed by U+0307. Match positions in
// folded text therefore have to be mapped back to the original, which the İ cases check.
TEST(ReplaceIgnoringCase, EveryMatchIsReplacedAndTheRestKeepsItsCase) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        const char* want;
    };
    // In "aaa" the search goes on behind the first match, so one a is left and the result is "ba".
    // The lower-case Greek word stays because its accented ό and final ς differ from the letters
    // sought. An empty search text changes nothing.
    for (const Case& c : {Case{"Cat catalog", "CAT", "dog", "dog dogalog"}, Case{"aaa", "aa", "b", "ba"},
                          Case{"no match", "xyz", "q", "no match"}, Case{"ÉTÉ été", "été", "Sommer", "Sommer Sommer"},
                          Case{"İx İx", "x", "y", "İy İy"}, Case{"xİx", "i\u0307", "-", "x-x"}, Case{"ΟΔΟΣ οδός", "οδοσ", "-", "- οδός"}, Case{"abc", "", "z", "abc"}})
        EXPECT_EQ(replace_ignoring_case(c.text, c.find, c.replacement), c.want) << c.text << " / " << c.find;
}

TEST_F(TypeEdit, FindAndReplaceEditsEachLayerOnceAndSeveralAsOneStep) {
    const LayerId a = type_layer("Cat catalog");
    TextRun bold_cat;
    // The run covers the three letters of "Cat"; it is put straight into the record, so no undo
    // step is added.
    bold_cat.len = 3;
    bold_cat.bold = true;
    session->document.find_layer_mut(a)->text->runs.push_back(bold_cat);
    find_and_replace_in_type_layers(*app, "CAT", "dog");
    EXPECT_EQ(session->document.find_layer(a)->text->text, "dog dogalog");
    // The bold run is not carried over to the replaced text.
    EXPECT_TRUE(session->document.find_layer(a)->text->runs.empty());
    EXPECT_EQ(undo_names().back(), "Edit Type");
    // The count is of layers, not matches: two matches in one layer give 1.
    EXPECT_EQ(app->messages.status, translate("Text layers changed:") + " 1");

    const LayerId b = type_layer("hot dog");
    const size_t before = undo_names().size();
    find_and_replace_in_type_layers(*app, "Dog", "cat");
    EXPECT_EQ(session->document.find_layer(a)->text->text, "cat catalog");
    EXPECT_EQ(session->document.find_layer(b)->text->text, "hot cat");
    // Two layers change here but share one step, which has its own name; a single changed layer
    // gave "Edit Type" above.
    EXPECT_EQ(undo_names().size(), before + 1);
    EXPECT_EQ(undo_names().back(), "Find and Replace Text");
    EXPECT_EQ(app->messages.status, translate("Text layers changed:") + " 2");

    find_and_replace_in_type_layers(*app, "zebra", "x");
    EXPECT_EQ(app->messages.status, translate("The text was not found"));
    // A search without a match only sets the status and leaves the history alone.
    EXPECT_EQ(undo_names().size(), before + 1);
}

}  // namespace
}  // namespace orvane
