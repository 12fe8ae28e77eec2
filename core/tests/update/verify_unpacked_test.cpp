// Verification of an unpacked package: every listed file a plain file with its digest.
#include "update/verify_unpacked.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "update/sha256.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Checks verify_unpacked_update against small folders built on disk. A table of cases drives one
// parameterised test: each case may alter a fresh folder, lists paths with digests, and gives the
// exact error text or an empty one for success. The digests are computed here with sha256_hex from
// the same text that is written to the files, so no hash is hard-coded. A separate test covers a
// file of just over 3 MiB.
std::string digest_of(std::string_view text) {
    return sha256_hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string upper(std::string s) {
    // std::toupper is undefined for a negative char, hence the cast to unsigned char first.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Every case starts from a folder holding real/b.dll ("bee") and top.txt ("top").
struct VerifyCase {
    std::string what;
    // Runs after the two starting files exist, so it can link to them; nullptr leaves the folder
    // as it is.
    std::function<void(const fs::path&)> arrange;
    // Path and hex digest pairs, in the order the result must keep.
    std::vector<std::pair<std::string, std::string>> files;
    std::string error;  // the CoreError's text; empty when it passes
};

class VerifyUnpacked : public ::testing::TestWithParam<VerifyCase> {};

TEST_P(VerifyUnpacked, GivesItsExactText) {
    test::TempDir dir("orvane-verify");
    ASSERT_TRUE(dir.ok());
    fs::create_directory(dir.file("real"));
    test::write_text(dir.file("real") / "b.dll", "bee");
    test::write_text(dir.file("top.txt"), "top");
    // Calling an empty std::function throws, so cases given nullptr are skipped here.
    if (GetParam().arrange) GetParam().arrange(dir.path());
    Asset asset;
    asset.files = GetParam().files;
    const Result<std::vector<std::string>> r = verify_unpacked_update(dir.path(), asset);
    if (GetParam().error.empty()) {
        ASSERT_TRUE(r.ok()) << r.error().fmt();
        std::vector<std::string> names;
        for (const auto& f : GetParam().files) names.push_back(f.first);
        // Success returns the listed names in list order, so no files gives an empty vector.
        EXPECT_EQ(*r, names);
    } else {
        ASSERT_FALSE(r.ok());
        // Every refusal in the table has this one kind, a missing file included; only the text
        // tells them apart.
        EXPECT_EQ(r.error().kind(), CoreError::Kind::Format);
        EXPECT_EQ(r.error().text(), GetParam().error);
    }
    EXPECT_TRUE(fs::exists(dir.file("top.txt")));  // nothing is removed
}

const std::string kBee = digest_of("bee");
const std::string kTop = digest_of("top");

// The symlink cases carry the right digest for the target, so only the link itself can cause the
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerifyUnpacked,
    ::testing::Values(
        VerifyCase{"good files in order", nullptr, {{"top.txt", kTop}, {"real/b.dll", kBee}}, ""},
        VerifyCase{"no files", nullptr, {}, ""},
        VerifyCase{"upper case digest", nullptr, {{"real/b.dll", upper(kBee)}}, ""},
        VerifyCase{"zero length file", [](const fs::path& d) { test::write_text(d / "empty", ""); },
                   {{"empty", digest_of("")}}, ""},
        VerifyCase{"extra files not looked at", [](const fs::path& d) { fs::create_symlink("/etc", d / "extra"); },
                   {{"top.txt", kTop}}, ""},
        VerifyCase{"through a symlinked folder",
                   [](const fs::path& d) { fs::create_directory_symlink(d / "real", d / "a"); },
                   {{"a/b.dll", kBee}}, "update: a/b.dll is not a plain file"},
        VerifyCase{"symlink to a good file",
                   [](const fs::path& d) { fs::create_symlink(d / "top.txt", d / "link.txt"); },
                   {{"link.txt", kTop}}, "update: link.txt is not a plain file"},
        VerifyCase{"a folder", nullptr, {{"real", kTop}}, "update: real is not a plain file"},
        VerifyCase{"a file where a folder belongs", nullptr, {{"top.txt/b.dll", kBee}},
                   "update: top.txt/b.dll is not a plain file"},
        VerifyCase{"missing", nullptr, {{"gone.dll", kBee}}, "update: gone.dll is missing"},
        VerifyCase{"missing folder", nullptr, {{"no/such/b.dll", kBee}}, "update: no/such/b.dll is missing"},
        VerifyCase{"second missing", nullptr, {{"top.txt", kTop}, {"real/c.dll", kBee}},
                   "update: real/c.dll is missing"},
        VerifyCase{"other content", nullptr, {{"top.txt", kBee}}, "update: top.txt is not the file described"},
        VerifyCase{"refused name", nullptr, {{"../top.txt", kTop}}, "update: refused file name \"../top.txt\""}),
    test::NameFromWhat{});

TEST(VerifyUnpacked, HashesFilesLargerThanOnePiece) {
    test::TempDir dir("orvane-verify");
    ASSERT_TRUE(dir.ok());
    // 3,145,745 bytes: three whole MiB and a tail of 17.
    std::string big(3 * (1 << 20) + 17, '\0');
    // i * 131 alone repeats every 256 bytes; i >> 12 adds one per 4096, so byte 0 is 0 and byte
    // 4096 is 1.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 131 + (i >> 12));
    test::write_text(dir.file("big.bin"), big);
    Asset asset;
    asset.files = {{"big.bin", digest_of(big)}};
    EXPECT_TRUE(verify_unpacked_update(dir.path(), asset).ok());
    // Flips one bit in memory only. The file on disk keeps its old content, so the new digest no
    // longer describes it.
    big[2 * (1 << 20) + 5] ^= 1;
    asset.files = {{"big.bin", digest_of(big)}};
    const auto r = verify_unpacked_update(dir.path(), asset);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text(), "update: big.bin is not the file described");
}

}  // namespace
}  // namespace orvane
