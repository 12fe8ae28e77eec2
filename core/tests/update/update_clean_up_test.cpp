// The clean-up at a later start, guided by the state file an update left.
#include "update/update_clean_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/json/json_tree.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "update/update_state_file.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::read_text;
using test::write_text;

// Builds one entry of the note's "old" list from the file as it is on disk at the moment of the
// call, so the file must be written first; a file that gives no size and time is recorded with
// zeros. The time goes in as a quoted string and the size as a bare number. The name is pasted in
// unescaped, so it must hold no quote or backslash.
std::string entry_for(const fs::path& folder, const std::string& name) {
    const auto f = file_size_and_mtime(folder / name);
    return R"({"mtime":")" + std::to_string(f ? f->mtime_ns : 0) + R"(","path":")" + name + R"(","size":)" +
           std::to_string(f ? f->size : 0) + "}";
}

TEST(UpdateCleanUp, DeletesCurrentEntriesAndTheDownloadAndForgetsTheNote) {
    test::TempDir app("orvane-clean");
    test::TempDir download("Orvane-update-991");
    write_text(app.file("orvane.old"), "old");
    write_text(app.file("libraw.so.old"), "old lib");
    write_text(app.file("changed.old"), "changed");
    // Taken before the second write, so the entry records 7 bytes while the file then holds 22:
    // the size alone tells them apart, even if both writes got the same time.
    const std::string changed = entry_for(app.path(), "changed.old");
    write_text(app.file("changed.old"), "changed since the note");
    write_text(download.file("orvane"), "new");
    write_text(app.file("Orvane-update.json"), R"({"old":[)" + entry_for(app.path(), "orvane.old") + "," +
                                                   entry_for(app.path(), "libraw.so.old") + "," + changed +
                                                   R"(],"unpacked":")" + download.path().string() + R"("})");
    clean_up_after_update(app.path());
    EXPECT_FALSE(fs::exists(app.file("orvane.old")));
    EXPECT_FALSE(fs::exists(app.file("libraw.so.old")));
    EXPECT_EQ(read_text(app.file("changed.old")), "changed since the note");  // dropped, kept on disk
    EXPECT_FALSE(fs::exists(download.path()));
    EXPECT_FALSE(fs::exists(app.file("Orvane-update.json")));
}

TEST(UpdateCleanUp, LeavesAFolderThatIsNotADownloadAlone) {
    test::TempDir app("orvane-clean");
    test::TempDir foreign("unpacked");
    test::TempDir nested("Orvane-update-nest");
    fs::create_directories(nested.path() / "Orvane-update-1");
    for (const fs::path& folder : {foreign.path(), nested.path() / "Orvane-update-1"}) {
        // The first folder's name lacks the Orvane-update prefix; the second has it but lies
        // inside another folder, so the name alone does not make a folder a download.
        write_text(app.file("Orvane-update.json"), R"({"old":[],"unpacked":")" + folder.string() + R"("})");
        clean_up_after_update(app.path());
        EXPECT_TRUE(fs::exists(folder)) << folder;
        // The note goes even when the folder it names is left alone.
        EXPECT_FALSE(fs::exists(app.file("Orvane-update.json")));
    }
}

TEST(UpdateCleanUp, ANoteThatIsNotJsonIsDeletedAndAMissingOneIsNothing) {
    test::TempDir app("orvane-clean");
    write_text(app.file("Orvane-update.json"), "not json {");
    clean_up_after_update(app.path());
    EXPECT_FALSE(fs::exists(app.file("Orvane-update.json")));
    clean_up_after_update(app.path());
    EXPECT_TRUE(retry_update_clean_up(app.path(), std::chrono::milliseconds(10)));
}

TEST(UpdateCleanUp, RetriesAtGrowingIntervalsWithinTheLimit) {
    test::TempDir app("orvane-clean");
    // A note that cannot be read (a folder in its place) stays, so every pass runs.
    fs::create_directories(app.path() / "Orvane-update.json" / "x");
    std::vector<int> waits;
    std::chrono::milliseconds now(0);
    // Waiting only moves `now` forward, so ten seconds of retries pass at once. Both lambdas hold
    // references to the locals above.
    RetryClock clock{[&] { return now; }, [&](std::chrono::milliseconds w) {
                         waits.push_back(int(w.count()));
                         now += w;
                     }};
    const bool gone = retry_update_clean_up(app.path(), std::chrono::milliseconds(10000), clock);
    EXPECT_FALSE(gone);
    // The wait doubles from 100 up to a cap of 2000. These add up to 9100 ms; one more wait of
    // 2000 would end at 11100, past the limit of 10000, and no shortened wait is made instead.
    EXPECT_EQ(waits, (std::vector<int>{100, 200, 400, 800, 1600, 2000, 2000, 2000}));
}

TEST(UpdateCleanUp, KeepsOnlyTheEntriesItCouldNotDelete) {
    if (::geteuid() == 0) GTEST_SKIP() << "root deletes through a read-only folder";
    test::TempDir app("orvane-clean");
    fs::create_directories(app.path() / "held");
    write_text(app.file("held/a.old"), "held");
    write_text(app.file("b.old"), "free");
    const std::string held = entry_for(app.path(), "held/a.old");
    write_text(app.file("Orvane-update.json"),
               R"({"old":[)" + held + "," + entry_for(app.path(), "b.old") + R"(],"unpacked":"/nowhere"})");
    // A folder we may not write holds its file in place, as a file in use would elsewhere.
    fs::permissions(app.path() / "held", fs::perms::owner_read | fs::perms::owner_exec);
    clean_up_after_update(app.path());
    // Write access comes back before the checks, since whatever removes the folder later needs it.
    fs::permissions(app.path() / "held", fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(app.file("b.old")));
    // Compared byte for byte, so key order and the quoted time count. The "unpacked" key is gone
    // as well.
    EXPECT_EQ(read_text(app.file("Orvane-update.json")), R"({"old":[)" + held + "]}");
}

}  // namespace
}  // namespace orvane
