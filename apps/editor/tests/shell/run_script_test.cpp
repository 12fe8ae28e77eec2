// scripts/run.sh as a person runs it for a snapshot: its standard output must be the
// program's state snapshot alone, so it reads as JSON; the script's own lines (the
// installer's, the build tool's "ninja: no work to do.") belong on standard error. The
// script runs from a copy of the scripts folder whose installer and build tool are
// stand-ins that talk on standard output, over the program that was built.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "support/test_support.h"
#include "support/program_paths.h"

namespace orvane {
namespace {

void write_program(const std::filesystem::path& path, const std::string& text) {
    test::write_text(path, text);
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

TEST(RunScript, SnapshotRunPrintsOnlyTheStateOnStandardOutput) {
    const auto root = test::scratch_folder("run-script");
    std::filesystem::create_directories(root / "scripts");
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "build/release/apps/editor");
    // run.sh and the build options it shares with test.sh.
    for (const char* script : {"scripts/run.sh", "scripts/release-config.sh"})
        std::filesystem::copy_file(std::filesystem::path(test::source_tree()) / script, root / script);
    write_program(root / "scripts/install-deps.sh", "#!/bin/sh\necho 'installing: nothing'\n");
    write_program(root / "bin/cmake", "#!/bin/sh\necho 'ninja: no work to do.'\n");
    std::filesystem::create_symlink(test::editor_program(), root / "build/release/apps/editor/orvane");

    test::ToolOptions options;
    const char* path = std::getenv("PATH");
    options.environment = test::environment_with(
        {"ORVANE_TEST_INPUT", "WAYLAND_DISPLAY"},
        {"PATH=" + (root / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"), "DISPLAY=:none",
         "ORVANE_SETTINGS_DIR=" + root.string()});
    const test::ToolRun run =
        test::run_tool({"bash", (root / "scripts/run.sh").string(), "--lang", "en", "--snapshot",
                        (root / "shot.png").string()},
                       options);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "{\"alerts\":[],\"documents\":0,\"status\":\"\"}\n");
    EXPECT_TRUE(parse_json<JsonValue>(run.out).ok()) << run.out;
    EXPECT_NE(run.err.find("installing: nothing"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("ninja: no work to do."), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(root / "shot.png"));
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orvane
