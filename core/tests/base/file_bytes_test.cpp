// Whole-file reads take regular files only, never wait on a pipe and stop at their limit.
#include <gtest/gtest.h>

#include <chrono>

#include "base/file_bytes.h"
#include "support/fifo_watchdog.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

using namespace std::chrono;

// Opening a pipe that has no writer normally blocks, and /dev/zero never ends, so both must be
// refused before any read to the end. Links are judged by what they point to. A folder and a
// missing file keep the system's own reason and number.
TEST(FileBytes, OnlyRegularFilesAreReadAndNoneIsWaitedOn) {
    test::TempDir dir;
    test::FifoWatchdog fifos({dir.file("pipe")});
    std::filesystem::create_directory(dir.file("folder"));
    std::filesystem::create_symlink("/dev/zero", dir.file("zero"));
    std::filesystem::create_symlink(dir.file("pipe"), dir.file("link-to-pipe"));
    struct Case {
        const char* name;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"pipe", "I/O error: not a regular file (a pipe, device or socket cannot be opened)"},
        {"link-to-pipe", "I/O error: not a regular file (a pipe, device or socket cannot be opened)"},
        {"zero", "I/O error: not a regular file (a pipe, device or socket cannot be opened)"},
        {"folder", "I/O error: Is a directory (os error 21)"},
        {"missing", "I/O error: No such file or directory (os error 2)"},
    };
    for (const Case& c : cases) {
        const auto start = steady_clock::now();
        auto bytes = read_whole_file(dir.file(c.name));
        // The time is checked before the result, so a call that waited is reported even when its
        // error text is right.
        EXPECT_LT(steady_clock::now() - start, milliseconds(500)) << c.name;
        ASSERT_FALSE(bytes.ok()) << c.name;
        EXPECT_EQ(bytes.error().fmt(), c.error) << c.name;
    }
}

// The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9. An empty file is a
// success with no bytes, not an error.
TEST(FileBytes, AFileIsReadWholeUpToItsLimit) {
    test::TempDir dir;
    test::write_text(dir.file("ten"), "0123456789");
    test::write_text(dir.file("empty"), "");
    EXPECT_EQ(read_whole_file(dir.file("ten")).value(), (std::vector<uint8_t>{'0', '1', '2', '3', '4', '5', '6', '7',
                                                                              '8', '9'}));
    EXPECT_TRUE(read_whole_file(dir.file("empty")).value().empty());
    EXPECT_EQ(read_whole_file(dir.file("ten"), 10).value().size(), 10u);
    auto over = read_whole_file(dir.file("ten"), 9);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().fmt(), "I/O error: the file is too large to open");
    // A file whose size the system does not report still stops at the limit.
    EXPECT_FALSE(read_whole_file("/proc/self/maps", 16).ok());
    // Files under /proc report a size of zero, so a reader that relied on the size would return
    // nothing here.
    EXPECT_FALSE(read_whole_file("/proc/self/maps").value().empty());
}

}  // namespace
}  // namespace orvane
