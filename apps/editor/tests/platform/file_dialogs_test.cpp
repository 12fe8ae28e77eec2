// The scripted answers of the file dialogs arrive as absolute paths of the folder the
// program was in when the dialog asked, each of several picked files on its own.
#include "platform/file_dialogs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace orvane {
namespace {

TEST(ScriptedDialogAnswers, AreFixedToTheWorkingFolderOfTheQuestion) {
    const auto folder = test::scratch_folder("dialog-answers");
    const test::ScopedWorkingFolder in(folder);
    struct Case {
        platform::FileDialogKind kind;
        const char* variable;
        const char* answer;
        std::string path;
    };
    for (const Case& c : {Case{platform::FileDialogKind::Open, "ORVANE_OPEN_PATH", "photo.jpg", (folder / "photo.jpg").string()},
                          Case{platform::FileDialogKind::Save, "ORVANE_SAVE_PATH", "out/../copy.orvane",
                               (folder / "copy.orvane").string()},
                          Case{platform::FileDialogKind::ExportFolder, "ORVANE_EXPORT_DIR", "exports",
                               (folder / "exports").string()},
                          Case{platform::FileDialogKind::SourceFolder, "ORVANE_SOURCE_DIR", "/abs//src",
                               "/abs/src"}}) {
        SCOPED_TRACE(c.variable);
        const test::ScopedEnv answer{c.variable, std::string(c.answer)};
        EXPECT_EQ(platform::scripted_dialog_answer(c.kind), c.path);
    }
    for (const std::optional<std::string>& nothing : {std::optional<std::string>(""), std::optional<std::string>()}) {
        const test::ScopedEnv answer{"ORVANE_SAVE_PATH", nothing};
        EXPECT_EQ(platform::scripted_dialog_answer(platform::FileDialogKind::Save), std::nullopt);
        EXPECT_EQ(platform::scripted_dialog_paths(platform::FileDialogKind::Save), std::nullopt);
    }
}

TEST(ScriptedDialogAnswers, SeveralPickedFilesAreEachFixedToTheFolder) {
    const auto folder = test::scratch_folder("dialog-answers-several");
    const test::ScopedWorkingFolder in(folder);
    const test::ScopedEnv answer{"ORVANE_OPEN_PATH", std::string("a.png;/x/b.png;sub/c.png")};
    EXPECT_EQ(platform::scripted_dialog_paths(platform::FileDialogKind::Open),
              (std::vector<std::string>{(folder / "a.png").string(), "/x/b.png", (folder / "sub/c.png").string()}));
    // A text that is no UTF-8 names no file: the pick is refused rather than guessed.
    const test::ScopedEnv broken{"ORVANE_OPEN_PATH", std::string("a\xff.png")};
    EXPECT_EQ(platform::scripted_dialog_paths(platform::FileDialogKind::Open), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvane
