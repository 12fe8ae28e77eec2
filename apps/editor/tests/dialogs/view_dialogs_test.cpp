// The View dialogs opened by their commands and answered: New Guide, New Guide Layout
// and Customize Proof Condition.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "dialogs/guide_layout_dialog.h"
#include "dialogs/new_guide_dialog.h"
#include "dialogs/proof_condition_dialog.h"
#include "settings/settings_writer.h"
#include "support/app_fixture.h"
#include "support/core_documents.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::session_of;
using test::undo_labels;

// Each test runs a command to open its dialog, edits the state the dialog exposes, ends it with
// commit_top or cancel_top, and then checks what changed in the guides, the undo labels, the view
// or the settings. One App serves all the openings within a test, so guides, undo labels and
// remembered settings carry over from one opening to the next, and the later expectations build on
// the earlier commits.
class ViewDialogs : public ::testing::Test {
protected:
    // The undo labels are compared as English text. The App member is built before SetUp runs, so
    // the language set here is the one in force when the test body starts.
    void SetUp() override { set_ui_language(UiLanguage::English); }
    DocView& add_doc(int32_t w, int32_t h) {
        app.add_document(open_document_view(
            std::make_unique<CoreDocumentSession>(make_new_document("doc", w, h, {1, 1, 1, 1}, 72.f)), std::nullopt));
        return *app.active_view();
    }
    // The active view is looked up at each call, so a document must have been added first.
    std::vector<Guide>& guides() { return session_of(*app.active_view()).document.guides; }
    // The dialog on top of the stack is cast to D, so a command that opens another kind of dialog
    // fails here with its id in the message.
    template <class D>
    D& opened(const char* id) {
        app.run_command(nullptr, id);
        auto* dialog = dynamic_cast<D*>(app.dialogs.top());
        EXPECT_TRUE(dialog) << id;
        return *dialog;
    }
    App app = test::windowed_app();
};

TEST_F(ViewDialogs, NewGuideAddsOneGuideAtTheLenientlyReadPosition) {
    DocView& view = add_doc(200, 150);
    // Guides start hidden, so the check after the commit shows that accepting the dialog turned
    // them on.
    app.run.settings.view.show_guides = false;
    NewGuideDialog& d = opened<NewGuideDialog>("view.new_guide");
    EXPECT_EQ(d.state().position, "");
    EXPECT_FALSE(d.state().vertical);
    // The comma is read as a decimal point and the unit is accepted, so the guide lands at 12.5.
    d.state().position = "12,5 px";
    d.state().vertical = true;
    app.dialogs.commit_top(app);
    EXPECT_EQ(guides(), (std::vector<Guide>{Guide{true, 12.5f}}));
    EXPECT_EQ(undo_labels(view), std::vector<std::string>{"New Guide"});
    EXPECT_TRUE(app.run.settings.view.show_guides);
    EXPECT_TRUE(app.run.settings.view.new_guide_vertical);
    // The next opening starts vertical; letters only give a guide at 0, repeats are kept.
    NewGuideDialog& again = opened<NewGuideDialog>("view.new_guide");
    EXPECT_TRUE(again.state().vertical);
    again.state().position = "abc";
    app.dialogs.commit_top(app);
    // The orientation is not set here: the third guide is vertical because the earlier commits
    // stored that choice in the settings.
    opened<NewGuideDialog>("view.new_guide").state().position = "0";
    app.dialogs.commit_top(app);
    EXPECT_EQ(guides(), (std::vector<Guide>{Guide{true, 12.5f}, Guide{true, 0.f}, Guide{true, 0.f}}));
    // Cancel changes nothing.
    opened<NewGuideDialog>("view.new_guide").state().position = "40";
    app.dialogs.cancel_top(app);
    EXPECT_EQ(guides().size(), 3u);
    EXPECT_TRUE(app.dialogs.empty());
}

TEST_F(ViewDialogs, NewGuidePastTheLargestNumberIsRefused) {
    DocView& view = add_doc(200, 150);
    // Forty nines are just under 1e40, beyond the largest float of about 3.4e38. The minus sign
    // tries the same size on the other side of zero.
    for (const std::string& typed : {std::string(40, '9'), "-" + std::string(40, '9')}) {
        opened<NewGuideDialog>("view.new_guide").state().position = typed;
        app.dialogs.commit_top(app);
        EXPECT_TRUE(guides().empty()) << typed;
        // A refused position must not leave an empty undo step behind either.
        EXPECT_TRUE(undo_labels(view).empty()) << typed;
    }
    // The largest float still makes its guide.
    opened<NewGuideDialog>("view.new_guide").state().position = "340282346638528859811704183484516925440";
    app.dialogs.commit_top(app);
    // The typed text is the largest float written out in its 39 digits, and it has to come back
    // exactly.
    EXPECT_EQ(guides(), (std::vector<Guide>{Guide{false, 3.4028234663852886e38f}}));
}

TEST_F(ViewDialogs, NewGuideWithoutADocumentRemembersTheOrientationButNeverWritesFrozenSettings) {
    const auto dir = test::scratch_folder("new-guide-frozen");
    // With the folder gone at the start, a settings.json found later can only have been written
    // during this test.
    std::filesystem::remove_all(dir);
    test::ScopedEnv env("ORVANE_SETTINGS_DIR", dir.string());
    // A test run keeps the settings file unwritten. With that switched off, the frozen flag alone
    // accounts for the missing file below.
    app.run.settings.test_run = false;
    app.run.settings_frozen = true;
    opened<NewGuideDialog>("view.new_guide").state().vertical = true;
    app.dialogs.commit_top(app);
    EXPECT_TRUE(app.run.settings.view.new_guide_vertical);
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
    // Not frozen, the choice is written.
    app.run.settings_frozen = false;
    opened<NewGuideDialog>("view.new_guide");
    app.dialogs.commit_top(app);
    // Without the flush the check could look for the file before the writer has finished it.
    settings_writer().flush();  // written beside the frames
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.json"));
}

TEST_F(ViewDialogs, NewGuideLayoutAddsItsGuidesAfterTheDocumentsOwn) {
    DocView& view = add_doc(1000, 400);
    // A fractional position and a horizontal guide show that the existing entries keep their
    // values and their order.
    guides() = {Guide{true, 107.5f}, Guide{false, 3.f}};
    GuideLayoutDialog& d = opened<GuideLayoutDialog>("view.new_guide_layout");
    EXPECT_EQ(d.state().column_number, "8");
    // Two columns without a gutter are 1000 / 2 = 500 wide, with edges at 0 and 500, then 500 and
    // 1000.
    d.state().column_number = "2";
    d.state().column_gutter = "0";
    app.dialogs.commit_top(app);
    // The existing 107.5 stays first; 500 is one guide for both columns.
    EXPECT_EQ(guides(), (std::vector<Guide>{Guide{true, 107.5f}, Guide{false, 3.f}, Guide{true, 0.f},
                                            Guide{true, 500.f}, Guide{true, 1000.f}}));
    EXPECT_EQ(undo_labels(view), std::vector<std::string>{"New Guide Layout"});
    // Each opening starts from the defaults; Clear Existing Guides replaces the list.
    GuideLayoutDialog& again = opened<GuideLayoutDialog>("view.new_guide_layout");
    EXPECT_EQ(again.state().column_number, "8");
    again.state().clear_existing = true;
    again.state().columns_on = false;
    again.state().margin_on = true;
    again.state().margin_top = again.state().margin_left = again.state().margin_bottom =
        again.state().margin_right = "10";
    app.dialogs.commit_top(app);
    // The margins come in the order top, left, bottom, right. The far two are measured back from
    // the 1000 × 400 edges: 400 - 10 = 390 and 1000 - 10 = 990.
    EXPECT_EQ(guides(), (std::vector<Guide>{Guide{false, 10.f}, Guide{true, 10.f}, Guide{false, 390.f},
                                            Guide{true, 990.f}}));
    // A count far past the limit adds nothing, and records nothing.
    opened<GuideLayoutDialog>("view.new_guide_layout").state().column_number = "1000000000";
    app.dialogs.commit_top(app);
    EXPECT_EQ(guides().size(), 4u);
    // The two labels belong to the two accepted layouts.
    EXPECT_EQ(undo_labels(view).size(), 2u);
}

TEST_F(ViewDialogs, ProofConditionStartsFromTheViewsModeAndSetsIt) {
    DocView& view = add_doc(20, 20);
    view.proof_mode = 4;
    ProofConditionDialog& d = opened<ProofConditionDialog>("view.proof.custom");
    // The list index is not the mode number: mode 4 sits at index 1, while index 3 below gives
    // mode 3.
    EXPECT_EQ(d.selected(), 1);
    EXPECT_TRUE(d.paper_colour());
    app.dialogs.commit_top(app);
    EXPECT_EQ(view.proof_mode, 4);
    EXPECT_TRUE(view.proof_colors);
    // The paper colour means nothing beside Monitor RGB.
    ProofConditionDialog& monitor = opened<ProofConditionDialog>("view.proof.custom");
    monitor.selected() = 3;
    EXPECT_EQ(monitor.chosen_mode(), 3);
    // Cleared first, so the full 20 × 20 rectangle checked below comes from the commit that
    // changes the mode.
    view.dirty_rect.reset();
    app.dialogs.commit_top(app);
    EXPECT_EQ(view.proof_mode, 3);
    EXPECT_EQ(view.dirty_rect, (Rect{0, 0, 20, 20}));
    opened<ProofConditionDialog>("view.proof.custom").paper_colour() = true;
    app.dialogs.cancel_top(app);
    EXPECT_EQ(view.proof_mode, 3);
}

TEST_F(ViewDialogs, ProofConditionWithoutADocumentStartsAtTheCustomMode) {
    ProofConditionDialog& d = opened<ProofConditionDialog>("view.proof.custom");
    // With no view to read a mode from, the dialog falls back to 4, and accepting it simply closes
    // it.
    EXPECT_EQ(d.chosen_mode(), 4);
    app.dialogs.commit_top(app);
    EXPECT_TRUE(app.dialogs.empty());
}

}  // namespace
}  // namespace orvane
