/*
 * Covers the operations on a LayerStyle's effect instances: naming, listing, copying, removing,
 * reordering, setting, hiding, scaling and lighting. An effect's first instance lives in the main
 * slot and the others in copies, numbered from 2, while the off list refers to instances by their
 * id text. Most tests build a style whose instances differ in size, run one operation, then check
 * both the sizes and the off entries, since a change of order must keep the two in step. The last
 * test also changes the pattern library, which outlives the style objects, and empties it again.
 */
#include "ops/layer_style/style_effect_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "ops/layer_style/style_visibility.h"
#include "model/pattern_library.h"
#include "ops/layer_style/style_effect_copy.h"

namespace orvane {
namespace {

constexpr std::string_view kStroke = "layer.style.stroke";
constexpr std::string_view kInner = "layer.style.inner_shadow";
constexpr std::string_view kDrop = "layer.style.drop_shadow";

// Strokes told apart by their size: the main slot has size 1, copies 2, 3, ….
LayerStyle strokes(int count) {
    // The size equals the instance number, so a list of sizes seen after an operation tells which
    // original instances are left and in what order.
    LayerStyle s;
    for (int i = 1; i <= count; ++i) {
        Stroke st;
        st.size = float(i);
        if (i == 1)
            s.stroke = st;
        else
            s.copies.stroke.push_back(st);
    }
    return s;
}

std::vector<float> stroke_sizes(const LayerStyle& s) {
    std::vector<float> out;
    // An empty main slot adds nothing, so the first size may belong to a copy.
    if (s.stroke) out.push_back(s.stroke->size);
    for (const Stroke& st : s.copies.stroke) out.push_back(st.size);
    return out;
}

std::string id(std::string_view effect, int n) { return canonical_effect_id(effect, uint64_t(n)); }

TEST(EffectInstanceIds, Splitting) {
    struct Case {
        std::string text;
        std::string effect;
        uint64_t number;
    };
    // The text is cut at the first '#', and everything after it must be one positive number that
    // fits 64 bits. Otherwise the number falls back to 1 while the effect id is still cut: "#2#3"
    // leaves "2#3", which is no number, so it gives 1. A leading plus is accepted, and the largest
    // 64-bit value still passes.
    for (const Case& c : std::vector<Case>{
             {"layer.style.stroke", "layer.style.stroke", 1},
             {"layer.style.stroke#+3", "layer.style.stroke", 3},
             {"layer.style.stroke#3", "layer.style.stroke", 3},
             {"layer.style.stroke#a", "layer.style.stroke", 1},
             {"layer.style.stroke#", "layer.style.stroke", 1},
             {"layer.style.stroke#0", "layer.style.stroke", 1},
             {"layer.style.stroke#-2", "layer.style.stroke", 1},
             {"layer.style.stroke#2#3", "layer.style.stroke", 1},
             {"layer.style.stroke#99999999999999999999", "layer.style.stroke", 1},
             {"layer.style.stroke#18446744073709551615", "layer.style.stroke", 18446744073709551615ull},
             {"#4", "", 4},
         }) {
        const EffectInstanceRef r = split_effect_instance_id(c.text);
        EXPECT_EQ(r.effect_id, c.effect) << c.text;
        EXPECT_EQ(r.number, c.number) << c.text;
    }
}

TEST(EffectInstanceIds, CanonicalTexts) {
    // Instance 1 is written without a suffix, and 0 counts as 1. Numbers above ten are held at
    // ten, so 11 gives "#10". Satin has a single instance and so drops its number, and an unknown
    // effect id falls back to the stroke's text.
    EXPECT_EQ(id(kStroke, 0), "layer.style.stroke");
    EXPECT_EQ(id(kStroke, 1), "layer.style.stroke");
    EXPECT_EQ(id(kStroke, 3), "layer.style.stroke#3");
    EXPECT_EQ(id(kDrop, 10), "layer.style.drop_shadow#10");
    EXPECT_EQ(id(kDrop, 11), "layer.style.drop_shadow#10");
    EXPECT_EQ(id("layer.style.satin", 4), "layer.style.satin");
    EXPECT_EQ(id("nonsense", 2), "layer.style.stroke");
    // Shared texts: the same object every time.
    EXPECT_EQ(&canonical_effect_id(kInner, 2), &canonical_effect_id(kInner, 2));
}

TEST(StyleEffectList, ListingAndCounting) {
    LayerStyle s;
    s.drop_shadow = Shadow{};
    s.copies.drop_shadow = {Shadow{}, Shadow{}};
    s.satin = Satin{};
    s.bevel = Bevel{};
    s.copies.inner_shadow = {Shadow{}};  // no main slot (not normally kept so)
    const std::vector<StyleEffectEntry> list = list_style_effects(s);
    std::vector<std::string> ids;
    for (const auto& e : list) ids.emplace_back(e.instance_id);
    // The order is fixed by effect, not by the order of assignment: the drop shadow was set first
    // but is listed after the satin. A copy keeps its number even with an empty main slot, so the
    // lone inner shadow is #2 and not #1.
    EXPECT_EQ(ids, (std::vector<std::string>{"layer.style.bevel_emboss", "layer.style.inner_shadow#2",
                                             "layer.style.satin", "layer.style.drop_shadow",
                                             "layer.style.drop_shadow#2", "layer.style.drop_shadow#3"}));
    EXPECT_EQ(list.front().display_name, "Bevel & Emboss");
    // The name carries no instance number, even for the third drop shadow.
    EXPECT_EQ(list.back().display_name, "Drop Shadow");
    // A bare id counts the main slot and the copies, here 1 + 2. A numbered id asks about that one
    // instance, so the answer is 1 or 0; unknown ids give 0.
    EXPECT_EQ(count_effect_instances(s, kDrop), 3u);
    EXPECT_EQ(count_effect_instances(s, "layer.style.drop_shadow#2"), 1u);
    EXPECT_EQ(count_effect_instances(s, "layer.style.drop_shadow#4"), 0u);
    EXPECT_EQ(count_effect_instances(s, kInner), 1u);
    EXPECT_EQ(count_effect_instances(s, "layer.style.satin"), 1u);
    EXPECT_EQ(count_effect_instances(s, "layer.style.outer_glow"), 0u);
    EXPECT_EQ(count_effect_instances(s, "whatever"), 0u);
}

TEST(StyleEffectList, SingleEffectAndCopyInto) {
    LayerStyle s = strokes(3);
    s.satin = Satin{};
    s.off = {"layer.style.satin"};
    s.hidden = true;
    // The chosen copy becomes the main slot of a new style. The off list and the hidden flag stay
    // behind, so the result shows the effect even when the source does not.
    const LayerStyle second = style_with_single_effect(s, "layer.style.stroke#2");
    EXPECT_EQ(stroke_sizes(second), (std::vector<float>{2.f}));
    EXPECT_FALSE(second.satin);
    EXPECT_TRUE(second.off.empty());
    EXPECT_FALSE(second.hidden);
    // Strokes have copies, so a number past the end finds nothing and the result is empty. Satin
    // has none, and its suffix is ignored.
    EXPECT_TRUE(style_is_empty(style_with_single_effect(s, "layer.style.stroke#7")));
    EXPECT_TRUE(style_with_single_effect(s, "layer.style.satin#3").satin);

    LayerStyle target = strokes(2);
    target.off = {"layer.style.stroke", "layer.style.stroke"};
    LayerStyle source;
    source.stroke = Stroke{};
    source.stroke->size = 40.f;
    // With false as the last argument the effect's off entries go, both of them here, although the
    // id was listed twice.
    copy_effect_into_style(target, source, kStroke, false);
    EXPECT_EQ(stroke_sizes(target), (std::vector<float>{40.f, 2.f}));  // copies stay
    EXPECT_TRUE(target.off.empty());
    // The source has no satin, so the target has none either, yet true still records the effect as
    // off.
    copy_effect_into_style(target, source, "layer.style.satin", true);
    EXPECT_FALSE(target.satin);
    EXPECT_EQ(target.off, (std::vector<std::string>{"layer.style.satin"}));
}

TEST(StyleEffectList, CopyStyleEffectReplacesSlotAndCopies) {
    LayerStyle target;
    target.color_overlay = Overlay{};
    target.copies.color_overlay = {Overlay{}};
    target.off = {"layer.style.color_overlay"};
    // Copying from a style without the effect clears the main slot and the copies alike. The off
    // list is not part of what is copied.
    copy_style_effect(LayerStyle{}, target, "layer.style.color_overlay");
    EXPECT_FALSE(target.color_overlay);
    EXPECT_TRUE(target.copies.color_overlay.empty());
    EXPECT_EQ(target.off.size(), 1u);
    LayerStyle before = target;
    copy_style_effect(strokes(2), target, "layer.style.stroke#2");  // not an effect id
    EXPECT_EQ(target, before);
}

TEST(StyleEffectList, RemoveKeepsOffDeleteRenumbersIt) {
    LayerStyle s = strokes(3);
    s.off = {id(kStroke, 2)};
    LayerStyle removed = s;
    // Removing the main stroke moves the first copy up, so sizes 2 and 3 become instances 1 and 2.
    // The off text is left alone: "#2" meant size 2 before and names size 3 now.
    remove_effect_instance(removed, kStroke);
    EXPECT_EQ(stroke_sizes(removed), (std::vector<float>{2.f, 3.f}));
    EXPECT_EQ(removed.off, s.off);

    LayerStyle deleted = s;
    // Deleting renumbers the off list as well, so the entry that meant size 2 follows it from "#2"
    // to the bare id.
    delete_effect_instance(deleted, kStroke);
    EXPECT_EQ(stroke_sizes(deleted), (std::vector<float>{2.f, 3.f}));
    EXPECT_EQ(deleted.off, (std::vector<std::string>{"layer.style.stroke"}));

    LayerStyle past = s;
    remove_effect_instance(past, "layer.style.stroke#9");
    EXPECT_EQ(past, s);

    LayerStyle single;
    single.satin = Satin{};
    single.off = {"layer.style.satin#2", "layer.style.satin"};
    remove_effect_instance(single, "layer.style.satin#2");  // a suffix matches nothing
    EXPECT_TRUE(single.satin);
    // Off entries are matched by their text here, so "satin" goes and the odd "satin#2" stays.
    delete_effect_instance(single, "layer.style.satin");
    EXPECT_FALSE(single.satin);
    EXPECT_EQ(single.off, (std::vector<std::string>{"layer.style.satin#2"}));
}

TEST(StyleEffectList, DeleteMiddleInstanceMovesLaterOffEntriesDown) {
    LayerStyle s;
    for (int i = 1; i <= 3; ++i) {
        Shadow sh;
        sh.size = float(i);
        if (i == 1)
            s.inner_shadow = sh;
        else
            s.copies.inner_shadow.push_back(sh);
    }
    // The off entries go in with the satin between them, to show where the renumbered ones end up.
    s.off = {id(kInner, 1), "layer.style.satin", id(kInner, 3)};
    delete_effect_instance(s, id(kInner, 2));
    ASSERT_TRUE(s.inner_shadow);
    EXPECT_EQ(s.inner_shadow->size, 1.f);
    ASSERT_EQ(s.copies.inner_shadow.size(), 1u);
    EXPECT_EQ(s.copies.inner_shadow[0].size, 3.f);
    // The inner shadow's entries are rebuilt behind those of other effects, which puts the satin
    // first. Instance 3 has become 2, and its entry moved with it; instance 1 keeps its bare id.
    EXPECT_EQ(s.off, (std::vector<std::string>{"layer.style.satin", "layer.style.inner_shadow",
                                               "layer.style.inner_shadow#2"}));
}

TEST(StyleEffectList, Reordering) {
    struct Case {
        int count;
        std::vector<uint64_t> numbers;
        std::vector<float> sizes;
    };
    // Each number names an instance of the old order, and since size equals number the expected
    // sizes read like the request. Numbers without an instance, 0 or 5 here, are skipped, and
    // instances not named are dropped.
    for (const Case& c : std::vector<Case>{
             {3, {3, 1, 2}, {3, 1, 2}},
             {2, {5}, {}},                  // nothing valid: the effect is gone
             {2, {2, 2, 0, 1}, {2, 2, 1}},  // a number twice yields two instances
             {3, {}, {}},
         }) {
        LayerStyle s = strokes(c.count);
        reorder_effect_instances(s, kStroke, c.numbers);
        EXPECT_EQ(stroke_sizes(s), c.sizes);
    }
    LayerStyle s = strokes(3);
    s.off = {id(kStroke, 3), "layer.style.satin", "layer.style.stroke#junk"};
    reorder_effect_instances(s, kStroke, std::vector<uint64_t>{3, 1, 2});
    // Old instance 3 is now first, so its entry becomes the bare id. An entry of this effect with
    // an unreadable number is dropped, while the satin's stays.
    EXPECT_EQ(s.off, (std::vector<std::string>{"layer.style.satin", "layer.style.stroke"}));
    LayerStyle before = strokes(2);
    LayerStyle same = before;
    // Reordering takes a bare effect id; a numbered one changes nothing, even "#1".
    reorder_effect_instances(same, "layer.style.stroke#1", std::vector<uint64_t>{2, 1});
    EXPECT_EQ(same, before);
}

TEST(StyleEffectList, ReorderAndDeleteNeverDropOtherInstances) {
    // Twelve strokes (as a saved file may hold): every named one stays.
    LayerStyle s = strokes(12);
    std::vector<uint64_t> reversed;
    // The counter is unsigned, so the loop has to end at 1; a test for k >= 0 would never fail.
    for (uint64_t k = 12; k >= 1; --k) reversed.push_back(k);
    // The limit of ten applies to adding instances, not to those already there, so a permutation
    // of twelve keeps twelve.
    reorder_effect_instances(s, kStroke, reversed);
    ASSERT_EQ(stroke_sizes(s).size(), 12u);
    EXPECT_EQ(stroke_sizes(s).front(), 12.f);
    EXPECT_EQ(stroke_sizes(s).back(), 1.f);
    delete_effect_instance(s, "layer.style.stroke#5");
    const std::vector<float> left = stroke_sizes(s);
    ASSERT_EQ(left.size(), 11u);
    EXPECT_EQ(std::count(left.begin(), left.end(), 8.f), 0);  // instance 5 was size 8

    // Repeats that would add an instance stop at ten.
    LayerStyle few = strokes(3);
    // Twelve requests for stroke 1 would turn three strokes into twelve.
    reorder_effect_instances(few, kStroke, std::vector<uint64_t>(12, 1));
    EXPECT_EQ(stroke_sizes(few).size(), 10u);
}

TEST(StyleEffectList, SettingInstancesAppendsUpToTen) {
    LayerStyle s = strokes(2);
    set_effect_instance_params(s, "layer.style.stroke#2", {{"size", 20.f}}, {}, {});
    EXPECT_EQ(stroke_sizes(s), (std::vector<float>{1.f, 20.f}));
    // There are two strokes, so 7 is past the end: the new one is appended as instance 3, without
    // filling the gap.
    set_effect_instance_params(s, "layer.style.stroke#7", {{"size", 30.f}}, {}, {});
    EXPECT_EQ(stroke_sizes(s), (std::vector<float>{1.f, 20.f, 30.f}));
    // The bare id sets the main slot and leaves the copies as they are.
    set_effect_instance_params(s, kStroke, {{"size", 5.f}}, {}, {});
    EXPECT_EQ(stroke_sizes(s), (std::vector<float>{5.f, 20.f, 30.f}));
    // The satin did not exist, so it is created, and with one instance at most its suffix plays no
    // part.
    set_effect_instance_params(s, "layer.style.satin#3", {{"size", 9.f}}, {}, {});
    ASSERT_TRUE(s.satin);
    EXPECT_EQ(s.satin->size, 9.f);

    LayerStyle full = strokes(10);
    // With ten strokes present, a number past the end no longer adds one. The tenth itself can
    // still be set, as the next call shows.
    set_effect_instance_params(full, "layer.style.stroke#11", {{"size", 99.f}}, {}, {});
    EXPECT_EQ(stroke_sizes(full).size(), 10u);
    set_effect_instance_params(full, "layer.style.stroke#10", {{"size", 99.f}}, {}, {});
    EXPECT_EQ(stroke_sizes(full).back(), 99.f);
}

TEST(StyleEffectList, PromoteFirstCopies) {
    LayerStyle s;
    Shadow a, b;
    a.size = 2.f;
    b.size = 3.f;
    // The main slot is empty, so these two are instances 2 and 3 until the first of them moves up.
    s.copies.drop_shadow = {a, b};
    s.copies.stroke = {Stroke{}};
    s.stroke = Stroke{};
    s.off = {id(kDrop, 1), id(kDrop, 3), "layer.style.satin", id(kStroke, 2)};
    promote_first_copies(s);
    ASSERT_TRUE(s.drop_shadow);
    EXPECT_EQ(s.drop_shadow->size, 2.f);
    EXPECT_EQ(s.copies.drop_shadow.size(), 1u);
    EXPECT_EQ(s.copies.stroke.size(), 1u);  // its main slot was filled
    // Entry 1 named the empty slot and disappears; entry 3 becomes 2 because its shadow moved down
    // by one. The stroke's main slot was filled, so its entry keeps its number.
    EXPECT_EQ(s.off, (std::vector<std::string>{"layer.style.drop_shadow#2", "layer.style.satin",
                                               "layer.style.stroke#2"}));
}

TEST(StyleEffectList, VisibleStyle) {
    LayerStyle only;
    only.satin = Satin{};
    only.off = {"layer.style.satin"};
    // There is no result when nothing would show: the last effect is off, the style is hidden, or
    // there is no style to begin with.
    EXPECT_FALSE(visible_style(only));
    LayerStyle hidden;
    hidden.satin = Satin{};
    hidden.hidden = true;
    EXPECT_FALSE(visible_style(hidden));
    EXPECT_FALSE(visible_style(std::optional<LayerStyle>{}));

    // Off: strokes 1 and 3 of 3; taking out 3 first keeps 2.
    LayerStyle s = strokes(3);
    s.off = {id(kStroke, 1), id(kStroke, 3)};
    // Taking out 1 first would turn stroke 3 into 2, and the later removal of 3 would then find
    // nothing and leave it visible.
    const std::optional<LayerStyle> v = visible_style(s);
    ASSERT_TRUE(v);
    EXPECT_EQ(stroke_sizes(*v), (std::vector<float>{2.f}));
    // The off effects are gone from the result, so an entry left behind would hit whichever
    // instance took over its number.
    EXPECT_TRUE(v->off.empty());
    EXPECT_TRUE(style_is_empty(LayerStyle{}));
    LayerStyle switched;
    switched.hidden = true;
    switched.off = {"layer.style.satin"};
    EXPECT_TRUE(style_is_empty(switched));  // hidden and off never count
    EXPECT_FALSE(style_is_empty(only));
}

TEST(StyleEffectList, ScalingAndMargin) {
    LayerStyle s;
    s.drop_shadow = Shadow{};
    s.drop_shadow->distance = 8.f;
    s.drop_shadow->size = 10.f;
    s.bevel = Bevel{};
    s.bevel->size = 3.f;
    s.bevel->soften = 1.f;
    s.satin = Satin{};
    s.stroke = Stroke{};
    s.stroke->size = 4.f;
    s.stroke->gradient = GradientOverlay{};
    // The expected 20 is the drop shadow's distance 8 plus its size 10, with 2 to spare. The bevel
    // and the stroke reach less far and do not add to it.
    EXPECT_EQ(style_effect_margin(s), 20);
    // Only lengths are scaled. Opacity, angle and the gradient's own scale are ratios or
    // directions and must come out unchanged.
    scale_style_effects(s, 2.f);
    EXPECT_EQ(s.drop_shadow->distance, 16.f);
    EXPECT_EQ(s.drop_shadow->size, 20.f);
    EXPECT_EQ(s.drop_shadow->opacity, 0.75f);
    EXPECT_EQ(s.bevel->size, 6.f);
    EXPECT_EQ(s.bevel->soften, 2.f);
    EXPECT_EQ(s.satin->angle, 19.f);
    EXPECT_EQ(s.satin->distance, 22.f);
    EXPECT_EQ(s.stroke->size, 8.f);
    EXPECT_EQ(s.stroke->gradient->scale, 1.f);

    LayerStyle overlay;
    overlay.color_overlay = Overlay{};
    // An effect that stays within the layer needs no margin, so the spare 2 is not added either.
    EXPECT_EQ(style_effect_margin(overlay), 0);
    LayerStyle odd;
    odd.copies.stroke = {Stroke{}};
    odd.copies.stroke[0].size = 3.2f;
    odd.outer_glow = Glow{};
    odd.outer_glow->size = std::numeric_limits<float>::quiet_NaN();
    // Copies count without a main slot: 3.2 plus the spare 2, rounded up, gives 6. The NaN size of
    // the glow must not spread into the result.
    EXPECT_EQ(style_effect_margin(odd), 6);
}

TEST(StyleEffectList, GlobalLight) {
    LayerStyle s;
    s.drop_shadow = Shadow{};
    s.drop_shadow->use_global = false;
    s.drop_shadow->angle = 10.f;
    // The result tells whether anything changed. The one shadow here does not follow the global
    // light, so it keeps its angle of 10.
    EXPECT_FALSE(set_style_global_light(s, 45.f, 20.f));
    EXPECT_EQ(s.drop_shadow->angle, 10.f);
    s.copies.inner_shadow = {Shadow{}};
    s.inner_shadow = Shadow{};
    s.inner_shadow->angle = 45.f;
    s.bevel = Bevel{};
    s.satin = Satin{};
    // The light reaches copies as well as main slots and gives the bevel its altitude too. The
    // satin's angle is its own.
    EXPECT_TRUE(set_style_global_light(s, 45.f, 20.f));
    EXPECT_EQ(s.copies.inner_shadow[0].angle, 45.f);
    EXPECT_EQ(s.bevel->altitude, 20.f);
    EXPECT_EQ(s.satin->angle, 19.f);
    // The same light a second time changes nothing, hence false.
    EXPECT_FALSE(set_style_global_light(s, 45.f, 20.f));

    struct Case {
        std::optional<std::string> value;
        float angle, altitude;
    };
    // The first number in the comma-separated text is the angle and the second the altitude; later
    // ones are ignored. Parts that are not numbers are skipped without using up a place, so "word,
    // 45" gives angle 45. Whatever is missing stays at 120 and 30.
    for (const Case& c : std::vector<Case>{{std::nullopt, 120, 30},
                                           {"90", 90, 30},
                                           {"word, 45", 45, 30},
                                           {" 10 , 60 ,7", 10, 60},
                                           {"", 120, 30},
                                           {"-30,x,15", -30, 15}}) {
        std::map<std::string, std::string> info;
        if (c.value) info["global_light"] = *c.value;
        const GlobalLight light = lookup_global_light(info);
        EXPECT_EQ(light.angle, c.angle) << c.value.value_or("(none)");
        EXPECT_EQ(light.altitude, c.altitude) << c.value.value_or("(none)");
    }
}

TEST(StyleEffectList, PatternNameParam) {
    ASSERT_TRUE(replace_library_patterns({Pattern{"A", 1, 1, {}}, Pattern{"B", 1, 1, {}}}));
    // The value is a position in the library, cut to a whole number: 1.9 gives 1, which is "B".
    // Negative values and NaN count as 0.
    EXPECT_EQ(pattern_name_param({{"p", 1.9f}}, "p", "dflt"), "B");
    EXPECT_EQ(pattern_name_param({{"p", -4.f}}, "p", "dflt"), "A");
    EXPECT_EQ(pattern_name_param({{"p", std::numeric_limits<float>::quiet_NaN()}}, "p", "dflt"), "A");
    // Two patterns make 2 the first position past the end, which gives the default name. The huge
    // value must take the same path, since converting it to an integer directly would be
    // undefined.
    EXPECT_EQ(pattern_name_param({{"p", 2.f}}, "p", "dflt"), "dflt");
    EXPECT_EQ(pattern_name_param({{"p", 1e30f}}, "p", "dflt"), "dflt");
    EXPECT_EQ(pattern_name_param({}, "p", "dflt"), "dflt");
    // The library is shared by the whole test program, so it is emptied again for the tests that
    // follow.
    ASSERT_TRUE(replace_library_patterns({}));
}

}  // namespace
}  // namespace orvane
