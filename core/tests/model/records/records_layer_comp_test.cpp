/*
 * Pins the JSON form of layer comps, which pair layer ids with a visibility flag and with an
 * optional style, and of the pattern index, a plain list of names. Pairs are written as
 * two-element arrays, and lists keep their order and any repeated id. Comps are compared member by
 * member through expect_same_comp after being read back in both layouts. The last test measures
 * how deeply a text may nest before the reader stops, counting the records' own levels as well as
 * those of skipped keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/records/layer_comp_records.h"
#include "records_test_util.h"

namespace orvane::records_test {
namespace {

// LayerComp has no comparison of its own.
void expect_same_comp(const LayerComp& a, const LayerComp& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.visible, b.visible);
    // Ids, order and presence all count here: a layer paired with no style differs from one paired
    // with a default style. A member added to LayerComp needs its own line in this function, or
    // the read-back checks will not notice its loss.
    EXPECT_EQ(a.styles, b.styles);
}

LayerComp sample_comp() {
    LayerComp c;
    c.name = "Day";
    // The second id is the largest 64-bit unsigned value. It cannot pass through a double
    // unchanged, so it shows that ids are written and read as integers.
    c.visible = {{LayerId{3}, true}, {LayerId{18446744073709551615ull}, false}};
    LayerStyle style;
    style.hidden = true;
    // Layer 3 carries a style and layer 4 carries none. The second must be written as null so that
    // its pair keeps two elements.
    c.styles = {{LayerId{3}, style}, {LayerId{4}, std::nullopt}};
    return c;
}

TEST(LayerCompRecord, Golden) {
    EXPECT_EQ(write(sample_comp()),
              "{\n"
              "  \"name\": \"Day\",\n"
              "  \"visible\": [\n"
              "    [\n"
              "      3,\n"
              "      true\n"
              "    ],\n"
              "    [\n"
              "      18446744073709551615,\n"
              "      false\n"
              "    ]\n"
              "  ],\n"
              "  \"styles\": [\n"
              "    [\n"
              "      3,\n"
              "      {\n"
              "        \"hidden\": true\n"
              "      }\n"
              "    ],\n"
              "    [\n"
              "      4,\n"
              "      null\n"
              "    ]\n"
              "  ]\n"
              "}");
    // Both layouts must lead back to the same comp. parse_json is called directly, and the
    // assertion stops the test before an empty result is dereferenced.
    for (JsonStyle style : {JsonStyle::Pretty, JsonStyle::Compact}) {
        auto back = parse_json<LayerComp>(write(sample_comp(), style));
        ASSERT_TRUE(back.ok()) << back.error().text();
        expect_same_comp(*back, sample_comp());
    }
}

TEST(LayerCompRecord, MissingStylesReadEmptyAndAreWrittenBack) {
    const LayerComp c = read<LayerComp>(R"({"name": "Night", "visible": [], "other": 1})");
    EXPECT_TRUE(c.styles.empty());
    EXPECT_EQ(write(c), "{\n  \"name\": \"Night\",\n  \"visible\": [],\n  \"styles\": []\n}");
    // In array form the styles may be left off because they come last; the one inner list holds
    // the pairs of id and flag.
    const LayerComp a = read<LayerComp>(R"(["A", [[7, true]]])");
    EXPECT_EQ(a.name, "A");
    ASSERT_EQ(a.visible.size(), 1u);
    EXPECT_EQ(a.visible[0], (std::pair<LayerId, bool>{LayerId{7}, true}));
    EXPECT_TRUE(a.styles.empty());
    // Id 9 appears twice and both pairs stay, since the styles are a list and not a map. The null
    // gives a pair without a style, while {} gives one with a style whose members are all at their
    // defaults.
    const LayerComp s = read<LayerComp>(R"({"name": "S", "visible": [], "styles": [[9, null], [9, {}]]})");
    ASSERT_EQ(s.styles.size(), 2u);
    EXPECT_FALSE(s.styles[0].second.has_value());
    EXPECT_EQ(s.styles[1].second, LayerStyle{});
}

TEST(PatternIndexRecord, GoldenAndReadingRules) {
    const PatternIndex index{{"Bubbles", "Stripes \u00e9"}};
    EXPECT_EQ(write(index),
              "{\n"
              "  \"names\": [\n"
              "    \"Bubbles\",\n"
              "    \"Stripes \u00e9\"\n"
              "  ]\n"
              "}");
    expect_round_trip(index);
    EXPECT_EQ(write(PatternIndex{}), "{\n  \"names\": []\n}");
    EXPECT_EQ(read<PatternIndex>(R"({"names": [], "version": 2})"), PatternIndex{});
    EXPECT_EQ(read<PatternIndex>(R"([["a"]])"), (PatternIndex{{"a"}}));
}

TEST(LayerCompRecord, ErrorTable) {
    expect_errors({
        {"comp without name", read_error<LayerComp>(R"({"visible": []})"), "missing field `name` at line 1 column 15"},
        {"comp without visible", read_error<LayerComp>(R"({"name": "n", "styles": []})"),
         "missing field `visible` at line 1 column 27"},
        {"flag that is a number", read_error<LayerComp>(R"({"name": "n", "visible": [[1, 1]]})"),
         "invalid type: integer `1`, expected a boolean at line 1 column 31"},
        {"negative id", read_error<LayerComp>(R"({"name": "n", "visible": [[-1, true]]})"),
         "invalid value: integer `-1`, expected u64 at line 1 column 29"},
        {"fractional id", read_error<LayerComp>(R"({"name": "n", "visible": [[1.5, true]]})"),
         "invalid type: floating point `1.5`, expected u64 at line 1 column 30"},
        {"pair of one", read_error<LayerComp>(R"({"name": "n", "visible": [[1]]})"),
         "invalid length 1, expected a tuple of size 2 at line 1 column 29"},
        {"pair of three", read_error<LayerComp>(R"({"name": "n", "visible": [[1, true, 0]]})"),
         "trailing characters at line 1 column 37"},
        {"pair that is an object", read_error<LayerComp>(R"({"name": "n", "visible": [{"id": 1}]})"),
         "invalid type: map, expected a tuple of size 2 at line 1 column 26"},
        {"style of the wrong kind", read_error<LayerComp>(R"({"name": "n", "visible": [], "styles": [[1, 5]]})"),
         "invalid type: integer `5`, expected struct LayerStyle at line 1 column 45"},
        {"duplicate name", read_error<LayerComp>(R"({"name": "n", "name": "n", "visible": []})"),
         "duplicate field `name` at line 1 column 20"},
        {"comp of the wrong kind", read_error<LayerComp>("1"),
         "invalid type: integer `1`, expected struct LayerComp at line 1 column 1"},
        {"comp array of one", read_error<LayerComp>(R"(["n"])"),
         "invalid length 1, expected struct LayerComp with 3 elements at line 1 column 5"},
        {"comp array of four", read_error<LayerComp>(R"(["n", [], [], 1])"), "trailing characters at line 1 column 15"},
        {"index without names", read_error<PatternIndex>(R"({"other": []})"), "missing field `names` at line 1 column 13"},
        {"index as empty array", read_error<PatternIndex>("[]"),
         "invalid length 0, expected struct PatternIndex with 1 element at line 1 column 2"},
        {"index followed by text", read_error<PatternIndex>("{\"names\": []}\n{}"), "trailing characters at line 2 column 1"},
        {"index of the wrong kind", read_error<PatternIndex>("\"names\""),
         "invalid type: string \"names\", expected struct PatternIndex at line 1 column 7"},
        {"index name that is no string", read_error<PatternIndex>(R"({"names": [1]})"),
         "invalid type: integer `1`, expected a string at line 1 column 12"},
        {"duplicate names", read_error<PatternIndex>(R"({"names": [], "names": []})"),
         "duplicate field `names` at line 1 column 21"},
    });
}

TEST(LayerCompRecord, RecursionLimit) {
    // The comp object is the first open level, so 126 more nested levels read and 127 fail.
    auto nested = [](int levels) {
        return R"({"name": "n", "visible": [], "x": )" + std::string(size_t(levels), '[') +
               std::string(size_t(levels), ']') + "}";
    };
    EXPECT_TRUE(parse_json<LayerComp>(nested(126)).ok());
    // The text before the brackets has 34 characters, so column 161 is the 127th bracket, the
    // first one over the limit. With the comp object that makes 128 open levels, where 127 are
    // accepted.
    EXPECT_EQ(read_error<LayerComp>(nested(127)), "recursion limit exceeded at line 1 column 161");
    // Nested records count too: comp, styles list, pair, style, unknown key's arrays.
    auto in_style = [](int levels) {
        return R"({"name": "n", "visible": [], "styles": [[1, {"x": )" + std::string(size_t(levels), '[') +
               std::string(size_t(levels), ']') + "}]]}";
    };
    // Four levels are open before the brackets start: comp, styles list, pair and style. 4 + 123
    // gives the accepted 127, and one more fails at column 50 + 124 = 174. Skipping an unknown key
    // does not exempt its value from the count.
    EXPECT_TRUE(parse_json<LayerComp>(in_style(123)).ok());
    EXPECT_EQ(read_error<LayerComp>(in_style(124)), "recursion limit exceeded at line 1 column 174");
}

}  // namespace
}  // namespace orvane::records_test
