#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/json/json_reader.h"
#include "base/json/json_record.h"
#include "base/json/json_writer.h"

namespace orvane {
namespace {

// A writer built without arguments indents by two spaces for each level and puts each element on
// its own line, except that empty arrays and objects close on the same line. The same 0.1f is
// written twice to show that f32 gives the shortest digits that identify the float, while f64 has
// to spell out the widened value.
TEST(JsonWriter, PrettyLayout) {
    JsonWriter w;
    w.begin_object();
    w.key("a");
    w.begin_array();
    w.begin_array();
    w.i64(-1);
    w.u64(2);
    w.end_array();
    w.begin_object();
    w.end_object();
    w.begin_array();
    w.end_array();
    w.end_array();
    w.key("b");
    w.begin_object();
    w.key("c");
    w.null();
    w.end_object();
    w.key("d");
    w.f32(0.1f);
    w.key("e");
    w.f64(double(0.1f));
    w.end_object();
    auto text = std::move(w).finish();
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text,
              "{\n"
              "  \"a\": [\n"
              "    [\n"
              "      -1,\n"
              "      2\n"
              "    ],\n"
              "    {},\n"
              "    []\n"
              "  ],\n"
              "  \"b\": {\n"
              "    \"c\": null\n"
              "  },\n"
              "  \"d\": 0.1,\n"
              "  \"e\": 0.10000000149011612\n"
              "}");
}

TEST(JsonWriter, EscapesStrings) {
    EXPECT_EQ(*to_json_text(std::string("q\"b\\s/\b\f\n\r\t\x1F\x7F\xC3\xA9")),
              "\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u001f\x7F\xC3\xA9\"");
}

TEST(JsonWriter, RefusesNonFiniteNumbers) {
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        JsonWriter w;
        w.begin_array();
        w.f64(v);
        // Closing the array after the refused number must not clear the failure.
        w.end_array();
        EXPECT_TRUE(w.failed());
        auto r = std::move(w).finish();
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().kind(), CoreError::Kind::Manifest);
        EXPECT_EQ(r.error().text(), "a number that is not finite cannot be written");
    }
    EXPECT_FALSE(to_json_text(std::numeric_limits<float>::infinity()).ok());
}

// The writer stops where the reader would: 127 open levels are written and read back, 128 are refused.
TEST(JsonWriter, RefusesNestingTheReaderRefuses) {
    // The innermost empty array counts as one level and the loop adds levels - 1 around it, so
    // nested(3) is [[[]]].
    auto nested = [](int levels) {
        JsonValue v = JsonValue::array();
        for (int i = 1; i < levels; ++i) v = JsonValue::array({std::move(v)});
        return v;
    };
    auto ok = to_json_text(nested(127), JsonStyle::Compact);
    ASSERT_TRUE(ok.ok());
    EXPECT_TRUE(parse_json<JsonValue>(*ok).ok());
    auto deep = to_json_text(nested(128), JsonStyle::Compact);
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().text(), "nesting deeper than 127 arrays and objects cannot be written");
}

TEST(JsonWriter, RefusesTextThatIsNotUtf8) {
    // In turn: a byte that never occurs in UTF-8, a lead byte without its continuation, an encoded
    // surrogate (U+D800), and an overlong form of the slash.
    for (const char* bad : {"\xFF", "\xC3", "\xED\xA0\x80", "\xC0\xAF"}) {
        EXPECT_FALSE(to_json_text(std::string(bad)).ok()) << bad;
        JsonWriter w;
        w.begin_object();
        w.key(bad);
        w.null();
        w.end_object();
        EXPECT_TRUE(w.failed());
    }
}

// Substituting writers put the lossy form for text and null for numbers that are not
// finite, in keys and values, and still refuse nesting too deep.
TEST(JsonWriter, SubstitutesWhatItCannotWrite) {
    JsonWriter w(JsonStyle::Compact, JsonUnwritable::Substitute);
    w.begin_object();
    w.key("k\xFF");
    w.begin_array();
    w.string("a\xC3");
    w.string("\xED\xA0\x80");
    w.f64(std::numeric_limits<double>::quiet_NaN());
    w.f32(-std::numeric_limits<float>::infinity());
    w.f32(0.1f);
    w.f64(0.1);
    w.string("ok \xC3\xA9");
    w.end_array();
    w.end_object();
    auto text = std::move(w).finish();
    ASSERT_TRUE(text.ok()) << text.error().text();
    // EF BF BD is U+FFFD. The cut-off lead byte yields one, but the surrogate yields three, one
    // for each byte, since 0xA0 cannot follow 0xED.
    EXPECT_EQ(*text, "{\"k\xEF\xBF\xBD\":[\"a\xEF\xBF\xBD\",\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\",null,null,0.1,0.1,"
                     "\"ok \xC3\xA9\"]}");
    EXPECT_TRUE(parse_json<JsonValue>(*text).ok());

    JsonValue deep = JsonValue::array();
    for (int i = 1; i < 128; ++i) deep = JsonValue::array({std::move(deep)});
    EXPECT_FALSE(to_json_text(deep, JsonStyle::Compact, JsonUnwritable::Substitute).ok());
}

TEST(JsonWriter, NumbersKeepTheirClass) {
    // The largest unsigned 64-bit value would round to 2^64 if it passed through a double, so
    // integers must stay integers. Likewise 100.0 keeps its fraction and -0.0 its sign.
    auto v = parse_json<JsonValue>("[18446744073709551615, -9223372036854775808, 1e16, 1.5e-7, 100.0, -0.0]");
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(*to_json_text(*v, JsonStyle::Compact), "[18446744073709551615,-9223372036854775808,1e16,1.5e-7,100.0,-0.0]");
}

}  // namespace
}  // namespace orvane
