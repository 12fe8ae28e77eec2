// The swap of program files, its roll-back and the state file it leaves.
#include "update/update_swap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "update/update_state_file.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::read_text;
using test::write_text;

// An installed program and a download beside it. The library "lib/added.so" exists only in the
// download, so a swap has to make a folder and place a file that replaces nothing.
struct SwapFolders {
    // Members are initialised in the order they are declared, so this one must stay first: both
    // paths below are built from it.
    test::TempDir dir{"orvane-swap"};
    fs::path app = dir.path() / "app";
    fs::path fresh = dir.path() / "new";
    SwapFolders() {
        fs::create_directories(app);
        fs::create_directories(fresh / "lib");
        write_text(app / "orvane", "old orvane");
        write_text(app / "libraw.so", "old libraw");
        write_text(fresh / "orvane", "new orvane");
        write_text(fresh / "libraw.so", "new libraw");
        write_text(fresh / "lib" / "added.so", "added");
    }
};

// Names are relative to both folders, so each one gives the source in the download and the target
// in the program folder. The order is kept in the swap's record.
const std::vector<std::string> kNames = {"orvane", "libraw.so", "lib/added.so"};

TEST(UpdateSwap, SetsAsideTheOldFilesAndCopiesInTheNewOnes) {
    SwapFolders f;
    // The old file is moved to its .old name before the new one takes its place, and the record
    // lists both steps. Roll-back works from that record alone.
    Result<SwapRecord> swap = set_aside_running_files(f.fresh, kNames, f.app);
    ASSERT_TRUE(swap.ok()) << swap.error().fmt();
    EXPECT_EQ(read_text(f.app / "orvane"), "new orvane");
    EXPECT_EQ(read_text(f.app / "orvane.old"), "old orvane");
    EXPECT_EQ(read_text(f.app / "libraw.so.old"), "old libraw");
    EXPECT_EQ(read_text(f.app / "lib" / "added.so"), "added");
    EXPECT_EQ(swap->set_aside.size(), 2u);  // the added file had nothing to set aside
    EXPECT_EQ(swap->placed.size(), 3u);
    EXPECT_TRUE(fs::exists(f.fresh / "orvane"));  // the download keeps its copy

    // Undoing a swap puts the old files back under their own names and deletes files that replaced
    // nothing, so no .old file is left over.
    roll_back_update_swap(*swap);
    EXPECT_EQ(read_text(f.app / "orvane"), "old orvane");
    EXPECT_EQ(read_text(f.app / "libraw.so"), "old libraw");
    EXPECT_FALSE(fs::exists(f.app / "orvane.old"));
    EXPECT_FALSE(fs::exists(f.app / "lib" / "added.so"));
}

TEST(UpdateSwap, ARollBackRemovesTheFoldersTheSwapMadeAndNoOther) {
    SwapFolders f;
    fs::create_directories(f.fresh / "lib" / "deep" / "er");
    fs::create_directories(f.fresh / "share");
    fs::create_directories(f.app / "share");
    write_text(f.fresh / "lib" / "deep" / "er" / "x.so", "x");
    write_text(f.fresh / "share" / "y.txt", "y");
    const std::vector<std::string> names = {"orvane", "lib/added.so", "lib/deep/er/x.so", "share/y.txt"};
    Result<SwapRecord> swap = set_aside_running_files(f.fresh, names, f.app);
    ASSERT_TRUE(swap.ok()) << swap.error().fmt();
    // Folders are recorded from the outside in. Removing them has to go the other way, since a
    // folder that still holds another cannot be removed. "share" was there already, so it is not
    // listed even though a file was placed in it.
    EXPECT_EQ(swap->made_folders,
              (std::vector<fs::path>{f.app / "lib", f.app / "lib" / "deep", f.app / "lib" / "deep" / "er"}));
    roll_back_update_swap(*swap);
    EXPECT_FALSE(fs::exists(f.app / "lib"));
    EXPECT_TRUE(fs::is_directory(f.app / "share"));  // there before the swap
    EXPECT_EQ(read_text(f.app / "orvane"), "old orvane");

    // A made folder that came to hold something else meanwhile stays with it.
    swap = set_aside_running_files(f.fresh, names, f.app);
    ASSERT_TRUE(swap.ok()) << swap.error().fmt();
    // The new file sits in the middle of the made folders. Roll-back still removes "er" below it,
    // but "deep" and "lib" must stay because they are no longer empty. Deleting the made folders
    // with all their contents would lose the file.
    write_text(f.app / "lib" / "deep" / "mine.txt", "mine");
    roll_back_update_swap(*swap);
    EXPECT_EQ(read_text(f.app / "lib" / "deep" / "mine.txt"), "mine");
    EXPECT_FALSE(fs::exists(f.app / "lib" / "deep" / "er"));
    EXPECT_FALSE(fs::exists(f.app / "lib" / "added.so"));
}

TEST(UpdateSwap, AFailedSwapLeavesNoFolderItMade) {
    SwapFolders f;
    // The first name is placed and makes "lib"; the second has no source, so its copy fails. The
    // caller gets an error and no record to roll back with, so the swap must undo its own work
    // before it returns.
    const std::vector<std::string> names = {"lib/added.so", "missing/none.so"};
    Result<SwapRecord> swap = set_aside_running_files(f.fresh, names, f.app);
    ASSERT_FALSE(swap.ok());
    EXPECT_FALSE(fs::exists(f.app / "lib"));
    EXPECT_FALSE(fs::exists(f.app / "missing"));
}

TEST(UpdateSwap, TakesTheFirstFreeNumberedNameAndGivesUpAfter999) {
    SwapFolders f;
    write_text(f.app / "orvane.old", "earlier");
    // The plain name is tried first, then numbers from 1, placed before ".old": "orvane.old" is
    // taken, so "orvane.1.old" comes next.
    EXPECT_EQ(free_set_aside_name(f.app / "orvane"), f.app / "orvane.1.old");
    // With the plain name this makes 1000 taken names, and the search ends without a result.
    for (int i = 1; i <= 999; ++i) write_text(f.app / ("orvane." + std::to_string(i) + ".old"), "x");
    EXPECT_FALSE(free_set_aside_name(f.app / "orvane"));

    Result<SwapRecord> swap = set_aside_running_files(f.fresh, kNames, f.app);
    ASSERT_FALSE(swap.ok());
    EXPECT_EQ(swap.error().text(), (f.app / "orvane").string() + ": no free .old name");
    // The name is looked for before the program is touched, so running out of names leaves it in
    // place.
    EXPECT_EQ(read_text(f.app / "orvane"), "old orvane");
}

TEST(UpdateSwap, AFailedCopyRollsBackWhatWasDone) {
    SwapFolders f;
    const std::vector<std::string> names = {"orvane", "missing.so"};
    Result<SwapRecord> swap = set_aside_running_files(f.fresh, names, f.app);
    ASSERT_FALSE(swap.ok());
    // The message starts with the target path in the program folder, not with the source that is
    // missing. The rest is the system's wording and is not compared.
    EXPECT_EQ(swap.error().text().rfind((f.app / "missing.so").string() + ": ", 0), 0u) << swap.error().text();
    EXPECT_EQ(read_text(f.app / "orvane"), "old orvane");
    EXPECT_FALSE(fs::exists(f.app / "orvane.old"));
    EXPECT_FALSE(fs::exists(f.app / "missing.so"));
}

TEST(UpdateStateFile, NotesTheSetAsideFilesCompactlyWithTheirTimes) {
    SwapFolders f;
    write_text(f.app / "orvane.old", "earlier update");
    // An earlier note: one entry still current, one whose file changed since, one not ours.
    const auto earlier = file_size_and_mtime(f.app / "orvane.old");
    ASSERT_TRUE(earlier);
    write_text(f.app / "gone.old", "was");
    // The first entry matches its file: "earlier update" is 14 bytes long and its real time is
    // filled in. The second has the right size of 3 but a false time. The third points above the
    // program folder. Only the first may be carried over into the new note.
    write_text(f.app / std::string(kUpdateStateFileName),
               R"({"old":[{"mtime":")" + std::to_string(earlier->mtime_ns) +
                   R"(","path":"orvane.old","size":14},{"mtime":"1","path":"gone.old","size":3},)"
                   R"({"mtime":"1","path":"../x.old","size":1}],"unpacked":"/elsewhere"})");
    Result<SwapRecord> swap = set_aside_running_files(f.fresh, kNames, f.app);
    ASSERT_TRUE(swap.ok());
    // The earlier update still holds "orvane.old", so the program goes to the next free name and
    // both old copies survive.
    EXPECT_EQ(swap->set_aside[0].second, f.app / "orvane.1.old");
    ASSERT_TRUE(write_update_state(f.app, *swap, f.fresh).ok());

    const std::string text = read_text(f.app / std::string(kUpdateStateFileName));
    const JsonValue state = json_tree_of_text(text);
    // Parsing the text and writing it again must give the same bytes, which a stray space or
    // another key order would break.
    EXPECT_EQ(json_tree_text(state, JsonStyle::Compact), text);  // compact, keys sorted
    const JsonValue::Array& old = state.find("old")->as_array();
    // One entry is carried over and two are new, with the earlier one first. The added library set
    // nothing aside and has no entry.
    ASSERT_EQ(old.size(), 3u);
    EXPECT_EQ(old[0].find("path")->as_string(), "orvane.old");
    EXPECT_EQ(old[1].find("path")->as_string(), "orvane.1.old");
    EXPECT_EQ(old[2].find("path")->as_string(), "libraw.so.old");
    // "old libraw" is 10 bytes long, so the size is that of the old file and not of the new one.
    EXPECT_EQ(old[2].find("size")->as_number().u, 10u);
    // A time in nanoseconds is far above 2^53, beyond which a reader that keeps numbers as doubles
    // loses digits. As a string it stays exact.
    EXPECT_EQ(old[2].find("mtime")->kind(), JsonValue::Kind::String);
    EXPECT_EQ(state.find("unpacked")->as_string(), f.fresh.string());
    // A fresh note must be accepted by the same check that later decides whether an entry still
    // belongs to its file.
    for (const JsonValue& entry : old) EXPECT_TRUE(set_aside_entry_path(f.app, entry));
}

TEST(UpdateStateFile, AnEntryIsCurrentOnlyWhileItsFileIsUnchanged) {
    SwapFolders f;
    write_text(f.app / "a.old", "abc");
    const auto now = file_size_and_mtime(f.app / "a.old");
    ASSERT_TRUE(now);
    // Builds an entry in the form the state file uses, with the time as a string. Each check below
    // can then change a single member and leave the others right.
    const auto entry = [&](std::string path, uint64_t size, std::string mtime) {
        return JsonValue::object({{"mtime", JsonValue::string(std::move(mtime))},
                                  {"path", JsonValue::string(std::move(path))},
                                  {"size", JsonValue::number(JsonNumber::from_u64(size))}});
    };
    const std::string t = std::to_string(now->mtime_ns);
    // Path, size and time all fit: "abc" is 3 bytes long. The checks after this one spoil one
    // member each, and a single nanosecond is enough.
    EXPECT_EQ(set_aside_entry_path(f.app, entry("a.old", 3, t)), f.app / "a.old");
    EXPECT_FALSE(set_aside_entry_path(f.app, entry("a.old", 4, t)));
    EXPECT_FALSE(set_aside_entry_path(f.app, entry("a.old", 3, std::to_string(now->mtime_ns + 1))));
    // "./a.old" and "x/../a.old" lead back to the right file, yet the spelling alone rules them
    // out. The rest are empty, rooted, on a drive, or without the .old ending.
    for (const char* bad : {"", "/a.old", "\\a.old", "c:a.old", "./a.old", "x/../a.old", "a.txt"})
        EXPECT_FALSE(set_aside_entry_path(f.app, entry(bad, 3, t))) << bad;
    // The size and time in the entry are those of the link's target, so following the link would
    // make it match. An entry has to name a regular file of its own.
    fs::create_symlink(f.app / "a.old", f.app / "link.old");
    EXPECT_FALSE(set_aside_entry_path(f.app, entry("link.old", 3, t)));
}

}  // namespace
}  // namespace orvane
