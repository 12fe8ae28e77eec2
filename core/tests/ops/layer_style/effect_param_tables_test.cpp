/*
 * Checks the tables of rows that tie dialog keys to members of the effect records, and the
 * accessors those rows use. One test gathers the keys of each effect kind's record and looks for
 * repeats. Another drives the part accessors on a bare Bevel and Stroke. The last fills a whole
 * LayerStyle and compares the order of the values read back with the order of the specs, so a row
 * has to sit at the same place in both.
 */
#include "ops/layer_style/effect_param_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ops/layer_style/effect_slot.h"
#include "ops/layer_style/style_effect_params.h"
#include "ops/layer_style/style_params.h"
#include "support/style_library_fixture.h"

namespace orvane {
namespace {

// Every key a record's rows put into a map, in order (a colour gives four).
template <class R>
std::vector<std::string> table_keys() {
    std::vector<std::string> keys;
    for (const EffectParam<R>& p : effect_params<R>()) {
        keys.emplace_back(p.key);
        // The row's own key is already in the list, so a colour adds just its component keys here.
        if (const auto* c = std::get_if<ColorBinding<R>>(&p.binding))
            for (std::string_view k : c->component_keys) keys.emplace_back(k);
    }
    return keys;
}

TEST(EffectParamTables, KeysAreUniqueWithinEachRecord) {
    for (int k = 0; k < kEffectKindCount; ++k) {
        with_effect_slot(EffectKind(k), [k](auto slot) {
            using R = typename decltype(slot)::Record;
            const std::vector<std::string> keys = table_keys<R>();
            // A set drops repeats, so a key used twice makes it smaller than the list.
            const std::set<std::string> unique(keys.begin(), keys.end());
            EXPECT_EQ(unique.size(), keys.size()) << effect_kind_id(EffectKind(k));
        });
    }
}

TEST(EffectParamTables, PartMembersReadAsANewPartAndWritingMakesOne) {
    const MemberAccess<Bevel, float> scale = part_member<&Bevel::texture, &BevelTexture::scale>;
    Bevel b;
    // Reading goes through a missing part without creating it: the value is that of a fresh
    // BevelTexture, and texture is still empty afterwards.
    EXPECT_EQ(scale.get(b), BevelTexture{}.scale);
    EXPECT_FALSE(b.texture);
    scale.at(b) = 0.25f;
    ASSERT_TRUE(b.texture);
    EXPECT_EQ(b.texture->scale, 0.25f);
    EXPECT_EQ(scale.get(b), 0.25f);

    const PartAccess<Bevel> texture = part_presence<&Bevel::texture>;
    EXPECT_TRUE(texture.has(b));
    texture.set(b, true);  // an existing part stays as it is
    EXPECT_EQ(b.texture->scale, 0.25f);
    texture.set(b, false);
    EXPECT_FALSE(b.texture);

    const GradientAccess<Stroke> gradient = gradient_part<&Stroke::gradient>;
    Stroke s;
    // Unlike the member read above, of() gives a null pointer for a missing gradient; at() creates
    // it.
    EXPECT_EQ(gradient.of(s), nullptr);
    gradient.at(s).angle = 45.f;
    ASSERT_TRUE(s.gradient);
    EXPECT_EQ(gradient.of(s)->angle, 45.f);
}

class EffectReadBack : public test::StyleLibraryTest {};

// The read-back lists the record's rows in table order: the effect's list without the
// gradient choice, plus the rows kept to the other variant sharing the record.
TEST_F(EffectReadBack, FollowsTheEffectsListInOrder) {
    // Every effect gets a main slot, because reading back an absent effect gives no list at all.
    LayerStyle style;
    style.drop_shadow = Shadow{};
    style.inner_shadow = Shadow{};
    style.outer_glow = Glow{};
    style.inner_glow = Glow{};
    style.bevel = Bevel{};
    style.color_overlay = Overlay{};
    style.gradient_overlay = GradientOverlay{};
    style.stroke = Stroke{};
    style.satin = Satin{};
    style.pattern_overlay = PatternOverlay{};
    for (const OpSpec& spec : layer_style_param_specs()) {
        SCOPED_TRACE(spec.id);
        std::vector<std::string> expected;
        for (const ParamSpec& p : spec.params)
            if (p.key != "gradient") expected.push_back(p.key);
        // Both shadows share the Shadow record, and this row comes last in its table.
        if (spec.id == "layer.style.inner_shadow") expected.push_back("knocks_out");
        if (spec.id == "layer.style.outer_glow")
            expected.insert(std::find(expected.begin(), expected.end(), "technique") + 1, "source");
        const std::optional<StyleEffectParamList> back = style_effect_params(style, spec.id);
        ASSERT_TRUE(back);
        std::vector<std::string> keys;
        for (const auto& [key, value] : *back) keys.emplace_back(key);
        EXPECT_EQ(keys, expected);
    }
}

}  // namespace
}  // namespace orvane
