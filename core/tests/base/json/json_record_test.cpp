/*
 * Checks how structs described by field lists travel to JSON text and back: the exact text
 * written, round trips, the treatment of missing, repeated and unknown members, the wording and
 * place of errors, nesting depth, and what the writer refuses. Plain structs come first, then
 * macro calls that bind their member pointers to keys, then tests that read and write through
 * those bindings. The order of fields in a macro call fixes the order of written members, the
 * positions in the array form, and which of a record's own missing fields is named first. Changing
 * a field list therefore changes expected texts and columns in several tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "support/json_text.h"

// Sample records declared the way the model's records are: field lists only.
namespace orvane {
namespace json_test {

// 28 modes, as many as the blend modes, to test the unknown-variant message at full length.
enum class Mode : uint8_t {
    // The order must match the names given to ORVANE_JSON_ENUM below, which are paired with the
    // enumerators by position: Multiply is the fifth here, value 4, and `multiply` is the fifth
    // name.
    Normal, PassThrough, Dissolve, Darken, Multiply, ColorBurn, LinearBurn, DarkerColor, Lighten, Screen,
    ColorDodge, LinearDodge, LighterColor, Overlay, SoftLight, HardLight, VividLight, LinearLight, PinLight,
    HardMix, Difference, Exclusion, Subtract, Divide, Hue, Saturation, Color, Luminosity,
};

struct Range {
    // Its JSON key is `this`, a C++ keyword that cannot name a member.
    std::array<float, 4> this_range{};
    std::array<float, 4> under{};
    uint8_t channel = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

struct Effect {
    Mode blend = Mode::Normal;
    std::array<float, 3> color{};
    uint8_t color_choice = 0;
    float opacity = 0.f;
    bool knocks_out = true;
    std::optional<Range> range;
    std::vector<std::string> off;
    friend bool operator==(const Effect&, const Effect&) = default;
};

struct Names {
    std::vector<std::string> names;
    friend bool operator==(const Names&, const Names&) = default;
};

struct Props {
    std::string name;
    float opacity = 0.f;
    // This 1 and the 7 below are repeated as defaults in the field list, so a text without these
    // members reads to the same values as a fresh struct.
    float fill = 1.f;
    uint8_t channels = 7;
    friend bool operator==(const Props&, const Props&) = default;
};

struct Entry {
    uint64_t id = 0;
    Props props;
    // Shares the key `fill` with Props::fill, whose members are flattened into the same object.
    // The type of the value tells the two apart: a number belongs to the properties, anything else
    // comes here.
    std::optional<std::string> fill_source;
    std::string kind;
    friend bool operator==(const Entry&, const Entry&) = default;
};

struct Comp {
    std::string name;
    // A pair is written as a two-element array, so this list becomes [[7,true]]. A vector keeps
    // the order and would keep repeated ids, which a map would not.
    std::vector<std::pair<LayerId, bool>> visible;
    std::vector<std::pair<LayerId, std::optional<Effect>>> styles;
    // Being a std::map, it is written in byte order of the keys, capitals first, whatever the
    // order of insertion.
    std::map<std::string, float> params;
    std::optional<std::string> linked;
    friend bool operator==(const Comp&, const Comp&) = default;
};

// A list kept as one text ("a,b"), and a record whose objects hold every key once.
struct Joined {
    std::vector<std::string> parts;
    friend bool operator==(const Joined&, const Joined&) = default;
};

// The read and write pair that a field list attaches with codec<>. It replaces the array of
// strings that a vector would otherwise take in JSON by one comma-separated string. A part that
// itself contains a comma comes back as several parts.
struct JoinedCodec {
    static bool read(JsonIn& in, std::vector<std::string>& out) {
        std::string text;
        // The failed json_read has already given the reader its error and position, so passing
        // false on is enough for the caller to report it.
        if (!json_read(in, text)) return false;
        // Parts are appended below, so anything the vector held before would otherwise stay in
        // front of them.
        out.clear();
        // The bound is <= so that a text ending in a comma gives a last empty part. For `p,q,` of
        // size 4, start goes 0, 2, 4 and yields `p`, `q` and an empty string, then 5 ends the
        // loop. N commas thus give N + 1 parts.
        for (size_t start = 0; start <= text.size();) {
            // find returns npos after the last comma; min turns that into the text's end, so the
            // last part needs no separate code.
            const size_t comma = std::min(text.find(',', start), text.size());
            out.push_back(text.substr(start, comma - start));
            start = comma + 1;
        }
        return true;
    }
    static void write(JsonWriter& w, const std::vector<std::string>& parts) {
        std::string text;
        // The comma goes before every part but the first, so an empty last part leaves a trailing
        // comma that read turns back into that part.
        for (size_t i = 0; i < parts.size(); ++i) text += (i ? "," : "") + parts[i];
        w.string(text);
    }
};

// Uses the codec in two places: inside the nested record `joined`, and directly on the member
// `plain`.
struct Tagged {
    std::string tag;
    Joined joined;
    std::vector<std::string> plain;
    friend bool operator==(const Tagged&, const Tagged&) = default;
};

struct Once {
    uint8_t a = 0;
    friend bool operator==(const Once&, const Once&) = default;
};

}  // namespace json_test

// These 28 names cover codes 0 to 27; a code beyond them cannot be written. Names are matched with
// case, so `Normal` is not `normal`. The unknown-variant message lists them in this order.
ORVANE_JSON_ENUM(json_test::Mode, "normal", "pass_through", "dissolve", "darken", "multiply", "color_burn", "linear_burn",
                 "darker_color", "lighten", "screen", "color_dodge", "linear_dodge", "lighter_color", "overlay",
                 "soft_light", "hard_light", "vivid_light", "linear_light", "pin_light", "hard_mix", "difference",
                 "exclusion", "subtract", "divide", "hue", "saturation", "color", "luminosity");

// The quoted record name is what messages print, as in `expected struct BlendIf`; it need not
// match the C++ type. The channel is left out of the text at 0 and reads back as 0 when missing.
ORVANE_JSON_RECORD_NAMED(json_test::Range, "BlendIf",
                         json::required("this", &json_test::Range::this_range),
                         json::required("under", &json_test::Range::under),
                         json::defaulted("channel", &json_test::Range::channel).skip_if_default());

// The required `opacity` stands after the defaulted `color_choice`, which matters in the array
// form: an array must reach its fourth element, while the three fields after it may be left off.
ORVANE_JSON_RECORD_NAMED(json_test::Effect, "Shadow",
                         json::required("blend", &json_test::Effect::blend),
                         json::required("color", &json_test::Effect::color),
                         json::defaulted("color_choice", &json_test::Effect::color_choice),
                         json::required("opacity", &json_test::Effect::opacity),
                         json::defaulted("knocks_out", &json_test::Effect::knocks_out, true),
                         json::defaulted("range", &json_test::Effect::range).skip_if_default(),
                         json::defaulted("off", &json_test::Effect::off).skip_if_default());

ORVANE_JSON_RECORD_NAMED(json_test::Names, "PatternIndex", json::required("names", &json_test::Names::names));

// The test !(f < 1.f) leaves out 1 and anything above, and also NaN, for which the comparison is
// false. Such a value reads back as the default 1.
ORVANE_JSON_RECORD_NAMED(json_test::Props, "LayerProps",
                         json::required("name", &json_test::Props::name),
                         json::required("opacity", &json_test::Props::opacity),
                         json::defaulted("fill", &json_test::Props::fill, 1.f).skip_if([](float f) { return !(f < 1.f); }),
                         json::defaulted("channels", &json_test::Props::channels, 7).skip_if([](uint8_t c) {
                             // Looks at the low three bits alone: 7 and 15 are both left out and
                             // read back as 7, while 3 is written.
                             return (c & 7) == 7;
                         }));

// The flattened properties have no key of their own; their members stand between `id` and `kind`.
// The only_if test sees the token that begins the value of `fill`, and turning numbers away leaves
// them for the flattened record. Without it the two fields with that key could not share one
// object.
ORVANE_JSON_RECORD_NAMED(json_test::Entry, "LayerManifest",
                         json::required("id", &json_test::Entry::id),
                         json::flattened(&json_test::Entry::props),
                         json::required("kind", &json_test::Entry::kind),
                         json::defaulted("fill", &json_test::Entry::fill_source)
                             .skip_if_default()
                             .only_if([](JsonToken t) { return t != JsonToken::Number; }));

// `linked` uses json::optional where the Effect's `range` uses json::defaulted. Both may be
// missing from an object, but in the array form an optional field must be given, at least as null.
ORVANE_JSON_RECORD_NAMED(json_test::Comp, "LayerComp",
                         json::required("name", &json_test::Comp::name),
                         json::required("visible", &json_test::Comp::visible),
                         json::defaulted("styles", &json_test::Comp::styles),
                         json::defaulted("params", &json_test::Comp::params),
                         json::optional("linked", &json_test::Comp::linked).skip_if_default());

// The record has no skip rule, so an empty list is still written, as an empty string.
ORVANE_JSON_RECORD_NAMED(json_test::Joined, "Joined",
                         json::defaulted("parts", &json_test::Joined::parts).codec<json_test::JoinedCodec>());

// The default for `plain` is {"x"}, not the struct's own empty list, so skip_if_default leaves out
// {"x"}, and an empty list is written.
ORVANE_JSON_RECORD_NAMED(json_test::Tagged, "Tagged",
                         json::required("tag", &json_test::Tagged::tag),
                         json::defaulted("joined", &json_test::Tagged::joined),
                         json::defaulted("plain", &json_test::Tagged::plain, {"x"})
                             .codec<json_test::JoinedCodec>()
                             .skip_if_default());

ORVANE_JSON_RECORD_NAMED(json_test::Once, "Once", json::defaulted("a", &json_test::Once::a));
// With this line a repeated key is an error even when the record has no field for it.
ORVANE_JSON_KEYS_ONCE(json_test::Once);

namespace {

using json_test::Comp;
using json_test::Mode;
using json_test::Effect;
using json_test::Entry;
using json_test::Names;
using json_test::Props;
using json_test::Range;

using test::read_error;
using test::write;

// The five members set here all differ from their defaults, so a member that was lost in writing
// or reading would show. The range and the list stay empty and are left out.
Effect sample_effect() {
    Effect e;
    e.blend = Mode::Multiply;
    e.color = {0.1f, 0.f, 1.f};
    e.color_choice = 6;
    e.opacity = 0.75f;
    e.knocks_out = false;
    return e;
}

TEST(JsonRecord, GoldenRangeLeavesDefaultChannelOut) {
    Range r{{0.f, 0.f, 1.f, 1.f}, {0.f, 0.25f, 0.5f, 1.f}, 0};
    // Without a style argument the text is indented by two spaces, one array element per line.
    // Whole floats keep a `.0`, so 0 and 1 appear as 0.0 and 1.0.
    EXPECT_EQ(write(r),
              "{\n"
              "  \"this\": [\n"
              "    0.0,\n"
              "    0.0,\n"
              "    1.0,\n"
              "    1.0\n"
              "  ],\n"
              "  \"under\": [\n"
              "    0.0,\n"
              "    0.25,\n"
              "    0.5,\n"
              "    1.0\n"
              "  ]\n"
              "}");
    r.channel = 2;
    EXPECT_EQ(write(r, JsonStyle::Compact), "{\"this\":[0.0,0.0,1.0,1.0],\"under\":[0.0,0.25,0.5,1.0],\"channel\":2}");
}

TEST(JsonRecord, GoldenEffectWithNestedRecordAndLists) {
    Effect e = sample_effect();
    EXPECT_EQ(write(e),
              "{\n"
              "  \"blend\": \"multiply\",\n"
              "  \"color\": [\n"
              "    0.1,\n"
              "    0.0,\n"
              "    1.0\n"
              "  ],\n"
              "  \"color_choice\": 6,\n"
              "  \"opacity\": 0.75,\n"
              "  \"knocks_out\": false\n"
              "}");
    e.range = Range{{0.f, 0.f, 1.f, 1.f}, {0.f, 0.f, 1.f, 1.f}, 3};
    // The list is written because it has elements, and the empty string among them is kept as an
    // element.
    e.off = {"layer.style.drop_shadow#2", ""};
    EXPECT_EQ(write(e, JsonStyle::Compact),
              "{\"blend\":\"multiply\",\"color\":[0.1,0.0,1.0],\"color_choice\":6,\"opacity\":0.75,\"knocks_out\":false,"
              "\"range\":{\"this\":[0.0,0.0,1.0,1.0],\"under\":[0.0,0.0,1.0,1.0],\"channel\":3},"
              "\"off\":[\"layer.style.drop_shadow#2\",\"\"]}");
}

TEST(JsonRecord, GoldenFlattenedMembersStandAtTheirPlace) {
    Entry entry;
    entry.id = 4;
    entry.props = Props{"Sky", 1.f, 0.5f, 3};
    entry.kind = "raster";
    entry.fill_source = "solid";
    // The key `fill` appears twice on purpose: first the number from the properties at the
    // flattened place, then the string from the entry's own last field.
    EXPECT_EQ(write(entry),
              "{\n"
              "  \"id\": 4,\n"
              "  \"name\": \"Sky\",\n"
              "  \"opacity\": 1.0,\n"
              "  \"fill\": 0.5,\n"
              "  \"channels\": 3,\n"
              "  \"kind\": \"raster\",\n"
              "  \"fill\": \"solid\"\n"
              "}");
    entry.props.fill = 1.f;
    entry.props.channels = 15;  // low three bits set: left out
    entry.fill_source.reset();
    EXPECT_EQ(write(entry, JsonStyle::Compact), "{\"id\":4,\"name\":\"Sky\",\"opacity\":1.0,\"kind\":\"raster\"}");
}

TEST(JsonRecord, GoldenEmptyContainersAndPairs) {
    Comp c;
    c.name = "A";
    // Neither the lists nor the map have a skip rule, so they appear empty, in the indented style
    // too without a line break between their brackets. The absent `linked` is dropped.
    EXPECT_EQ(write(c),
              "{\n"
              "  \"name\": \"A\",\n"
              "  \"visible\": [],\n"
              "  \"styles\": [],\n"
              "  \"params\": {}\n"
              "}");
    c.visible = {{LayerId{7}, true}};
    // A pair needs both its elements, so an absent effect is written as null here, although an
    // absent `range` member vanishes from its object.
    c.styles = {{LayerId{7}, std::nullopt}};
    c.params = {{"radius", 2.f}, {"Amount", 0.5f}, {"amount", 1.f}};
    c.linked = "a\"b\\c\n\x01é";
    EXPECT_EQ(write(c, JsonStyle::Compact),
              "{\"name\":\"A\",\"visible\":[[7,true]],\"styles\":[[7,null]],"
              "\"params\":{\"Amount\":0.5,\"amount\":1.0,\"radius\":2.0},\"linked\":\"a\\\"b\\\\c\\n\\u0001é\"}");
}

TEST(JsonRecord, RoundTripsThroughBothStyles) {
    Effect e = sample_effect();
    // The values come back through exact float comparison, so the writer must give enough digits
    // for tiny numbers and for 3.4e38, close to the top of the float range.
    e.range = Range{{0.1f, 0.2f, 0.3f, 0.4f}, {1e-7f, 3.4e38f, -0.f, 65504.f}, 9};
    e.off = {"x", "\xF0\x9F\x98\x80"};
    Comp c;
    c.name = "comp";
    // The second id is 2^64 - 1, which a double cannot hold exactly; it survives only if ids stay
    // unsigned integers all the way.
    c.visible = {{LayerId{1}, false}, {LayerId{18446744073709551615ull}, true}};
    c.styles = {{LayerId{1}, e}, {LayerId{2}, std::nullopt}};
    c.params = {{"a", 0.1f}, {"b", -2.5e-9f}};
    c.linked = "/tmp/x.png";
    for (JsonStyle style : {JsonStyle::Pretty, JsonStyle::Compact}) {
        auto back = parse_json<Comp>(write(c, style));
        ASSERT_TRUE(back.ok()) << back.error().text();
        EXPECT_EQ(*back, c);
    }
    // Both owners of `fill` are set, 0.125 in the properties and a string in the entry, so the
    // text read back holds the key twice and each value must find its own field.
    Entry entry{3, Props{"L", 0.25f, 0.125f, 1}, std::string("gradient"), "group"};
    auto back = parse_json<Entry>(write(entry));
    ASSERT_TRUE(back.ok()) << back.error().text();
    EXPECT_EQ(*back, entry);
}

TEST(JsonRecord, ObjectReadingRules) {
    // Extra keys (also twice), keys in another case, any member order.
    auto r = parse_json<Range>(
        R"({"x": {"deep": [1, {"y": null}]}, "under": [0, 0, 1, 1], "Channel": 3, "x": 2, "this": [1, 0.5, 1e0, 1]})");
    ASSERT_TRUE(r.ok()) << r.error().text();
    // The channel stays 0 because `Channel` is an unknown key, skipped like `x`. Integers and 1e0
    // are accepted where floats are wanted.
    EXPECT_EQ(*r, (Range{{1.f, 0.5f, 1.f, 1.f}, {0.f, 0.f, 1.f, 1.f}, 0}));
    // Optional: null and missing are absent; defaults apply.
    auto e = parse_json<Effect>(R"({"blend": "screen", "color": [0, 0, 0], "opacity": 1, "range": null})");
    ASSERT_TRUE(e.ok()) << e.error().text();
    EXPECT_EQ(e->blend, Mode::Screen);
    EXPECT_TRUE(e->knocks_out);
    EXPECT_EQ(e->color_choice, 0);
    EXPECT_FALSE(e->range.has_value());
    // Enumeration as an object with a single key and null.
    auto o = parse_json<Effect>(R"({"blend": {"luminosity": null}, "color": [0, 0, 0], "opacity": 1})");
    ASSERT_TRUE(o.ok()) << o.error().text();
    EXPECT_EQ(o->blend, Mode::Luminosity);
    // A map keeps the later of two equal keys.
    auto c = parse_json<Comp>(R"({"name": "n", "visible": [], "params": {"k": 1, "k": 2}})");
    ASSERT_TRUE(c.ok()) << c.error().text();
    EXPECT_EQ(c->params.at("k"), 2.f);
    EXPECT_FALSE(c->linked.has_value());
}

TEST(JsonRecord, ArrayForm) {
    auto r = parse_json<Range>("[[0, 0, 1, 1], [0, 0, 1, 1]]");
    ASSERT_TRUE(r.ok()) << r.error().text();
    // Elements are matched to fields by declaration order, so the two arrays fill `this` and
    // `under`, and the missing third takes its default.
    EXPECT_EQ(r->channel, 0);
    auto r3 = parse_json<Range>("[[0, 0, 1, 1], [0, 0, 1, 1], 2]");
    ASSERT_TRUE(r3.ok());
    EXPECT_EQ(r3->channel, 2);
    // Trailing defaulted fields left off take their defaults.
    auto e = parse_json<Effect>(R"(["hue", [1, 1, 1], 2, 0.5])");
    ASSERT_TRUE(e.ok()) << e.error().text();
    EXPECT_EQ(e->opacity, 0.5f);
    EXPECT_TRUE(e->knocks_out);
    // A plain optional must stand in the array (null for absent).
    auto c = parse_json<Comp>(R"(["n", [[1, true]], [], {}, null])");
    ASSERT_TRUE(c.ok()) << c.error().text();
    // The single visible element is itself an array form, the pair [1, true].
    EXPECT_EQ(c->visible.size(), 1u);
}

// `got` is filled while the table is built, so every input is parsed before the first comparison;
// `name` labels a failing row.
struct ErrorCase {
    const char* name;
    std::string got;
    const char* want;
};

// The column tells when a rule is checked. Missing fields are noticed at the object's closing
// brace, so many rows leave out required fields and still get the error of an earlier value. A
// duplicate key is reported at its closing quote, or just before its value when the filter must
// look at that value first. A wrong array or object is reported before its opening bracket, as
// with column 9 for `{"this": {`.
TEST(JsonRecord, ErrorTable) {
    // Members meant for a flattened record are set aside and read once the outer object ends, so
    // their errors carry the place of its closing brace: the wrong `name` stands at column 32 but
    // is reported at 47. In the array form the length given is the index of the first field that
    // had to be there: two elements for the Effect give 3, as the third has a default and the
    // fourth has none.
    const ErrorCase cases[] = {
        {"missing field", read_error<Range>(R"({"this": [0,0,1,1]})"), "missing field `under` at line 1 column 19"},
        {"first missing in declaration order", read_error<Range>("{\n  \"channel\": 1\n}"),
         "missing field `this` at line 3 column 1"},
        {"missing inside a nested record", read_error<Effect>(R"({"blend":"normal","range":{"this":[0,0,1,1]},"color":[0,0,0],"opacity":1})"),
         "missing field `under` at line 1 column 44"},
        {"missing in a flattened record", read_error<Entry>(R"({"id": 1, "kind": "raster", "opacity": 1})"),
         "missing field `name` at line 1 column 41"},
        {"own fields before flattened ones", read_error<Entry>(R"({"id": 1, "opacity": 1})"),
         "missing field `kind` at line 1 column 23"},
        {"unknown variant",
         read_error<Effect>(R"({"blend": "Normal", "color": [0, 0, 0], "opacity": 1})"),
         "unknown variant `Normal`, expected one of `normal`, `pass_through`, `dissolve`, `darken`, `multiply`, "
         "`color_burn`, `linear_burn`, `darker_color`, `lighten`, `screen`, `color_dodge`, `linear_dodge`, "
         "`lighter_color`, `overlay`, `soft_light`, `hard_light`, `vivid_light`, `linear_light`, `pin_light`, "
         "`hard_mix`, `difference`, `exclusion`, `subtract`, `divide`, `hue`, `saturation`, `color`, `luminosity` "
         "at line 1 column 18"},
        {"enumeration that is no string", read_error<Effect>(R"({"blend": 3})"), "expected value at line 1 column 11"},
        {"string for a float", read_error<Props>(R"({"name": "a", "opacity": "x"})"),
         "invalid type: string \"x\", expected f32 at line 1 column 28"},
        {"null for a float", read_error<Props>(R"({"name": "a", "opacity": null})"),
         "invalid type: null, expected f32 at line 1 column 29"},
        {"fraction for an integer", read_error<Range>(R"({"channel": 1.0})"),
         "invalid type: floating point `1.0`, expected u8 at line 1 column 15"},
        {"integer beyond the range", read_error<Range>(R"({"channel": 256})"),
         "invalid value: integer `256`, expected u8 at line 1 column 15"},
        {"negative integer", read_error<Range>(R"({"channel": -1})"),
         "invalid value: integer `-1`, expected u8 at line 1 column 14"},
        {"number for a flag", read_error<Comp>(R"({"name": "n", "visible": [[1, 1]]})"),
         "invalid type: integer `1`, expected a boolean at line 1 column 31"},
        {"negative id", read_error<Comp>(R"({"name": "n", "visible": [[-1, true]]})"),
         "invalid value: integer `-1`, expected u64 at line 1 column 29"},
        {"record of the wrong kind", read_error<Range>("5"), "invalid type: integer `5`, expected struct BlendIf at line 1 column 1"},
        {"record given as string", read_error<Range>(R"(  "x")"),
         "invalid type: string \"x\", expected struct BlendIf at line 1 column 5"},
        {"flattening record given as array", read_error<Entry>("[1]"),
         "invalid type: sequence, expected struct LayerManifest at line 1 column 0"},
        {"fixed array of the wrong kind", read_error<Range>(R"({"this": {"a": 1}})"),
         "invalid type: map, expected an array of length 4 at line 1 column 9"},
        {"fixed array too short", read_error<Range>(R"({"this": [0, 0, 1]})"),
         "invalid length 3, expected an array of length 4 at line 1 column 18"},
        {"fixed array too long", read_error<Range>(R"({"this": [0, 0, 1, 1, 1]})"), "trailing characters at line 1 column 23"},
        {"pair too short", read_error<Comp>(R"({"name": "n", "visible": [[1]]})"),
         "invalid length 1, expected a tuple of size 2 at line 1 column 29"},
        {"array form too short", read_error<Range>("[[0, 0, 1, 1]]"),
         "invalid length 1, expected struct BlendIf with 3 elements at line 1 column 14"},
        {"array form with one field", read_error<Names>("[]"),
         "invalid length 0, expected struct PatternIndex with 1 element at line 1 column 2"},
        {"array form: required after defaulted", read_error<Effect>(R"(["hue", [1, 1, 1]])"),
         "invalid length 3, expected struct Shadow with 7 elements at line 1 column 18"},
        {"array form: plain optional must be given", read_error<Comp>(R"(["n", [], [], {}])"),
         "invalid length 4, expected struct LayerComp with 5 elements at line 1 column 17"},
        {"array form too long", read_error<Range>("[[0, 0, 1, 1], [0, 0, 1, 1], 0, 9]"),
         "trailing characters at line 1 column 33"},
        {"duplicate field", read_error<Range>(R"({"this": [0,0,1,1], "this": [0,0,1,1]})"),
         "duplicate field `this` at line 1 column 26"},
        {"duplicate field with equal values", read_error<Names>("{\"names\": [],\n \"names\": []}"),
         "duplicate field `names` at line 2 column 8"},
        {"duplicate in a flattened record", read_error<Entry>(R"({"id": 1, "fill": 0.5, "kind": "k", "name": "a", "opacity": 1, "fill": 0.25})"),
         "duplicate field `fill` at line 1 column 76"},
        {"duplicate of the filtered field", read_error<Entry>(R"({"id": 1, "fill": "a", "fill": null})"),
         "duplicate field `fill` at line 1 column 31"},
        {"trailing characters", read_error<Names>(R"({"names": []} {})"), "trailing characters at line 1 column 15"},
        {"trailing characters on a later line", read_error<Names>("{\"names\": []}\n\n  x"),
         "trailing characters at line 3 column 3"},
        {"null for a list", read_error<Names>(R"({"names": null})"),
         "invalid type: null, expected a sequence at line 1 column 14"},
        {"null element in a list", read_error<Names>(R"({"names": ["a", null]})"),
         "invalid type: null, expected a string at line 1 column 20"},
        {"flattened member of the wrong type", read_error<Entry>(R"({"id": 1, "kind": "k", "name": 5, "opacity": 1})"),
         "invalid type: integer `5`, expected a string at line 1 column 47"},
        {"enumeration object with a value", read_error<Effect>(R"({"blend": {"hue": 1}})"),
         "invalid type: integer `1`, expected unit at line 1 column 19"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(JsonRecord, RecursionLimit) {
    // The record's own object is the first open level: 126 more arrays still read, 127 fail.
    auto nested = [](int levels) {
        // The deep value hangs on an unknown key, so the limit is shown to hold for skipped values
        // as well.
        return "{\"names\": [], \"x\": " + std::string(size_t(levels), '[') + std::string(size_t(levels), ']') + "}";
    };
    EXPECT_TRUE(parse_json<Names>(nested(126)).ok());
    // Nineteen characters stand before the first bracket, so the 127th bracket is at column 19 +
    // 127 = 146.
    EXPECT_EQ(read_error<Names>(nested(127)), "recursion limit exceeded at line 1 column 146");
    // Whole values: 127 open arrays read, the 128th fails at its bracket.
    EXPECT_TRUE(parse_json<JsonValue>(std::string(127, '[') + std::string(127, ']')).ok());
    EXPECT_EQ(read_error<JsonValue>(std::string(128, '[') + std::string(128, ']')),
              "recursion limit exceeded at line 1 column 128");
}

TEST(JsonRecord, FlattenedRecordSeesSetAsideMembersOnly) {
    // A number under "fill" belongs to the properties, anything else to the entry itself.
    auto e = parse_json<Entry>(R"({"fill": {"a": 1}, "name": "n", "id": 2, "fill": 0.5, "kind": "k", "opacity": 1, "zz": 1})");
    ASSERT_FALSE(e.ok());  // the entry's "fill" wants a string: the object reaches its reader
    EXPECT_EQ(e.error().text(), "invalid type: map, expected a string at line 1 column 9");
    auto ok = parse_json<Entry>(R"({"fill": "grad", "name": "n", "id": 2, "fill": 0.5, "kind": "k", "opacity": 1})");
    ASSERT_TRUE(ok.ok()) << ok.error().text();
    // The string and the number under the same key reach different fields, though other members
    // stand between them.
    EXPECT_EQ(ok->fill_source, "grad");
    EXPECT_EQ(ok->props.fill, 0.5f);
    // Defaults apply inside the flattened record too: `channels` was not in the text.
    EXPECT_EQ(ok->props.channels, 7);
}

TEST(JsonRecord, ReadingFromAHeldValue) {
    auto tree = parse_json<JsonValue>(R"({"this": [0, 0, 1, 1], "under": [0, 0, 1, 1, 5]})");
    ASSERT_TRUE(tree.ok());
    // Reading from a tree has no text to point into, so the messages carry no line or column. A
    // surplus element is also worded differently: the whole length, 5, is known here, while
    // reading from text stops at the fifth element with `trailing characters`.
    auto r = parse_json_value<Range>(*tree);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text(), "invalid length 5, expected 4 elements in sequence");
    auto arr = parse_json<JsonValue>(R"([[0, 0, 1, 1], [0, 0, 1, 1], 1, 2])");
    ASSERT_TRUE(arr.ok());
    EXPECT_EQ(parse_json_value<Range>(*arr).error().text(), "invalid length 4, expected 3 elements in sequence");
    auto v = parse_json<JsonValue>(R"({"blend": 4, "color": [0, 0, 0], "opacity": 1})");
    ASSERT_TRUE(v.ok());
    // The same mistake in text says `expected value` and gives a position.
    EXPECT_EQ(parse_json_value<Effect>(*v).error().text(), "invalid type: integer `4`, expected string or map");
    auto good = parse_json<JsonValue>(R"({"blend": {"hue": null}, "color": [0, 0, 0], "opacity": 1})");
    ASSERT_TRUE(good.ok());
    auto effect = parse_json_value<Effect>(*good);
    ASSERT_TRUE(effect.ok()) << effect.error().text();
    // The object form with a null value is accepted from a tree as it is from text.
    EXPECT_EQ(effect->blend, Mode::Hue);
}

// A field's own codec reads and writes the member in both forms, with the other field
// options kept whatever their order.
TEST(JsonRecord, FieldCodecGivesTheMembersForm) {
    using json_test::Joined;
    using json_test::Tagged;
    const Tagged t{"t", Joined{{"a", "b"}}, {"p", "q", ""}};
    const std::string text = write(t, JsonStyle::Compact);
    // The comma at the end stands for the empty third part; without it the text would read back as
    // two parts and the comparison below would fail.
    EXPECT_EQ(text, R"({"tag":"t","joined":{"parts":"a,b"},"plain":"p,q,"})");
    auto back = parse_json<Tagged>(text);
    ASSERT_TRUE(back.ok()) << back.error().text();
    EXPECT_EQ(*back, t);
    auto array = parse_json<Tagged>(R"(["t", ["a,,b"], "z"])");
    ASSERT_TRUE(array.ok()) << array.error().text();
    // The nested record is in array form as well, a one-element array holding the codec's string.
    // Two commas side by side give an empty part between them.
    EXPECT_EQ(array->joined.parts, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(array->plain, std::vector<std::string>{"z"});
    // Missing: the default; equal to it: left out.
    auto missing = parse_json<Tagged>(R"({"tag": "t"})");
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing->plain, std::vector<std::string>{"x"});
    // `plain` holds its default and disappears, while `joined` has no skip rule and is written
    // with an empty string for its empty list.
    EXPECT_EQ(write(*missing, JsonStyle::Compact), R"({"tag":"t","joined":{"parts":""}})");
    // The codec's own failures are the record's, with their place.
    EXPECT_EQ(read_error<Tagged>(R"({"tag": "t", "plain": ["x"]})"),
              "invalid type: sequence, expected a string at line 1 column 22");
}

TEST(JsonRecord, RecordWithKeysOnceRefusesRepeatedUnknownKeys) {
    using json_test::Once;
    // Column 20 is the closing quote of the second `z`: the repeat is refused at the key, before
    // its value is read, and having a different value does not matter.
    EXPECT_EQ(read_error<Once>(R"({"z": 1, "a": 2, "z": [3]})"), "duplicate field `z` at line 1 column 20");
    EXPECT_EQ(read_error<Once>(R"({"a": 1, "a": 2})"), "duplicate field `a` at line 1 column 12");
    // Keys that differ in case are distinct, so this is no repeat.
    auto distinct = parse_json<Once>(R"({"z": 1, "Z": 2, "a": 3})");
    ASSERT_TRUE(distinct.ok()) << distinct.error().text();
    EXPECT_EQ(distinct->a, 3);
    // Other records still skip an unknown key given twice (ObjectReadingRules).
    EXPECT_TRUE(parse_json<Range>(R"({"x": 1, "x": 2, "this": [0, 0, 1, 1], "under": [0, 0, 1, 1]})").ok());
}

TEST(JsonRecord, KeysInDeclarationOrderWithFlattenedInPlace) {
    EXPECT_EQ(json_record_keys<Entry>(),
              (std::vector<std::string_view>{"id", "name", "opacity", "fill", "channels", "kind", "fill"}));
    EXPECT_EQ(json_record_keys<Range>(), (std::vector<std::string_view>{"this", "under", "channel"}));
}

TEST(JsonRecord, WriterRefusesWhatTheReaderRefuses) {
    Effect e = sample_effect();
    // JSON has no spelling for NaN or the infinities, so the write must fail rather than produce
    // text that cannot be parsed.
    e.opacity = std::numeric_limits<float>::quiet_NaN();
    auto nan = to_json_text(e);
    ASSERT_FALSE(nan.ok());
    EXPECT_EQ(nan.error().kind(), CoreError::Kind::Manifest);
    e.opacity = -std::numeric_limits<float>::infinity();
    EXPECT_FALSE(to_json_text(e).ok());
    // An enumeration code without a name.
    e = sample_effect();
    // The effect was made afresh above, so the opacity is finite again and the unnamed code is the
    // one cause of failure. The enumeration has a fixed uint8_t base, which makes 200 a valid
    // value to hold.
    e.blend = Mode(200);
    EXPECT_FALSE(to_json_text(e).ok());
    // Text that is not UTF-8.
    Names n{{"ok", "\xFF"}};
    // One bad string fails the whole write, even after a good one.
    EXPECT_FALSE(to_json_text(n).ok());
}

}  // namespace
}  // namespace orvane
