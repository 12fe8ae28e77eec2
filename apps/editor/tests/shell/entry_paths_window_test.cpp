// A photo opened in a real window under Xvfb by its bare name, the program started in
// the photo's folder: Save As starts in that folder, not at home. The test starts itself
// again under xvfb-run; the child starts the program there and reads the state its
// script writes. A file a script drops, named by its bare name, opens as a desktop drop does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/json/json_value.h"
#include "dialogs/small_picture_file.h"
#include "commands/core_startup.h"
#include "peer_required.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "EntryPathsWindow.SaveAsOfAPhotoNamedByItsBareNameStartsInItsFolderUnderXvfb";
constexpr const char* kChildVariable = "ORVANE_ENTRY_PATHS_WINDOW_TEST_DIR";
constexpr const char* kDropTest = "EntryPathsWindow.AFileAScriptDropsByItsBareNameOpensUnderXvfb";
constexpr const char* kDropChildVariable = "ORVANE_ENTRY_PATHS_DROP_TEST_DIR";

void window_run(const std::filesystem::path& dir) {
    start_core(CoreServices{});
    const auto pictures = dir / "pictures", home = dir / "home";
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(home);
    ASSERT_NO_FATAL_FAILURE(test::write_small_picture(pictures / "photo.png"));
    const auto asked = dir / "asked.json";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\nthen-action file.save_as\nwait 800\nstate " + asked.string() +
                                     "\nwait 300\nquit\n",
                           .args = {"photo.png", "--lang", "en"},
                           .env = {"HOME=" + home.string(), "-u ORVANE_SAVE_PATH", "-u ORVANE_OPEN_PATH"},
                           .working_folder = pictures});
    ASSERT_TRUE(run.wait_for(asked, 600, 300));
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    const JsonValue state = test::state_file(asked);
    EXPECT_EQ(test::text_at(state, "document"), "photo");
    EXPECT_EQ(test::key_text(state, "alerts"), "[]");
    EXPECT_EQ(test::text_at(state, "dialog"), "file");
    const JsonValue* values = test::state_key(state, "dialog_values");
    ASSERT_TRUE(values && values->kind() == JsonValue::Kind::Object) << test::key_text(state, "dialog_values");
    EXPECT_EQ(test::text_at(*values, "folder"), pictures.string());
    EXPECT_EQ(test::text_at(*values, "name"), "photo.orvane");
}

// A script's drop reaches the window's frame as a drop from the desktop does: the file,
// named relative to the start folder, opens beside the canvas.
void drop_run(const std::filesystem::path& dir) {
    start_core(CoreServices{});
    const auto pictures = dir / "pictures";
    std::filesystem::create_directories(pictures);
    ASSERT_NO_FATAL_FAILURE(test::write_small_picture(pictures / "photo.png"));
    const auto opened = dir / "opened.json";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\ndrop 900,300,photo.png\nwait 2500\nstate " + opened.string() +
                                     "\nwait 300\nquit\n",
                           .args = {"--lang", "en"},
                           .env = {"HOME=" + dir.string(), "-u ORVANE_SAVE_PATH", "-u ORVANE_OPEN_PATH"},
                           .working_folder = pictures});
    ASSERT_TRUE(run.wait_for(opened, 600, 300));
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    const JsonValue state = test::state_file(opened);
    EXPECT_EQ(test::text_at(state, "document"), "photo");
    EXPECT_EQ(test::key_text(state, "alerts"), "[]");
}

TEST(EntryPathsWindow, AFileAScriptDropsByItsBareNameOpensUnderXvfb) {
    if (const char* child_dir = std::getenv(kDropChildVariable)) {
        drop_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    test::expect_child_passes_under_xvfb(kDropTest, kDropChildVariable, "entry-paths-drop");
}

TEST(EntryPathsWindow, SaveAsOfAPhotoNamedByItsBareNameStartsInItsFolderUnderXvfb) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "entry-paths-window");
}

}  // namespace
}  // namespace orvane
