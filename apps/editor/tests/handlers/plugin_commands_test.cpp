// Browse Plugins in a windowed App: the file manager is started with the folder as its
// only argument (never through a shell), and the status line names the folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/app.h"
#include "support/app_fixture.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(PluginCommands, BrowseStartsTheFileManagerWithTheFolderAlone) {
    // A folder name a shell would split and expand, to show it arrives as one argument.
    const auto dir = test::scratch_folder("browse-plugins") / "my settings; $HOME";
    std::filesystem::create_directories(dir / "bin");
    const auto record = dir / "xdg-open.args";
    test::write_text(dir / "bin" / "xdg-open",
                     "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$0.args.tmp\"\n"
                     "mv \"$0.args.tmp\" '" + record.string() + "'\n");
    std::filesystem::permissions(dir / "bin" / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    test::ScopedEnv on_path("PATH", (dir / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
    test::ScopedEnv settings("ORVANE_SETTINGS_DIR", dir.string());

    App app = test::windowed_app();
    app.run_command(nullptr, "plugins.browse");
    const auto folder = dir / "Plug-ins";
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(app.messages.status, folder.string());
    // The file manager runs on its own; wait (bounded) for what it recorded.
    for (int round = 0; round < 200 && !std::filesystem::exists(record); ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(test::read_text(record), "1\n" + folder.string() + "\n");
    std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace orvane
