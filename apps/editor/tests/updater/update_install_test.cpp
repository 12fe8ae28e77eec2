// The install thread against a stand-in new build: a script that confirms by writing its
// marker, or one that ends at once; and the swap self-test of the real program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "support/test_support.h"
#include "update/update_state_file.h"
#include "updater/update_install.h"
#include "support/program_paths.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Calls install_update_thread on a scratch program folder with two old files and a download folder
// with their replacements, where the new orvane is a shell script, then checks the message left in
// the mailbox and the files left on disk. The outcome hangs on a marker named after a start token:
// when the new build writes it the swap stays, and when the build ends without it the old files
// return. Other tests write that marker directly, let the real program write it, and run the
// program's own swap check.
const InstallTexts kTexts{"The update could not be installed.", "did not start"};

struct InstallFolders {
    // Must stay the first member: app and download are built from it, and members are initialised
    // in the order they are declared.
    fs::path dir = test::scratch_folder("update-install");
    fs::path app = dir / "app";
    fs::path download = dir / "Orvane-update-891";
    InstallFolders(const std::string& new_program_script) {
        fs::create_directories(app);
        fs::create_directories(download);
        test::write_text(app / "orvane", "old program");
        test::write_text(app / "libraw.so", "old library");
        test::write_text(download / "orvane", new_program_script);
        // The install starts this file as a program, so the script needs the execute permission.
        fs::permissions(download / "orvane", fs::perms::owner_all);
        test::write_text(download / "libraw.so", "new library");
    }
    // The mailbox is read right after the call with no wait, so the message must be posted by the
    // time install_update_thread returns. An empty mailbox fails the test and still yields an
    // UpdateInstallFailed, so callers have no empty case to handle.
    UpdateMessage install() {
        auto mailbox = std::make_shared<UpdateMailbox>();
        install_update_thread(app, DownloadedUpdate{download, {"orvane", "libraw.so"}}, kTexts, mailbox);
        std::optional<UpdateMessage> m = mailbox->take();
        EXPECT_TRUE(m);
        return m ? *m : UpdateMessage(UpdateInstallFailed{"no message"});
    }
};

// Confirms as the new build does, beside itself, with the token it was given.
const char* kConfirms = "#!/bin/sh\nprintf ok > \"$(dirname \"$0\")/$2.ok\"\nsleep 1\n";

TEST(UpdateInstall, ANewBuildThatConfirmsKeepsTheNewFilesAndNotesTheOldOnes) {
    InstallFolders f(kConfirms);
    // With orvane.old taken, the old program must be set aside as orvane.1.old and the leftover
    // not overwritten; libraw.so has no leftover and becomes plain libraw.so.old.
    test::write_text(f.app / "orvane.old", "from an update not cleaned up yet");
    const UpdateMessage m = f.install();
    ASSERT_TRUE(std::holds_alternative<UpdateInstallStarted>(m))
        << (std::holds_alternative<UpdateInstallFailed>(m) ? std::get<UpdateInstallFailed>(m).text : "");
    EXPECT_EQ(test::read_text(f.app / "libraw.so"), "new library");
    EXPECT_EQ(test::read_text(f.app / "orvane.1.old"), "old program");
    EXPECT_EQ(test::read_text(f.app / "libraw.so.old"), "old library");
    // The marker is gone once it was seen.
    for (const auto& e : fs::directory_iterator(f.app)) EXPECT_NE(e.path().extension(), ".ok") << e.path();
    const std::string note = test::read_text(f.app / "Orvane-update.json");
    const JsonValue state = json_tree_of_text(note);
    // Printing the parsed tree compactly must give back the very text on disk, so the note is
    // itself compact JSON with nothing around it.
    EXPECT_EQ(json_tree_text(state, JsonStyle::Compact), note);
    const JsonValue::Array& old = state.find("old")->as_array();
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[0].find("path")->as_string(), "orvane.1.old");
    EXPECT_EQ(old[1].find("path")->as_string(), "libraw.so.old");
    EXPECT_EQ(old[0].find("mtime")->kind(), JsonValue::Kind::String);
    EXPECT_EQ(state.find("unpacked")->as_string(), f.download.string());
}

TEST(UpdateInstall, ANewBuildThatEndsAtOnceIsRolledBackWithoutWaitingOut) {
    InstallFolders f("#!/bin/sh\nexit 0\n");
    const auto start = std::chrono::steady_clock::now();
    const UpdateMessage m = f.install();
    ASSERT_TRUE(std::holds_alternative<UpdateInstallFailed>(m));
    // The message is the two texts of kTexts joined by a blank line.
    EXPECT_EQ(std::get<UpdateInstallFailed>(m).text, "The update could not be installed.\n\ndid not start");
    // Seen on a 200 ms pass, not after the 30 s limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_EQ(test::read_text(f.app / "orvane"), "old program");
    EXPECT_EQ(test::read_text(f.app / "libraw.so"), "old library");
    EXPECT_FALSE(fs::exists(f.app / "orvane.old"));
    EXPECT_FALSE(fs::exists(f.app / "Orvane-update.json"));
    EXPECT_FALSE(fs::exists(f.download));
}

TEST(UpdateInstall, TheConfirmationKeepsOnlyPlainCharactersOfTheToken) {
    const fs::path dir = test::scratch_folder("update-confirm");
    // The token reads tok/..\x once the C++ escape is resolved. Dropping the slash, both dots and
    // the backslash leaves tokx, so the marker stays inside dir and cannot climb out of it.
    write_update_confirmation(dir, "tok/..\\x");
    EXPECT_EQ(test::read_text(dir / "tokx.ok"), "ok");
    EXPECT_EQ(update_start_token().rfind("Orvane-update-", 0), 0u);
}

TEST(UpdateInstall, TheNewBuildConfirmsBesideItselfAfterItsFirstFrame) {
    const fs::path dir = test::scratch_folder("update-after");
    // This marker lands beside the built program, not in the scratch folder, so the process id
    // keeps runs at the same time apart. It is removed beforehand as well, since a stale one would
    // pass for a confirmation.
    const std::string unique = std::to_string(::getpid());
    const fs::path marker = fs::path(test::editor_program()).parent_path() / ("tokx" + unique + ".ok");
    fs::remove(marker);
    const test::ProgramRun run = test::run_program(
        {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"},
        {"--lang", "en", "--after-update", "tok/..\\x" + unique, "--snapshot", (dir / "s.png").string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(test::read_text(marker), "ok");
    fs::remove(marker);
}

TEST(SwapSelfTest, RunsEveryCheckOnTheRealProgram) {
    const fs::path dir = test::scratch_folder("swap-self-test");
    const fs::path folder = dir / "check";
    const test::ProgramRun run = test::run_program({}, {"--check-swap-in-use", folder.string()});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    // The whole output is compared, so a check that is skipped, reordered or reworded fails this
    // test just as one that reports a failure does.
    EXPECT_EQ(run.out,
              "PASS a copy of Orvane runs from app/ and holds app/libraw.so\n"
              "PASS orvane cannot be written while it runs\n"
              "PASS roll back while held puts both files back\n"
              "PASS swap while held: new files in, the held ones set aside as .old\n"
              "PASS the note of the .old files is written\n"
              "PASS clean up while held removes the .old files and the note\n"
              "PASS clean up once the copy has quit finds nothing left\n"
              "PASS the new files stay\n"
              "SWAP CHECK OK\n");
}

TEST(SwapSelfTest, RefusesAFolderThatHoldsSomething) {
    const fs::path dir = test::scratch_folder("swap-self-test-busy");
    test::write_text(dir / "keep.txt", "mine");
    const test::ProgramRun run = test::run_program({}, {"--check-swap-in-use", dir.string()});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, dir.string() + " must be a new or empty folder\n");
    EXPECT_EQ(run.out, "");
    // The refusal must come before anything is created: the folder still holds the one file it
    // had.
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"keep.txt"});
}

}  // namespace
}  // namespace orvane
