/*
 * Pins the JSON form of adjustments, fill sources and smart filters in both directions. Text is
 * read into a record and its fields checked, or a record is written and compared with the full
 * expected text, so a change in key order, number format or line layout fails a test. Round trips
 * cover records with values other than the defaults. A table at the end pins the error messages
 * down to the column, including which fields are required and which kinds of value are refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/records/adjustment_records.h"
#include "records_test_util.h"

namespace orvane::records_test {
namespace {

// Only "op" is required. The missing colours become black for the foreground and white for the
// background, and writing puts out all four keys, defaults included, so the written text is longer
// than the text that was read.
TEST(AdjustmentRecord, GoldenFromTheOperationAlone) {
    const Adjustment a = read<Adjustment>(R"({"op": "image.adjust.invert"})");
    EXPECT_TRUE(a.params.empty());
    EXPECT_EQ(a.foreground, (Rgb{0.f, 0.f, 0.f}));
    EXPECT_EQ(a.background, (Rgb{1.f, 1.f, 1.f}));
    EXPECT_EQ(write(a),
              "{\n"
              "  \"op\": \"image.adjust.invert\",\n"
              "  \"params\": {},\n"
              "  \"foreground\": [\n"
              "    0.0,\n"
              "    0.0,\n"
              "    0.0\n"
              "  ],\n"
              "  \"background\": [\n"
              "    1.0,\n"
              "    1.0,\n"
              "    1.0\n"
              "  ]\n"
              "}");
}

TEST(AdjustmentRecord, ParamsInByteOrderAndLaterValueKept) {
    Adjustment a;
    a.op = "image.adjust.levels";
    // The keys are inserted in the order radius, amount, Zeta but written sorted by byte value.
    // Capital Z (0x5A) comes before small a (0x61), so "Zeta" leads the list.
    a.params["radius"] = 2.f;
    a.params["amount"] = 0.5f;
    a.params["Zeta"] = -1.f;
    a.foreground = Rgb{0.25f, 0.5f, 0.75f};
    a.background = Rgb{1.f, 1.f, 1.f};
    EXPECT_EQ(write(a),
              "{\n"
              "  \"op\": \"image.adjust.levels\",\n"
              "  \"params\": {\n"
              "    \"Zeta\": -1.0,\n"
              "    \"amount\": 0.5,\n"
              "    \"radius\": 2.0\n"
              "  },\n"
              "  \"foreground\": [\n"
              "    0.25,\n"
              "    0.5,\n"
              "    0.75\n"
              "  ],\n"
              "  \"background\": [\n"
              "    1.0,\n"
              "    1.0,\n"
              "    1.0\n"
              "  ]\n"
              "}");
    expect_round_trip(a);
    // Inside "params" a repeated key is allowed and the last value wins, here 3 over 1. A repeated
    // field of the record itself is an error, as the table below shows for "op".
    const Adjustment twice = read<Adjustment>(R"({"op": "x", "params": {"k": 1, "k": 3}})");
    EXPECT_EQ(twice.params, (ParamMap{{"k", 3.f}}));
    EXPECT_EQ(write(twice, JsonStyle::Compact),
              R"({"op":"x","params":{"k":3.0},"foreground":[0.0,0.0,0.0],"background":[1.0,1.0,1.0]})");
    // A record can also be read from an array, with fields taken by position: "x" is the op and
    // the object holds the params. Fields left off the end get their defaults, but an empty array
    // fails because op has none. The integer 1 is accepted as a float.
    EXPECT_EQ(read<Adjustment>(R"(["x", {"a": 1}])").params.at("a"), 1.f);
}

TEST(FillSourceRecord, GoldenSolidAndGradient) {
    FillSource solid;
    solid.kind = "solid";
    solid.color = Rgb{1.f, 0.f, 0.f};
    solid.foreground = Rgb{1.f, 0.f, 0.f};
    solid.background = Rgb{1.f, 1.f, 1.f};
    // Without a gradient and a pattern name, both keys are left out of the text altogether rather
    // than written as null or as an empty string. The empty "params" object is still written.
    EXPECT_EQ(write(solid),
              "{\n"
              "  \"kind\": \"solid\",\n"
              "  \"params\": {},\n"
              "  \"color\": [\n"
              "    1.0,\n"
              "    0.0,\n"
              "    0.0\n"
              "  ],\n"
              "  \"foreground\": [\n"
              "    1.0,\n"
              "    0.0,\n"
              "    0.0\n"
              "  ],\n"
              "  \"background\": [\n"
              "    1.0,\n"
              "    1.0,\n"
              "    1.0\n"
              "  ]\n"
              "}");
    expect_round_trip(solid);
    // The copy keeps the solid's red colour, and it is still written for the gradient kind: "kind"
    // does not decide which fields appear.
    FillSource grad = solid;
    grad.kind = "gradient";
    grad.params = {{"angle", 90.f}, {"style", 1.f}};
    // An empty group name and an empty list of alpha stops are written out inside the gradient,
    // unlike an empty pattern name in the fill source, which is dropped.
    grad.gradient = Gradient{"g", "", {GradientStop{0.f, 0.5f, 1, Rgb{}}}, {}, 1.f};
    grad.pattern = "Bubbles";
    EXPECT_EQ(write(grad, JsonStyle::Compact),
              R"({"kind":"gradient","params":{"angle":90.0,"style":1.0},"color":[1.0,0.0,0.0],)"
              R"("gradient":{"name":"g","group":"","stops":[{"pos":0.0,"mid":0.5,"kind":1,"color":[0.0,0.0,0.0]}],)"
              R"("alpha_stops":[],"smoothness":1.0},"pattern":"Bubbles","foreground":[1.0,0.0,0.0],"background":[1.0,1.0,1.0]})");
    expect_round_trip(grad);
    // A pattern fill without a name writes no "pattern" and reads back the same.
    FillSource pattern = solid;
    pattern.kind = "pattern";
    // The colon in the searched text matters: the word "pattern" also stands in the output as the
    // value of "kind", where a comma follows it, so a search without the colon would find it.
    EXPECT_EQ(write(pattern).find("\"pattern\":"), std::string::npos);
    expect_round_trip(pattern);
    // Defaults of the missing keys; null gradient reads as none; any kind is accepted.
    const FillSource bare = read<FillSource>(R"({"kind": "anything", "gradient": null})");
    EXPECT_FALSE(bare.gradient.has_value());
    EXPECT_EQ(bare.pattern, "");
    // A fill source has the same defaults as an adjustment, a black foreground side and a white
    // background, although the text names neither.
    EXPECT_EQ(bare.color, (Rgb{0.f, 0.f, 0.f}));
    EXPECT_EQ(bare.background, (Rgb{1.f, 1.f, 1.f}));
}

TEST(SmartFilterRecord, GoldenAllSevenKeys) {
    // The integer radius 4 becomes a float and is written back as 4.0. The keys that are absent
    // give an enabled filter in normal mode at full opacity.
    const SmartFilter f = read<SmartFilter>(R"({"op": "filter.blur.gaussian", "params": {"radius": 4}})");
    EXPECT_TRUE(f.enabled);
    EXPECT_EQ(f.mode, BlendMode::Normal);
    EXPECT_EQ(f.opacity, 1.f);
    // The two colours stand between "enabled" and "mode" in the output, so the order of the keys
    // must be kept if fields are added or moved.
    EXPECT_EQ(write(f),
              "{\n"
              "  \"op\": \"filter.blur.gaussian\",\n"
              "  \"params\": {\n"
              "    \"radius\": 4.0\n"
              "  },\n"
              "  \"enabled\": true,\n"
              "  \"foreground\": [\n"
              "    0.0,\n"
              "    0.0,\n"
              "    0.0\n"
              "  ],\n"
              "  \"background\": [\n"
              "    1.0,\n"
              "    1.0,\n"
              "    1.0\n"
              "  ],\n"
              "  \"mode\": \"normal\",\n"
              "  \"opacity\": 1.0\n"
              "}");
    // The second filter differs from the defaults in all three of its own settings, so a round
    // trip that lost one of them and fell back to a default would show.
    SmartFilter g = f;
    g.enabled = false;
    g.mode = BlendMode::Luminosity;
    g.opacity = 1.5f;  // not clamped
    const std::vector<SmartFilter> list{f, g};
    expect_round_trip(list);
    // Reading takes 1.5 as it stands too, so code that uses the opacity cannot count on a value
    // from 0 to 1.
    EXPECT_EQ(read<SmartFilter>(R"({"op": "x", "opacity": 1.5})").opacity, 1.5f);
}

// Each row holds a label, the error from reading a text, and the full expected message. The column
// tells where reading stopped. A missing field is known only when the object closes, so {"params":
// {}} fails at its last character, column 14. A wrong string or number is reported at its own last
// character, such as "1" at column 31. A repeated field fails at the end of the second key, before
// its value is read, so equal values do not help.
TEST(PayloadRecords, ErrorTable) {
    // Arrays fail in two ways. With too many elements the column is that of the first extra one:
    // the fourth number of a colour at column 38, or the fifth element of an adjustment at column
    // 33. With too few it is that of the closing bracket, as at column 32 for a colour of two. An
    // array given for "params" is refused before it is opened, so column 22 is the space in front
    // of it. One bad filter makes the whole list fail, even though the filter before it was fine.
    expect_errors({
        {"adjustment without op", read_error<Adjustment>(R"({"params": {}})"), "missing field `op` at line 1 column 14"},
        {"fill without kind", read_error<FillSource>(R"({"pattern": "p"})"), "missing field `kind` at line 1 column 16"},
        {"smart filter without op", read_error<SmartFilter>(R"({"enabled": true})"),
         "missing field `op` at line 1 column 17"},
        {"mode in capitals", read_error<SmartFilter>(R"({"op": "x", "mode": "Normal"})"),
         "unknown variant `Normal`, expected one of `normal`, `pass_through`, `dissolve`, `darken`, `multiply`, "
         "`color_burn`, `linear_burn`, `darker_color`, `lighten`, `screen`, `color_dodge`, `linear_dodge`, "
         "`lighter_color`, `overlay`, `soft_light`, `hard_light`, `vivid_light`, `linear_light`, `pin_light`, "
         "`hard_mix`, `difference`, `exclusion`, `subtract`, `divide`, `hue`, `saturation`, `color`, `luminosity` "
         "at line 1 column 28"},
        {"parameter that is no number", read_error<Adjustment>(R"({"op": "x", "params": {"a": "1"}})"),
         "invalid type: string \"1\", expected f32 at line 1 column 31"},
        {"params that is no object", read_error<Adjustment>(R"({"op": "x", "params": []})"),
         "invalid type: sequence, expected a map at line 1 column 22"},
        {"pattern that is no string", read_error<FillSource>(R"({"kind": "pattern", "pattern": 3})"),
         "invalid type: integer `3`, expected a string at line 1 column 32"},
        {"gradient of the wrong kind", read_error<FillSource>(R"({"kind": "gradient", "gradient": 1})"),
         "invalid type: integer `1`, expected struct Gradient at line 1 column 34"},
        {"colour of four", read_error<FillSource>(R"({"kind": "solid", "color": [0, 0, 0, 1]})"),
         "trailing characters at line 1 column 38"},
        {"colour of two", read_error<Adjustment>(R"({"op": "x", "foreground": [0, 0]})"),
         "invalid length 2, expected an array of length 3 at line 1 column 32"},
        {"enabled as number", read_error<SmartFilter>(R"({"op": "x", "enabled": 1})"),
         "invalid type: integer `1`, expected a boolean at line 1 column 24"},
        {"one bad filter fails the list", read_error<std::vector<SmartFilter>>(R"([{"op": "a"}, {"op": "b", "mode": 1}])"),
         "expected value at line 1 column 35"},
        {"duplicate op", read_error<Adjustment>(R"({"op": "a", "op": "a"})"), "duplicate field `op` at line 1 column 16"},
        {"adjustment of the wrong kind", read_error<Adjustment>("null"),
         "invalid type: null, expected struct Adjustment at line 1 column 4"},
        {"fill source of the wrong kind", read_error<FillSource>("1"),
         "invalid type: integer `1`, expected struct FillSource at line 1 column 1"},
        {"smart filter of the wrong kind", read_error<SmartFilter>("1"),
         "invalid type: integer `1`, expected struct SmartFilter at line 1 column 1"},
        {"adjustment array too long", read_error<Adjustment>(R"(["x", {}, [0, 0, 0], [1, 1, 1], 1])"),
         "trailing characters at line 1 column 33"},
        {"fill source array too short", read_error<FillSource>("[]"),
         "invalid length 0, expected struct FillSource with 7 elements at line 1 column 2"},
        {"smart filter array too short", read_error<SmartFilter>("[]"),
         "invalid length 0, expected struct SmartFilter with 7 elements at line 1 column 2"},
        {"adjustment array too short", read_error<Adjustment>("[]"),
         "invalid length 0, expected struct Adjustment with 4 elements at line 1 column 2"},
    });
}

}  // namespace
}  // namespace orvane::records_test
