// Download addresses and package file names a manifest may use.
#include "update/update_names.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"
#include "update/update_server.h"

namespace orvane {
namespace {

// The cases take the host from kUpdateServerHost, so they still test the rule when that constant
// changes. As a std::string it can be joined with + to the literals around it.
const std::string kHost(kUpdateServerHost);

struct AddressCase {
    // Handed with the rest of the case to NameFromWhat for the test's name. GoogleTest needs those
    // names to be unique within a suite, so two cases must not share a description.
    std::string what;
    std::string url;
    bool allowed;
};

class UpdateAddress : public ::testing::TestWithParam<AddressCase> {};

// The address is streamed after the comparison because a bare true or false mismatch would not say
// which text broke the rule.
TEST_P(UpdateAddress, FollowsTheHostRule) {
    EXPECT_EQ(is_allowed_update_url(GetParam().url), GetParam().allowed) << GetParam().url;
}

// Works on its own copy, so kHost keeps its spelling. The cast to unsigned char matters because
// toupper is undefined for negative values, which a plain char can hold.
std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateAddress,
    ::testing::Values(AddressCase{"host and path", "https://" + kHost + "/software/orvane/p.zip", true},
                      AddressCase{"host in upper case", "https://" + upper(kHost) + "/p.zip", true},
                      AddressCase{"host and slash only", "https://" + kHost + "/", true},
                      AddressCase{"ends after the host", "https://" + kHost, false},
                      AddressCase{"query after the host", "https://" + kHost + "?a=/b", false},
                      AddressCase{"fragment after the host", "https://" + kHost + "#/b", false},
                      AddressCase{"a port", "https://" + kHost + ":443/p.zip", false},
                      AddressCase{"a user part", "https://user@" + kHost + "/p.zip", false},
                      AddressCase{"host only begins with ours", "https://" + kHost + ".evil.example/p.zip", false},
                      AddressCase{"a sub-domain", "https://cdn." + kHost + "/p.zip", false},
                      AddressCase{"scheme http", "http://" + kHost + "/p.zip", false},
                      AddressCase{"prefix in upper case", "HTTPS://" + kHost + "/p.zip", false},
                      AddressCase{"empty", "", false}),
    test::NameFromWhat{});

struct NameCase {
    std::string what;
    std::string name;
    bool safe;
};

class PackageFileName : public ::testing::TestWithParam<NameCase> {};

// The verdict depends on the text of the name alone; nothing is created on disk for these cases.
TEST_P(PackageFileName, FollowsTheNameRule) {
    EXPECT_EQ(is_safe_relative_name(GetParam().name), GetParam().safe) << GetParam().name;
}

// The slash is the only separator, and no part may be empty, "." or "..", or end in a dot or a
// space. Device names are matched without regard to case, in any folder and with an extension too,
// so "x/Lpt3.log" fails. The device number counts: com1 is refused, while com0 and COM10 are
// ordinary names. The NUL case passes its length of 3, since without it the string would end at
// the zero byte and test just "a".
INSTANTIATE_TEST_SUITE_P(Cases, PackageFileName,
                         ::testing::Values(NameCase{"nested", "a/b/c.dll", true},
                                           NameCase{"space inside", "a b.txt", true},
                                           NameCase{"COM10", "COM10", true},
                                           NameCase{"com0", "com0", true},
                                           NameCase{"LPT0 with extension", "LPT0.txt", true},
                                           NameCase{"empty", "", false},
                                           NameCase{"rooted", "/a", false},
                                           NameCase{"trailing slash", "a/", false},
                                           NameCase{"double slash", "a//b", false},
                                           NameCase{"dot part", "./a", false},
                                           NameCase{"dot dot part", "a/../b", false},
                                           NameCase{"backslash", "a\\b", false},
                                           NameCase{"colon", "c:a", false},
                                           NameCase{"con", "con", false},
                                           NameCase{"CON txt", "CON.txt", false},
                                           NameCase{"com1 dll", "com1.dll", false},
                                           NameCase{"Lpt3 log in a folder", "x/Lpt3.log", false},
                                           NameCase{"aux", "aux", false},
                                           NameCase{"ends with a dot", "a.", false},
                                           NameCase{"ends with a space", "a ", false},
                                           NameCase{"begins with a space", " a", false},
                                           NameCase{"letter outside ASCII", "caf\xC3\xA9", false},
                                           NameCase{"tab", "a\tb", false},
                                           NameCase{"DEL", "a\x7f", false},
                                           NameCase{"NUL", std::string("a\0b", 3), false},
                                           NameCase{"question mark", "a?", false},
                                           NameCase{"star", "*.dll", false},
                                           NameCase{"bar", "a|b", false},
                                           NameCase{"angle brackets", "<a>", false},
                                           NameCase{"double quote", "a\"b", false}),
                         test::NameFromWhat{});

TEST(QuotedName, EscapesQuotesBackslashesAndControls) {
    EXPECT_EQ(quoted_name("con"), "\"con\"");
    // The five characters a"b\c become nine: two enclosing quotes, and a backslash before both the
    // inner quote and the inner backslash.
    EXPECT_EQ(quoted_name("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(quoted_name("a\tb\nc\rd"), "\"a\\tb\\nc\\rd\"");
    EXPECT_EQ(quoted_name(std::string("a\0\x1b\x7f", 4)), "\"a\\0\\u{1b}\\u{7f}\"");
}

}  // namespace
}  // namespace orvane
