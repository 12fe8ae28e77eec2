// Effects descriptors both ways: what the writer puts in, the lenient reading rules, and
// a write-then-read that keeps everything but the documented losses.
#include <gtest/gtest.h>

#include "io/asl/effects_from_descriptor.h"
#include "io/asl/effects_to_descriptor.h"
#include "io/asl/style_fixtures.h"
#include "io/descriptor/descriptor_bytes.h"
#include "io/descriptor/descriptor_lookup.h"
#include "io/descriptor/descriptor_reader.h"

namespace orvane {
namespace {

using test::DescBytes;

// Goes through real bytes, so the tests see what a reader would find. A failed parse is recorded,
// and the empty descriptor returned then avoids taking the value of a failed result.
Descriptor effects_of(const LayerStyle& style, std::span<const PatternRecord> patterns = {}) {
    const std::vector<uint8_t> payload = encode_lfx2_descriptor(style, patterns);
    auto d = parse_asl_descriptor(payload);
    EXPECT_TRUE(d.ok());
    return d.ok() ? *d : Descriptor{};
}

// Keeps the order of the file, so comparing with a list checks the order of the keys as well as
// their presence.
std::vector<std::string> keys(const Descriptor& d) {
    std::vector<std::string> out;
    for (const DescItem& i : d.items) out.push_back(i.key);
    return out;
}

// Writes and reads with the same pattern records, so an id put in by the writer can be found again
// by the reader's lookup.
LayerStyle read_back(const LayerStyle& style, std::span<const PatternRecord> patterns = {}) {
    const Descriptor d = effects_of(style, patterns);
    return layer_style_from_lfx2(d, [&](const Descriptor& ref) { return resolve_pattern_reference(ref.items, patterns); });
}

TEST(EffectsWriter, AnEmptyStyleWritesTheScaleAndTheMasterSwitch) {
    LayerStyle hidden;
    hidden.hidden = true;
    const Descriptor d = effects_of(hidden);
    // Both keys are written even when there is no effect at all. The switch is the reverse of
    // "hidden", so a hidden style writes false.
    EXPECT_EQ(keys(d), (std::vector<std::string>{"Scl ", "masterFXSwitch"}));
    EXPECT_EQ(*descriptor_number(d.items, "Scl "), 100.f);
    EXPECT_FALSE(*descriptor_bool_at(d.items, "masterFXSwitch"));
}

TEST(EffectsWriter, RepeatedEffectsBecomeListsAndFlagTheBlock) {
    LayerStyle two;
    two.drop_shadow = Shadow{};
    two.copies.drop_shadow = {Shadow{}};
    const Descriptor d = effects_of(two);
    // The list takes the place of the single "DrSh" key. Its entries keep "DrSh" as their class.
    EXPECT_EQ(keys(d), (std::vector<std::string>{"Scl ", "masterFXSwitch", "dropShadowMulti"}));
    const auto* list = descriptor_list_at(d.items, "dropShadowMulti");
    ASSERT_TRUE(list && list->size() == 2);
    for (const DescValue& e : *list) EXPECT_EQ(e.as_object()->class_id, "DrSh");
    EXPECT_TRUE(encode_layer_effects_block(two, {}).multiple);

    LayerStyle copy_only;
    copy_only.copies.drop_shadow = {Shadow{}};
    // A copy without a main effect still goes into a list, here with one entry.
    EXPECT_EQ(descriptor_list_at(effects_of(copy_only).items, "dropShadowMulti")->size(), 1u);

    LayerStyle bevel_satin;
    bevel_satin.bevel = Bevel{};
    bevel_satin.satin = Satin{};
    // The flag is about repeats of one effect, so two different effects with one instance each
    // leave it unset.
    EXPECT_FALSE(encode_layer_effects_block(bevel_satin, {}).multiple);
}

TEST(EffectsWriter, GradientStopsTruncateAndEmptyListsGetTwoStops) {
    LayerStyle s;
    // The overlay has no stops, just its two end colours, and the writer makes two colour stops
    // and two transparency stops for it.
    GradientOverlay g;
    g.from = Rgb{1.f, 0.f, 0.f};
    g.to = Rgb{0.f, 1.f, 0.f};
    g.style = 5;
    s.gradient_overlay = g;
    s.stroke = Stroke{};
    s.stroke->fill = 1;  // no gradient: a colour stroke
    Descriptor d = effects_of(s);
    const Descriptor* grfl = descriptor_object_at(d.items, "GrFl");
    EXPECT_EQ(*descriptor_enum_at(grfl->items, "Type"), "Dmnd");
    const Descriptor* grad = descriptor_object_at(grfl->items, "Grad");
    EXPECT_EQ(*descriptor_number(grad->items, "Intr"), 4096.f);
    EXPECT_EQ(descriptor_list_at(grad->items, "Clrs")->size(), 2u);
    EXPECT_EQ(descriptor_list_at(grad->items, "Trns")->size(), 2u);
    EXPECT_EQ(*descriptor_enum_at(descriptor_object_at(d.items, "FrFX")->items, "PntT"), "SClr");

    // Positions are cut, not rounded: 0.3 of 4096 is 1228.8 and becomes 1228. The midpoint 0.5
    // becomes 50 percent. One stop stays one, since the two stops are filled in just for an empty
    // list.
    s.gradient_overlay->stops = {ColorStop{0.3f, 0.5f, Rgb{}}};
    // The assignment replaces the descriptor that the earlier pointers lead into, so the list has
    // to be looked up again from the top.
    d = effects_of(s);
    const auto* stops = descriptor_list_at(descriptor_object_at(descriptor_object_at(d.items, "GrFl")->items, "Grad")->items, "Clrs");
    ASSERT_EQ(stops->size(), 1u);
    EXPECT_EQ(*descriptor_number((*stops)[0].as_object()->items, "Lctn"), 1228.f);
    EXPECT_EQ(*descriptor_number((*stops)[0].as_object()->items, "Mdpn"), 50.f);
}

TEST(EffectsWriter, FormsOfShadowValues) {
    LayerStyle s;
    s.drop_shadow = Shadow{};
    s.drop_shadow->spread = 0.25f;
    s.drop_shadow->angle = 200.f;
    s.drop_shadow->blend = BlendMode::PassThrough;
    // The raw bytes are searched because they also pin the type and the unit of each value, which
    // a comparison of the plain numbers would not show.
    const std::vector<uint8_t> bytes = encode_lfx2_descriptor(s, {});
    // "Ckmt" is 25 pixels, "Opct" 75 percent.
    const auto has = [&](const std::vector<uint8_t>& piece) {
        return std::search(bytes.begin(), bytes.end(), piece.begin(), piece.end()) != bytes.end();
    };
    EXPECT_TRUE(has(DescBytes().key("Ckmt", "UntF").raw("#Pxl").f64(25).b));
    EXPECT_TRUE(has(DescBytes().key("Opct", "UntF").raw("#Prc").f64(75).b));
    // Angles past 180 are written as negative ones: 200 less a full turn of 360 is -160.
    EXPECT_TRUE(has(DescBytes().key("lagl", "UntF").raw("#Ang").f64(-160).b));
    // Pass-through is written as the normal mode for an effect.
    EXPECT_TRUE(has(DescBytes().key("Md  ", "enum").id("BlnM").id("Nrml").b));
}

TEST(EffectsRoundTrip, EveryEffectComesBackButTheDocumentedLosses) {
    std::vector<PatternRecord> patterns = {PatternRecord{Pattern{"Dots", 1, 1, {0, 0, 0, 1}}, "dots-id"}};
    LayerStyle style = test::every_effect_style("Dots");
    style.copies.drop_shadow = {*style.drop_shadow};
    // The copy gets another distance than the main shadow, so a mix-up of the two would show.
    style.copies.drop_shadow[0].distance = 12.f;
    style.copies.stroke = {Stroke{BlendMode::Normal, Rgb{0.f, 1.f, 0.f}, ColorChoice::Custom, 1.f, 2.f, 1, 1,
                                  test::sample_gradient(5), std::nullopt}};
    // The comparison takes in the two end colours besides the stops, so they must agree with the
    // first and last stop for the copy to come back equal.
    style.copies.stroke[0].gradient->from = style.copies.stroke[0].gradient->stops.front().color;
    style.copies.stroke[0].gradient->to = style.copies.stroke[0].gradient->stops.back().color;
    style.copies.gradient_overlay = {test::sample_gradient(1)};
    style.copies.color_overlay = {Overlay{BlendMode::Normal, Rgb{1.f, 1.f, 1.f}, ColorChoice::Custom, 1.f}};
    style.copies.inner_shadow = {*style.inner_shadow};
    const LayerStyle back = read_back(style, patterns);
    LayerStyle expect = style;
    // Losses: the stroke's gradient and pattern keep no blend or opacity of their own.
    EXPECT_EQ(back.drop_shadow, expect.drop_shadow);
    EXPECT_EQ(back.inner_shadow, expect.inner_shadow);
    EXPECT_EQ(back.outer_glow, expect.outer_glow);
    EXPECT_EQ(back.inner_glow, expect.inner_glow);
    EXPECT_EQ(back.bevel, expect.bevel);
    EXPECT_EQ(back.color_overlay, expect.color_overlay);
    EXPECT_EQ(back.gradient_overlay, expect.gradient_overlay);
    EXPECT_EQ(back.stroke, expect.stroke);
    EXPECT_EQ(back.satin, expect.satin);
    EXPECT_EQ(back.pattern_overlay, expect.pattern_overlay);
    EXPECT_EQ(back.copies, expect.copies);
    EXPECT_EQ(back, expect);
}

TEST(EffectsRoundTrip, SwitchedOffEffectsStayOff) {
    LayerStyle style;
    style.drop_shadow = Shadow{};
    style.copies.drop_shadow = {Shadow{}, Shadow{}};
    style.satin = Satin{};
    // Instances are counted from 1 with the main effect first, which has no number in its name.
    // "#2" is thus copies[0] and "#3" is copies[1].
    style.off = {"layer.style.drop_shadow#3", "layer.style.satin"};
    // Marks the copy that stays on, so that the check below can tell which one came back.
    style.copies.drop_shadow[0].distance = 12.f;
    const Descriptor d = effects_of(style);
    EXPECT_FALSE(*descriptor_bool_at(descriptor_object_at(d.items, "ChFX")->items, "enab"));
    // The writer keeps the switch; a reader imports a switched-off effect not at all.
    const LayerStyle back = read_back(style);
    EXPECT_FALSE(back.satin.has_value());
    ASSERT_TRUE(back.drop_shadow.has_value());
    // Of the three shadows the third is off, which leaves the main one and one copy.
    ASSERT_EQ(back.copies.drop_shadow.size(), 1u);
    EXPECT_EQ(back.copies.drop_shadow[0].distance, 12.f);
    // The list of switched-off effects is empty because those effects are gone, and the ones that
    // remain are on.
    EXPECT_TRUE(back.off.empty());
    // A switched-off first instance leaves the next one as the main effect.
    LayerStyle first_off;
    first_off.drop_shadow = Shadow{};
    first_off.copies.drop_shadow = {Shadow{}};
    first_off.copies.drop_shadow[0].distance = 30.f;
    first_off.off = {"layer.style.drop_shadow"};
    const LayerStyle second = read_back(first_off);
    ASSERT_TRUE(second.drop_shadow.has_value());
    EXPECT_EQ(second.drop_shadow->distance, 30.f);
    EXPECT_TRUE(second.copies.drop_shadow.empty());
    EXPECT_TRUE(second.off.empty());
    // Every instance off: the effect is absent.
    first_off.off = {"layer.style.drop_shadow", "layer.style.drop_shadow#2"};
    EXPECT_FALSE(read_back(first_off).drop_shadow.has_value());
}

// Reads a bare descriptor, with no version number in front, unlike the payloads that the writer
// makes.
Descriptor parse(const DescBytes& b) {
    ByteReader in(b.b);
    auto d = read_descriptor(in);
    EXPECT_TRUE(d.ok());
    return d.ok() ? *d : Descriptor{};
}

TEST(EffectsReader, LenientValuesAndSwitches) {
    // "enab" as the integer 0 leaves the shadow on; "masterFXSwitch" as an integer is no switch.
    DescBytes b;
    b.head("null", 2).key("masterFXSwitch", "long").u32(0).key("DrSh", "Objc").head("DrSh", 3)
        .key("enab", "long").u32(0).key("Opct", "long").u32(40).key("Ckmt", "UntF").raw("#Pxl").f64(30);
    // No pattern lookup is needed here, as the descriptor has no pattern reference.
    const LayerStyle s = layer_style_from_lfx2(parse(b), nullptr);
    EXPECT_FALSE(s.hidden);
    ASSERT_TRUE(s.drop_shadow);
    EXPECT_TRUE(s.off.empty());
    // An integer is accepted where the writer puts a percentage: 40 becomes 0.4. The 30 pixels of
    // "Ckmt" become a spread of 0.3.
    EXPECT_FLOAT_EQ(s.drop_shadow->opacity, 0.4f);
    EXPECT_FLOAT_EQ(s.drop_shadow->spread, 0.3f);
    // These two items are not in the descriptor: without them the shadow has its own angle and a
    // custom colour.
    EXPECT_FALSE(s.drop_shadow->use_global);
    EXPECT_EQ(s.drop_shadow->color_choice, ColorChoice::Custom);

    // A descriptor without the master switch leaves the style visible.
    const LayerStyle empty = layer_style_from_lfx2(Descriptor{}, nullptr);
    EXPECT_TRUE(empty.has_no_effects());
    EXPECT_FALSE(empty.hidden);
}

TEST(EffectsReader, GlowRangesSourcesAndStopOrder) {
    DescBytes b;
    // The counts given to head and to the list must match what is appended. The loop has to add
    // exactly 3 stops, or "OrGl" would be read as part of the list.
    b.head("null", 2).key("IrGl", "Objc").head("IrGl", 2).doub("Inpr", 0)
        .key("Grad", "Objc").head("Grdn", 1).key("Clrs", "VlLs").u32(3);
    // The stops are given out of order on purpose. They come back sorted and divided by 4096, so
    // 2048 becomes 0.5.
    for (double pos : {4096.0, 0.0, 2048.0})
        b.raw("Objc").head("Clrt", 1).doub("Lctn", pos);
    b.key("OrGl", "Objc").head("OrGl", 2).doub("Inpr", 250).key("glwS", "enum").id("IGSr").id("SrcC");
    const LayerStyle s = layer_style_from_lfx2(parse(b), nullptr);
    ASSERT_TRUE(s.inner_glow && s.outer_glow);
    // The range is held between 0.01 and 1: the 0 comes back as 0.01 and the 250 as 1.
    EXPECT_FLOAT_EQ(s.inner_glow->range, 0.01f);
    EXPECT_FALSE(s.inner_glow->center);
    EXPECT_FLOAT_EQ(s.outer_glow->range, 1.f);
    // The outer glow names the centre as its source, and the reader does not take it over. The
    // inner glow names no source and gets the edge.
    EXPECT_FALSE(s.outer_glow->center);
    ASSERT_TRUE(s.inner_glow->gradient);
    ASSERT_EQ(s.inner_glow->gradient->stops.size(), 3u);
    EXPECT_EQ(s.inner_glow->gradient->stops[0].pos, 0.f);
    EXPECT_EQ(s.inner_glow->gradient->stops[1].pos, 0.5f);
    EXPECT_EQ(s.inner_glow->gradient->stops[2].pos, 1.f);
}

TEST(EffectsReader, PatternReferencesByIdThenByName) {
    std::vector<PatternRecord> patterns = {PatternRecord{Pattern{"Stone", 1, 1, {}}, "id-9"}};
    // Wraps ready-made items into a pattern reference. The number must equal the count of items in
    // them, since it is written as the descriptor's item count.
    auto ref = [](DescBytes inner, uint32_t n) {
        DescBytes b;
        b.head("Ptrn", n);
        b.b.insert(b.b.end(), inner.b.begin(), inner.b.end());
        ByteReader in(b.b);
        return *read_descriptor(in);
    };
    // The id decides: the result is the name in the matching record, not the "x" written beside
    // the id.
    EXPECT_EQ(resolve_pattern_reference(ref(DescBytes().text("Idnt", "id-9").text("Nm  ", "x"), 2).items, patterns), "Stone");
    // No record has this id, so the written name is used with its key cut off, even though no
    // record is called "Rock".
    EXPECT_EQ(resolve_pattern_reference(ref(DescBytes().text("Idnt", "id-0").text("Nm  ", "$$$/P/Rock=Rock"), 2).items,
                                        patterns),
              "Rock");
    EXPECT_FALSE(resolve_pattern_reference(ref(DescBytes(), 0).items, patterns).has_value());
}

TEST(EffectsReader, MultiListsReplaceTheSingleKey) {
    DescBytes b;
    // The single shadow has distance 1 and the list has 2, 3 and 4, so each result shows where it
    // came from. The first list entry becomes the main effect, the others the copies, and the 1 is
    // dropped.
    b.head("null", 2).key("DrSh", "Objc").head("DrSh", 1).doub("Dstn", 1).key("dropShadowMulti", "VlLs").u32(3);
    for (double d : {2.0, 3.0, 4.0}) b.raw("Objc").head("DrSh", 1).doub("Dstn", d);
    const LayerStyle s = layer_style_from_lfx2(parse(b), nullptr);
    ASSERT_TRUE(s.drop_shadow);
    EXPECT_EQ(s.drop_shadow->distance, 2.f);
    ASSERT_EQ(s.copies.drop_shadow.size(), 2u);
    EXPECT_EQ(s.copies.drop_shadow[1].distance, 4.f);
}

}  // namespace
}  // namespace orvane
