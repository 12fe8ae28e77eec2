// Reading the update manifest and refusing it unless every package in it is safe to use.
#include "update/update_manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "update/sha256.h"
#include "update/update_server.h"

namespace orvane {
namespace {

const std::string kHost(kUpdateServerHost);
const std::string kDigest(64, 'a');
// Built from kHost, so it must stay below it: strings at namespace scope in one file are
// initialised in the order they are written.
const std::string kUrl = "https://" + kHost + "/software/orvane/orvane-891.zip";

// Copies the characters, so the result may outlive the text it was made from.
std::vector<uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// A package entry with the given pieces of JSON in place of the good defaults.
std::string asset_json(const std::string& url = kUrl, const std::string& size = "10",
                       const std::string& sha = kDigest, const std::string& files = "") {
    // `size` and `files` go in as raw JSON, which lets a case pass any number or list; `files` is
    // an array of [name, digest] pairs, and an empty string leaves the key out altogether. `url`
    // and `sha` are put between quotes without escaping.
    std::string out = R"({"url":")" + url + R"(","size":)" + size + R"(,"sha256":")" + sha + "\"";
    if (!files.empty()) out += R"(,"files":)" + files;
    return out + "}";
}

// `packages` is spliced in straight after the build number, so it must be empty or start with a
// comma. With an empty string the result is 31 characters long, which is why the stray x after a
// space is reported at column 33.
std::string release_json(const std::string& packages) {
    return R"({"version":"0.2.0","build":891)" + packages + "}";
}

// One manifest and the verdict expected for it; `what` also supplies the name of the test case,
// through NameFromWhat.
struct ManifestCase {
    std::string what;
    std::string json;
    std::string error;  // the CoreError's text; empty when the manifest is accepted
};

class ManifestCheck : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestCheck, GivesItsExactText) {
    const Result<Release> r = check_update_manifest(bytes_of(GetParam().json));
    if (GetParam().error.empty()) {
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().fmt());
        return;
    }
    // Stops here if the manifest was accepted, because the lines below read the error.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind(), CoreError::Kind::Format);
    EXPECT_EQ(r.error().text(), GetParam().error);
    // text() is the bare message, while fmt() puts the wording of the Format kind in front of it.
    // Both are pinned, so a change to either shows up here.
    EXPECT_EQ(r.error().fmt(), "invalid file format: " + GetParam().error);
}

// Two names that differ only in the case of their letters. They count as one file, and the error
// quotes the second spelling, lib/a.DLL.
const std::string kTwoFiles = R"([["Lib/A.dll",")" + kDigest + R"("],["lib/a.DLL",")" + kDigest + R"("]])";

// Columns count from 1 and point at the last character read: 4294967296, one more than a u32
// holds, fills columns 24 to 33, so 33 is reported. Where two packages are bad, the error shows
// the order of checking, not the order in the JSON: mac comes before windows, and windows-arm64
// before linux-arm64 although it is written after it. A repeated file name is refused only within
// one package; two packages may both list a.dll.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestCheck,
    ::testing::Values(
        ManifestCase{"version and build only", R"({"version":"1","build":891})", ""},
        ManifestCase{"byte order mark", "\xEF\xBB\xBF" + release_json(""), ""},
        ManifestCase{"unknown key ignored", release_json(R"(,"extra":{"a":[1,null]})"), ""},
        ManifestCase{"windows null", release_json(R"(,"windows":null)"), ""},
        ManifestCase{"package without files", release_json(",\"windows\":" + asset_json()), ""},
        ManifestCase{"upper case digest",
                     release_json(",\"windows\":" + asset_json(kUrl, "10", std::string(64, 'F'))), ""},
        ManifestCase{"same name in two packages",
                     release_json(",\"windows\":" + asset_json(kUrl, "10", kDigest, R"([["a.dll",")" + kDigest + "\"]]") +
                                  ",\"windows-arm64\":" + asset_json(kUrl, "10", kDigest, R"([["a.dll",")" + kDigest + "\"]]")),
                     ""},
        ManifestCase{"build too large", R"({"version":"1","build":4294967296})",
                     "update manifest: invalid value: integer `4294967296`, expected u32 at line 1 column 33"},
        ManifestCase{"build negative", R"({"version":"1","build":-1})",
                     "update manifest: invalid value: integer `-1`, expected u32 at line 1 column 25"},
        ManifestCase{"text after the value", release_json("") + " x",
                     "update manifest: trailing characters at line 1 column 33"},
        ManifestCase{"missing build", R"({"version":"1"})", "update manifest: missing field `build` at line 1 column 15"},
        ManifestCase{"version given twice", R"({"version":"1","version":"2","build":1})",
                     "update manifest: duplicate field `version` at line 1 column 24"},
        ManifestCase{"version null", R"({"version":null,"build":1})",
                     "update manifest: invalid type: null, expected a string at line 1 column 15"},
        ManifestCase{"refused address",
                     release_json(",\"windows\":" + asset_json("http://" + kHost + "/p.zip")),
                     "update manifest: refused address http://" + kHost + "/p.zip"},
        ManifestCase{"digest of 63", release_json(",\"windows\":" + asset_json(kUrl, "10", std::string(63, 'a'))),
                     "update manifest: bad SHA-256"},
        ManifestCase{"digest of 65", release_json(",\"windows\":" + asset_json(kUrl, "10", std::string(65, 'a'))),
                     "update manifest: bad SHA-256"},
        ManifestCase{"digest with g", release_json(",\"windows\":" + asset_json(kUrl, "10", std::string(63, 'a') + "g")),
                     "update manifest: bad SHA-256"},
        ManifestCase{"file digest bad",
                     release_json(",\"windows\":" + asset_json(kUrl, "10", kDigest, R"([["a.dll","abc"]])")),
                     "update manifest: bad SHA-256"},
        ManifestCase{"empty package", release_json(",\"windows\":" + asset_json(kUrl, "0")),
                     "update manifest: empty package"},
        ManifestCase{"empty package with files",
                     release_json(",\"windows\":" + asset_json(kUrl, "0", kDigest, R"([["a.dll",")" + kDigest + "\"]]")),
                     "update manifest: empty package"},
        ManifestCase{"refused file name con",
                     release_json(",\"windows\":" + asset_json(kUrl, "10", kDigest, R"([["con",")" + kDigest + "\"]]")),
                     "update manifest: refused file name \"con\""},
        ManifestCase{"refused name quoted",
                     release_json(",\"windows\":" + asset_json(kUrl, "10", kDigest, R"([["a\\b\"\t",")" + kDigest + "\"]]")),
                     "update manifest: refused file name \"a\\\\b\\\"\\t\""},
        ManifestCase{"listed twice", release_json(",\"windows\":" + asset_json(kUrl, "10", kDigest, kTwoFiles)),
                     "update manifest: lib/a.DLL listed twice"},
        ManifestCase{"mac checked first",
                     release_json(",\"windows\":" + asset_json(kUrl, "0") + ",\"mac\":" + asset_json("https://x/y")),
                     "update manifest: refused address https://x/y"},
        ManifestCase{"linux checked",
                     release_json(",\"linux\":" + asset_json(kUrl, "0")), "update manifest: empty package"},
        ManifestCase{"linux arm64 checked after windows",
                     release_json(",\"linux-arm64\":" + asset_json(kUrl, "0") + ",\"windows-arm64\":" +
                                  asset_json(kUrl, "10", "z")),
                     "update manifest: bad SHA-256"}),
    test::NameFromWhat{});

TEST(ManifestRead, KeepsEveryFieldAsWritten) {
    const std::string upper(64, 'B');
    // The keys stand in a mixed order, and the package has a build of its own, 900, beside the
    // release's 891, so a mix-up of the two would be seen.
    const std::string json = R"({"notes_vi":"vi","version":"0.2.0","build":891,"notes_en":"en",)"
                             R"("linux":{"url":")" + kUrl + R"(","size":12,"sha256":")" + upper +
                             R"(","build":900,"files":[["orvane",")" + kDigest + R"("],["lib/x.so",")" + upper + "\"]]}}";
    const Result<Release> r = check_update_manifest(bytes_of(json));
    ASSERT_TRUE(r.ok()) << r.error().fmt();
    EXPECT_EQ(r->version, "0.2.0");
    EXPECT_EQ(r->build, 891u);
    EXPECT_EQ(r->notes_en, "en");
    EXPECT_EQ(r->notes_vi, "vi");
    // Packages the manifest does not mention stay empty instead of becoming an error.
    EXPECT_FALSE(r->windows || r->mac || r->windows_arm64 || r->linux_arm64);
    ASSERT_TRUE(r->linux);
    EXPECT_EQ(r->linux->url, kUrl);
    EXPECT_EQ(r->linux->size, 12u);
    // The digest keeps its upper case; reading does not normalise it, so later comparisons have to
    // ignore case.
    EXPECT_EQ(r->linux->sha256, upper);
    EXPECT_EQ(r->linux->build, 900u);
    const std::vector<std::pair<std::string, std::string>> files = {{"orvane", kDigest}, {"lib/x.so", upper}};
    EXPECT_EQ(r->linux->files, files);
}

// Two published test values, for no bytes at all and for three. They also fix the output as
// lower-case hex.
TEST(Sha256, OfEmptyInputIsTheWellKnownDigest) {
    EXPECT_EQ(sha256_hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex(bytes_of("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(PackageMatch, ComparesSizeFirstThenTheDigestWithoutCase) {
    const std::vector<uint8_t> bytes = bytes_of("abc");
    Asset asset;
    asset.size = 3;
    // The digest of "abc" from the test above in upper case, while sha256_hex writes lower case.
    asset.sha256 = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    EXPECT_TRUE(matches_size_and_sha256(bytes, asset));
    asset.size = 2;  // the digest of the first two bytes would not match either: size alone decides here
    EXPECT_FALSE(matches_size_and_sha256(bytes, asset));
    // The right size is put back first, so the next refusal can come only from the digest.
    asset.size = 3;
    // A single changed digit, B to C, must be enough.
    asset.sha256[0] = 'C';
    EXPECT_FALSE(matches_size_and_sha256(bytes, asset));
    // Four bytes against a size still at 3. The digest is then made to fit all four, so a check
    // that looked at the digest alone would accept them.
    std::vector<uint8_t> longer = bytes;
    longer.push_back('d');
    asset.sha256 = sha256_hex(longer);
    EXPECT_FALSE(matches_size_and_sha256(longer, asset));  // one longer than "size", digest right
}

}  // namespace
}  // namespace orvane
