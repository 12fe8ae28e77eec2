/*
 * Pins down the JSON reader from the text side: the exact message and position for malformed
 * input, string decoding, the value tree, and the helpers that word messages or turn arrays into
 * floats. Syntax cases go through error_of, which parses into a plain JsonValue so that no
 * record's rules mix with the grammar's. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/json/json_reader.h"
#include "base/json/json_record.h"

namespace orvane {
namespace {

// A successful parse gives a phrase that matches no expected message in the table, so it shows up
// as an ordinary mismatch instead of asking a good result for its error.
std::string error_of(std::string_view text) {
    auto r = parse_json<JsonValue>(text);
    return r.ok() ? "(read without error)" : r.error().text();
}

TEST(JsonReader, SyntaxErrorsWithTheirPositions) {
    struct Case {
        std::string text;
        const char* want;
    };
    const Case cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   \n", "EOF while parsing a value at line 2 column 0"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\": 1,}", "trailing comma at line 1 column 9"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{\"a\": 1 \"b\": 2}", "expected `,` or `}` at line 1 column 9"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{1: 2}", "key must be a string at line 1 column 2"},
        {"[1", "EOF while parsing a list at line 1 column 2"},
        {"{\"a\": 1", "EOF while parsing an object at line 1 column 7"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\u12G4\"", "invalid escape at line 1 column 7"},
        {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
        {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"\xFF\"", "invalid unicode code point at line 1 column 3"},
        {"\"\xC0\x80\"", "invalid unicode code point at line 1 column 4"},
        {"\"\\ud800\"", "unexpected end of hex escape at line 1 column 8"},
        {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
        {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"01", "invalid number at line 1 column 2"},
        {"1.", "EOF while parsing a value at line 1 column 2"},
        {"1.x", "invalid number at line 1 column 3"},
        {"1e+", "EOF while parsing a value at line 1 column 3"},
        {"1ex", "invalid number at line 1 column 3"},
        {"-", "EOF while parsing a value at line 1 column 1"},
        {"-a", "invalid number at line 1 column 2"},
        {"+1", "expected value at line 1 column 1"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"nul1", "expected ident at line 1 column 4"},
        {"{\n  \"a\": tru\n}", "expected ident at line 3 column 0"},
        {"[1] x", "trailing characters at line 1 column 5"},
        {"{\n  \"a\": [\n    1,\n    2,\n  ]\n}", "trailing comma at line 5 column 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(c.text), c.want) << c.text;
}

TEST(JsonReader, StringEscapesAndWhiteSpace) {
    auto v = parse_json<std::string>(" \t\r\n\"a\\u00e9\\ud83d\\ude00\\n\\/\\\\\\\"\\b\\f\\r\\t\xE2\x82\xAC\" \n");
    ASSERT_TRUE(v.ok()) << v.error().text();
    // The two surrogate escapes join into one code point, 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600, which takes four bytes in UTF-8. The raw three-byte character passes through
    // unchanged.
    EXPECT_EQ(*v, "a\xC3\xA9\xF0\x9F\x98\x80\n/\\\"\b\f\r\t\xE2\x82\xAC");
}

TEST(JsonReader, ValueTreeKeepsOrderAndRepeatedKeys) {
    auto v = parse_json<JsonValue>(R"({"b": [true, false, null, -1, 2, 0.5, "s"], "a": {}, "b": []})");
    ASSERT_TRUE(v.ok()) << v.error().text();
    // Members are a list of pairs rather than a map, so the second `b` survives and source order
    // holds.
    const auto& members = v->as_object();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].first, "b");
    EXPECT_EQ(members[1].first, "a");
    EXPECT_EQ(members[2].first, "b");
    const auto& list = members[0].second.as_array();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[3].as_number().kind, JsonNumber::Kind::Signed);
    EXPECT_EQ(list[4].as_number().kind, JsonNumber::Kind::Unsigned);
    EXPECT_EQ(list[5].as_number().kind, JsonNumber::Kind::Float);
    // The integer 2 is written back as 2, where a float field of a record would give 2.0.
    EXPECT_EQ(*to_json_text(*v, JsonStyle::Compact), R"({"b":[true,false,null,-1,2,0.5,"s"],"a":{},"b":[]})");
}

TEST(JsonReader, DescribesStringsLikeTheirSource) {
    EXPECT_EQ(json_describe_string("a\"b\\\n\x01"), "string \"a\\\"b\\\\\\n\\u{1}\"");
    auto r = parse_json<float>("\"tab\\there\"");
    // Column 11 is the closing quote: the backslash and the t count as two bytes of source.
    EXPECT_EQ(r.error().text(), "invalid type: string \"tab\\there\", expected f32 at line 1 column 11");
}

TEST(JsonReader, UnknownVariantListForms) {
    const std::string_view one[] = {"a"};
    const std::string_view two[] = {"a", "b"};
    EXPECT_EQ(json_unknown_variant_message("x", {}), "unknown variant `x`, there are no variants");
    EXPECT_EQ(json_unknown_variant_message("x", one), "unknown variant `x`, expected `a`");
    EXPECT_EQ(json_unknown_variant_message("x", two), "unknown variant `x`, expected `a` or `b`");
}

TEST(JsonReader, ArraysAsFloatsWithNonNumbersZero) {
    auto v = parse_json<JsonValue>(R"([1, -2, 0.5, "x", null, true, [3], 1e300, 0.1])");
    ASSERT_TRUE(v.ok());
    // Each element gives exactly one float, so indexes line up with the array: the nested [3]
    // becomes a single 0 instead of being opened. 1e300 is beyond the float range and becomes
    // infinity.
    const std::vector<float> floats = json_array_to_f32_vec(v->as_array());
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(floats, (std::vector<float>{1.f, -2.f, 0.5f, 0.f, 0.f, 0.f, 0.f, inf, 0.1f}));
    EXPECT_TRUE(json_array_to_f32_vec({}).empty());
}

}  // namespace
}  // namespace orvane
