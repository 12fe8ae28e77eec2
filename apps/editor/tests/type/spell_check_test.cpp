// Check Spelling with the hunspell US English dictionary: the misspelt words of a text
// and the walk over the type layers, its changes and its undo steps.
#include "type/spell_check.h"

#include <gtest/gtest.h>

#include "support/core_document_app.h"

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/core_startup.h"
#include "settings/settings.h"

namespace orvane {
namespace {

// Starts and ends are byte offsets with the end left out: the first "teh" is bytes 0 to 3, and the
// second starts at 15, after "teh cat sat on ".
TEST(CheckSpelling, MisspeltWordsComeWithTheirBytesAndProposals) {
    const auto issues = check_spelling("teh cat sat on teh mat", false);
    ASSERT_TRUE(issues.ok()) << issues.error().text();
    ASSERT_EQ(issues->size(), 2u);
    EXPECT_EQ((*issues)[0].start, 0u);
    EXPECT_EQ((*issues)[0].end, 3u);
    EXPECT_EQ((*issues)[1].start, 15u);
    ASSERT_FALSE((*issues)[0].suggestions.empty());
    EXPECT_EQ((*issues)[0].suggestions[0], "the");
    EXPECT_LE((*issues)[0].suggestions.size(), 12u);
    // Contractions and hyphenated words are one word; a character outside the BMP
    // before a word leaves its byte range exact.
    const auto more = check_spelling("don't well-known \xF0\x9F\x98\x80 wrold", false);
    ASSERT_TRUE(more.ok());
    ASSERT_EQ(more->size(), 1u);
    // "don't " takes 6 bytes, "well-known " 11, and the four-byte character with its space 5, so
    // "wrold" starts at 22. Counting characters instead of bytes would give 19.
    EXPECT_EQ((*more)[0].start, 22u);
    EXPECT_EQ((*more)[0].end, 27u);
    // Empty text is a successful check with no issues, not an error.
    EXPECT_TRUE(check_spelling("", false)->empty());
}

TEST(CheckSpelling, TheNextWordSkipsIgnoredWordsAndEarlierPositions) {
    const std::string text = "teh cat teh Teh";
    const auto issues = *check_spelling(text, false);
    // The words flagged start at 0, 8 and 12. Searching from 1 passes over the one at 0 and finds
    // 8; searching from 0 with "teh" ignored passes over 0 and 8.
    EXPECT_EQ(next_spell_check_word(issues, 1, {}, text)->start, 8u);
    const auto after = next_spell_check_word(issues, 0, {"teh"}, text);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->start, 12u);  // another letter case is not ignored
}

class SpellSession : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreDocumentApp made = test::core_document_app(300, 200, "en");
        ASSERT_NE(made.session, nullptr);
        // Moving the unique_ptr hands over ownership without moving the App itself, so the session
        // pointer is kept as a plain, non-owning one.
        app = std::move(made.app);
        session = made.session;
        app->set_active_tool("type");
        app->tools.type_size = 12.f;
    }
    // Makes the layer through a type edit, as typing would, and relies on the commit leaving the
    // new layer active to return its id.
    LayerId type_layer(const std::string& text, float y) {
        begin_new_type_edit(*app, 10.f, y, std::nullopt);
        app->type.session.text = text;
        commit_type_edit(*app);
        return *session->active_layer_id();
    }
    // Dereferences both the layer and its text, so the id must belong to an existing type layer.
    std::string text_of(LayerId id) const { return session->document.find_layer(id)->text->text; }
    std::vector<std::string> undo_names() const {
        std::vector<std::string> names;
        // An entry without a step still adds an empty name, which keeps the list's size equal to
        // the number of undo entries.
        for (const UndoEntry& e : session->history.undo_list()) names.push_back(e.step ? e.step->name() : "");
        return names;
    }
    // Reads the working copy, where the changes made so far are, because the current word's
    // offsets refer to that text. Call it only while a check is open with a current word; the
    // check is gone after its last word.
    std::string current_word() const {
        const auto& s = *app->type.spell;
        return s.working_copy->text.substr(s.current->first.start, s.current->first.end - s.current->first.start);
    }
    std::unique_ptr<App> app;
    EditSession* session = nullptr;
};

TEST_F(SpellSession, WithoutTypeLayersItSaysSo) {
    app->run_command(nullptr, "edit.check_spelling");
    EXPECT_FALSE(app->type.spell);
    EXPECT_TRUE(app->messages.alerts.empty());
    EXPECT_EQ(app->messages.status, translate("There are no text layers"));
}

TEST_F(SpellSession, TheTopLayerComesFirstAndChangesInTwoLayersAreOneStep) {
    const LayerId bottom = type_layer("teh cat", 50.f);
    const LayerId top = type_layer("wrold map", 100.f);
    // Counted after both layers exist, so that the difference at the end is the check's own.
    const size_t before = undo_names().size();
    app->run_command(nullptr, "edit.check_spelling");
    ASSERT_TRUE(app->type.spell && app->type.spell->current);
    EXPECT_EQ(app->type.spell->current->second, "wrold map");
    EXPECT_EQ(current_word(), "wrold");
    EXPECT_TRUE(app->dialogs.find("check_spelling"));
    app->run_command(nullptr, "spell.pick.0");
    // With the last word of the top layer changed, the walk goes on to the layer below by itself.
    app->run_command(nullptr, "spell.change");
    EXPECT_EQ(current_word(), "teh");
    EXPECT_EQ(app->type.spell->current->second, "teh cat");
    // No proposal is picked this time, and the change still puts in "the". As this was the last
    // word, it also ends the check.
    app->run_command(nullptr, "spell.change");
    EXPECT_FALSE(app->type.spell);
    EXPECT_EQ(text_of(top), "world map");
    EXPECT_EQ(text_of(bottom), "the cat");
    EXPECT_EQ(undo_names().size(), before + 1);
    EXPECT_EQ(undo_names().back(), "Check Spelling");
    EXPECT_EQ(app->messages.status, translate("The spelling check is complete."));
}

TEST_F(SpellSession, IgnoreSkipsTheWordEverywhereAndDoneKeepsChanges) {
    const LayerId a = type_layer("teh teh wrold", 50.f);
    app->run_command(nullptr, "edit.check_spelling");
    ASSERT_EQ(current_word(), "teh");
    // One ignore passes over both "teh", so the next word is "wrold" and the ignored ones stay as
    // typed.
    app->run_command(nullptr, "spell.ignore");
    EXPECT_EQ(current_word(), "wrold");
    app->run_command(nullptr, "spell.change");
    EXPECT_FALSE(app->type.spell);
    EXPECT_EQ(text_of(a), "teh teh world");
    // Changes in a single layer are recorded under the name of a type edit, unlike the step that
    // spans two layers in the test above.
    EXPECT_EQ(undo_names().back(), "Edit Type");

    type_layer("helo", 100.f);
    const size_t before = undo_names().size();
    app->run_command(nullptr, "edit.check_spelling");
    app->run_command(nullptr, "spell.done");
    EXPECT_FALSE(app->type.spell);
    EXPECT_EQ(undo_names().size(), before);  // nothing changed, nothing recorded
}

}  // namespace
}  // namespace orvane
