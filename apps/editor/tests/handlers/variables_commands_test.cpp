// Apply Data Set's import in-process: a windowed run asks with the in-app file dialog
// offering "CSV" (csv and txt files) and the file picked there opens the Apply Data Set
// window with its rows; a windowless run without an answer opens nothing and says
// nothing; without a variable the status asks for one first.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/file_dialog.h"
#include "support/core_document_app.h"
#include "support/frames.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class DataSetImport : public ::testing::Test {
protected:
    void SetUp() override {
        made = test::core_document_app(64, 48, "en");
        ASSERT_NE(made.session, nullptr);
        made.session->document.info["var:name"] = "1";
    }
    test::ScopedEnv no_answer{"ORVANE_OPEN_PATH", std::nullopt};
    test::CoreDocumentApp made;
};

TEST_F(DataSetImport, AWindowedRunAsksWithTheFileDialogOfferingCsv) {
    const auto dir = test::scratch_folder("data-set-dialog");
    test::write_text(dir / "names.txt", "name\nAda\nGrace\n");
    made.app->run.settings_frozen = false;  // a windowed run: it asks
    made.app->input.pending_commands.push_back("image.apply_data_set");
    test::play_frames(*made.app, {});
    auto* asking = dynamic_cast<FileDialog*>(made.app->dialogs.top());
    ASSERT_NE(asking, nullptr) << made.app->messages.status;
    EXPECT_FALSE(asking->state().save);
    ASSERT_EQ(asking->state().filters.size(), 1u);
    EXPECT_EQ(asking->state().filters[0].label, "CSV");
    EXPECT_EQ(asking->state().filters[0].extensions, (std::vector<std::string>{"csv", "txt"}));
    EXPECT_EQ(made.app->messages.status, "");
    asking->choose((dir / "names.txt").string());
    made.app->dialogs.answer(*made.app, *asking, DialogAnswer::Commit);
    ASSERT_TRUE(made.app->variables.data_set.rows.has_value());
    EXPECT_EQ(*made.app->variables.data_set.rows,
              (std::vector<std::vector<std::string>>{{"name"}, {"Ada"}, {"Grace"}}));
    EXPECT_EQ(made.app->variables.data_set.row_index, 1u);
    std::filesystem::remove_all(dir);
}

TEST_F(DataSetImport, AWindowlessRunWithoutAnAnswerOpensNothing) {
    made.app->input.pending_commands.push_back("image.apply_data_set");
    test::play_frames(*made.app, {});
    EXPECT_EQ(made.app->dialogs.top(), nullptr);
    EXPECT_FALSE(made.app->variables.data_set.rows.has_value());
    EXPECT_EQ(made.app->messages.status, "");
    EXPECT_TRUE(made.app->messages.alerts.empty());
    made.session->document.info.clear();
    made.app->input.pending_commands.push_back("image.apply_data_set");
    test::play_frames(*made.app, {});
    EXPECT_EQ(made.app->messages.status, "Define variables first (Image > Variables > Define)");
}

}  // namespace
}  // namespace orvane
