// Loading and saving actions files outside scripted answers: a windowed run asks with the
// in-app file dialog and writes the path it answers; a windowless run without an answer
// has no picker and says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "support/core_document_app.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(ActionFiles, AWindowedRunSavesWhereTheFileDialogAnswersAndLoadsThroughIt) {
    auto doc = test::core_document_app(20, 20, "en");
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    app.run.settings_frozen = false;  // as in a windowed run; test_run keeps the settings file unwritten
    ActionStep invert;
    invert.id = "image.adjust.invert";
    app.run.settings.actions = {Action{"Tidy", {invert}}};
    // The dialog starts in the home folder, proposing "Actions.atn".
    const auto dir = test::scratch_folder("action-files");
    const char* home = std::getenv("HOME");
    const std::string old_home = home ? home : "";
    setenv("HOME", dir.string().c_str(), 1);
    unsetenv("ORVANE_SAVE_PATH");
    unsetenv("ORVANE_OPEN_PATH");
    app.run_command(nullptr, "actions.save");
    Dialog* save = app.dialogs.find("file");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->title(), "Save Actions");
    save->commit(app);
    const std::string bytes = test::read_text(dir / "Actions.atn");
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\0\x10", 4));
    EXPECT_EQ(app.messages.status, "Saved " + (dir / "Actions.atn").string());
    app.dialogs.close(save);
    app.run_command(nullptr, "actions.load");
    ASSERT_NE(app.dialogs.find("file"), nullptr);
    EXPECT_EQ(app.dialogs.find("file")->title(), "Load Actions");
    setenv("HOME", old_home.c_str(), 1);
    std::filesystem::remove_all(dir);
}

TEST(ActionFiles, AWindowlessRunWithoutAnAnswerHasNoPicker) {
    auto doc = test::core_document_app(20, 20, "en");
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    app.run.settings_frozen = true;
    unsetenv("ORVANE_OPEN_PATH");
    unsetenv("ORVANE_SAVE_PATH");
    for (const char* id : {"actions.load", "actions.save"}) {
        SCOPED_TRACE(id);
        app.run.settings.actions = {Action{"Tidy", {}}};
        app.run_command(nullptr, id);
        EXPECT_EQ(app.dialogs.find("file"), nullptr);
        // Nothing happens, as with File > Open and Save As without their answers: Load
        // Actions is no command the program lacks.
        EXPECT_EQ(app.messages.status, "");
        EXPECT_TRUE(app.messages.alerts.empty());
        EXPECT_EQ(app.run.settings.actions.size(), 1u);
    }
}

}  // namespace
}  // namespace orvane
