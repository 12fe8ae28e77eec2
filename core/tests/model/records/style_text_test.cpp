/*
 * Exercises the text form of layer styles: decoding with its errors and defaults, encoding, and
 * the blending parameters that travel in the same text. Decoding gives a result that holds an
 * optional style, since the text null is valid and means no style; hence the double dereferences.
 * Encoding sorts keys, drops blanks, widens floats to double and writes defaults out, so its text
 * differs from that of the text and path records. The style skips the "blending" key, which has
 * its own reader and is handed to the encoder as a separate argument. The last test compares the
 * output with what Python prints.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/records/model_records.h"
#include "model/records/style_text.h"
#include "support/peer_required.h"
#include "support/run_tool.h"

namespace orvane {
namespace {

// Both strings are object bodies without braces, so that tests can append further keys before
// wrapping them. They leave out the keys that have defaults, which lets the same strings serve the
// tests of those defaults.
const char* kShadow = R"("blend":"multiply","color":[0,0,0],"opacity":0.75,"angle":120,"distance":5,"spread":0,"size":5)";
const char* kBevel =
    R"("style":1,"depth":1,"up":true,"size":5,"soften":0,"angle":120,"altitude":30,"highlight":0.75,"shadow":0.75)";

// Wraps a body as a style with one effect: with("bevel", X) gives {"bevel":{X}}. Nothing is
// escaped, so the body must already be valid JSON members unless the test wants an error.
std::string with(const std::string& key, const std::string& body) { return "{\"" + key + "\":{" + body + "}}"; }

// Uses EXPECT and not ASSERT because a fatal GoogleTest assertion can only stand in a function
// returning void. If decoding unexpectedly succeeds, the empty string returned avoids asking a
// good result for its error and then also fails the caller's comparison.
std::string decode_error(const std::string& text) {
    auto r = decode_style_text(text);
    EXPECT_FALSE(r.ok()) << text;
    return r.ok() ? std::string() : r.error().text();
}

// The list of names is part of the expected message, so adding, renaming or reordering a blend
// mode has to be matched here. Names are case-sensitive, which is why "Multiply" is refused.
TEST(StyleText, ErrorTableWithLineAndColumn) {
    const std::string names =
        "`normal`, `pass_through`, `dissolve`, `darken`, `multiply`, `color_burn`, `linear_burn`, "
        "`darker_color`, `lighten`, `screen`, `color_dodge`, `linear_dodge`, `lighter_color`, `overlay`, "
        "`soft_light`, `hard_light`, `vivid_light`, `linear_light`, `pin_light`, `hard_mix`, `difference`, "
        "`exclusion`, `subtract`, `divide`, `hue`, `saturation`, `color`, `luminosity`";
    // The strings are owned because several texts and messages are built by concatenation;
    // pointers into those temporaries would dangle once the table is initialised.
    struct Case {
        std::string text;
        std::string message;
    };
    // Columns refer to the whole text, also for errors in nested records. In the first case the
    // bevel's closing brace is column 107, and that is where the missing `up` is noticed. A blend
    // that is a number or null gives "expected value" at the first character of the value, while a
    // number or null in a field of another type gives a type error at its last character.
    // Whole-number fields refuse 1.0 as well as 256, and flags refuse 0.
    const Case cases[] = {
        {R"({"bevel":{"style":1,"depth":1,"size":5,"soften":0,"angle":120,"altitude":30,"highlight":0.75,"shadow":0.75}})",
         "missing field `up` at line 1 column 107"},
        {R"({"drop_shadow":{"blend":"Multiply"}})",
         "unknown variant `Multiply`, expected one of " + names + " at line 1 column 34"},
        {R"({"bevel":[1,0,1,true,5]})", "invalid length 5, expected struct Bevel with 21 elements at line 1 column 23"},
        {R"({"color_overlay":{"blend":4,"color":[0,0,0],"opacity":1}})", "expected value at line 1 column 27"},
        {R"({"color_overlay":{"blend":null}})", "expected value at line 1 column 27"},
        {R"({"satin":{"blend":"normal","color":[0,0,0],"opacity":1,"angle":1,"distance":1,"size":1,"invert":0}})",
         "invalid type: integer `0`, expected a boolean at line 1 column 97"},
        {R"({"stroke":{"blend":"normal","color":[0,0,0],"opacity":1,"size":1,"position":256}})",
         "invalid value: integer `256`, expected u8 at line 1 column 79"},
        {R"({"stroke":{"blend":"normal","color":[0,0,0],"opacity":1,"size":1,"position":1.0}})",
         "invalid type: floating point `1.0`, expected u8 at line 1 column 79"},
        {R"({"color_overlay":{"blend":"normal","color":[0,0],"opacity":1}})",
         "invalid length 2, expected an array of length 3 at line 1 column 48"},
        {R"({"color_overlay":{"blend":"normal","color":[0,0,0],"opacity":null}})",
         "invalid type: null, expected f32 at line 1 column 65"},
        {R"({"outer_glow":[]})", "invalid length 0, expected struct Glow with 14 elements at line 1 column 16"},
        {R"({"outer_glow":"x"})", "invalid type: string \"x\", expected struct Glow at line 1 column 17"},
        {R"({"color_overlay":{"blend":"normal","blend":"normal"}})", "duplicate field `blend` at line 1 column 42"},
        {R"({"color_overlay":{"Blend":"normal"}})", "missing field `blend` at line 1 column 35"},
        {R"({"color_overlay":{}})", "missing field `blend` at line 1 column 19"},
        {"{} x", "trailing characters at line 1 column 4"},
        {R"({"hidden":null})", "invalid type: null, expected a boolean at line 1 column 14"},
        {with("outer_glow", R"("blend":"screen","color":[1,1,1],"opacity":1,"spread":0,"size":5,"gradient":{})"),
         "missing field `blend` at line 1 column 93"},
        {with("bevel", std::string(kBevel) + R"(,"texture":{"pattern":"p"})"),
         "missing field `scale` at line 1 column 142"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_error(c.text), c.message) << c.text;
}

// Tells apart three things: no style at all, an empty style, and an effect whose optional keys are
// missing.
TEST(StyleText, DefaultsOfMissingKeys) {
    // Blanks around null are accepted. The result is a success without a value, not an error.
    auto none = decode_style_text(" null ");
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());

    auto empty = decode_style_text("{}");
    ASSERT_TRUE(empty.ok() && empty->has_value());
    EXPECT_EQ(**empty, LayerStyle{});

    auto shadow = decode_style_text(with("drop_shadow", kShadow));
    ASSERT_TRUE(shadow.ok()) << shadow.error().text();
    // The reference points into `shadow`, which has to outlive it. The first dereference opens the
    // result, the arrow the optional style, and the outer star the optional effect.
    const Shadow& s = *(*shadow)->drop_shadow;
    // The one flag checked here that defaults to true; the next two default to false.
    EXPECT_TRUE(s.knocks_out);
    EXPECT_FALSE(s.use_global || s.anti_aliased);
    EXPECT_EQ(s.noise, 0.f);
    EXPECT_EQ(s.angle, 120.f);

    auto bevel = decode_style_text(with("bevel", kBevel));
    ASSERT_TRUE(bevel.ok()) << bevel.error().text();
    const Bevel& b = *(*bevel)->bevel;
    // The two sides of a bevel have different default blends, so a shared default for the type
    // would not do.
    EXPECT_EQ(b.highlight_blend, BlendMode::Screen);
    EXPECT_EQ(b.shadow_blend, BlendMode::Multiply);
    EXPECT_EQ(b.highlight_color, (Rgb{1.f, 1.f, 1.f}));
    EXPECT_EQ(b.highlight_choice, ColorChoice(1));
    EXPECT_FALSE(b.texture.has_value() || b.shape.has_value());

    // A blend may also be an object whose single key is the mode's name with null as its value. A
    // null gradient is accepted too and does not fail the read.
    auto glow = decode_style_text(
        with("inner_glow", R"("blend":{"multiply":null},"color":[1,1,1],"opacity":2,"spread":0,"size":5,"gradient":null)"));
    ASSERT_TRUE(glow.ok()) << glow.error().text();
    EXPECT_EQ((*glow)->inner_glow->range, 0.5f);
    EXPECT_EQ((*glow)->inner_glow->opacity, 2.f);  // nothing is clamped
    EXPECT_EQ((*glow)->inner_glow->blend, BlendMode::Multiply);
}

TEST(StyleText, WrittenSortedCompactAndWidened) {
    LayerStyle style;
    style.drop_shadow = parse_json<Shadow>(std::string("{") + kShadow + "}").value();
    // The nearest float to 0.8 is slightly larger, and its value as a double prints as
    // 0.800000011920929. Values such as 0.75 are exact in both types and would not show the
    // widening.
    style.drop_shadow->opacity = 0.8f;
    EXPECT_EQ(encode_style_text(style),
              R"({"drop_shadow":{"angle":120.0,"anti_aliased":false,"blend":"multiply","color":[0.0,0.0,0.0],)"
              R"("color_choice":0,"contour":0,"distance":5.0,"knocks_out":true,"noise":0.0,)"
              R"("opacity":0.800000011920929,"size":5.0,"spread":0.0,"use_global":false}})");
    EXPECT_EQ(encode_style_text(LayerStyle{}), "{}");
    // An empty map is not the same as no map: passing one writes an empty "blending" object,
    // passing none leaves the key out.
    EXPECT_EQ(encode_style_text(LayerStyle{}, ParamMap{}), R"({"blending":{}})");
    style.hidden = true;
    const std::string text = encode_style_text(style, ParamMap{{"opacity", 0.5f}});
    // A match at position 0 means the text starts this way. "blending" comes from a separate
    // argument yet is sorted in with the style's own keys, before "drop_shadow", and "hidden"
    // follows last.
    EXPECT_EQ(text.find(R"({"blending":{"opacity":0.5},"drop_shadow":)"), 0u) << text;
    EXPECT_NE(text.find(R"(},"hidden":true})"), std::string::npos) << text;
    // "blending" is skipped by the style and read apart.
    auto back = decode_style_text(text);
    ASSERT_TRUE(back.ok() && back->has_value());
    EXPECT_EQ(**back, style);
    EXPECT_EQ(style_text_blending(text), (ParamMap{{"opacity", 0.5f}}));
    // The four calls from here on give no value and no error: the key is absent, a parameter is
    // not a number, the text is not an object, and the text is not JSON. A caller cannot tell
    // these cases apart.
    EXPECT_EQ(style_text_blending(encode_style_text(style)), std::nullopt);
    EXPECT_EQ(style_text_blending(R"({"blending":{"opacity":"x"}})"), std::nullopt);
    EXPECT_EQ(style_text_blending("[1]"), std::nullopt);
    EXPECT_EQ(style_text_blending("{"), std::nullopt);
}

// A number that is not finite takes its field's default, so the written text reads back.
TEST(StyleText, NonFiniteNumbersTakeTheirDefaults) {
    LayerStyle style;
    Glow glow = parse_json<Glow>(R"({"blend":"screen","color":[1,1,1],"opacity":1,"spread":0,"size":5})").value();
    glow.range = std::numeric_limits<float>::quiet_NaN();
    glow.opacity = std::numeric_limits<float>::infinity();
    glow.color.g = -std::numeric_limits<float>::infinity();
    style.outer_glow = glow;
    // Parameters in the map have no default to fall back on, so "a" is gone after reading back
    // while "b" keeps its value.
    const std::string text = encode_style_text(style, ParamMap{{"a", NAN}, {"b", 1.f}});
    auto back = decode_style_text(text);
    ASSERT_TRUE(back.ok()) << back.error().text() << "\n" << text;
    // Each number falls back on its own: range to 0.5, opacity to 0. In the colour only the green
    // part is replaced, so (1, -inf, 1) becomes (1, 0, 1).
    EXPECT_EQ((*back)->outer_glow->range, 0.5f);
    EXPECT_EQ((*back)->outer_glow->opacity, 0.f);
    EXPECT_EQ((*back)->outer_glow->color, (Rgb{1.f, 0.f, 1.f}));
    EXPECT_EQ(style_text_blending(text), (ParamMap{{"b", 1.f}}));
}

// What the style lists store is the text python's json module prints for the same value
// with sorted keys and no blanks.
TEST(StyleText, EncodeOfDecodeMatchesAnIndependentPrinter) {
    ORVANE_REQUIRE_PEER(test::tool_present("python3", "python3"));
    // The inputs are deliberately not in canonical form, so that encoding has work to do: keys out
    // of order, an unknown key, an escaped and a raw non-ASCII letter, integers in float fields,
    // and 1e2, which must come out as 100.0. The third text carries "blending", which would be
    // lost if it were not read separately and passed on.
    const std::string texts[] = {
        "{}",
        with("drop_shadow", std::string(kShadow) + R"(,"opacity2":1)"),
        R"({"stroke":{"blend":"normal","color":[0.1,0.2,0.3],"opacity":0.8,"size":3,"position":1,)"
        R"("gradient":{"blend":"normal","from":[0,0,0],"to":[1,1,1],"opacity":1,"angle":90,"reverse":false,)"
        R"("style":0,"scale":1,"stops":[{"pos":0,"mid":0.5,"color":[1,0,0]}]}},"off":["a\u00e9"],"hidden":true,)"
        R"("copies":{"drop_shadow":[{)" + std::string(kShadow) + R"(}]},"blending":{"opacity":0.3}})",
        with("bevel", std::string(kBevel) + R"(,"shape":{"contour":2,"range":0.45},"texture":{"pattern":"Ä","scale":1.2,"depth":1e2,"invert":false})"),
    };
    for (std::string t : texts) {
        auto style = decode_style_text(t);
        ASSERT_TRUE(style.ok() && style->has_value()) << t;
        // The peer prints the text this program wrote, after a round trip through its own
        // parser: the same keys, order and digits.
        const std::string encoded = encode_style_text(**style, style_text_blending(t));
        // ensure_ascii=False makes Python print letters such as Ä as they are, where its default
        // would print escapes and never match. The separators remove the blanks it puts after
        // commas and colons.
        const test::ToolRun run = test::run_tool(
            {"python3", "-c",
             "import json,sys; t=sys.stdin.read(); "
             "sys.stdout.write(json.dumps(json.loads(t), sort_keys=True, separators=(',', ':'), ensure_ascii=False))"},
            test::with_input(encoded));
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(encoded, run.out) << t;
        auto again = decode_style_text(encoded);
        ASSERT_TRUE(again.ok() && again->has_value());
        // Matching Python proves only the format; this proves that encoding dropped nothing the
        // first decode had kept.
        EXPECT_EQ(**again, **style);
    }
    // An opacity of 120 passes through without clamping, and the integer comes back as 120.0. The
    // missing `color_choice` is written with its default 0. The two value() calls open the result
    // and then the optional style.
    EXPECT_EQ(encode_style_text(decode_style_text(with("color_overlay", R"("blend":"normal","color":[0,0,0],"opacity":120)"))
                                    .value()
                                    .value()),
              R"({"color_overlay":{"blend":"normal","color":[0.0,0.0,0.0],"color_choice":0,"opacity":120.0}})");
}

}  // namespace
}  // namespace orvane
