// Where Print puts the picture it hands to the printer: the user's runtime folder when
// there is one, else a private folder in the shared temporary folder; a print folder
// there that is a link (or not a folder) is refused and nothing is written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/core_document_app.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class PrintFolder : public ::testing::Test {
protected:
    std::filesystem::path dir = test::scratch_folder("print-folder");
    test::ScopedEnv tmp{"TMPDIR", (dir / "tmp").string()};
    test::ScopedEnv runtime{"XDG_RUNTIME_DIR", std::nullopt};
    void SetUp() override { std::filesystem::create_directories(dir / "tmp"); }
};

TEST_F(PrintFolder, TheRuntimeFolderWinsWhenSet) {
    const test::ScopedEnv set("XDG_RUNTIME_DIR", (dir / "run").string());
    test::CoreDocumentApp a = test::core_document_app(8, 6, "en");
    a.app->run_command(nullptr, "file.print");
    EXPECT_TRUE(a.app->messages.alerts.empty());
    EXPECT_EQ(a.app->printed, (dir / "run" / "Orvane Print" / "t.png").string());
    EXPECT_TRUE(std::filesystem::exists(dir / "run" / "Orvane Print" / "t.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "tmp" / "Orvane Print"));
}

TEST_F(PrintFolder, TheTemporaryFolderOneIsMadePrivate) {
    test::CoreDocumentApp a = test::core_document_app(8, 6, "en");
    a.app->run_command(nullptr, "file.print");
    const std::filesystem::path folder = dir / "tmp" / "Orvane Print";
    EXPECT_TRUE(std::filesystem::exists(folder / "t.png"));
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(PrintFolder, ALinkInItsPlaceIsRefusedAndNothingIsWritten) {
    const std::filesystem::path elsewhere = dir / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, dir / "tmp" / "Orvane Print");
    test::CoreDocumentApp a = test::core_document_app(8, 6, "en");
    a.app->run_command(nullptr, "file.print");
    ASSERT_EQ(a.app->messages.alerts.size(), 1u);
    EXPECT_NE(a.app->messages.alerts.front().find("Orvane Print"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    EXPECT_FALSE(a.app->printed.has_value());
}

}  // namespace
}  // namespace orvane
