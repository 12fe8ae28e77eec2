// The atomic writer under hostile conditions: long names, kept modes and links, planted
// names, leftovers of writers that died and saves of one target at the same time.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "base/utf8.h"
#include "io/atomic_file.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::hidden_temporary_files;
using test::read_text;
using test::TempDir;
using test::write_text;

// Runs a whole save in one call: begin, one write, commit. The first step that fails ends it and
// its error is returned, so tests can check a single Status. The text is viewed as bytes and not
// copied, which is fine because it outlives the call.
Status write_text_atomically(const fs::path& target, const std::string& text, AtomicWriterOptions options = {}) {
    auto writer = AtomicFileWriter::begin(target, std::move(options));
    if (!writer.ok()) return std::move(writer).error();
    ORVANE_TRY(writer->write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    return writer->commit();
}

// Follows links, so for a linked path it gives the mode of the file at the end. The mask keeps the
// permission, set-id and sticky bits and drops the file type.
mode_t mode_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Tokens handed out in turn, then random ones.
std::function<std::string()> tokens(std::vector<std::string> list) {
    // The list and the position sit behind shared pointers because std::function copies its
    // callable: copies of the options then continue one sequence and do not each restart at the
    // first token.
    auto shared = std::make_shared<std::vector<std::string>>(std::move(list));
    auto next = std::make_shared<size_t>(0);
    // Once the list is used up random tokens follow, so a writer that needs more tries than the
    // test planned still finds a free name.
    return [shared, next] { return *next < shared->size() ? (*shared)[(*next)++] : random_atomic_token(); };
}

// A temporary name adds 14 bytes to the stem (two dots, eight token characters, ".tmp"), which
// leaves 241 bytes for the stem under the 255 byte limit.
TEST(AtomicFile, TemporaryNamesFitTheNameLimitWhateverTheTargetsLength) {
    const std::string e_acute = "\xC3\xA9";  // two bytes
    struct Case {
        std::string name;
        size_t stem;  // bytes of the target's name kept in the temporary name
    };
    // In the last case the two-byte character occupies bytes 240 and 241 counted from zero. A cut
    // at 241 would keep half of it, so the stem stops at 240 and the name is 254 bytes long.
    const std::vector<Case> cases = {
        {"a.png", 5},
        {std::string(241, 'x'), 241},                          // 1 + 241 + 1 + 8 + 4 = 255
        {std::string(242, 'x'), 241},                          // one byte over: cut
        {std::string(255, 'y'), 241},                          // the longest name
        {std::string(240, 'z') + e_acute + "tail.png", 240},  // a cut never splits a character
    };
    for (const Case& c : cases) {
        const std::string temp = atomic_temp_name(c.name, "abcd1234");
        EXPECT_LE(temp.size(), 255u) << c.name.size();
        EXPECT_EQ(temp, "." + c.name.substr(0, c.stem) + ".abcd1234.tmp") << c.name.size();
        EXPECT_TRUE(is_valid_utf8(temp)) << c.name.size();
        // The recogniser gets the full target name, so it has to shorten it the same way, or
        // leftovers of long-named files would not be found.
        EXPECT_TRUE(is_atomic_temp_name(temp, c.name)) << c.name.size();
    }
    EXPECT_TRUE(is_atomic_temp_name(".a.png.tmp", "a.png"));  // the fixed name of earlier versions
    // Near misses, each off in one respect: an upper-case token, a token one character short, a
    // longer suffix, no leading dot, another target, no token or suffix, and a hyphen in the
    // token.
    for (const char* other : {".a.png.ABCD1234.tmp", ".a.png.abcd123.tmp", ".a.png.abcd1234.tmpx", "a.png.abcd1234.tmp",
                              ".b.png.abcd1234.tmp", ".a.png", ".a.png.abcd-234.tmp"})
        EXPECT_FALSE(is_atomic_temp_name(other, "a.png")) << other;
    const std::string token = random_atomic_token();
    EXPECT_EQ(token.size(), kAtomicTokenLength);
    // Passing the generated token through the recogniser also checks its characters, which must be
    // of the kind accepted above.
    EXPECT_TRUE(is_atomic_temp_name(atomic_temp_name("a.png", token), "a.png")) << token;
}

TEST(AtomicFile, NamesOfEveryLengthUpToTheLimitSave) {
    TempDir dir;
    // 241 is the last length whose temporary name keeps the whole target name; the longer ones
    // save through a shortened one.
    for (size_t length : {size_t(5), size_t(241), size_t(250), size_t(251), size_t(254), size_t(255)}) {
        // Four characters go to ".png", so the file name has exactly the wanted length.
        const fs::path target = dir.file(std::string(length - 4, 'n') + ".png");
        write_text(target, "old");
        const Status s = write_text_atomically(target, "new " + std::to_string(length));
        ASSERT_TRUE(s.ok()) << length << ": " << s.error().fmt();
        EXPECT_EQ(read_text(target), "new " + std::to_string(length));
        EXPECT_TRUE(hidden_temporary_files(dir.path()).empty()) << length;
    }
}

TEST(AtomicFile, TheReplacedFileKeepsItsModeAndANewOneGetsTheUsualMode) {
    TempDir dir;
    // Mode 0400 is the telling one: its owner has no write permission, yet the save works, because
    // replacing a file needs rights on the folder and not on the old file.
    for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0644), mode_t(0755), mode_t(0400)}) {
        // The number is the mode in decimal (0600 gives "kept384") and merely keeps the names
        // apart.
        const fs::path target = dir.file("kept" + std::to_string(mode));
        write_text(target, "old");
        // Set with chmod because a mode given at creation would be reduced by the umask.
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        ASSERT_TRUE(write_text_atomically(target, "new").ok()) << std::oct << mode;
        EXPECT_EQ(mode_of(target), mode) << std::oct << mode;
        EXPECT_EQ(read_text(target), "new");
    }
    // The umask can be read only by setting it, so a value is put in and the old one restored at
    // once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const fs::path fresh = dir.file("fresh");
    ASSERT_TRUE(write_text_atomically(fresh, "new").ok());
    // With a umask of 022 this is 0644, what a plainly created file would get.
    EXPECT_EQ(mode_of(fresh), mode_t(0666 & ~mask));
}

TEST(AtomicFile, TheReplacedFileKeepsItsOwnerWherePermitted) {
    if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process may give a file away";
    TempDir dir;
    const fs::path target = dir.file("owned");
    write_text(target, "old");
    // The ids need not belong to any account; they only have to differ from those of the running
    // process.
    ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
    ASSERT_TRUE(write_text_atomically(target, "new").ok());
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

// The save has to go to the file at the end of the links. Renaming over the link itself would turn
// it into a regular file and leave the real document with its old content.
TEST(AtomicFile, ALinkedTargetKeepsItsLinkAndTheFileItNamesIsReplaced) {
    TempDir dir;
    fs::create_directories(dir.file("real"));
    const fs::path real = dir.file("real/doc.png");
    write_text(real, "old");
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    // A relative link, and a link to that link.
    fs::create_symlink("real/doc.png", dir.file("link.png"));
    // This link holds a full path while the first is relative, so resolving must handle both,
    // taking a relative one from the folder of the link.
    fs::create_symlink(dir.file("link.png"), dir.file("link2.png"));
    for (const char* via : {"link.png", "link2.png"}) {
        const std::string text = std::string("through ") + via;
        ASSERT_TRUE(write_text_atomically(dir.file(via), text).ok()) << via;
        EXPECT_TRUE(fs::is_symlink(dir.file(via))) << via;
        EXPECT_EQ(read_text(real), text) << via;
        EXPECT_EQ(mode_of(real), mode_t(0600)) << via;
        EXPECT_TRUE(hidden_temporary_files(dir.path()).empty()) << via;
        // Both folders are checked, since a temporary file could be left beside the link as well
        // as beside the real file.
        EXPECT_TRUE(hidden_temporary_files(dir.file("real")).empty()) << via;
    }
    // Resolving goes on to the last file, not just one link further.
    EXPECT_EQ(resolve_save_target(dir.file("link2.png")).value(), dir.file("real/doc.png"));

    // A link to a file that does not exist yet creates that file.
    fs::create_symlink("real/new.png", dir.file("dangling.png"));
    ASSERT_TRUE(write_text_atomically(dir.file("dangling.png"), "created").ok());
    EXPECT_EQ(read_text(dir.file("real/new.png")), "created");
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling.png")));

    // A loop of links is an error, and nothing is created.
    fs::create_symlink("loop-b", dir.file("loop-a"));
    // The two links name each other, so following them has no end and resolving must give up with
    // an error.
    fs::create_symlink("loop-a", dir.file("loop-b"));
    const Status loop = write_text_atomically(dir.file("loop-a"), "x");
    ASSERT_FALSE(loop.ok());
    EXPECT_EQ(loop.error().kind(), CoreError::Kind::Io);
    EXPECT_TRUE(hidden_temporary_files(dir.path()).empty());
}

TEST(AtomicFile, APipeOrDeviceIsNeverReplaced) {
    TempDir dir;
    const fs::path fifo = dir.file("pipe.png");
    // Opening a pipe in the ordinary way waits for its other end, so a save that opened it before
    // checking its type could hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Status s = write_text_atomically(fifo, "x");
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().text().find("not a regular file"), std::string::npos) << s.error().text();
    struct stat st {};
    // lstat looks at the name itself and shows that the pipe is still there and was not replaced
    // by a regular file.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // A link to a device: the device is neither written nor replaced.
    fs::create_symlink("/dev/null", dir.file("null.png"));
    // A write to /dev/null would succeed and lose the content, so the save has to refuse instead
    // of reporting success.
    EXPECT_FALSE(write_text_atomically(dir.file("null.png"), "x").ok());
    EXPECT_TRUE(fs::is_symlink(dir.file("null.png")));
    EXPECT_TRUE(hidden_temporary_files(dir.path()).empty());
}

// The planted tokens lead the writer to a locked file, then to a link, then to a free name. It has
// to pass over the first two without touching what they hold or point to.
TEST(AtomicFile, ATakenNameIsSkippedAndNeverWrittenThrough) {
    TempDir dir;
    const fs::path target = dir.file("out.png");
    const fs::path victim = dir.file("victim");
    write_text(victim, "keep");
    // A regular file at the first name that a running save holds, and a link at the second.
    const fs::path taken = dir.file(atomic_temp_name("out.png", "taken111"));
    write_text(taken, "someone else's");
    const int holder = ::open(taken.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // flock belongs to the open file description, so this lock conflicts with another open of the
    // same file even within this process. That lets the test play the part of a second program.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // Creating a file through this link would overwrite the victim, so the name must be claimed in
    // a way that refuses existing links.
    fs::create_symlink(victim, dir.file(atomic_temp_name("out.png", "linked11")));
    AtomicWriterOptions options;
    // The order matters: both planted names have to be tried before the free one.
    options.next_token = tokens({"taken111", "linked11", "mine1111"});
    ASSERT_TRUE(write_text_atomically(target, "mine", options).ok());
    EXPECT_EQ(read_text(target), "mine");
    EXPECT_EQ(read_text(victim), "keep");
    EXPECT_EQ(read_text(taken), "someone else's");
    // The held file is the one name left in the list; the link, which nobody holds, is not among
    // them.
    EXPECT_EQ(hidden_temporary_files(dir.path()), std::vector<std::string>{taken.filename().string()});
    ::close(holder);
}

TEST(AtomicFile, LeftoversOfWritersThatDiedGoAndLiveOnesStay) {
    TempDir dir;
    const fs::path target = dir.file("doc.orvane");
    write_text(target, "old");
    // Plants a half-written temporary file whose access and modification times lie age_seconds in
    // the past, so that age can be tested without waiting.
    auto planted = [&](const std::string& token, int age_seconds) {
        const fs::path p = dir.file(atomic_temp_name("doc.orvane", token));
        write_text(p, "half");
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - age_seconds;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        EXPECT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
        return p;
    };
    // A minute past the age limit, so that slow running does not bring it near the boundary.
    const fs::path dead = planted("dead1111", kAtomicLeftoverAgeSeconds + 60);
    const fs::path fresh = planted("fresh111", 0);
    // As old as the dead one and different only in being locked, which shows that the lock alone
    // protects it.
    const fs::path held = planted("held1111", kAtomicLeftoverAgeSeconds + 60);
    const int holder = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);  // as a live writer holds its file
    // The earlier fixed name carries no token. This one is freshly written and nobody locks it, so
    // its youth is what keeps it.
    write_text(dir.file(".doc.orvane.tmp"), "legacy");
    ::utimensat(AT_FDCWD, dir.file(".doc.orvane.tmp").c_str(), nullptr, 0);

    ASSERT_TRUE(write_text_atomically(target, "new").ok());
    EXPECT_FALSE(fs::exists(dead));
    // A writer holds its file from its creation: one that nobody holds is left over
    // however young it is; only the fixed name of earlier versions must be old too.
    EXPECT_FALSE(fs::exists(fresh));
    // Neither its age nor the finished save removes a file that another writer holds.
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(dir.file(".doc.orvane.tmp")));
    EXPECT_EQ(read_text(target), "new");
    ::close(holder);
}

// The folder is scanned for leftovers while the content is written; a save that is given
// up has still finished the scan (and kept the old target) when discard returns.
TEST(AtomicFile, ADiscardedSaveHasRemovedLeftoversAndKeptTheTarget) {
    TempDir dir;
    const fs::path target = dir.file("doc.orvane");
    write_text(target, "old");
    const fs::path dead = dir.file(atomic_temp_name("doc.orvane", "dead2222"));
    write_text(dead, "half");
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - kAtomicLeftoverAgeSeconds - 60;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, dead.c_str(), times, 0), 0);
    // The scan for leftovers belongs to the writer begun here, so even a save without a commit
    // clears them.
    auto writer = AtomicFileWriter::begin(target);
    ASSERT_TRUE(writer.ok());
    ASSERT_TRUE(writer->write(std::vector<uint8_t>{'n', 'e', 'w'}).ok());
    // The checks follow directly, with no waiting: by the time discard returns, the scan and the
    // removal of its own temporary file must be done.
    writer->discard();
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_EQ(read_text(target), "old");
    EXPECT_TRUE(hidden_temporary_files(dir.path()).empty());
}

// Content written in many pieces across several write-back hand-overs arrives whole.
TEST(AtomicFile, ALargeFileWrittenInPiecesArrivesWhole) {
    TempDir dir;
    const fs::path target = dir.file("large.bin");
    auto writer = AtomicFileWriter::begin(target);
    ASSERT_TRUE(writer.ok());
    std::string expected;
    for (uint32_t piece = 0; piece < 300; ++piece) {
        // The sizes are odd-looking on purpose of the check: from 70001 bytes up by 13 each time,
        // pieces do not line up with round block sizes.
        std::vector<uint8_t> bytes(size_t(70001) + piece * 13);
        // The bytes depend on both the place and the piece, so a lost, repeated or swapped piece
        // shows in the comparison.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t((i * 31 + piece * 7) >> 3);
        expected.append(bytes.begin(), bytes.end());
        ASSERT_TRUE(writer->write(bytes).ok());
    }
    ASSERT_TRUE(writer->commit().ok());
    // The pieces add up to 21583350 bytes, just over 20 MiB (20971520). The check keeps the test
    // large if someone changes the sizes.
    EXPECT_GT(expected.size(), size_t(20) << 20);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both contents, more than 20
    // MiB each.
    EXPECT_TRUE(read_text(target) == expected);
}

// A large file has its earlier parts flushed while it is written; a failure of such a
// flush is the only report the system gives of it, so commit fails with it, the old file
// stays and no temporary file is left.
TEST(AtomicFile, AFailedFlushOfAnEarlierPartFailsTheCommit) {
    struct Case {
        const char* name;
        // An errno value, with 0 for success, as flush_part returns it.
        int flush_result;
    };
    for (const Case& c : {Case{"flushed", 0}, Case{"failed", EIO}}) {
        TempDir dir;
        const fs::path target = dir.file("parts.bin");
        write_text(target, "old");
        // Atomic because flushes may run on another thread than the writes. Declared before the
        // writer, so it outlives the callback that refers to it.
        std::atomic<int> flushes{0};
        AtomicWriterOptions options;
        options.flush_part = [&](int fd) {
            ++flushes;
            // The good case does the real flush, so only the failing case replaces what the system
            // would report.
            return c.flush_result != 0 ? c.flush_result : flush_file_data(fd);
        };
        auto writer = AtomicFileWriter::begin(target, std::move(options));
        ASSERT_TRUE(writer.ok()) << c.name;
        std::string expected;
        for (uint32_t piece = 0; piece < 40; ++piece) {
            std::vector<uint8_t> bytes(size_t(1) << 20, uint8_t(piece * 3 + 1));
            expected.append(bytes.begin(), bytes.end());
            // Writes succeed in the failing case too: the test expects the flush error at commit
            // and not from a write.
            ASSERT_TRUE(writer->write(bytes).ok()) << c.name;
        }
        const Status committed = writer->commit();
        // Guards the test itself: without at least one flush of an earlier part, the failing case
        // would prove nothing. The 40 MiB written here are enough to cause one.
        EXPECT_GE(flushes.load(), 1) << c.name;
        EXPECT_TRUE(hidden_temporary_files(dir.path()).empty()) << c.name;
        if (c.flush_result == 0) {
            EXPECT_TRUE(committed.ok()) << c.name;
            EXPECT_TRUE(read_text(target) == expected) << c.name;
        } else {
            ASSERT_FALSE(committed.ok()) << c.name;
            EXPECT_EQ(committed.error().kind(), CoreError::Kind::Io) << c.name;
            // EIO is 5 on Linux, so the error given by the callback must arrive unchanged in the
            // message.
            EXPECT_NE(committed.error().text().find("os error 5"), std::string::npos) << committed.error().text();
            EXPECT_EQ(read_text(target), "old") << c.name;
        }
    }
}

// A save given up while a part is being flushed keeps its file open until that flush
// has ended, then removes it.
TEST(AtomicFile, ADiscardWaitsForTheFlushInProgress) {
    TempDir dir;
    const fs::path target = dir.file("slow.bin");
    write_text(target, "old");
    std::atomic<int> open_during_flush{0}, flushes{0};
    AtomicWriterOptions options;
    options.flush_part = [&](int fd) {
        ++flushes;
        // Keeps the flush running long enough for discard to be called in the middle of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        // fcntl gives -1 for a closed descriptor, so this counts flushes whose file was still open
        // at their end.
        if (::fcntl(fd, F_GETFD) != -1) ++open_during_flush;
        return 0;
    };
    auto writer = AtomicFileWriter::begin(target, std::move(options));
    ASSERT_TRUE(writer.ok());
    // 17 MiB in one write is enough to start one flush, and the count below expects exactly one.
    ASSERT_TRUE(writer->write(std::vector<uint8_t>(size_t(17) << 20, 7)).ok());
    writer->discard();
    EXPECT_EQ(flushes.load(), 1);
    // A discard that did not wait would close the file during the sleep, or return before the
    // callback had counted.
    EXPECT_EQ(open_during_flush.load(), 1);
    EXPECT_EQ(read_text(target), "old");
    EXPECT_TRUE(hidden_temporary_files(dir.path()).empty());
}

// Gathered writes of more pieces than one system call takes, empty ones among them, and
// large ones the system may write in part.
TEST(AtomicFile, GatheredPiecesArriveWholeAndInOrder) {
    TempDir dir;
    const fs::path target = dir.file("gathered.bin");
    auto writer = AtomicFileWriter::begin(target);
    ASSERT_TRUE(writer.ok());
    std::vector<std::vector<uint8_t>> pieces;
    for (uint32_t i = 0; i < 150; ++i) {
        // Piece 1 has 98 bytes, piece 3 is empty, and pieces 0, 50 and 100 have 3 MiB each, so
        // tiny, empty and large pieces stand side by side in one call.
        std::vector<uint8_t> bytes(i % 7 == 3 ? 0 : i % 50 == 0 ? size_t(3) << 20 : size_t(1 + i * 97));
        for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = uint8_t(k * 13 + i);
        pieces.push_back(std::move(bytes));
    }
    std::string expected;
    // The second round must append after the first, which also shows that a gathered write leaves
    // the writer ready for more.
    for (int round = 0; round < 2; ++round) {
        // The spans only view the pieces, so pieces must stay alive and unchanged until the call
        // returns.
        std::vector<std::span<const uint8_t>> spans(pieces.begin(), pieces.end());
        ASSERT_TRUE(writer->write_gathered(spans).ok());
        for (const auto& p : pieces) expected.append(p.begin(), p.end());
    }
    ASSERT_TRUE(writer->commit().ok());
    EXPECT_TRUE(read_text(target) == expected);
}

// The first save is left open while a second one starts on another thread. The second has to wait
// for the commit and then replace the result, so the later content wins.
TEST(AtomicFile, ASecondSaveWaitsForTheFirstAndThenReplacesIt) {
    TempDir dir;
    const fs::path target = dir.file("shared.png");
    write_text(target, "old");
    auto first = AtomicFileWriter::begin(target);
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(first->write(std::vector<uint8_t>{'o', 'n', 'e'}).ok());

    std::atomic<bool> second_done{false};
    // A plain variable is enough: it is read after join, which orders the thread's write before
    // the read.
    Status second_status;
    std::thread second([&] {
        second_status = write_text_atomically(target, "two");
        second_done = true;
    });
    // Gives the second save time to reach its wait. If the thread starts late, the check below
    // proves less but does not fail wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(second_done.load());  // it waits while the first is being written
    // The first save's content is in its temporary file at this point, so readers still see the
    // old target.
    EXPECT_EQ(read_text(target), "old");
    ASSERT_TRUE(first->commit().ok());
    second.join();
    ASSERT_TRUE(second_status.ok()) << second_status.error().fmt();
    EXPECT_EQ(read_text(target), "two");
    EXPECT_TRUE(hidden_temporary_files(dir.path()).empty());
}

TEST(AtomicFile, ASaveThatCannotWaitLongEnoughFailsClearly) {
    TempDir dir;
    // Runs with and without an existing target, because saves have to exclude each other even when
    // there is no old file yet.
    for (bool exists : {true, false}) {
        const fs::path target = dir.file(exists ? "busy.png" : "new.png");
        if (exists) write_text(target, "old");
        auto first = AtomicFileWriter::begin(target);
        ASSERT_TRUE(first.ok());
        AtomicWriterOptions impatient;
        // The limit is cut to a tenth of a second so that the refusal comes quickly; the first
        // save stays open well past it.
        impatient.lock_wait_ms = 100;
        const Status s = write_text_atomically(target, "two", impatient);
        ASSERT_FALSE(s.ok()) << exists;
        EXPECT_EQ(s.error().fmt(), "I/O error: another save of " + target.filename().string() + " is still running")
            << exists;
        // The refused save must not have disturbed the running one, which goes on writing and
        // commits as usual.
        ASSERT_TRUE(first->write(std::vector<uint8_t>{'o', 'n', 'e'}).ok());
        ASSERT_TRUE(first->commit().ok());
        EXPECT_EQ(read_text(target), "one") << exists;
        EXPECT_TRUE(hidden_temporary_files(dir.path()).empty()) << exists;
    }
}

// Eight threads save different content to one target. Each of them must succeed, and the file must
// be exactly one thread's content, with no mixture and nothing cut short.
TEST(AtomicFile, ManySavesOfOneTargetAtOnceLeaveOneWholeResult) {
    TempDir dir;
    for (bool exists : {true, false}) {
        const fs::path target = dir.file(exists ? "many.txt" : "created.txt");
        if (exists) write_text(target, "old");
        std::vector<std::thread> writers;
        // Sized before the threads start, so each writes its own element and the vector does not
        // move under them.
        std::vector<Status> results(8);
        const std::string body(64 << 10, '.');
        for (size_t i = 0; i < results.size(); ++i)
            writers.emplace_back([&, i] { results[i] = write_text_atomically(target, std::to_string(i) + body); });
        for (auto& t : writers) t.join();
        for (const Status& s : results) EXPECT_TRUE(s.ok()) << s.error().fmt();
        const std::string result = read_text(target);
        // One digit, as the thread numbers run from 0 to 7, plus 65536 dots gives 65537 bytes.
        ASSERT_EQ(result.size(), body.size() + 1) << exists;
        // The first character is left out because any of the threads may have been the last to
        // commit.
        EXPECT_EQ(result.substr(1), body);
        EXPECT_TRUE(hidden_temporary_files(dir.path()).empty()) << exists;
    }
}

}  // namespace
}  // namespace orvane
