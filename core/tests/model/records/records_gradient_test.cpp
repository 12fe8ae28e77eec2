/*
 * Pins the JSON form of a named gradient, its colour and alpha stops, and a library stored as one
 * array of gradients. Golden texts fix the writer, and reads of short, odd or array-shaped input
 * fix the defaults. One test reads the same texts twice, directly and through a parsed JsonValue
 * tree, and demands the same result or the same message from both. The error table covers the
 * order in which missing members are named and the columns reported. sample_gradient() supplies
 * the complete gradient that several tests share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/records/gradient_records.h"
#include "base/json/json_reader.h"
#include "records_test_util.h"

namespace orvane::records_test {
namespace {

// Builds a gradient with every member filled. Its stops have kinds 1 and 2, neither of them the
// default 0, so a writer that lost the kind would be noticed in the round trip. The golden text
// spells out these values, so the two must change together.
Gradient sample_gradient() {
    Gradient g;
    g.name = "Foreground to Background";
    g.group = "Basics";
    g.stops = {GradientStop{0.f, 0.5f, 1, Rgb{0.f, 0.f, 0.f}}, GradientStop{1.f, 0.5f, 2, Rgb{1.f, 1.f, 1.f}}};
    g.alpha_stops = {AlphaStop{0.f, 0.5f, 1.f}, AlphaStop{1.f, 0.5f, 1.f}};
    g.smoothness = 1.f;
    return g;
}

TEST(GradientRecord, Golden) {
    EXPECT_EQ(write(sample_gradient()),
              "{\n"
              "  \"name\": \"Foreground to Background\",\n"
              "  \"group\": \"Basics\",\n"
              "  \"stops\": [\n"
              "    {\n"
              "      \"pos\": 0.0,\n"
              "      \"mid\": 0.5,\n"
              "      \"kind\": 1,\n"
              "      \"color\": [\n"
              "        0.0,\n"
              "        0.0,\n"
              "        0.0\n"
              "      ]\n"
              "    },\n"
              "    {\n"
              "      \"pos\": 1.0,\n"
              "      \"mid\": 0.5,\n"
              "      \"kind\": 2,\n"
              "      \"color\": [\n"
              "        1.0,\n"
              "        1.0,\n"
              "        1.0\n"
              "      ]\n"
              "    }\n"
              "  ],\n"
              "  \"alpha_stops\": [\n"
              "    {\n"
              "      \"pos\": 0.0,\n"
              "      \"mid\": 0.5,\n"
              "      \"alpha\": 1.0\n"
              "    },\n"
              "    {\n"
              "      \"pos\": 1.0,\n"
              "      \"mid\": 0.5,\n"
              "      \"alpha\": 1.0\n"
              "    }\n"
              "  ],\n"
              "  \"smoothness\": 1.0\n"
              "}");
    // The golden text only proves the writer; this sends the same gradient back through the reader
    // as well.
    expect_round_trip(sample_gradient());
}

TEST(GradientRecord, StoredValuesPassUnchanged) {
    // No group reads as the empty group and is written back as "".
    const Gradient g = read<Gradient>(R"({"name": "n", "stops": [], "alpha_stops": [], "smoothness": 0.25})");
    // Unlike the stop lists of a GradientOverlay, the lists here are written even when empty, as
    // []. A Gradient cannot be read without them, so leaving them out would give a text its own
    // reader refuses.
    EXPECT_EQ(g.group, "");
    EXPECT_EQ(write(g),
              "{\n"
              "  \"name\": \"n\",\n"
              "  \"group\": \"\",\n"
              "  \"stops\": [],\n"
              "  \"alpha_stops\": [],\n"
              "  \"smoothness\": 0.25\n"
              "}");
    // Kind 2 keeps its own colour; kind 7, a position of 1.5 and a mid of 0 pass unchanged.
    const GradientStop s = read<GradientStop>(R"({"pos": 1.5, "mid": 0, "kind": 7, "color": [0, 0, 0]})");
    EXPECT_EQ(s, (GradientStop{1.5f, 0.f, 7, Rgb{0.f, 0.f, 0.f}}));
    EXPECT_EQ(write(s, JsonStyle::Compact), R"({"pos":1.5,"mid":0.0,"kind":7,"color":[0.0,0.0,0.0]})");
    // A missing kind reads as 0. It is the third of four members, so only the object form can
    // leave it out; in an array the colour has to follow it.
    EXPECT_EQ(read<GradientStop>(R"({"pos": 0, "mid": 0.5, "color": [1, 0, 0]})").kind, 0);
    // Array forms: the group may be left off only by ending after the name... which leaves the
    // required lists missing; a full array reads.
    EXPECT_EQ(read<Gradient>(R"(["n", "", [], [], 1])"), (Gradient{"n", "", {}, {}, 1.f}));
    // The order in an array is position, mid, kind, colour, and the colour is itself an array of
    // three.
    EXPECT_EQ(read<GradientStop>("[0, 0.5, 2, [1, 1, 1]]"), (GradientStop{0.f, 0.5f, 2, Rgb{1.f, 1.f, 1.f}}));
    // The library file: one array of gradients.
    const std::vector<Gradient> library{sample_gradient(), g};
    expect_round_trip(library);
}

TEST(GradientRecord, TextAndTreeReadersAgree) {
    // Two texts that read, the second with stops in array form and an unknown key, then four that
    // fail: smoothness missing, a kind beyond u8, an array one element short and a repeated name.
    // None is an over-long array, a case where the layer property tests expect other wording for
    // members that were set aside first.
    const std::vector<std::string> texts = {
        write(sample_gradient()),
        R"({"name": "a", "stops": [[0, 0.5, 0, [1, 0, 0]]], "alpha_stops": [[0, 0.5, 1]], "smoothness": 1, "x": 1})",
        R"({"name": "a", "stops": [], "alpha_stops": []})",
        R"({"name": "a", "stops": [{"pos": 0, "mid": 0.5, "kind": 256, "color": [0, 0, 0]}], "alpha_stops": [], "smoothness": 1})",
        R"(["a", "g", [], []])",
        R"({"name": "a", "name": "b"})",
    };
    for (const std::string& text : texts) {
        auto from_text = parse_json<Gradient>(text);
        auto tree = parse_json<JsonValue>(text);
        // Each text is well-formed JSON, so the tree has to parse even where the Gradient does
        // not, including the one with "name" twice. For that text to fail from the tree too, the
        // tree must still show both names. A failed assertion leaves the whole test, which also
        // keeps *tree below from being used without a value.
        ASSERT_TRUE(tree.ok()) << text;
        auto from_tree = parse_json_value<Gradient>(*tree);
        EXPECT_EQ(from_text.ok(), from_tree.ok()) << text;
        if (from_text.ok() && from_tree.ok()) {
            EXPECT_EQ(*from_text, *from_tree);
        }
        // The tree reader knows no positions; the message itself is the same.
        if (!from_text.ok() && !from_tree.ok()) {
            const std::string t = from_text.error().text();
            EXPECT_EQ(t.substr(0, t.find(" at line ")), from_tree.error().text()) << text;
        }
    }
}

// Only the first missing member in record order is named: with stops and smoothness both absent,
// the message speaks of stops. In arrays a default fills its place before the next member is found
// lacking, so ["n"] reports length 2, and a stop of two values reports 3, the same as a stop of
// three. An object where a list is expected is reported at the column before its brace, which is 0
// at the start of a text. Library entries use columns of the whole text, hence 67 for the second
// one.
TEST(GradientRecord, ErrorTable) {
    expect_errors({
        {"missing smoothness", read_error<Gradient>(R"({"name": "n", "stops": [], "alpha_stops": []})"),
         "missing field `smoothness` at line 1 column 45"},
        {"missing stops and smoothness", read_error<Gradient>(R"({"name": "n", "alpha_stops": []})"),
         "missing field `stops` at line 1 column 32"},
        {"missing name", read_error<Gradient>(R"({})"), "missing field `name` at line 1 column 2"},
        {"array ending after the name", read_error<Gradient>(R"(["n"])"),
         "invalid length 2, expected struct Gradient with 5 elements at line 1 column 5"},
        {"array of four", read_error<Gradient>(R"(["n", "", [], []])"),
         "invalid length 4, expected struct Gradient with 5 elements at line 1 column 17"},
        {"array of six", read_error<Gradient>(R"(["n", "", [], [], 1, 2])"), "trailing characters at line 1 column 22"},
        {"gradient of the wrong kind", read_error<Gradient>("\"g\""),
         "invalid type: string \"g\", expected struct Gradient at line 1 column 3"},
        {"stop of the wrong kind", read_error<Gradient>(R"({"stops": [1]})"),
         "invalid type: integer `1`, expected struct GradientStop at line 1 column 12"},
        {"stop array of three", read_error<GradientStop>("[0, 0.5, 0]"),
         "invalid length 3, expected struct GradientStop with 4 elements at line 1 column 11"},
        {"stop array of two: kind defaulted, colour lacking", read_error<GradientStop>("[0, 0.5]"),
         "invalid length 3, expected struct GradientStop with 4 elements at line 1 column 8"},
        {"stop array of five", read_error<GradientStop>("[0, 0.5, 0, [0, 0, 0], 1]"),
         "trailing characters at line 1 column 24"},
        {"stop missing colour", read_error<GradientStop>(R"({"pos": 0, "mid": 0.5, "kind": 1})"),
         "missing field `color` at line 1 column 33"},
        {"stop missing pos first", read_error<GradientStop>(R"({"color": [0, 0, 0]})"),
         "missing field `pos` at line 1 column 20"},
        {"kind 256", read_error<GradientStop>(R"({"kind": 256})"),
         "invalid value: integer `256`, expected u8 at line 1 column 12"},
        {"kind -1", read_error<GradientStop>(R"({"kind": -1})"),
         "invalid value: integer `-1`, expected u8 at line 1 column 11"},
        {"kind 1.0", read_error<GradientStop>(R"({"kind": 1.0})"),
         "invalid type: floating point `1.0`, expected u8 at line 1 column 12"},
        {"colour of four", read_error<GradientStop>(R"({"color": [0, 0, 0, 0]})"),
         "trailing characters at line 1 column 21"},
        {"colour of two", read_error<GradientStop>(R"({"color": [0, 0]})"),
         "invalid length 2, expected an array of length 3 at line 1 column 16"},
        {"colour as object", read_error<GradientStop>(R"({"color": {"r": 0}})"),
         "invalid type: map, expected an array of length 3 at line 1 column 10"},
        {"duplicate stop key", read_error<GradientStop>(R"({"pos": 0, "pos": 0})"),
         "duplicate field `pos` at line 1 column 16"},
        {"library that is no array", read_error<std::vector<Gradient>>("{}"),
         "invalid type: map, expected a sequence at line 1 column 0"},
        {"library entry failing", read_error<std::vector<Gradient>>(R"([{"name": "a", "stops": [], "alpha_stops": [], "smoothness": 1}, {}])"),
         "missing field `name` at line 1 column 67"},
    });
}

}  // namespace
}  // namespace orvane::records_test
