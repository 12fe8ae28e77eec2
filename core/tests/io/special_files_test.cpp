// Opening what is not a regular file: a named pipe, a device, a folder. Every reader,
// whether it finds its format by extension or by content, refuses at once.
#include <gtest/gtest.h>


#include "io/native/native_package.h"
#include "model/document_open.h"
#include "support/fifo_watchdog.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

TEST(SpecialFiles, APipeDeviceOrFolderIsRefusedAtOnceWhateverItsExtension) {
    test::TempDir dir;
    const std::vector<std::string> pipes = {"pipe.png", "pipe.orvane", "pipe.dng", "pipe.jpg", "pipe"};
    std::vector<std::filesystem::path> paths;
    for (const auto& p : pipes) paths.push_back(dir.file(p));
    test::FifoWatchdog watchdog(paths);
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.png"));
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.orvane"));
    std::filesystem::create_directory(dir.file("folder.png"));
    std::filesystem::create_directory(dir.file("folder.orvane"));

    std::vector<std::string> names = pipes;
    for (const char* n : {"zero.png", "zero.orvane", "folder.png", "folder.orvane"}) names.push_back(n);
    for (const std::string& name : names) {
        auto opened = open_document_file(dir.file(name));
        EXPECT_FALSE(watchdog.rescued()) << name << " was waited on";
        ASSERT_FALSE(opened.ok()) << name;
        EXPECT_EQ(opened.error().kind(), CoreError::Kind::Io) << name << ": " << opened.error().fmt();
        const std::string expected = name.starts_with("folder") ? "Is a directory" : "not a regular file";
        EXPECT_NE(opened.error().text().find(expected), std::string::npos) << name << ": " << opened.error().fmt();
    }
    EXPECT_FALSE(read_native_thumbnail(dir.file("pipe.orvane")).ok());
}

}  // namespace
}  // namespace orvane
