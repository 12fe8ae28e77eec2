// Picking this machine's package from a manifest.
#include "update/update_offer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "update/update_server.h"

namespace orvane {
namespace {

// The two addresses differ only in the file name, which is how the tests tell the package that was
// picked.
const std::string kUrl = "https://" + std::string(kUpdateServerHost) + "/software/orvane/orvane-891.zip";
const std::string kArmUrl = "https://" + std::string(kUpdateServerHost) + "/software/orvane/orvane-891-arm.zip";

// The extra text goes in just before the closing brace, so it must bring its own leading comma:
// ",\"build\":900" adds a build member after sha256. The digest is in upper case on purpose, to
// show what happens to its case.
std::string asset(const std::string& url, const std::string& extra = "") {
    return R"({"url":")" + url + R"(","size":10,"sha256":")" + std::string(64, 'A') + "\"" + extra + "}";
}

// Notes and packages are pasted after the build member, so each piece must start with a comma
// unless it is empty. The text is returned as bytes because that is what the selection takes.
std::vector<uint8_t> manifest(const std::string& packages, const std::string& notes = "") {
    const std::string text = R"({"version":"0.2.0","build":891)" + notes + packages + "}";
    return {text.begin(), text.end()};
}

TEST(UpdateOffer, PicksThePackageOfThisMachine) {
    const auto both = manifest(",\"linux\":" + asset(kUrl) + ",\"linux-arm64\":" + asset(kArmUrl));
    const auto plain = manifest(",\"linux\":" + asset(kUrl) + ",\"windows-arm64\":" + asset(kArmUrl));
    // The first flag asks for the ARM package; with it off, the same manifest yields the plain
    // one.
    EXPECT_EQ(select_update_for_this_machine(both, {true, false})->url, kArmUrl);
    EXPECT_EQ(select_update_for_this_machine(both, {false, false})->url, kUrl);
    // An ARM machine falls back to the "linux" package when there is no "linux-arm64". The
    // "windows-arm64" entry must not be taken in its place, although it is for ARM too.
    EXPECT_EQ(select_update_for_this_machine(plain, {true, false})->url, kUrl);
    const Result<UpdateOffer> none = select_update_for_this_machine(manifest(",\"mac\":" + asset(kUrl)), {});
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().text(), "latest.json has no Linux build");
}

// A build number inside the package wins over the manifest's own, so 900 replaces 891. The offer
// carries the digest in lower case, while the asset inside it keeps the spelling of the manifest.
TEST(UpdateOffer, TakesThePackageBuildAndALowerCaseDigest) {
    const Result<UpdateOffer> own = select_update_for_this_machine(
        manifest(",\"linux\":" + asset(kUrl, ",\"build\":900")), {});
    ASSERT_TRUE(own.ok());
    EXPECT_EQ(own->build, 900u);
    EXPECT_EQ(own->sha256, std::string(64, 'a'));
    EXPECT_EQ(own->asset.sha256, std::string(64, 'A'));
    EXPECT_EQ(select_update_for_this_machine(manifest(",\"linux\":" + asset(kUrl)), {})->build, 891u);
}

TEST(UpdateOffer, NotesFallBackToTheOtherLanguageWhenBlank) {
    // In the raw string, \n and \t reach the JSON reader as escapes, so the decoded note is a
    // space, a newline and a tab. That counts as blank, just like an empty note.
    const auto m = manifest(",\"linux\":" + asset(kUrl), R"(,"notes_en":"English","notes_vi":" \n\t")");
    EXPECT_EQ(select_update_for_this_machine(m, {false, true})->notes, "English");
    EXPECT_EQ(select_update_for_this_machine(m, {false, false})->notes, "English");
    const auto vi = manifest(",\"linux\":" + asset(kUrl), R"(,"notes_en":"","notes_vi":" Việt ")");
    // Blanks around real text are kept: they are looked at to decide whether a note is empty, not
    // trimmed away.
    EXPECT_EQ(select_update_for_this_machine(vi, {false, true})->notes, " Việt ");
    EXPECT_EQ(select_update_for_this_machine(vi, {false, false})->notes, " Việt ");
}

TEST(UpdateOffer, AManifestErrorIsItsPlainText) {
    const std::string bad = "{";
    const Result<UpdateOffer> r = select_update_for_this_machine(std::vector<uint8_t>(bad.begin(), bad.end()), {});
    ASSERT_FALSE(r.ok());
    // rfind with position 0 checks the beginning only, so the JSON reader's own words after the
    // prefix may change without breaking the test.
    EXPECT_EQ(r.error().text().rfind("invalid file format: update manifest: ", 0), 0u) << r.error().text();
}

}  // namespace
}  // namespace orvane
