/*
 * Tests how layer properties travel inside a layer entry, using an Entry record built here from an
 * id, a flattened LayerProps and an optional FillSource. The write rules decide which keys appear,
 * the reader keeps odd values as long as they fit their type, and faults in the flattened members
 * are reported at the end of the entry. Further tests fix the blend mode names one by one, and
 * then the conversion of a flat map of dialog numbers into BlendingOptions, with its scaling,
 * rounding and ordering rules.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "model/records/blending_options.h"
#include "model/records/model_records.h"
#include "records_test_util.h"

// A layer entry as the manifest holds one: its id, then the flattened properties, then a
// fill source that shares the key "fill" with the fill opacity.
namespace orvane {
namespace records_test {

struct Entry {
    uint64_t id = 0;
    LayerProps props;
    std::optional<FillSource> fill;
    friend bool operator==(const Entry&, const Entry&) = default;
};

}  // namespace records_test

// The order given here is the order of writing: id, the properties at the same level as the id,
// then the source. only_if hands a "fill" to the source when its value is not a number, so that a
// numeric "fill" is left to the properties; without it the two members would compete for one key.
// skip_if_default leaves out a source that is not set, which is why most texts below show no
// second "fill".
ORVANE_JSON_RECORD_NAMED(records_test::Entry, "LayerManifest",
                         json::required("id", &records_test::Entry::id),
                         json::flattened(&records_test::Entry::props),
                         json::defaulted("fill", &records_test::Entry::fill)
                             .skip_if_default()
                             .only_if(json_token_is_not_number));

namespace records_test {
namespace {

// The 28 names in the order the error message lists them. Two tests compare whole messages against
// this text, so a new blend mode has to be added here at the same place.
constexpr const char* kAllModeNames =
    "`normal`, `pass_through`, `dissolve`, `darken`, `multiply`, `color_burn`, `linear_burn`, "
    "`darker_color`, `lighten`, `screen`, `color_dodge`, `linear_dodge`, `lighter_color`, `overlay`, "
    "`soft_light`, `hard_light`, `vivid_light`, `linear_light`, `pin_light`, `hard_mix`, `difference`, "
    "`exclusion`, `subtract`, `divide`, `hue`, `saturation`, `color`, `luminosity`";

Entry entry_named(const char* name) {
    Entry e;
    e.id = 1;
    e.props.name = name;
    return e;
}

// Six keys are written even when they hold their defaults, as visible and opacity do here; the
// remaining properties are left out as long as they are at theirs.
TEST(LayerPropsRecord, GoldenRequiredKeysOnly) {
    Entry e = entry_named("Background");
    EXPECT_EQ(write(e),
              "{\n"
              "  \"id\": 1,\n"
              "  \"name\": \"Background\",\n"
              "  \"visible\": true,\n"
              "  \"locked\": false,\n"
              "  \"opacity\": 1.0,\n"
              "  \"blend_mode\": \"normal\"\n"
              "}");
    // Such an entry reads back with every default.
    Entry back = read<Entry>(R"({"id": 1, "name": "Background", "visible": true, "locked": false,
                                 "opacity": 1, "blend_mode": "normal"})");
    EXPECT_EQ(back, e);
    // Several defaults are not zero: full fill, all three channel bits (1 + 2 + 4 = 7) and two
    // flags that are on. As the writer leaves these out at their defaults, a reader that started
    // from zeros would change the look of every plain layer.
    EXPECT_EQ(back.props.fill, 1.f);
    EXPECT_EQ(back.props.channels, 7);
    EXPECT_TRUE(back.props.blend_clipped);
    EXPECT_TRUE(back.props.transparency_shapes);
    EXPECT_FALSE(back.props.blend_if.has_value());
}

TEST(LayerPropsRecord, GoldenEveryFieldSet) {
    Entry e = entry_named("Sky \"top\"");
    // Gives each property a value that differs from its default, so that each one must show up in
    // the text. A property added to LayerProps should be set here as well, or its key stays
    // untested.
    LayerProps& p = e.props;
    p.visible = false;
    p.locked = true;
    p.opacity = 0.5f;
    p.blend_mode = BlendMode::LinearDodge;
    p.clipped = true;
    p.fill = 0.25f;
    // The largest u32. One more is refused by the reader, as the error table shows.
    p.link = 4294967295u;
    p.lock_transparency = true;
    p.lock_pixels = true;
    p.lock_position = true;
    p.blend_if = BlendIf{{0.f, 0.1f, 0.9f, 1.f}, {0.f, 0.f, 1.f, 1.f}, 2};
    p.knockout = 2;
    p.color = 11;
    p.channels = 3;
    p.blend_interior = true;
    p.blend_clipped = false;
    p.transparency_shapes = false;
    p.mask_hides_effects = true;
    p.vector_mask_hides_effects = true;
    EXPECT_EQ(write(e),
              "{\n"
              "  \"id\": 1,\n"
              "  \"name\": \"Sky \\\"top\\\"\",\n"
              "  \"visible\": false,\n"
              "  \"locked\": true,\n"
              "  \"opacity\": 0.5,\n"
              "  \"blend_mode\": \"linear_dodge\",\n"
              "  \"clipped\": true,\n"
              "  \"fill\": 0.25,\n"
              "  \"link\": 4294967295,\n"
              "  \"lock_transparency\": true,\n"
              "  \"lock_pixels\": true,\n"
              "  \"lock_position\": true,\n"
              "  \"blend_if\": {\n"
              "    \"this\": [\n"
              "      0.0,\n"
              "      0.1,\n"
              "      0.9,\n"
              "      1.0\n"
              "    ],\n"
              "    \"under\": [\n"
              "      0.0,\n"
              "      0.0,\n"
              "      1.0,\n"
              "      1.0\n"
              "    ],\n"
              "    \"channel\": 2\n"
              "  },\n"
              "  \"knockout\": 2,\n"
              "  \"color\": 11,\n"
              "  \"channels\": 3,\n"
              "  \"blend_interior\": true,\n"
              "  \"blend_clipped\": false,\n"
              "  \"transparency_shapes\": false,\n"
              "  \"mask_hides_effects\": true,\n"
              "  \"vector_mask_hides_effects\": true\n"
              "}");
    expect_round_trip(e);
}

TEST(LayerPropsRecord, WriteRulesAtTheirEdges) {
    Entry e = entry_named("L");
    e.props.fill = 0.999f;
    // The rule looks at the low three bits alone: 15 & 7 is 7, which counts as the default. The
    // fourth bit is therefore not kept, and such an entry reads back with 7.
    e.props.channels = 15;  // low three bits all set: left out
    EXPECT_EQ(write(e, JsonStyle::Compact),
              R"({"id":1,"name":"L","visible":true,"locked":false,"opacity":1.0,"blend_mode":"normal","fill":0.999})");
    e.props.fill = 1.5f;  // above 1 is left out like 1
    e.props.channels = 0;
    // Channels 0 must be written, because a missing key would read back as 7, the opposite
    // meaning.
    e.props.link = 2;
    EXPECT_EQ(write(e, JsonStyle::Compact),
              R"({"id":1,"name":"L","visible":true,"locked":false,"opacity":1.0,"blend_mode":"normal","link":2,"channels":0})");
    // A blend-if with the default channel leaves the channel out.
    e = entry_named("L");
    // A default BlendIf is still written, since it is the presence of the value that counts and
    // not its content. Its ranges run (0, 0, 1, 1), and both are spelled out because the reader
    // requires them. The entry was built anew so that the earlier fill and channels do not show
    // up.
    e.props.blend_if = BlendIf{};
    EXPECT_EQ(write(e, JsonStyle::Compact),
              R"({"id":1,"name":"L","visible":true,"locked":false,"opacity":1.0,"blend_mode":"normal",)"
              R"("blend_if":{"this":[0.0,0.0,1.0,1.0],"under":[0.0,0.0,1.0,1.0]}})");
    expect_round_trip(e);
    // A fill that is no number is neither below 1 nor 1 or more: it is not dropped silently,
    // and the write fails instead of producing text its reader would refuse.
    e.props.fill = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(write_error(e), "a number that is not finite cannot be written");
}

TEST(LayerPropsRecord, ReadingKeepsValuesUnclamped) {
    Entry e = read<Entry>(R"({"id": 3, "name": "n", "visible": true, "locked": false, "opacity": 1.5,
                              "blend_mode": "pass_through", "knockout": 9, "channels": 255, "color": 200,
                              "blend_if": {"under": [0, 0.5, 0.5, 1], "this": [0, 0, 1, 1], "channel": 4}})");
    // Nothing is pulled back into a usual range: an opacity of 1.5 stays, and so do small integers
    // that fit u8, whether or not they name a setting. The blend-if gives "under" before "this",
    // which shows that its keys are matched by name and not by place.
    EXPECT_EQ(e.props.opacity, 1.5f);
    EXPECT_EQ(e.props.blend_mode, BlendMode::PassThrough);
    EXPECT_EQ(e.props.knockout, 9);
    EXPECT_EQ(e.props.channels, 255);
    EXPECT_EQ(e.props.color, 200);
    ASSERT_TRUE(e.props.blend_if.has_value());
    EXPECT_EQ(e.props.blend_if->channel, 4);
    EXPECT_EQ(e.props.blend_if->under, (std::array<float, 4>{0.f, 0.5f, 0.5f, 1.f}));
    // null blend-if is none; a blend-if in its array form, with and without channel.
    EXPECT_FALSE(read<Entry>(R"({"id": 3, "name": "n", "visible": true, "locked": false, "opacity": 1,
                                 "blend_mode": "normal", "blend_if": null})")
                     .props.blend_if.has_value());
    EXPECT_EQ(read<BlendIf>("[[0, 0, 1, 1], [0.5, 0.5, 1, 1]]"), (BlendIf{{0, 0, 1, 1}, {0.5f, 0.5f, 1, 1}, 0}));
    EXPECT_EQ(read<BlendIf>("[[0, 0, 1, 1], [0, 0, 1, 1], 3]").channel, 3);
}

TEST(LayerPropsRecord, FillOpacityAndFillSourceShareTheirKey) {
    Entry e = entry_named("Fill");
    e.props.fill = 0.5f;
    e.fill = FillSource{};
    e.fill->kind = "solid";
    e.fill->color = Rgb{1.f, 0.f, 0.f};
    e.fill->background = Rgb{1.f, 1.f, 1.f};
    // The text holds "fill" twice, first the opacity from the flattened properties and then the
    // source. That is intended, and any tool that merges equal keys would lose one of them. Unset
    // parts of the source still show in places: params is written as {} and the foreground as
    // black, while the empty pattern is left out.
    const std::string text = write(e, JsonStyle::Compact);
    EXPECT_EQ(text,
              R"({"id":1,"name":"Fill","visible":true,"locked":false,"opacity":1.0,"blend_mode":"normal","fill":0.5,)"
              R"("fill":{"kind":"solid","params":{},"color":[1.0,0.0,0.0],"foreground":[0.0,0.0,0.0],"background":[1.0,1.0,1.0]}})");
    expect_round_trip(e);
    // The source may come first; each "fill" has its own duplicate rule.
    Entry back = read<Entry>(R"({"fill": {"kind": "pattern", "pattern": "Bubbles"}, "id": 1, "name": "Fill",
                                 "visible": true, "locked": false, "opacity": 1, "blend_mode": "normal", "fill": 0.25})");
    // The number goes to the opacity and the object to the source although their order is the
    // reverse of the written one, so the kind of value decides and not the position.
    EXPECT_EQ(back.props.fill, 0.25f);
    ASSERT_TRUE(back.fill.has_value());
    EXPECT_EQ(back.fill->pattern, "Bubbles");
}

TEST(LayerPropsRecord, ErrorTable) {
    // An opened object of 57 characters which the rows complete, so the columns below are 57 plus
    // the place in the added text. A change to this prefix moves those columns.
    const std::string head = R"({"id": 1, "name": "n", "visible": true, "locked": false, )";
    // Faults in flattened members carry the column of the entry's closing brace, because these
    // members are set aside and converted when the object ends. "Normal" ends at column 93, but
    // the error says 94. Set-aside arrays also get other wording: their full length is known by
    // then, so a blend-if of four says "invalid length 4, expected 3 elements in sequence", where
    // a direct read says "trailing characters". The one message put together at run time is a
    // temporary; its c_str() stays valid until the end of this full expression, so it must not be
    // kept beyond the call.
    expect_errors({
        {"missing name first", read_error<Entry>(R"({"id": 1, "opacity": 1})"),
         "missing field `name` at line 1 column 23"},
        {"missing blend_mode", read_error<Entry>(head + R"("opacity": 1})"),
         "missing field `blend_mode` at line 1 column 70"},
        {"blend mode in another case", read_error<Entry>(head + R"("opacity": 1, "blend_mode": "Normal"})"),
         (std::string("unknown variant `Normal`, expected one of ") + kAllModeNames + " at line 1 column 94").c_str()},
        {"fraction for the link", read_error<Entry>(head + R"("opacity": 1, "blend_mode": "normal", "link": 2.0})"),
         "invalid type: floating point `2.0`, expected u32 at line 1 column 107"},
        {"link beyond 32 bits", read_error<Entry>(head + R"("opacity": 1, "blend_mode": "normal", "link": 4294967296})"),
         "invalid value: integer `4294967296`, expected u32 at line 1 column 114"},
        {"negative knockout", read_error<Entry>(head + R"("opacity": 1, "blend_mode": "normal", "knockout": -1})"),
         "invalid value: integer `-1`, expected u8 at line 1 column 110"},
        {"channels beyond 8 bits", read_error<Entry>(head + R"("opacity": 1, "blend_mode": "normal", "channels": 256})"),
         "invalid value: integer `256`, expected u8 at line 1 column 111"},
        {"string for a flag", read_error<Entry>(R"({"id": 1, "name": "n", "visible": "yes"})"),
         "invalid type: string \"yes\", expected a boolean at line 1 column 40"},
        {"null opacity", read_error<Entry>(head + R"("opacity": null, "blend_mode": "normal"})"),
         "invalid type: null, expected f32 at line 1 column 97"},
        {"duplicate property", read_error<Entry>(head + R"("opacity": 1, "blend_mode": "normal", "visible": false})"),
         "duplicate field `visible` at line 1 column 112"},
        {"duplicate fill opacity", read_error<Entry>(head + R"("opacity": 1, "blend_mode": "normal", "fill": 0.5, "fill": 0.5})"),
         "duplicate field `fill` at line 1 column 120"},
        {"blend-if range of three", read_error<Entry>(head + R"("opacity": 1, "blend_mode": "normal", "blend_if": {"this": [0, 0, 1], "under": [0, 0, 1, 1]}})"),
         "invalid length 3, expected an array of length 4 at line 1 column 150"},
        {"blend-if array too long, read from set-aside members",
         read_error<Entry>(head + R"("opacity": 1, "blend_mode": "normal", "blend_if": [[0, 0, 1, 1], [0, 0, 1, 1], 0, 5]})"),
         "invalid length 4, expected 3 elements in sequence at line 1 column 142"},
        {"blend-if range too long, read from set-aside members",
         read_error<Entry>(head + R"("opacity": 1, "blend_mode": "normal", "blend_if": {"this": [0, 0, 1, 1, 1], "under": [0, 0, 1, 1]}})"),
         "invalid length 5, expected 4 elements in sequence at line 1 column 156"},
        {"blend-if array too short, read from set-aside members",
         read_error<Entry>(head + R"("opacity": 1, "blend_mode": "normal", "blend_if": [[0, 0, 1, 1]]})"),
         "invalid length 1, expected struct BlendIf with 3 elements at line 1 column 122"},
        {"blend-if without under", read_error<BlendIf>(R"({"this": [0, 0, 1, 1]})"),
         "missing field `under` at line 1 column 22"},
        {"blend-if missing both", read_error<BlendIf>(R"({})"), "missing field `this` at line 1 column 2"},
        {"blend-if array of one", read_error<BlendIf>("[[0, 0, 1, 1]]"),
         "invalid length 1, expected struct BlendIf with 3 elements at line 1 column 14"},
        {"blend-if array of four", read_error<BlendIf>("[[0, 0, 1, 1], [0, 0, 1, 1], 0, 0]"),
         "trailing characters at line 1 column 33"},
        {"blend-if of the wrong kind", read_error<BlendIf>("true"),
         "invalid type: boolean `true`, expected struct BlendIf at line 1 column 4"},
        {"trailing characters", read_error<BlendIf>(R"({"this": [0, 0, 1, 1], "under": [0, 0, 1, 1]} x)"),
         "trailing characters at line 1 column 47"},
    });
}

TEST(LayerPropsRecord, RecursionLimitInsideAnEntry) {
    // The entry is one open level: an unknown member may nest 126 more, not 127.
    auto nested = [](int levels) {
        return R"({"id": 1, "name": "n", "visible": true, "locked": false, "opacity": 1, "blend_mode": "normal", "x": )" +
               std::string(size_t(levels), '[') + std::string(size_t(levels), ']') + "}";
    };
    EXPECT_TRUE(parse_json<Entry>(nested(126)).ok());
    // The text before the brackets has 100 characters, so column 227 is the 127th bracket. The
    // flattened properties add no level of their own, since they share the entry's object.
    EXPECT_EQ(read_error<Entry>(nested(127)), "recursion limit exceeded at line 1 column 227");
}

TEST(BlendModeRecord, NamesInCodeOrder) {
    // Runs through the codes from 0 up to the count and checks three ways that must agree: mode to
    // JSON, JSON back to mode, and the lookup by plain name. Two modes sharing one name would fail
    // here, as the name could lead back to only one of them.
    for (int code = 0; code < kBlendModeCount; ++code) {
        const BlendMode mode = BlendMode(code);
        const std::string name(blend_mode_json_name(mode));
        EXPECT_EQ(write(mode), "\"" + name + "\"");
        EXPECT_EQ(read<BlendMode>("\"" + name + "\""), mode) << name;
        EXPECT_EQ(blend_mode_from_name(name), mode);
    }
    // Every other text is refused, listing the 28 names.
    for (const char* bad : {"\"Normal\"", "\"linear dodge\"", "\"\"", "\"normal \""}) {
        const std::string got = read_error<BlendMode>(bad);
        // Names must match to the letter; another case, a space for the underscore or a space at
        // the end is enough to refuse them. The search stops short of the column number because
        // the texts differ in length.
        EXPECT_NE(got.find(std::string(", expected one of ") + kAllModeNames + " at line 1 column "), std::string::npos)
            << got;
    }
    // An object whose one key is a mode name with the value null is accepted as that mode too. The
    // writer does not use this form.
    EXPECT_EQ(read<BlendMode>(R"({"hue": null})"), BlendMode::Hue);
    // The codes end at 27, so 28 has no name. Writing it must fail, because any text made up for
    // it could not be read back.
    EXPECT_EQ(write_error(BlendMode(28)), "an enumeration value without a name cannot be written");
}

TEST(BlendingOptions, DefaultsOfTheDialogGiveThePlainLayer) {
    // The dialog uses its own units: percent for opacity and fill, 0 to 255 for the blend-if
    // points, and 0 or 1 for the switches. With these values the result must equal a default
    // BlendingOptions, which also means that full ranges give no blend_if at all.
    const ParamMap defaults{{"opacity", 100.f}, {"fill", 100.f}, {"blend", 0.f}, {"knockout", 0.f},
                            {"blend_if", 0.f}, {"this_black", 0.f}, {"this_black_split", 0.f},
                            {"this_white_split", 255.f}, {"this_white", 255.f}, {"under_black", 0.f},
                            {"under_black_split", 0.f}, {"under_white_split", 255.f}, {"under_white", 255.f},
                            {"ch_r", 1.f}, {"ch_g", 1.f}, {"ch_b", 1.f}, {"blend_interior", 0.f},
                            {"blend_clipped", 1.f}, {"transparency_shapes", 1.f}, {"mask_hides", 0.f},
                            {"vmask_hides", 0.f}};
    EXPECT_EQ(blending_options_from_params(defaults), BlendingOptions{});
    // An empty map reads every key as 0: everything off, and the ranges (0, 0, 0, 0).
    const BlendingOptions none = blending_options_from_params({});
    EXPECT_EQ(none.opacity, 0.f);
    EXPECT_EQ(none.channels, 0);
    EXPECT_FALSE(none.blend_clipped);
    // The white points read as 0 here and not as 255, so the range is not the full one and a
    // blend_if is created.
    ASSERT_TRUE(none.blend_if.has_value());
    EXPECT_EQ(none.blend_if->this_range, (std::array<float, 4>{0.f, 0.f, 0.f, 0.f}));
}

TEST(BlendingOptions, ConversionTable) {
    // The four white points at 255 are what keeps an otherwise empty map from producing a
    // blend_if. Opacity and the switches are absent and read as 0, so the cases below see them as
    // off unless they set them.
    const ParamMap base{{"this_white_split", 255.f}, {"this_white", 255.f}, {"under_white_split", 255.f},
                        {"under_white", 255.f}};
    auto with = [&](std::initializer_list<std::pair<const std::string, float>> extra) {
        // Each call works on its own copy, so no case affects the next. Assigning through m[k]
        // replaces a value from base, as needed for this_white; an insert would keep the old 255.
        ParamMap m = base;
        for (const auto& [k, v] : extra) m[k] = v;
        return blending_options_from_params(m);
    };
    EXPECT_FALSE(with({}).blend_if.has_value());
    // A black split below the black point moves up to it; a white split above the white point down.
    auto split = with({{"this_black", 100.f}, {"this_black_split", 50.f}, {"this_white_split", 250.f}, {"this_white", 200.f}});
    ASSERT_TRUE(split.blend_if.has_value());
    // The points are black, black split, white split, white, each divided by 255. The split of 50
    // is raised to the black point 100, and the white split of 250 is lowered to the white point
    // 200. The under range keeps the values from base and stays full.
    EXPECT_EQ(split.blend_if->this_range, (std::array<float, 4>{100.f / 255.f, 100.f / 255.f, 200.f / 255.f, 200.f / 255.f}));
    EXPECT_EQ(split.blend_if->under, (std::array<float, 4>{0.f, 0.f, 1.f, 1.f}));
    // The third point never falls below the second.
    auto crossed = with({{"under_black", 10.f}, {"under_black_split", 90.f}, {"under_white_split", 40.f}});
    // The white split of 40 is below the white point and would stay, but the black split is
    // already at 90, so the third point is raised to 90. The four points thus never run backwards:
    // 10, 90, 90, 255.
    EXPECT_EQ(crossed.blend_if->under, (std::array<float, 4>{10.f / 255.f, 90.f / 255.f, 90.f / 255.f, 1.f}));
    struct Case {
        float blend;
        BlendMode mode;
    };
    // The number is cut down to a whole one, so 1.9 selects the same mode as 1. Anything outside 0
    // to 26 gives Normal, as 27 and -3 show. The dialog's numbering has no pass_through: 1 is
    // already Dissolve, and 9 is ColorDodge, which stands at place 10 in kAllModeNames when
    // counted from 0.
    for (const Case& c : {Case{0.f, BlendMode::Normal}, Case{1.f, BlendMode::Dissolve}, Case{1.9f, BlendMode::Dissolve},
                          Case{26.f, BlendMode::Luminosity}, Case{27.f, BlendMode::Normal}, Case{-3.f, BlendMode::Normal},
                          Case{9.f, BlendMode::ColorDodge}})
        EXPECT_EQ(with({{"blend", c.blend}}).blend_mode, c.mode) << c.blend;
    // Knockout is rounded and not cut off, so 1.5 becomes 2, and it is then held to the u8 range:
    // 300 gives 255 and -1 gives 0. Without the limits the conversion to eight bits would not keep
    // such values.
    EXPECT_EQ(with({{"knockout", 1.5f}}).knockout, 2);
    EXPECT_EQ(with({{"knockout", 300.f}}).knockout, 255);
    EXPECT_EQ(with({{"knockout", -1.f}}).knockout, 0);
    auto channel = with({{"blend_if", 2.5f}, {"under_black", 1.f}});
    // The channel is rounded as well, 2.5 to 3, and 9 is held at the highest channel, 3. The
    // under_black of 1 moves the range away from the full one, so there is a blend_if to look
    // into.
    EXPECT_EQ(channel.blend_if->channel, 3);
    EXPECT_EQ(with({{"blend_if", 9.f}, {"under_black", 1.f}}).blend_if->channel, 3);
    // A switch is on from 0.5 upwards. Red is bit 0, green bit 1 and blue bit 2, so 1, 0.4 and 0.5
    // give 1 + 0 + 4 = 5.
    EXPECT_EQ(with({{"ch_r", 1.f}, {"ch_g", 0.4f}, {"ch_b", 0.5f}}).channels, 5);
    auto flags = with({{"blend_interior", 0.5f}, {"mask_hides", 1.f}, {"vmask_hides", 0.49f}, {"opacity", 150.f}, {"fill", 40.f}});
    EXPECT_TRUE(flags.blend_interior);
    EXPECT_TRUE(flags.mask_hides_effects);
    EXPECT_FALSE(flags.vector_mask_hides_effects);
    // transparency_shapes is in neither map, so it reads as 0 and is off, although a default
    // BlendingOptions has it on.
    EXPECT_FALSE(flags.transparency_shapes);
    // Percentages are divided by 100 without a limit: 150 gives 1.5, in line with the reader,
    // which keeps an opacity above 1 too.
    EXPECT_EQ(flags.opacity, 1.5f);
    EXPECT_EQ(flags.fill, 0.4f);
}

}  // namespace
}  // namespace records_test
}  // namespace orvane
