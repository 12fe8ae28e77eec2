// The smart-object commands' dialogs in-process: the blending dialog titled after the
// filter it edits, and Export Contents asking with the file dialog in a windowed run,
// proposing "<layer>.psb" and offering its five file types.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/file_dialog.h"
#include "support/core_document_app.h"
#include "support/frames.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(SmartObjectDialogs, TheBlendingDialogIsTitledAfterItsFilter) {
    test::CoreDocumentApp made = test::core_document_app(64, 48, "en");
    ASSERT_NE(made.session, nullptr);
    test::play_frames(*made.app, {{"then-action", "layer.smart.convert"},
                                  {"then-action", "filter.blur.gaussian"},
                                  {"key", "Enter"},
                                  {"then-action", "layer.smart_filter.blending.0"}});
    Dialog* top = made.app->dialogs.top();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->title(), "Blending Options (Gaussian Blur)");
}

TEST(SmartObjectDialogs, ExportAsksWithTheFileDialogProposingTheLayersName) {
    const auto dir = test::scratch_folder("smart-export-dialog");
    const test::ScopedEnv home("HOME", dir.string());
    const test::ScopedEnv no_answer("ORVANE_SAVE_PATH", std::nullopt);
    test::CoreDocumentApp made = test::core_document_app(64, 48, "en");
    ASSERT_NE(made.session, nullptr);
    test::play_frames(*made.app, {{"then-action", "layer.smart.convert"}});
    made.app->run.settings_frozen = false;  // a windowed run: it asks
    made.app->input.pending_commands.push_back("layer.smart.export");
    test::play_frames(*made.app, {});
    auto* asking = dynamic_cast<FileDialog*>(made.app->dialogs.top());
    ASSERT_NE(asking, nullptr);
    EXPECT_TRUE(asking->state().save);
    EXPECT_EQ(asking->state().name, "Background.psb");
    const std::vector<FileTypeFilter>& types = asking->state().filters;  // "Photoshop" (psb, psd) first of five
    ASSERT_EQ(types.size(), 5u);
    EXPECT_EQ(types[0].label, "Photoshop");
    EXPECT_EQ(types[0].extensions, (std::vector<std::string>{"psb", "psd"}));
    made.app->dialogs.answer(*made.app, *asking, DialogAnswer::Commit);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "Background.psb"));
    EXPECT_EQ(made.app->messages.status, "Exported Background.psb");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
