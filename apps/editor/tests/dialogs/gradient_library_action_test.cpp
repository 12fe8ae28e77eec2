// The Gradient Editor's Import… and Export… in a windowed run without scripted answers:
// the in-app file dialog asks, and the chosen file is written or read.
#include "dialogs/gradient_library_action.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app.h"
#include "dialogs/file_dialog.h"
#include "model/gradient_library.h"
#include "support/app_fixture.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Runs the gradient library's Export and Import against a scratch folder and checks the status
// text, the alerts and the library's size afterwards. The library is shared by the whole process,
// not held by the App, so the fixture snapshots it and puts it back after a test; otherwise
// imported gradients would leak into later ones. Two things decide where a path comes from:
// environment variables that can answer in the user's place, and settings_frozen, which decides
// whether the action may open a file dialog.
class GradientFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::scratch_folder("gradient-files");
        saved_library = gradient_library_snapshot();
        app.run.settings_frozen = false;  // a windowed run: it asks
    }
    void TearDown() override {
        replace_library_gradients(saved_library);
        std::filesystem::remove_all(dir);
    }
    // The file dialog on top, answered with `path` (its proposed name when empty).
    void answer_file_dialog(const std::filesystem::path& path) {
        // The cast gives null when the stack is empty or another kind of dialog is on top. The
        // assertion then leaves this helper alone; the calling test runs on.
        auto* top = dynamic_cast<FileDialog*>(app.dialogs.top());
        ASSERT_NE(top, nullptr);
        if (!path.empty()) top->choose(path.string());
        app.dialogs.answer(app, *top, DialogAnswer::Commit);
    }
    std::filesystem::path dir;
    std::vector<Gradient> saved_library;
    App app = test::windowed_app();
};

TEST_F(GradientFiles, ExportAndImportAskWithTheFileDialog) {
    // The export below accepts the proposed name without picking a folder. With HOME and the
    // settings folder both in the scratch folder, the file is expected to land there.
    const test::ScopedEnv home("HOME", dir.string());
    const test::ScopedEnv settings("ORVANE_SETTINGS_DIR", dir.string());
    const test::ScopedEnv no_open("ORVANE_OPEN_PATH", std::nullopt);
    const test::ScopedEnv no_save("ORVANE_SAVE_PATH", std::nullopt);
    const size_t count = gradient_library_snapshot().size();
    // With an empty library the doubled count below would hold without an import, as 2 * 0 is 0.
    ASSERT_GT(count, 0u);

    run_gradient_library_action(app, GradientLibraryAction::Export);
    auto* asking = dynamic_cast<FileDialog*>(app.dialogs.top());
    ASSERT_NE(asking, nullptr);
    EXPECT_TRUE(asking->state().save);
    EXPECT_EQ(asking->state().name, "Gradients.grd");
    answer_file_dialog({});
    const auto written = dir / "Gradients.grd";
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_EQ(app.messages.status, "Exported " + std::to_string(count) + " gradients");

    run_gradient_library_action(app, GradientLibraryAction::Import);
    asking = dynamic_cast<FileDialog*>(app.dialogs.top());
    ASSERT_NE(asking, nullptr);
    EXPECT_FALSE(asking->state().save);
    answer_file_dialog(written);
    EXPECT_EQ(app.messages.status, "Imported " + std::to_string(count) + " gradients");
    // Import appends and does not drop duplicates: the gradients just exported come in a second
    // time, so a library of 3 would end with 6.
    EXPECT_EQ(gradient_library_snapshot().size(), 2 * count);
    EXPECT_EQ(app.dialogs.top(), nullptr);
}

TEST_F(GradientFiles, AFileThatIsNoGradientFileIsReportedAndAddsNothing) {
    const test::ScopedEnv settings("ORVANE_SETTINGS_DIR", dir.string());
    const auto junk = dir / "junk.grd";
    test::write_text(junk, "not a gradient file");
    // The variable answers for the user, so even this windowed run opens no dialog.
    const test::ScopedEnv answer("ORVANE_OPEN_PATH", junk.string());
    const size_t count = gradient_library_snapshot().size();
    run_gradient_library_action(app, GradientLibraryAction::Import);
    EXPECT_EQ(gradient_library_snapshot().size(), count);
    ASSERT_EQ(app.messages.alerts.size(), 1u);
    // The refusal names the file first, on its own line, then why.
    const std::string& alert = app.messages.alerts.front();
    EXPECT_EQ(alert.substr(0, alert.find('\n')), junk.string()) << alert;
    // The 1 is the line break after the path, so a longer alert has some reason text on its second
    // line.
    EXPECT_GT(alert.size(), junk.string().size() + 1) << alert;
    EXPECT_EQ(app.dialogs.top(), nullptr);
}

TEST_F(GradientFiles, AWindowlessRunWithoutAnAnswerAsksNothing) {
    const test::ScopedEnv no_open("ORVANE_OPEN_PATH", std::nullopt);
    app.run.settings_frozen = true;
    run_gradient_library_action(app, GradientLibraryAction::Import);
    EXPECT_EQ(app.dialogs.top(), nullptr);
    EXPECT_TRUE(app.messages.status.empty());
}

}  // namespace
}  // namespace orvane
