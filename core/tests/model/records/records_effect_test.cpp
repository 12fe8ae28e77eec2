/*
 * Pins the JSON text of the bevel, stroke and gradient overlay records and of the stops, texture
 * and shape nested in them. The tests read a text into a record, compare its defaults and its
 * written form with literal strings, and send altered records through expect_round_trip. Two rules
 * run through them: stored numbers are neither clamped nor sorted, and an optional part that is
 * not set leaves no key behind. The error table then fixes which fault is named and at which
 * column. kBevelRequired and two_colour_gradient() are the common starting values, so a change to
 * either moves several expected texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/records/effect_records.h"
#include "model/records/layer_style_records.h"
#include "records_test_util.h"

namespace orvane::records_test {
namespace {

// Nine keys are enough for a Bevel to read; technique, the blends, colours and choices, the gloss
// settings, texture and shape are left to their defaults. Whole numbers may fill float members, so
// depth 1 is read as 1.0. The closing brace must stay the last character, because
// GoldenTextureAndShape inserts two more keys directly in front of it.
constexpr const char* kBevelRequired =
    R"({"style": 0, "depth": 1, "up": true, "size": 5, "soften": 0, "angle": 120, "altitude": 30,
        "highlight": 0.75, "shadow": 0.75})";

// Nineteen of the 21 Bevel keys come out although nine went in: plain members are written even at
// their default, while texture and shape appear only when set. Output follows the record's order
// and not the input's, so technique comes second. The array form uses the same order: its ten
// values run from style through shadow, with technique's 0 in second place, and the eleven members
// after them take their defaults.
TEST(BevelRecord, GoldenRequiredKeysWriteNineteen) {
    const Bevel b = read<Bevel>(kBevelRequired);
    EXPECT_EQ(b.technique, 0);
    EXPECT_FALSE(b.use_global);
    // The highlight defaults to Screen with white and the shadow to Multiply with black, so giving
    // both sides one shared default would fail here.
    EXPECT_EQ(b.highlight_blend, BlendMode::Screen);
    EXPECT_EQ(b.highlight_color, (Rgb{1.f, 1.f, 1.f}));
    EXPECT_EQ(b.highlight_choice, ColorChoice::White);
    EXPECT_EQ(b.shadow_blend, BlendMode::Multiply);
    EXPECT_EQ(b.shadow_color, (Rgb{0.f, 0.f, 0.f}));
    EXPECT_EQ(b.shadow_choice, ColorChoice::Black);
    EXPECT_FALSE(b.texture.has_value());
    EXPECT_FALSE(b.shape.has_value());
    // Floats keep a decimal point even when whole, so size 5 is written 5.0, while the integer
    // members stay bare. Blend modes go out as names, but the colour choices go out as numbers:
    // White is 1 and Black is 0.
    EXPECT_EQ(write(b),
              "{\n"
              "  \"style\": 0,\n"
              "  \"technique\": 0,\n"
              "  \"depth\": 1.0,\n"
              "  \"up\": true,\n"
              "  \"size\": 5.0,\n"
              "  \"soften\": 0.0,\n"
              "  \"angle\": 120.0,\n"
              "  \"altitude\": 30.0,\n"
              "  \"highlight\": 0.75,\n"
              "  \"shadow\": 0.75,\n"
              "  \"use_global\": false,\n"
              "  \"highlight_blend\": \"screen\",\n"
              "  \"highlight_color\": [\n"
              "    1.0,\n"
              "    1.0,\n"
              "    1.0\n"
              "  ],\n"
              "  \"highlight_choice\": 1,\n"
              "  \"shadow_blend\": \"multiply\",\n"
              "  \"shadow_color\": [\n"
              "    0.0,\n"
              "    0.0,\n"
              "    0.0\n"
              "  ],\n"
              "  \"shadow_choice\": 0,\n"
              "  \"gloss\": 0,\n"
              "  \"gloss_aa\": false\n"
              "}");
    // The array of its first ten values reads the same.
    EXPECT_EQ(read<Bevel>("[0, 0, 1, true, 5, 0, 120, 30, 0.75, 0.75]"), b);
}

TEST(BevelRecord, GoldenTextureAndShape) {
    Bevel b = read<Bevel>(kBevelRequired);
    b.style = 7;  // no name: kept
    b.texture = BevelTexture{"", 0.5f, -1.f, true};
    b.shape = BevelShape{11, 0.01f, false};
    // Compact style drops line breaks and spaces but keeps the key order and the number text. The
    // range 0.01f must come out as 0.01, a short decimal that reads back to the same float, and
    // not as the longer digits the value shows once widened to double.
    EXPECT_EQ(write(b, JsonStyle::Compact),
              R"({"style":7,"technique":0,"depth":1.0,"up":true,"size":5.0,"soften":0.0,"angle":120.0,"altitude":30.0,)"
              R"("highlight":0.75,"shadow":0.75,"use_global":false,"highlight_blend":"screen","highlight_color":[1.0,1.0,1.0],)"
              R"("highlight_choice":1,"shadow_blend":"multiply","shadow_color":[0.0,0.0,0.0],"shadow_choice":0,"gloss":0,)"
              R"("gloss_aa":false,"texture":{"pattern":"","scale":0.5,"depth":-1.0,"invert":true},)"
              R"("shape":{"contour":11,"range":0.01,"anti_aliased":false}})");
    expect_round_trip(b);
    // Texture and shape are records of their own, so each can also be written at the top level,
    // with the same keys and order it has inside a Bevel.
    EXPECT_EQ(write(b.texture.value()),
              "{\n"
              "  \"pattern\": \"\",\n"
              "  \"scale\": 0.5,\n"
              "  \"depth\": -1.0,\n"
              "  \"invert\": true\n"
              "}");
    EXPECT_EQ(write(b.shape.value()),
              "{\n"
              "  \"contour\": 11,\n"
              "  \"range\": 0.01,\n"
              "  \"anti_aliased\": false\n"
              "}");
    // Null texture and shape read as none and are not written back.
    std::string with_nulls = kBevelRequired;
    // size() - 1 is the index of the closing brace, so the new keys land inside the object after
    // its last value, and the leading comma joins them on. Inserting at size() would put them
    // behind the object, which the reader refuses as trailing characters.
    with_nulls.insert(with_nulls.size() - 1, R"(, "texture": null, "shape": null)");
    const Bevel n = read<Bevel>(with_nulls);
    EXPECT_FALSE(n.texture.has_value());
    EXPECT_FALSE(n.shape.has_value());
    // No other key written for a Bevel contains this word, so the search cannot hit by accident.
    EXPECT_EQ(write(n).find("texture"), std::string::npos);
    // anti_aliased may be left out and reads as false. It is a plain defaulted member and not an
    // optional part, which is why the shape text above still spells out its false.
    EXPECT_EQ(read<BevelShape>(R"({"contour": 2, "range": 0.5})"), (BevelShape{2, 0.5f, false}));
}

// A Stroke has nine keys, and seven are written while gradient and pattern are unset. The input
// starts with position and lacks color_choice and fill; the output returns to the record's order
// with both defaults filled in. Numbers that fit u8 are kept without regard to meaning, so
// position 3 here and fill 5 below pass through.
TEST(StrokeRecord, GoldenSevenKeysAndBothFillsKept) {
    const Stroke s = read<Stroke>(R"({"position": 3, "size": 3, "opacity": 1, "color": [0, 0, 0], "blend": "normal"})");
    EXPECT_EQ(s.color_choice, ColorChoice::Black);
    EXPECT_EQ(s.fill, 0);
    EXPECT_EQ(s.position, 3);
    EXPECT_EQ(write(s),
              "{\n"
              "  \"blend\": \"normal\",\n"
              "  \"color\": [\n"
              "    0.0,\n"
              "    0.0,\n"
              "    0.0\n"
              "  ],\n"
              "  \"color_choice\": 0,\n"
              "  \"opacity\": 1.0,\n"
              "  \"size\": 3.0,\n"
              "  \"position\": 3,\n"
              "  \"fill\": 0\n"
              "}");
    // A colour-filled stroke still keeps and writes its gradient and pattern.
    Stroke both = s;
    // The fill number has no say in what is written: gradient and pattern each go out whenever
    // they hold a value. Dropping the parts that fill does not select would lose stored settings
    // on a save, and the round trip below would fail.
    both.fill = 5;
    both.gradient = two_colour_gradient();
    both.pattern = PatternOverlay{BlendMode::Normal, 1.f, "Bubbles", 1.f};
    // The nested gradient follows its own rules here too: its stop lists are empty, so neither key
    // shows up inside "gradient".
    EXPECT_EQ(write(both, JsonStyle::Compact),
              R"({"blend":"normal","color":[0.0,0.0,0.0],"color_choice":0,"opacity":1.0,"size":3.0,"position":3,"fill":5,)"
              R"("gradient":{"blend":"normal","from":[0.0,0.0,0.0],"to":[1.0,1.0,1.0],"opacity":1.0,"angle":90.0,)"
              R"("reverse":false,"style":0,"scale":1.0},"pattern":{"blend":"normal","opacity":1.0,"pattern":"Bubbles","scale":1.0}})");
    expect_round_trip(both);
}

TEST(GradientOverlayRecord, GoldenWithStops) {
    // The helper's gradient runs from black to white and has no stops. Empty stop lists are left
    // out of the text, so eight of the ten GradientOverlay keys appear.
    GradientOverlay g = two_colour_gradient();
    EXPECT_EQ(write(g),
              "{\n"
              "  \"blend\": \"normal\",\n"
              "  \"from\": [\n"
              "    0.0,\n"
              "    0.0,\n"
              "    0.0\n"
              "  ],\n"
              "  \"to\": [\n"
              "    1.0,\n"
              "    1.0,\n"
              "    1.0\n"
              "  ],\n"
              "  \"opacity\": 1.0,\n"
              "  \"angle\": 90.0,\n"
              "  \"reverse\": false,\n"
              "  \"style\": 0,\n"
              "  \"scale\": 1.0\n"
              "}");
    // A list left out by the writer has to come back as an empty list and not as an error, or the
    // text just written could not be read again.
    EXPECT_TRUE(read<GradientOverlay>(write(g)).stops.empty());
    // Stops out of order, mids at the ends and a position past 1 pass unchanged; style 9 too.
    g.style = 9;
    g.reverse = true;
    // The first stop lies at 1.5 and the second at 0.25. Sorting by position would swap them and
    // clamping would turn 1.5 into 1.0; either would break the expected text. Both stop types are
    // filled in the order position, mid, then the colour or alpha.
    g.stops = {ColorStop{1.5f, 0.f, Rgb{1.f, 0.f, 0.f}}, ColorStop{0.25f, 1.f, Rgb{0.f, 0.5f, 0.f}}};
    g.alpha_stops = {AlphaStop{0.f, 0.5f, 0.f}};
    // Once they hold an entry, the two lists are written after scale, colour stops first. Entries
    // are written as objects with keys, even though the reader takes the shorter array form as
    // well.
    EXPECT_EQ(write(g),
              "{\n"
              "  \"blend\": \"normal\",\n"
              "  \"from\": [\n"
              "    0.0,\n"
              "    0.0,\n"
              "    0.0\n"
              "  ],\n"
              "  \"to\": [\n"
              "    1.0,\n"
              "    1.0,\n"
              "    1.0\n"
              "  ],\n"
              "  \"opacity\": 1.0,\n"
              "  \"angle\": 90.0,\n"
              "  \"reverse\": true,\n"
              "  \"style\": 9,\n"
              "  \"scale\": 1.0,\n"
              "  \"stops\": [\n"
              "    {\n"
              "      \"pos\": 1.5,\n"
              "      \"mid\": 0.0,\n"
              "      \"color\": [\n"
              "        1.0,\n"
              "        0.0,\n"
              "        0.0\n"
              "      ]\n"
              "    },\n"
              "    {\n"
              "      \"pos\": 0.25,\n"
              "      \"mid\": 1.0,\n"
              "      \"color\": [\n"
              "        0.0,\n"
              "        0.5,\n"
              "        0.0\n"
              "      ]\n"
              "    }\n"
              "  ],\n"
              "  \"alpha_stops\": [\n"
              "    {\n"
              "      \"pos\": 0.0,\n"
              "      \"mid\": 0.5,\n"
              "      \"alpha\": 0.0\n"
              "    }\n"
              "  ]\n"
              "}");
    expect_round_trip(g);
    // Array form ending after scale; stops in array form as well.
    EXPECT_EQ(read<GradientOverlay>(R"(["normal", [0, 0, 0], [1, 1, 1], 1, 90, false, 0, 1])"), two_colour_gradient());
    EXPECT_EQ(read<ColorStop>("[0.5, 0.5, [1, 1, 1]]"), (ColorStop{0.5f, 0.5f, Rgb{1.f, 1.f, 1.f}}));
    EXPECT_EQ(read<AlphaStop>("[0.5, 0.5, 0.25]"), (AlphaStop{0.5f, 0.5f, 0.25f}));
}

// Each row holds a label, the message of a failed read and the message expected. Missing members
// are looked for in the record's order: {"style": 1} passes over technique, which has a default,
// and names depth, at the column of the closing brace. Arrays count the same way. In [0] the style
// is given, technique takes its default at place 1 and depth is lacking at place 2, so the length
// reported is 2 and not 1. A Stroke array of blend and colour reports 3, because color_choice is
// stepped over.
TEST(EffectRecords, ErrorTable) {
    // A surplus array element gives "trailing characters" at the element itself: the 22nd Bevel
    // value stands at column 123. A repeated known key fails once the key is read, before its
    // value, so the second "texture" is reported at column 27, and a first value of null still
    // counts as given. Members of type u8 refuse 256 and -1 instead of wrapping, and refuse 1.0
    // although it is whole.
    expect_errors({
        {"bevel array of the style only", read_error<Bevel>("[0]"),
         "invalid length 2, expected struct Bevel with 21 elements at line 1 column 3"},
        {"bevel array too long",
         read_error<Bevel>("[0, 0, 1, true, 5, 0, 120, 30, 0.75, 0.75, false, \"screen\", [1, 1, 1], 1, \"multiply\", "
                           "[0, 0, 0], 0, 0, false, null, null, 1]"),
         "trailing characters at line 1 column 123"},
        {"bevel missing depth", read_error<Bevel>(R"({"style": 1})"), "missing field `depth` at line 1 column 12"},
        {"bevel style 256", read_error<Bevel>(R"({"style": 256})"),
         "invalid value: integer `256`, expected u8 at line 1 column 13"},
        {"bevel technique -1", read_error<Bevel>(R"({"technique": -1})"),
         "invalid value: integer `-1`, expected u8 at line 1 column 16"},
        {"bevel gloss fraction", read_error<Bevel>(R"({"gloss": 0.5})"),
         "invalid type: floating point `0.5`, expected u8 at line 1 column 13"},
        {"texture without invert", read_error<Bevel>(R"({"texture": {"pattern": "p", "scale": 1, "depth": 1}})"),
         "missing field `invert` at line 1 column 52"},
        {"texture pattern that is no string", read_error<BevelTexture>(R"({"pattern": 1})"),
         "invalid type: integer `1`, expected a string at line 1 column 13"},
        {"second texture after null", read_error<Bevel>(R"({"texture": null, "texture": null})"),
         "duplicate field `texture` at line 1 column 27"},
        {"shape without range", read_error<BevelShape>(R"({"contour": 1})"), "missing field `range` at line 1 column 14"},
        {"shape array too short", read_error<BevelShape>("[1]"),
         "invalid length 1, expected struct BevelShape with 3 elements at line 1 column 3"},
        {"texture array too short", read_error<BevelTexture>(R"(["p", 1, 1])"),
         "invalid length 3, expected struct BevelTexture with 4 elements at line 1 column 11"},
        {"highlight colour of two", read_error<Bevel>(R"({"highlight_color": [1, 1]})"),
         "invalid length 2, expected an array of length 3 at line 1 column 26"},
        {"stroke array of blend and colour", read_error<Stroke>(R"(["normal", [0, 0, 0]])"),
         "invalid length 3, expected struct Stroke with 9 elements at line 1 column 21"},
        {"stroke missing position", read_error<Stroke>(R"({"blend": "normal", "color": [0, 0, 0], "opacity": 1, "size": 1})"),
         "missing field `position` at line 1 column 64"},
        {"stroke position 256", read_error<Stroke>(R"({"position": 256})"),
         "invalid value: integer `256`, expected u8 at line 1 column 16"},
        {"stroke fill fraction", read_error<Stroke>(R"({"fill": 1.0})"),
         "invalid type: floating point `1.0`, expected u8 at line 1 column 12"},
        {"stroke gradient of the wrong kind", read_error<Stroke>(R"({"gradient": []})"),
         "invalid length 0, expected struct GradientOverlay with 10 elements at line 1 column 15"},
        {"stroke pattern of the wrong kind", read_error<Stroke>(R"({"pattern": "Bubbles"})"),
         "invalid type: string \"Bubbles\", expected struct PatternOverlay at line 1 column 21"},
        {"gradient overlay missing scale",
         read_error<GradientOverlay>(R"({"blend": "normal", "from": [0, 0, 0], "to": [1, 1, 1], "opacity": 1, "angle": 0, "reverse": false, "style": 0})"),
         "missing field `scale` at line 1 column 111"},
        {"gradient overlay missing reverse",
         read_error<GradientOverlay>(R"({"blend": "normal", "from": [0, 0, 0], "to": [1, 1, 1], "opacity": 1, "angle": 0, "style": 0, "scale": 1})"),
         "missing field `reverse` at line 1 column 105"},
        {"gradient overlay array too short", read_error<GradientOverlay>(R"(["normal", [0, 0, 0], [1, 1, 1], 1])"),
         "invalid length 4, expected struct GradientOverlay with 10 elements at line 1 column 35"},
        {"null stop", read_error<GradientOverlay>(R"({"stops": [null]})"),
         "invalid type: null, expected struct ColorStop at line 1 column 15"},
        {"colour stop without mid", read_error<ColorStop>(R"({"pos": 0, "color": [0, 0, 0]})"),
         "missing field `mid` at line 1 column 30"},
        {"opacity stop without mid", read_error<AlphaStop>(R"({"pos": 0, "alpha": 1})"),
         "missing field `mid` at line 1 column 22"},
        {"colour stop array too short", read_error<ColorStop>("[0, 0.5]"),
         "invalid length 2, expected struct ColorStop with 3 elements at line 1 column 8"},
        {"opacity stop array too short", read_error<AlphaStop>("[0]"),
         "invalid length 1, expected struct AlphaStop with 3 elements at line 1 column 3"},
        {"stop colour of four", read_error<ColorStop>(R"({"color": [0, 0, 0, 0]})"),
         "trailing characters at line 1 column 21"},
        {"bevel of the wrong kind", read_error<Bevel>("null"), "invalid type: null, expected struct Bevel at line 1 column 4"},
        {"shape of the wrong kind", read_error<BevelShape>("1"),
         "invalid type: integer `1`, expected struct BevelShape at line 1 column 1"},
        {"texture of the wrong kind", read_error<BevelTexture>("1"),
         "invalid type: integer `1`, expected struct BevelTexture at line 1 column 1"},
        {"stroke of the wrong kind", read_error<Stroke>("1"),
         "invalid type: integer `1`, expected struct Stroke at line 1 column 1"},
        {"gradient overlay of the wrong kind", read_error<GradientOverlay>("1"),
         "invalid type: integer `1`, expected struct GradientOverlay at line 1 column 1"},
        {"colour stop of the wrong kind", read_error<ColorStop>("1"),
         "invalid type: integer `1`, expected struct ColorStop at line 1 column 1"},
        {"opacity stop of the wrong kind", read_error<AlphaStop>("1"),
         "invalid type: integer `1`, expected struct AlphaStop at line 1 column 1"},
        {"bevel blend in capitals", read_error<Bevel>(R"({"shadow_blend": "Multiply"})"),
         "unknown variant `Multiply`, expected one of `normal`, `pass_through`, `dissolve`, `darken`, `multiply`, "
         "`color_burn`, `linear_burn`, `darker_color`, `lighten`, `screen`, `color_dodge`, `linear_dodge`, "
         "`lighter_color`, `overlay`, `soft_light`, `hard_light`, `vivid_light`, `linear_light`, `pin_light`, "
         "`hard_mix`, `difference`, `exclusion`, `subtract`, `divide`, `hue`, `saturation`, `color`, `luminosity` "
         "at line 1 column 27"},
    });
}

// Keys are matched by exact case, so "Blend" is a foreign key and its "x" is skipped without being
// tried as a blend mode. The repeated "extra" is no duplicate error, since that rule covers the
// record's own keys, and a skipped value may be a nested list or a plain number.
TEST(EffectRecords, ForeignKeysAndAnyOrder) {
    const Stroke s = read<Stroke>(
        R"({"Blend": "x", "position": 1, "extra": [[{"a": null}]], "size": 2, "opacity": 0.5, "color": [1, 0, 0],
            "blend": "screen", "extra": 3})");
    EXPECT_EQ(s.blend, BlendMode::Screen);
    EXPECT_EQ(s.position, 1);
}

}  // namespace
}  // namespace orvane::records_test
