/*
 * Pins the JSON form of the layer style records: the exact text written, the values that missing
 * keys take, the array form, and the wording and column of read errors. The golden tests build a
 * record, compare its text with a literal, and mostly pass the same record to expect_round_trip,
 * so writer and reader are checked against each other as well as against fixed text. Key order
 * follows declaration order, so reordering the fields of a record breaks both the literals and the
 * array inputs. A seeded generator then feeds random styles through the same round trip, and the
 * last test covers numbers that JSON cannot hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "model/records/layer_style_records.h"
#include "records_test_util.h"

namespace orvane::records_test {
namespace {

// Sets all 13 fields, so the literals that depend on it don't change when the in-memory defaults
// of Shadow do. A new Shadow field that is always written must be set here and added to those
// literals.
Shadow sample_shadow() {
    Shadow s;
    s.blend = BlendMode::Multiply;
    s.color = Rgb{0.f, 0.f, 0.f};
    s.color_choice = ColorChoice::Black;
    s.opacity = 0.75f;
    s.angle = 120.f;
    s.distance = 5.f;
    s.spread = 0.f;
    s.size = 5.f;
    s.use_global = true;
    s.contour = 0;
    s.knocks_out = true;
    s.noise = 0.f;
    s.anti_aliased = false;
    return s;
}

// Absent effects, a false hidden, an empty off list and empty copies are all left out of the text,
// which is why a default style shrinks to two brackets instead of listing its fields.
TEST(LayerStyleRecord, EmptyStyleIsTwoBrackets) {
    EXPECT_EQ(write(LayerStyle{}), "{}");
    EXPECT_EQ(read<LayerStyle>("{}"), LayerStyle{});
    // The empty array is legal here because no field of a style is required; a Shadow array, by
    // contrast, must hold at least its first eight values.
    EXPECT_EQ(read<LayerStyle>("[]"), LayerStyle{});
    // Null effects read as absent, like missing keys.
    EXPECT_EQ(read<LayerStyle>(R"({"drop_shadow": null, "bevel": null, "stroke": null, "pattern_overlay": null})"),
              LayerStyle{});
}

TEST(LayerStyleRecord, GoldenHiddenOnlyAndOffList) {
    LayerStyle s;
    s.hidden = true;
    EXPECT_EQ(write(s), "{\n  \"hidden\": true\n}");
    EXPECT_EQ(read<LayerStyle>(write(s)), s);
    // Off entries are kept as they stand, also when they name nothing.
    s.hidden = false;
    // The list is plain text to the reader and writer: order and content survive, and no entry is
    // checked against the effects the style really has. Here the style has no stroke at all, yet
    // the entry naming one stays.
    s.off = {"layer.style.stroke#2", "not an effect", ""};
    EXPECT_EQ(write(s),
              "{\n"
              "  \"off\": [\n"
              "    \"layer.style.stroke#2\",\n"
              "    \"not an effect\",\n"
              "    \"\"\n"
              "  ]\n"
              "}");
    expect_round_trip(s);
}

// A copy doesn't depend on a main effect of the same kind: the text holds copies.drop_shadow while
// the top-level drop_shadow key is absent. Only the one non-empty list appears inside copies; the
// four empty ones are skipped.
TEST(LayerStyleRecord, GoldenCopyWithoutMainInstance) {
    LayerStyle s;
    s.copies.drop_shadow.push_back(sample_shadow());
    EXPECT_EQ(write(s),
              "{\n"
              "  \"copies\": {\n"
              "    \"drop_shadow\": [\n"
              "      {\n"
              "        \"blend\": \"multiply\",\n"
              "        \"color\": [\n"
              "          0.0,\n"
              "          0.0,\n"
              "          0.0\n"
              "        ],\n"
              "        \"color_choice\": 0,\n"
              "        \"opacity\": 0.75,\n"
              "        \"angle\": 120.0,\n"
              "        \"distance\": 5.0,\n"
              "        \"spread\": 0.0,\n"
              "        \"size\": 5.0,\n"
              "        \"use_global\": true,\n"
              "        \"contour\": 0,\n"
              "        \"knocks_out\": true,\n"
              "        \"noise\": 0.0,\n"
              "        \"anti_aliased\": false\n"
              "      }\n"
              "    ]\n"
              "  }\n"
              "}");
    expect_round_trip(s);
}

// Checks order alone, with every optional part filled so that no key is dropped. Field values are
// covered by the other golden tests, which keeps this one short.
TEST(LayerStyleRecord, GoldenEveryEffectInKeyOrder) {
    LayerStyle s;
    s.drop_shadow = sample_shadow();
    s.inner_shadow = sample_shadow();
    s.outer_glow = Glow{};
    s.inner_glow = Glow{};
    s.bevel = Bevel{};
    s.color_overlay = Overlay{};
    s.gradient_overlay = two_colour_gradient();
    s.stroke = Stroke{};
    s.satin = Satin{};
    s.pattern_overlay = PatternOverlay{BlendMode::Normal, 1.f, "Bubbles", 1.f};
    s.hidden = true;
    s.off = {"layer.style.satin"};
    s.copies.stroke.push_back(Stroke{});
    s.copies.inner_shadow.push_back(sample_shadow());
    s.copies.color_overlay.push_back(Overlay{});
    s.copies.gradient_overlay.push_back(two_colour_gradient());
    s.copies.drop_shadow.push_back(sample_shadow());
    // Keys at the top level and inside copies, in declaration order.
    auto keys_of = [](const JsonValue& v) {
        // Each key is followed by a space, the last one too, hence the trailing space in the
        // expected strings. The check works only because the parsed object yields its keys in text
        // order, not sorted.
        std::string keys;
        for (const auto& [k, _] : v.as_object()) keys += k + " ";
        return keys;
    };
    auto tree = parse_json<JsonValue>(write(s));
    // An ASSERT rather than an EXPECT, since the lines below dereference the tree and must not run
    // after a failed parse.
    ASSERT_TRUE(tree.ok());
    EXPECT_EQ(keys_of(*tree),
              "drop_shadow inner_shadow outer_glow inner_glow bevel color_overlay gradient_overlay stroke satin "
              "pattern_overlay hidden off copies ");
    // The order inside copies differs from the top level: stroke comes first and drop_shadow last.
    // The array form of copies depends on this order too, so the two lists can't be aligned
    // without changing what existing array texts mean.
    EXPECT_EQ(keys_of(*tree->find("copies")), "stroke inner_shadow color_overlay gradient_overlay drop_shadow ");
    expect_round_trip(s);
}

TEST(ShadowRecord, DefaultsOfMissingKeys) {
    // The keys come in a shuffled order and one is unknown, with a nested value that has to be
    // skipped whole. Six keys are left out: color_choice, use_global, contour, knocks_out, noise
    // and anti_aliased.
    Shadow s = read<Shadow>(R"({"size": 3, "spread": 0.1, "distance": 4, "angle": -30, "opacity": 0.5,
                                "color": [1, 0, 0], "blend": "normal", "extra": {"ignored": [1, 2]}})");
    // The only one of the left-out flags that reads as true; a reader that filled missing flags
    // with false would change how such a shadow behaves.
    EXPECT_TRUE(s.knocks_out);
    EXPECT_FALSE(s.use_global);
    EXPECT_FALSE(s.anti_aliased);
    EXPECT_EQ(s.color_choice, ColorChoice::Black);
    EXPECT_EQ(s.contour, 0);
    EXPECT_EQ(s.noise, 0.f);
    EXPECT_EQ(s.angle, -30.f);
    // The array form of the first eight values, color_choice included.
    Shadow a = read<Shadow>(R"(["normal", [1, 0, 0], 0, 0.5, -30, 4, 0.1, 3])");
    // Both forms must fill the missing tail alike. The array stops after size, so its last five
    // fields take the same defaults as the missing keys did above.
    EXPECT_EQ(a, s);
    // Values without a name are kept: contour 12, colour choice 7.
    s.contour = 12;
    s.color_choice = ColorChoice(7);
    // Spread 0.1 has no exact binary form. The text is still 0.1, the shortest that gives the same
    // 32-bit float; printing it widened to double would give 0.10000000149011612. Whole floats
    // keep a ".0", while contour and color_choice are written as integers.
    EXPECT_EQ(write(s, JsonStyle::Compact),
              R"({"blend":"normal","color":[1.0,0.0,0.0],"color_choice":7,"opacity":0.5,"angle":-30.0,"distance":4.0,)"
              R"("spread":0.1,"size":3.0,"use_global":false,"contour":12,"knocks_out":true,"noise":0.0,"anti_aliased":false})");
    expect_round_trip(s);
}

// Glow has its optional gradient in the middle of the record, between noise and jitter, so the
// text is checked first without it and then with it.
TEST(GlowRecord, GoldenWithAndWithoutGradient) {
    Glow g;
    g.blend = BlendMode::Screen;
    g.color = Rgb{1.f, 1.f, 0.745f};
    g.color_choice = ColorChoice::PaleYellow;
    g.opacity = 0.75f;
    g.spread = 0.f;
    g.size = 5.f;
    g.center = true;
    g.contour = 3;
    g.precise = true;
    g.range = 0.5f;
    g.noise = 0.25f;
    g.jitter = 0.125f;
    g.anti_aliased = true;
    EXPECT_EQ(write(g),
              "{\n"
              "  \"blend\": \"screen\",\n"
              "  \"color\": [\n"
              "    1.0,\n"
              "    1.0,\n"
              "    0.745\n"
              "  ],\n"
              "  \"color_choice\": 5,\n"
              "  \"opacity\": 0.75,\n"
              "  \"spread\": 0.0,\n"
              "  \"size\": 5.0,\n"
              "  \"center\": true,\n"
              "  \"contour\": 3,\n"
              "  \"precise\": true,\n"
              "  \"range\": 0.5,\n"
              "  \"noise\": 0.25,\n"
              "  \"jitter\": 0.125,\n"
              "  \"anti_aliased\": true\n"
              "}");
    // Filling the gradient must add one key between noise and jitter and leave the rest of the
    // text as it was.
    g.gradient = two_colour_gradient();
    EXPECT_EQ(write(g, JsonStyle::Compact),
              R"({"blend":"screen","color":[1.0,1.0,0.745],"color_choice":5,"opacity":0.75,"spread":0.0,"size":5.0,)"
              R"("center":true,"contour":3,"precise":true,"range":0.5,"noise":0.25,)"
              R"("gradient":{"blend":"normal","from":[0.0,0.0,0.0],"to":[1.0,1.0,1.0],"opacity":1.0,"angle":90.0,)"
              R"("reverse":false,"style":0,"scale":1.0},"jitter":0.125,"anti_aliased":true})");
    expect_round_trip(g);
    // Missing range reads as 0.5; a null gradient as none, not written back.
    Glow r = read<Glow>(R"({"blend": "screen", "color": [1, 1, 1], "opacity": 1, "spread": 0, "size": 2, "gradient": null})");
    // A missing range is 0.5 and not zero, unlike the missing noise of a shadow, so it can't be
    // left to zero initialisation.
    EXPECT_EQ(r.range, 0.5f);
    EXPECT_FALSE(r.gradient.has_value());
    // Searches the whole text, so a gradient key written as null would fail here as well.
    EXPECT_EQ(write(r).find("gradient"), std::string::npos);
}

TEST(SatinOverlayPatternRecords, Golden) {
    // Left at its in-memory defaults on purpose: the literal below fixes those too, among them
    // angle 19, distance 11, size 14 and invert true.
    Satin s;
    EXPECT_EQ(write(s),
              "{\n"
              "  \"blend\": \"multiply\",\n"
              "  \"color\": [\n"
              "    0.0,\n"
              "    0.0,\n"
              "    0.0\n"
              "  ],\n"
              "  \"color_choice\": 0,\n"
              "  \"opacity\": 0.5,\n"
              "  \"angle\": 19.0,\n"
              "  \"distance\": 11.0,\n"
              "  \"size\": 14.0,\n"
              "  \"invert\": true,\n"
              "  \"contour\": 0,\n"
              "  \"anti_aliased\": false\n"
              "}");
    expect_round_trip(s);
    // In-memory defaults and defaults on reading are separate things. Satin starts with invert
    // true, yet the key is required in JSON, as the error table shows; only color_choice, contour
    // and anti_aliased may be left out.
    Satin bare = read<Satin>(R"({"blend": "multiply", "color": [0, 0, 0], "opacity": 0.5, "angle": 19, "distance": 11,
                                  "size": 14, "invert": false})");
    EXPECT_EQ(bare.contour, 0);
    EXPECT_FALSE(bare.anti_aliased);

    // Aggregate initialisation ties these values to the declaration order of the fields, the same
    // order as the keys below. The colour channels are exact in binary, while 0.3 again needs the
    // shortest float text.
    Overlay o{BlendMode::Color, Rgb{0.5f, 0.25f, 1.f}, ColorChoice::Custom, 0.3f};
    EXPECT_EQ(write(o),
              "{\n"
              "  \"blend\": \"color\",\n"
              "  \"color\": [\n"
              "    0.5,\n"
              "    0.25,\n"
              "    1.0\n"
              "  ],\n"
              "  \"color_choice\": 6,\n"
              "  \"opacity\": 0.3\n"
              "}");
    expect_round_trip(o);

    // The pattern is held by name as a plain string, and scale is required on reading even though
    // 1 would be a natural default.
    PatternOverlay p{BlendMode::Overlay, 0.8f, "Bubbles", 2.f};
    EXPECT_EQ(write(p),
              "{\n"
              "  \"blend\": \"overlay\",\n"
              "  \"opacity\": 0.8,\n"
              "  \"pattern\": \"Bubbles\",\n"
              "  \"scale\": 2.0\n"
              "}");
    expect_round_trip(p);
}

// The messages are compared in full, so wording, quoting and position are all part of the
// contract. A column counts the characters read when the error is raised: in {"contour": 256} the
// last digit is the 15th character, hence column 15. A missing field is noticed only at the
// closing brace, and an extra array element at that element.
TEST(LayerStyleRecord, ErrorTable) {
    // One value short of the eight required, ending at spread, so size is missing. The message
    // still names the full 13 elements, not the minimum of eight.
    const char* shadow7 = R"(["normal", [0, 0, 0], 0, 1, 120, 5, 0])";
    // Each row holds a label, the error obtained and the error expected. When several fields are
    // missing, the first in declaration order is named: a shadow with only color and size reports
    // blend. A repeated key is rejected at the key itself, before its value, even if the first
    // value was null. Null stands for absence only for the optional effects; hidden, off, copies
    // and the elements of a copies list refuse it. Blend names are case sensitive, so "Screen" is
    // unknown.
    expect_errors({
        {"satin without invert",
         read_error<Satin>(R"({"blend": "multiply", "color": [0, 0, 0], "opacity": 0.5, "angle": 19, "distance": 11, "size": 14})"),
         "missing field `invert` at line 1 column 98"},
        {"pattern overlay without scale", read_error<PatternOverlay>(R"({"blend": "normal", "opacity": 1, "pattern": "p"})"),
         "missing field `scale` at line 1 column 49"},
        {"shadow missing several", read_error<Shadow>(R"({"color": [0, 0, 0], "size": 1})"),
         "missing field `blend` at line 1 column 31"},
        {"glow missing spread", read_error<Glow>(R"({"blend": "screen", "color": [1, 1, 1], "opacity": 1, "size": 2})"),
         "missing field `spread` at line 1 column 64"},
        {"overlay missing opacity", read_error<Overlay>(R"({"blend": "normal", "color": [1, 1, 1]})"),
         "missing field `opacity` at line 1 column 39"},
        {"colour of four numbers", read_error<Overlay>(R"({"blend": "normal", "color": [1, 1, 1, 1], "opacity": 1})"),
         "trailing characters at line 1 column 40"},
        {"colour of two numbers", read_error<Overlay>(R"({"blend": "normal", "color": [1, 1], "opacity": 1})"),
         "invalid length 2, expected an array of length 3 at line 1 column 35"},
        {"colour that is no array", read_error<Overlay>(R"({"blend": "normal", "color": "red", "opacity": 1})"),
         "invalid type: string \"red\", expected an array of length 3 at line 1 column 34"},
        {"colour choice 256", read_error<Overlay>(R"({"blend": "normal", "color": [1, 1, 1], "color_choice": 256, "opacity": 1})"),
         "invalid value: integer `256`, expected u8 at line 1 column 59"},
        {"contour 256", read_error<Shadow>(R"({"contour": 256})"),
         "invalid value: integer `256`, expected u8 at line 1 column 15"},
        {"fractional contour", read_error<Shadow>(R"({"contour": 1.5})"),
         "invalid type: floating point `1.5`, expected u8 at line 1 column 15"},
        {"shadow array of seven", read_error<Shadow>(shadow7),
         "invalid length 7, expected struct Shadow with 13 elements at line 1 column 38"},
        {"shadow array too long",
         read_error<Shadow>(R"(["normal", [0, 0, 0], 0, 1, 120, 5, 0, 5, false, 0, true, 0, false, 1])"),
         "trailing characters at line 1 column 69"},
        {"glow array too short", read_error<Glow>(R"(["screen", [1, 1, 1], 0, 1, 0])"),
         "invalid length 5, expected struct Glow with 14 elements at line 1 column 30"},
        {"satin array too short", read_error<Satin>(R"(["screen"])"),
         "invalid length 1, expected struct Satin with 10 elements at line 1 column 10"},
        {"overlay array too short", read_error<Overlay>(R"(["screen", [1, 1, 1], 0])"),
         "invalid length 3, expected struct Overlay with 4 elements at line 1 column 24"},
        {"pattern overlay array too short", read_error<PatternOverlay>(R"(["screen", 1, "p"])"),
         "invalid length 3, expected struct PatternOverlay with 4 elements at line 1 column 18"},
        {"style of the wrong kind", read_error<LayerStyle>("3"),
         "invalid type: integer `3`, expected struct LayerStyle at line 1 column 1"},
        {"copies of the wrong kind", read_error<LayerStyle>(R"({"copies": "x"})"),
         "invalid type: string \"x\", expected struct Copies at line 1 column 14"},
        {"effect of the wrong kind", read_error<LayerStyle>(R"({"satin": 1})"),
         "invalid type: integer `1`, expected struct Satin at line 1 column 11"},
        {"shadow of the wrong kind", read_error<Shadow>("\"s\""),
         "invalid type: string \"s\", expected struct Shadow at line 1 column 3"},
        {"glow of the wrong kind", read_error<Glow>("false"),
         "invalid type: boolean `false`, expected struct Glow at line 1 column 5"},
        {"overlay of the wrong kind", read_error<Overlay>("1"),
         "invalid type: integer `1`, expected struct Overlay at line 1 column 1"},
        {"pattern overlay of the wrong kind", read_error<PatternOverlay>("1"),
         "invalid type: integer `1`, expected struct PatternOverlay at line 1 column 1"},
        {"null hidden", read_error<LayerStyle>(R"({"hidden": null})"),
         "invalid type: null, expected a boolean at line 1 column 15"},
        {"null off", read_error<LayerStyle>(R"({"off": null})"),
         "invalid type: null, expected a sequence at line 1 column 12"},
        {"null copies", read_error<LayerStyle>(R"({"copies": null})"),
         "invalid type: null, expected struct Copies at line 1 column 15"},
        {"null element of a copies list", read_error<LayerStyle>(R"({"copies": {"stroke": [null]}})"),
         "invalid type: null, expected struct Stroke at line 1 column 27"},
        {"duplicate effect", read_error<LayerStyle>(R"({"drop_shadow": null, "drop_shadow": null})"),
         "duplicate field `drop_shadow` at line 1 column 35"},
        {"duplicate key in an effect", read_error<Overlay>(R"({"blend": "normal", "blend": "normal"})"),
         "duplicate field `blend` at line 1 column 27"},
        {"unknown blend of an effect", read_error<LayerStyle>(R"({"color_overlay": {"blend": "Screen"}})"),
         "unknown variant `Screen`, expected one of `normal`, `pass_through`, `dissolve`, `darken`, `multiply`, "
         "`color_burn`, `linear_burn`, `darker_color`, `lighten`, `screen`, `color_dodge`, `linear_dodge`, "
         "`lighter_color`, `overlay`, `soft_light`, `hard_light`, `vivid_light`, `linear_light`, `pin_light`, "
         "`hard_mix`, `difference`, `exclusion`, `subtract`, `divide`, `hue`, `saturation`, `color`, `luminosity` "
         "at line 1 column 36"},
        {"style array too long", read_error<LayerStyle>("[null, null, null, null, null, null, null, null, null, null, false, [], {}, 1]"),
         "trailing characters at line 1 column 77"},
        {"trailing characters", read_error<LayerStyle>("{} {}"), "trailing characters at line 1 column 4"},
    });
}

TEST(LayerStyleRecord, ArrayFormTakesAnyPrefix) {
    // Ten nulls fill the ten effect slots, which puts true in the 11th place, hidden. The two
    // places left out, off and copies, come back empty.
    LayerStyle s = read<LayerStyle>("[null, null, null, null, null, null, null, null, null, null, true]");
    EXPECT_TRUE(s.hidden);
    EXPECT_TRUE(s.off.empty());
    // All 13 places are given here. The inner array is the array form of copies, with one empty
    // list for each of its five kinds; a 14th outer element would be an error.
    LayerStyle c = read<LayerStyle>(R"([null, null, null, null, null, null, null, null, null, null, false, ["x"], [[], [], [], [], []]])");
    EXPECT_EQ(c.off, std::vector<std::string>{"x"});
    EXPECT_TRUE(c.copies.all_empty());
}

// Arbitrary finite 32-bit values (every exponent and subnormals included) come back
// through the shortest number texts.
class RandomValues {
public:
    // The seed fixes the whole sequence, so a failing style comes up again on the next run.
    explicit RandomValues(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        // A linear congruential step that relies on unsigned arithmetic wrapping modulo 2^64,
        // which is well defined in C++.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat after very short periods; the lowest one simply
        // alternates. Dropping 11 of them matters because the helpers below use the low end of the
        // result: flag() would otherwise flip between true and false on successive draws.
        return state_ >> 11;
    }
    // Draws bit patterns rather than numbers from a range, so tiny, huge and subnormal values turn
    // up along with ordinary ones. Patterns whose exponent bits are all ones are infinities or
    // NaN, which the writer refuses, so they are drawn again. That is 1 pattern in 256, so the
    // loop rarely repeats.
    float f() {
        for (;;) {
            const uint32_t bits = uint32_t(next());
            float v;
            // Copying the bytes is the defined way to view an integer as a float; a pointer cast
            // would break the aliasing rules.
            std::memcpy(&v, &bits, sizeof v);
            if (std::isfinite(v)) return v;
        }
    }
    // Braces evaluate their elements from left to right, whereas the order of function call
    // arguments is unspecified. The records below are built the same way, so one seed gives the
    // same styles with any compiler.
    Rgb rgb() { return Rgb{f(), f(), f()}; }
    // Keeps the low eight bits, so the full range 0 to 255 occurs. Colour choices and contours
    // drawn from it are often values without a name, which must survive as numbers.
    uint8_t u8() { return uint8_t(next()); }
    bool flag() { return (next() & 1) != 0; }
    // The remainder keeps the value below kBlendModeCount. Blend modes are written by name, so
    // unlike a colour choice they can't take an arbitrary number.
    BlendMode mode() { return BlendMode(next() % uint64_t(kBlendModeCount)); }

private:
    uint64_t state_;
};

GradientOverlay random_gradient(RandomValues& r) {
    GradientOverlay g{r.mode(), r.rgb(), r.rgb(), r.f(), r.f(), r.flag(), r.u8(), r.f(), {}, {}};
    // The count is drawn once, in the loop's initialiser, and gives 0 to 3 stops, so empty lists
    // are covered too. Positions are arbitrary floats in no order: the round trip must neither
    // sort nor clamp them.
    for (uint64_t n = r.next() % 4; n > 0; --n) g.stops.push_back(ColorStop{r.f(), r.f(), r.rgb()});
    for (uint64_t n = r.next() % 4; n > 0; --n) g.alpha_stops.push_back(AlphaStop{r.f(), r.f(), r.f()});
    return g;
}

Shadow random_shadow(RandomValues& r) {
    // The draws follow the declaration order of the 13 fields. Adjacent floats such as distance
    // and spread could be swapped without a compile error.
    return Shadow{r.mode(), r.rgb(), ColorChoice(r.u8()), r.f(), r.f(), r.f(), r.f(), r.f(),
                  r.flag(), r.u8(), r.flag(), r.f(), r.flag()};
}

TEST(LayerStyleRecord, RandomStylesRoundTrip) {
    // One generator serves all 200 rounds, and the number of draws in a round depends on the flags
    // drawn. Adding or removing a single draw therefore changes every value that comes after it.
    RandomValues r(20240611);
    for (int round = 0; round < 200; ++round) {
        LayerStyle s;
        if (r.flag()) s.drop_shadow = random_shadow(r);
        if (r.flag()) s.inner_shadow = random_shadow(r);
        if (r.flag()) {
            // The gradient starts as nullopt and is filled in a separate step, so glows both with
            // and without one occur.
            Glow g{r.mode(), r.rgb(), ColorChoice(r.u8()), r.f(), r.f(), r.f(), r.flag(), r.u8(), r.flag(),
                   r.f(), r.f(), std::nullopt, r.f(), r.flag()};
            if (r.flag()) g.gradient = random_gradient(r);
            s.outer_glow = g;
        }
        if (r.flag()) {
            Bevel b{r.u8(), r.u8(), r.f(), r.flag(), r.f(), r.f(), r.f(), r.f(), r.f(), r.f(), r.flag(),
                    r.mode(), r.rgb(), ColorChoice(r.u8()), r.mode(), r.rgb(), ColorChoice(r.u8()), r.u8(),
                    r.flag(), std::nullopt, std::nullopt};
            // The texture and the shape are decided by separate flags, so a bevel may have either,
            // both or neither.
            if (r.flag()) b.texture = BevelTexture{"t" + std::to_string(r.u8()), r.f(), r.f(), r.flag()};
            if (r.flag()) b.shape = BevelShape{r.u8(), r.f(), r.flag()};
            s.bevel = b;
        }
        if (r.flag()) s.color_overlay = Overlay{r.mode(), r.rgb(), ColorChoice(r.u8()), r.f()};
        if (r.flag()) s.gradient_overlay = random_gradient(r);
        if (r.flag()) {
            Stroke k{r.mode(), r.rgb(), ColorChoice(r.u8()), r.f(), r.f(), r.u8(), r.u8(), std::nullopt, std::nullopt};
            if (r.flag()) k.gradient = random_gradient(r);
            if (r.flag()) k.pattern = PatternOverlay{r.mode(), r.f(), "p", r.f()};
            s.stroke = k;
            // Reuses the stroke just built, so a stroke copy appears only beside a main stroke.
            // The shadow and gradient copies further down are drawn on their own and may appear
            // without a main effect.
            if (r.flag()) s.copies.stroke.push_back(k);
        }
        if (r.flag())
            s.satin = Satin{r.mode(), r.rgb(), ColorChoice(r.u8()), r.f(), r.f(), r.f(), r.f(), r.flag(), r.u8(), r.flag()};
        if (r.flag()) s.pattern_overlay = PatternOverlay{r.mode(), r.f(), "q", r.f()};
        s.hidden = r.flag();
        if (r.flag()) s.off.push_back("layer.style.drop_shadow#" + std::to_string(r.u8()));
        if (r.flag()) s.copies.drop_shadow.push_back(random_shadow(r));
        if (r.flag()) s.copies.gradient_overlay.push_back(random_gradient(r));
        expect_round_trip(s);
    }
}

// JSON has no text for NaN or infinity, so the write must report an error instead of producing
// output that can't be read back.
TEST(LayerStyleRecord, NonFiniteValuesFailTheWrite) {
    LayerStyle s;
    s.drop_shadow = sample_shadow();
    s.drop_shadow->opacity = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(write_error(s), "a number that is not finite cannot be written");
    // Puts a finite shadow back first; otherwise the NaN from above would still cause the error
    // and the infinity in the copy would go untested.
    s.drop_shadow = sample_shadow();
    // The bad value sits deep in the tree, in one colour channel of a copied overlay, which shows
    // that an error inside a nested list reaches the caller.
    s.copies.color_overlay.push_back(Overlay{BlendMode::Normal, Rgb{std::numeric_limits<float>::infinity(), 0.f, 0.f},
                                             ColorChoice::Custom, 1.f});
    EXPECT_EQ(write_error(s), "a number that is not finite cannot be written");
}

}  // namespace
}  // namespace orvane::records_test
