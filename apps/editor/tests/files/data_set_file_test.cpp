// Variables data sets: the fields of a line (quotes, the three separators, trimming), the
// rows of a text, and the messages of a file that gives no row to choose.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "case_name.h"
#include "files/data_set_file.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// One line of text with the fields expected from it; what also supplies the name of the generated
// test.
struct LineCase {
    const char* what;
    const char* line;
    std::vector<std::string> fields;
};

class SplitDataSetLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SplitDataSetLine, GivesTheFields) { EXPECT_EQ(split_data_set_line(GetParam().line), GetParam().fields); }

// A quote switches quoting on or off and is itself dropped. In the first case the comma inside the
// quotes therefore stays in its field, while the semicolons split and the spaces around the fields
// go. A doubled quote is not an escaped one, as it is in common CSV.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitDataSetLine,
    ::testing::Values(LineCase{"quoted separators kept", "Name; \"a, b\" ;x", {"Name", "a, b", "x"}},
                      LineCase{"commas", "one,two,three", {"one", "two", "three"}},
                      LineCase{"tabs", "one\ttwo", {"one", "two"}},
                      LineCase{"a trailing separator ends with an empty field", "a,b,", {"a", "b", ""}},
                      LineCase{"one field", "  alone  ", {"alone"}},
                      LineCase{"two quotes turn quoting over twice", "a\"\"b,c", {"ab", "c"}},
                      LineCase{"an unclosed quote runs to the end", "\"a,b", {"a,b"}},
                      // A byte-order mark is no white space: it stays on the first field.
                      LineCase{"byte order mark kept", "\xEF\xBB\xBFName,x", {"\xEF\xBB\xBFName", "x"}}),
    test::NameFromWhat());

TEST(ParseDataSetRows, SkipsBlankLinesAndTakesCarriageReturnsAsLineEnds) {
    // The rows keep their own lengths: "3" stays a single field and is not padded to the two of
    // the first row. The carriage return must not end up in "b".
    const DataSetRows rows = parse_data_set_rows("a,b\r\n\r\n  \n1,2\n3\n");
    EXPECT_EQ(rows, (DataSetRows{{"a", "b"}, {"1", "2"}, {"3"}}));
    EXPECT_TRUE(parse_data_set_rows("").empty());
}

TEST(ReadDataSetFile, SaysWhyThereIsNoRowToChoose) {
    const auto dir = test::scratch_folder("data-set-file");
    // The first row is the header and does not count as data, nor does the blank line after it.
    test::write_text(dir / "header.csv", "first,second\n\n");
    // The byte E9 followed by a line end is not valid UTF-8. Such a file gets the same message as
    // a missing one.
    test::write_text(dir / "latin1.csv", "name\ncaf\xE9\n");
    test::write_text(dir / "good.csv", "name\nvalue\n");
    // The result holds either a message or the rows. Rows become a fixed marker, so that both
    // outcomes can be compared as strings.
    const auto message = [](const std::filesystem::path& p) {
        auto r = read_data_set_file(p);
        return std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : std::string("<rows>");
    };
    EXPECT_EQ(message(dir / "header.csv"), "The file has no data rows");
    EXPECT_EQ(message(dir / "latin1.csv"), "The file could not be read");
    EXPECT_EQ(message(dir / "missing.csv"), "The file could not be read");
    EXPECT_EQ(message(dir / "good.csv"), "<rows>");
}

}  // namespace
}  // namespace orvane
