// From the fetched package to a verified folder: the ZIP rules, the limits, the top folder
// lifted, the release marker, and the folder itself kept private.
#include "update/update_package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "package_fixture.h"
#include "support/case_name.h"
#include "support/peer_required.h"
#include "support/temp_folder.h"
#include "update/update_server.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::ZipEntry;

// The literal is split after \x7f because a hex escape takes every hex digit that follows, and the
// E of ELF is one. The marker has to be in the bytes, or unpacking refuses the program as a
// development build.
const std::string kProgram = "\x7f" "ELF program " + test::release_marker() + " rest";

// Appending with += extends the last name, giving "Orvane-update-891.flat" beside the folder. The
// / operator would name something inside it instead.
fs::path flat_of(const fs::path& folder) {
    fs::path flat = folder;
    flat += ".flat";
    return flat;
}

// lstat looks at a link itself, not at its target. The mask drops the file type but keeps the
// set-user and set-group bits, so a stray one shows up in a comparison. A failed call returns a
// value with bits outside the mask, which no real mode can equal.
uint32_t mode_of(const fs::path& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 ? uint32_t(st.st_mode & 07777) : 0xFFFFFFFFu;
}

class UpdatePackage : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. The folder is only named, not made,
    // because unpacking has to create it; tests that need something in its place put it there
    // themselves.
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::python_imports("zipfile", "python3"));
        ASSERT_TRUE(dir_.ok());
        folder_ = dir_.file("Orvane-update-891");
    }
    // Unpacks a package of `entries` described with `files`; the folder's fate is the test's.
    Result<DownloadedUpdate> unpack(const std::vector<ZipEntry>& entries,
                                    const std::vector<std::pair<std::string, std::string>>& files,
                                    const UnpackLimits& limits = {}) {
        // The entries are what the archive holds, and the files are what the manifest claims.
        // Keeping them apart lets a test make the two disagree while the package's own size and
        // digest still match.
        const std::vector<uint8_t> package = test::make_zip(dir_.path(), entries);
        return unpack_update_package(package, test::asset_for(package, files), folder_, limits);
    }
    // A failed unpacking must leave neither folder behind. Tests where something foreign stands in
    // the way can't use this helper, because there the obstacle has to stay. The ASSERT ends only
    // this helper, not the test that called it.
    void expect_failure(const Result<DownloadedUpdate>& r, const std::string& text) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().text(), text);
        // symlink_status sees a link whose target is gone, which a plain exists would report as
        // absent.
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder_))) << "the download folder stays behind";
        EXPECT_FALSE(fs::exists(fs::symlink_status(flat_of(folder_)))) << "the flattening folder stays behind";
    }

    test::TempDir dir_{"orvane-package"};
    fs::path folder_;
};

struct UnsafeCase {
    std::string what;
    std::string name;
};

// WithParamInterface adds the parameter without a second Test base; TestWithParam would bring one
// in beside the fixture's.
class UnsafeEntryName : public UpdatePackage, public ::testing::WithParamInterface<UnsafeCase> {};

// The message repeats the name exactly as the archive stores it, backslashes included. A good
// program comes first in the package, so the bad name alone causes the refusal.
TEST_P(UnsafeEntryName, IsRefusedAsStored) {
    const auto r = unpack({{"orvane", kProgram}, {GetParam().name, "x"}}, {{"orvane", kProgram}});
    expect_failure(r, "zip: unsafe name " + GetParam().name);
    // The test's folder is the parent of the download folder, so this is where "../x" would have
    // landed.
    EXPECT_FALSE(fs::exists(dir_.file("x")));
}

// The names either climb above the download folder or start from a root, a drive or a share. Depth
// is what counts: "a/../../x" goes down one level and up two, which ends outside. A backslash
// separates parts just as a slash does.
INSTANTIATE_TEST_SUITE_P(Cases, UnsafeEntryName,
                         ::testing::Values(UnsafeCase{"parent", "../x"}, UnsafeCase{"parent by backslash", "..\\x"},
                                           UnsafeCase{"deeper parent", "a/../../x"},
                                           UnsafeCase{"mixed separators", "a\\..\\..\\x"},
                                           UnsafeCase{"rooted", "/x"}, UnsafeCase{"rooted by backslash", "\\x"},
                                           UnsafeCase{"drive", "C:x"}, UnsafeCase{"share", "//host/share/x"}),
                         test::NameFromWhat{});

TEST_F(UpdatePackage, KeepsAParentThatUndoesAFolderAndSkipsFolderEntries) {
    // A "../" entry is harmless here because it names a folder, and folder entries are passed
    // over. "a/../b" goes down and back up without leaving the folder, so it is written as "b",
    // and "./c" as "c".
    const auto r = unpack({{"../", ""}, {"a/", ""}, {"a/../b", "bee"}, {"./c", "sea"}, {"orvane", kProgram}},
                          {{"orvane", kProgram}, {"b", "bee"}, {"c", "sea"}});
    ASSERT_TRUE(r.ok()) << r.error().text();
    EXPECT_EQ(r->folder, folder_);
    // The list follows the order of the description; in the archive the program comes last.
    EXPECT_EQ(r->files, (std::vector<std::string>{"orvane", "b", "c"}));
    EXPECT_EQ(test::read_text(folder_ / "b"), "bee");
    EXPECT_FALSE(fs::exists(folder_ / "a")) << "no folder is made for a folder entry";
}

TEST_F(UpdatePackage, AcceptsAThousandEntriesAndRefusesOneMore) {
    std::vector<ZipEntry> entries = {{"lib/", ""}, {"orvane", kProgram}};
    // One folder entry, the program and 998 empty files, lib/f0 to lib/f997, make 1000. Folder
    // entries count towards the limit although nothing is written for them.
    for (int i = 0; entries.size() < 1000; ++i) entries.push_back({"lib/f" + std::to_string(i), ""});
    // Only the program is described, so files that the description does not list do not stop an
    // unpacking.
    const auto accepted = unpack(entries, {{"orvane", kProgram}});
    ASSERT_TRUE(accepted.ok()) << accepted.error().text();
    entries.push_back({"lib/one-more", ""});
    // The folder from the accepted run is still there at this point. The check that it is gone
    // afterwards therefore covers the earlier contents as well.
    expect_failure(unpack(entries, {{"orvane", kProgram}}), "zip: too many files");
}

// The byte budget is the product's 512 MiB; a small one stands in for it here.
TEST_F(UpdatePackage, AcceptsTheBudgetExactlyAndRefusesOneByteMore) {
    // The first limit is the number of entries, the second the total of unpacked bytes. Besides
    // the program there is room for 100 bytes: 60 + 40 fits exactly, and 60 + 41 is one too many.
    // The budget is thus a sum over all files, not a limit for each.
    const UnpackLimits limits{1000, kProgram.size() + 100};
    const std::string hundred(100, 'z');
    const auto exact = unpack({{"orvane", kProgram}, {"a", hundred.substr(0, 60)}, {"b", hundred.substr(0, 40)}},
                              {{"orvane", kProgram}}, limits);
    ASSERT_TRUE(exact.ok()) << exact.error().text();
    // Here the files lie under a top folder, so the check for a leftover flattening folder applies
    // to a package that would have been lifted.
    expect_failure(unpack({{"Orvane/orvane", kProgram}, {"Orvane/a", hundred.substr(0, 60)}, {"Orvane/b", hundred.substr(0, 41)}},
                          {{"orvane", kProgram}}, limits),
                   "zip: unpacks too large");
}

// The description names the files as they are after lifting, without "Orvane/". A package whose
// files all share that folder is therefore checked against the lifted layout.
TEST_F(UpdatePackage, LiftsTheTopFolderWhenEveryFileIsUnderIt) {
    const auto r = unpack({{"Orvane/", ""}, {"Orvane/orvane", kProgram}, {"Orvane/lib/libraw.so", "raw"}},
                          {{"orvane", kProgram}, {"lib/libraw.so", "raw"}});
    ASSERT_TRUE(r.ok()) << r.error().text();
    EXPECT_EQ(test::read_text(folder_ / "lib/libraw.so"), "raw");
    EXPECT_FALSE(fs::exists(folder_ / "Orvane"));
    EXPECT_FALSE(fs::exists(flat_of(folder_)));
    // The lifted folder must be as private as one that was unpacked directly.
    EXPECT_EQ(mode_of(folder_), 0700u);
}

TEST_F(UpdatePackage, KeepsTheLayoutWhenOneFileIsOutsideTheTopFolder) {
    // The program lies outside "Orvane/", so nothing is lifted and the description has to give the
    // library with its folder.
    const auto r = unpack({{"Orvane/lib.so", "lib"}, {"orvane", kProgram}}, {{"orvane", kProgram}, {"Orvane/lib.so", "lib"}});
    ASSERT_TRUE(r.ok()) << r.error().text();
    EXPECT_EQ(test::read_text(folder_ / "Orvane/lib.so"), "lib");
    // Case counts: "orvane/" is not the top folder.
    const auto lower = unpack({{"orvane/orvane", kProgram}}, {{"orvane/orvane", kProgram}});
    // Nothing is lifted, so the program stays one level down. The description matches the archive,
    // yet the program has to be at the top.
    expect_failure(lower, "the update has no orvane");
}

TEST_F(UpdatePackage, RefusesAProgramWithoutTheReleaseMarker) {
    // The description is made from these same bytes, so size and digests agree and only the
    // missing marker is left to refuse.
    const std::string development = "\x7f" "ELF development build";
    expect_failure(unpack({{"orvane", development}}, {{"orvane", development}}), "the download is a development build");
}

TEST_F(UpdatePackage, RefusesAPackageWhoseDescriptionHasNoProgram) {
    // The program is in the archive, but the description knows it under another name. Being
    // unpacked is not enough: the program must also be among the described files.
    expect_failure(unpack({{"orvane", kProgram}}, {{"Orvane.exe", kProgram}}), "the update has no orvane");
}

TEST_F(UpdatePackage, ReportsTheVerificationWithItsPlainText) {
    // The library is described but not in the archive. This is noticed after the files are
    // written, so the folder has to be removed again.
    expect_failure(unpack({{"orvane", kProgram}}, {{"orvane", kProgram}, {"lib/a.so", "a"}}),
                   "invalid file format: update: lib/a.so is missing");
}

TEST_F(UpdatePackage, RefusesBytesThatAreNotThePackageWithoutWritingAnything) {
    const std::vector<uint8_t> package = test::make_zip(dir_.path(), {{"orvane", kProgram}});
    Asset asset = test::asset_for(package, {{"orvane", kProgram}});
    // The digest still fits the bytes; a size that is off by one is enough to refuse them.
    asset.size += 1;
    const auto r = unpack_update_package(package, asset, folder_);
    expect_failure(r, "the download's size or SHA-256 does not match");
}

TEST_F(UpdatePackage, ReportsTheZipReadersOwnText) {
    const std::string junk = "PK not really a zip archive";
    // The asset is made from the junk itself, so size and digest match and the bytes get as far as
    // the ZIP reader. Otherwise the mismatch would be reported first.
    const std::vector<uint8_t> bytes(junk.begin(), junk.end());
    const auto r = unpack_update_package(bytes, test::asset_for(bytes, {{"orvane", kProgram}}), folder_);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text(), "zip: Not a zip archive");
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(UpdatePackage, ReportsAnEncryptedEntryWithTheReadersText) {
    // Python's zipfile module cannot write encrypted entries, so the zip tool makes this package.
    ORVANE_REQUIRE_PEER(test::tool_present("zip", "zip"));
    test::write_text(dir_.file("orvane"), kProgram);
    // The -j option drops the folders from the stored name, so the entry is plain "orvane", as the
    // description expects. The encryption is then the only thing wrong with the package.
    const test::ToolRun zipped = test::run_tool({"zip", "-q", "-j", "-P", "secret", dir_.file("enc.zip").string(),
                                                 dir_.file("orvane").string()});
    ASSERT_EQ(zipped.exit_code, 0) << zipped.err;
    const std::vector<uint8_t> package = test::read_bytes(dir_.file("enc.zip"));
    const auto r = unpack_update_package(package, test::asset_for(package, {{"orvane", kProgram}}), folder_);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text(), "zip: No password provided");
    EXPECT_FALSE(fs::exists(folder_));
}

// An outside tool reads the files back from the disk, so a digest error shared by the fixture and
// the unpacking code could not hide itself.
TEST_F(UpdatePackage, WrittenFilesHaveTheDigestsSha256sumGives) {
    ORVANE_REQUIRE_PEER(test::tool_present("sha256sum", "coreutils"));
    std::string big(300000, '\0');
    // The cast keeps the low eight bits, so the bytes vary along the file: for i = 1, 7919 >> 3 is
    // 989 and the byte is 0xDD. A lost or swapped block would change the digest. The empty file
    // covers the other end, a file with no data.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char((i * 7919) >> 3);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"orvane", kProgram}, {"lib/big.bin", big}, {"share/empty", ""}};
    const auto r = unpack({{"orvane", kProgram}, {"lib/big.bin", big}, {"share/empty", ""}}, files);
    ASSERT_TRUE(r.ok()) << r.error().text();
    // The helper does not hand back its package, so it is built again for asset_for. Only the
    // digests of the files are used below.
    const std::vector<uint8_t> package = test::make_zip(dir_.path(), {{"orvane", kProgram}, {"lib/big.bin", big}, {"share/empty", ""}});
    const Asset asset = test::asset_for(package, files);
    for (const auto& [name, digest] : asset.files) {
        const test::ToolRun sum = test::run_tool({"sha256sum", "-b", (folder_ / name).string()});
        ASSERT_EQ(sum.exit_code, 0) << sum.err;
        // sha256sum prints the digest as 64 hex digits before the file name.
        EXPECT_EQ(sum.out.substr(0, 64), digest) << name;
    }
}

// The download folder lies in the shared temporary folder: it is made anew and private,
// and what the archive records about modes or links never reaches the disk.
TEST_F(UpdatePackage, MakesPlainFilesWhateverModesTheArchiveRecords) {
    // The modes hold the file type as well: 0100000 is a regular file and 0120000 a symbolic link.
    // 0104777 adds the set-user bit, and 0106755 both the set-user and set-group bits. The entry
    // recorded as a link carries its target as contents.
    const auto r = unpack({{"orvane", kProgram, 0104777}, {"link", "/etc/passwd", 0120777},
                           {"tool", "t", 0106755}, {"lib/a.so", "a", 0100777}},
                          {{"orvane", kProgram}, {"link", "/etc/passwd"}, {"tool", "t"}, {"lib/a.so", "a"}});
    ASSERT_TRUE(r.ok()) << r.error().text();
    EXPECT_EQ(mode_of(folder_), 0700u);
    // The program is the one file here that becomes executable. "tool" does not, although the
    // archive records it as 0755.
    EXPECT_EQ(mode_of(folder_ / "orvane"), 0755u);
    EXPECT_EQ(mode_of(folder_ / "tool"), 0644u);
    EXPECT_EQ(mode_of(folder_ / "lib/a.so"), 0644u);
    // symlink_status does not follow links, so a real link to an existing regular file would fail
    // here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder_ / "link")));
    EXPECT_EQ(test::read_text(folder_ / "link"), "/etc/passwd");
}

TEST_F(UpdatePackage, ReplacesAnEarlierFolderOfOurOwn) {
    // The stale file and the wider mode set below must both be gone afterwards. Writing into the
    // existing folder would keep the first, and reusing it would risk the second.
    fs::create_directories(folder_ / "old");
    test::write_text(folder_ / "old/stale", "stale");
    ::chmod(folder_.c_str(), 0755);
    const auto r = unpack({{"orvane", kProgram}}, {{"orvane", kProgram}});
    ASSERT_TRUE(r.ok()) << r.error().text();
    EXPECT_FALSE(fs::exists(folder_ / "old"));
    EXPECT_EQ(mode_of(folder_), 0700u);
}

TEST_F(UpdatePackage, RefusesALinkWhereTheFolderBelongsAndLeavesItAlone) {
    fs::create_directory(dir_.file("elsewhere"));
    test::write_text(dir_.file("elsewhere") / "keep", "keep");
    // Following this link would put the package into "elsewhere". The refusal has to come before
    // anything is removed or written, so the link and the file behind it are both checked.
    fs::create_directory_symlink(dir_.file("elsewhere"), folder_);
    const auto r = unpack({{"orvane", kProgram}}, {{"orvane", kProgram}});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text(), folder_.string() + ": a link or another user's file stands there");
    EXPECT_TRUE(fs::is_symlink(folder_));
    EXPECT_EQ(test::read_text(dir_.file("elsewhere") / "keep"), "keep");
    EXPECT_FALSE(fs::exists(dir_.file("elsewhere") / "orvane"));
}

TEST_F(UpdatePackage, RefusesAnotherUsersFolderAndLeavesItAlone) {
    fs::create_directory(folder_);
    test::write_text(folder_ / "theirs", "theirs");
    // Past this line the test runs with the right to change owners, so file permissions would
    // hardly stop the unpacking. The refusal has to come from comparing the owner. The file inside
    // is written first, while the folder is still ours.
    if (::chown(folder_.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "only root can hand a folder to another user";
    const auto r = unpack({{"orvane", kProgram}}, {{"orvane", kProgram}});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text(), folder_.string() + ": a link or another user's file stands there");
    EXPECT_EQ(test::read_text(folder_ / "theirs"), "theirs");
    EXPECT_FALSE(fs::exists(folder_ / "orvane"));
}

TEST_F(UpdatePackage, RefusesALinkWhereTheFlatteningFolderGoes) {
    fs::create_directory(dir_.file("elsewhere"));
    fs::create_directory_symlink(dir_.file("elsewhere"), flat_of(folder_));
    // The package must have a top folder, because the flattening folder is needed only for
    // lifting.
    const auto r = unpack({{"Orvane/orvane", kProgram}}, {{"orvane", kProgram}});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text(), flat_of(folder_).string() + ": a link or another user's file stands there");
    // What was already unpacked is removed, but the link in the way is not ours and stays. Its
    // target must stay empty.
    EXPECT_FALSE(fs::exists(folder_));
    EXPECT_TRUE(fs::is_symlink(flat_of(folder_)));
    EXPECT_TRUE(fs::is_empty(dir_.file("elsewhere")));
}

TEST_F(UpdatePackage, DownloadRefusesAnAddressOffTheServerBeforeFetching) {
    bool fetched = false;
    const PackageFetch fetch = [&](std::string_view) -> Result<std::vector<uint8_t>> {
        fetched = true;
        return std::vector<uint8_t>{};
    };
    const auto r = download_update_package("https://example.org/orvane.zip", Asset{}, 891, fetch);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text(), "the download is not on " + std::string(kUpdateServerHost) + " over HTTPS");
    EXPECT_FALSE(fetched);
}

TEST_F(UpdatePackage, DownloadPassesTheFetchErrorOnAndUnpacksIntoTheTemporaryFolder) {
    const std::vector<uint8_t> package = test::make_zip(dir_.path(), {{"Orvane/orvane", kProgram}});
    const Asset asset = test::asset_for(package, {{"orvane", kProgram}});
    const PackageFetch failing = [](std::string_view) -> Result<std::vector<uint8_t>> {
        return CoreError::message("HTTP 404");
    };
    // The asset's own address passes the host check, so the error can only come from the fetch.
    // Its text must arrive unchanged.
    const auto failed = download_update_package(asset.url, asset, 891, failing);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().text(), "HTTP 404");

    // A build number of this process alone, so that parallel runs do not meet.
    const uint32_t build = 3000000000u + uint32_t(::getpid());
    const fs::path expected = fs::temp_directory_path() / ("Orvane-update-" + std::to_string(build));
    const Result<fs::path> folder = update_download_folder(build);
    ASSERT_TRUE(folder.ok());
    EXPECT_EQ(*folder, expected);
    std::string fetched_url;
    const PackageFetch serving = [&](std::string_view url) -> Result<std::vector<uint8_t>> {
        // The view is copied into a string, because the text it points to need not outlive the
        // call.
        fetched_url = url;
        return package;
    };
    const auto r = download_update_package(asset.url, asset, build, serving);
    ASSERT_TRUE(r.ok()) << r.error().text();
    EXPECT_EQ(fetched_url, asset.url);
    EXPECT_EQ(r->folder, expected);
    EXPECT_EQ(r->files, std::vector<std::string>{"orvane"});
    // The archive holds "Orvane/orvane", so the download path lifts the top folder as well.
    EXPECT_EQ(test::read_text(expected / "orvane"), kProgram);
    std::error_code ec;
    // This folder lies in the real temporary folder, outside the test's own, so it has to be
    // removed by hand. The overload with an error code does not throw when that fails.
    fs::remove_all(expected, ec);
}

TEST_F(UpdatePackage, DownloadFolderNeedsAUsableTemporaryFolder) {
    test::write_text(dir_.file("not-a-folder"), "x");
    const char* before = std::getenv("TMPDIR");
    // Copied at once, because setenv may overwrite the text that getenv points to.
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", dir_.file("not-a-folder").c_str(), 1);
    const Result<fs::path> folder = update_download_folder(891);
    // The old value comes back before the first ASSERT, so a failure cannot leave later tests with
    // a broken TMPDIR. A variable that was not set is removed again, as an empty one is not the
    // same as none.
    if (before)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_FALSE(folder.ok());
    // A path that exists is not enough: it must be a folder, and the error is the system's own
    // text.
    EXPECT_EQ(folder.error().text(), "Not a directory");
}

}  // namespace
}  // namespace orvane
