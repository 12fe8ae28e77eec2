/*
 * Checks the parameter lists of ten layer effects, entry by entry, against tables written out by
 * hand. A table row is compared with the parameter at the same index, so a reordered, missing or
 * extra parameter fails just as a wrong range or default does. Gradient and pattern choices draw
 * on libraries whose contents can change, so their rows hold markers that are replaced when the
 * comparison runs. The specs have to be requested after a library changes, as the empty-library
 * case does. The last test passes one list through resolve_op_params to show how given values meet
 * the ranges.
 */
#include "ops/layer_style/style_params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/pattern_library.h"
#include "ops/layer_style/layer_style_ops.h"
#include "ops/op_registry.h"
#include "model/gradient_library.h"
#include "support/op_table_guard.h"
#include "support/style_library_fixture.h"

namespace orvane {
namespace {

// One row of an effect's list: options 0 for a numeric entry, G for the gradient
// choice (library size + 1), P for the pattern choice (pattern names).
constexpr int G = -1;
// Both markers are negative so they cannot clash with a real option count, which is zero or more.
constexpr int P = -2;
// In a choice row, min, max and def are option indexes: 27 options run from 0 to 26 in steps of 1.
// The tables fill the members by position, so swapping two members of the same type would still
// compile but change what the numbers mean.
struct Row {
    const char* key;
    const char* label;
    const char* unit;
    int options;
    float min, max, def, step;
};

class StyleParamsTest : public test::StyleLibraryTest {
protected:
    // The size check comes first because the loop uses one index for both lists. ASSERT_EQ leaves
    // only this helper, so a test with several tables still goes on to its next one after a
    // mismatch.
    static void expect_rows(const OpSpec& spec, const std::vector<Row>& rows) {
        ASSERT_EQ(spec.params.size(), rows.size()) << spec.id;
        // Counted at the time of the call, so the spec must have been built from the same gradient
        // library contents.
        const size_t gradients = gradient_library_snapshot().size();
        for (size_t i = 0; i < rows.size(); ++i) {
            const ParamSpec& p = spec.params[i];
            const Row& r = rows[i];
            SCOPED_TRACE(spec.id + " " + r.key);
            EXPECT_EQ(p.key, r.key);
            EXPECT_EQ(p.label, r.label);
            EXPECT_EQ(p.unit, r.unit);
            // For G and P this cast wraps to a huge number, which the branches below overwrite
            // before it is compared.
            size_t options = size_t(r.options);
            float max = r.max, def = r.def;
            // One entry stands ahead of the library's own, so 20 gradients would give 21 options
            // and a max of 20. The default stays at the row's 0, which is that extra entry.
            if (r.options == G) {
                options = gradients + 1;
                max = float(gradients);
            } else if (r.options == P) {
                // Patterns have no extra entry, and the last one is the default: five names give
                // indexes 0 to 4 and a default of 4. The count is fixed here, so the library must
                // offer five names whenever a P row is checked.
                options = 5;
                max = def = 4.f;
            }
            EXPECT_EQ(p.option_count(), options);
            EXPECT_EQ(p.min, r.min);
            EXPECT_EQ(p.max, max);
            EXPECT_EQ(p.default_value, def);
            EXPECT_EQ(p.step, r.step);
        }
    }
};

// Step of the colour channel rows, whose range is 0 to 1. Steps are compared exactly, so the spec
// has to hold this same float.
constexpr float k = 0.001f;

// The other tests pick an effect by its index in this order, for example 9 for the drop shadow, so
// moving an entry means changing those indexes too.
TEST_F(StyleParamsTest, TenEntriesInOrderWithTitlesAndScope) {
    const std::vector<OpSpec> specs = layer_style_param_specs();
    const std::vector<std::tuple<std::string, std::string, size_t>> expected = {
        {"layer.style.bevel_emboss", "Bevel & Emboss…", 32},
        {"layer.style.stroke", "Stroke…", 16},
        {"layer.style.inner_shadow", "Inner Shadow…", 14},
        {"layer.style.inner_glow", "Inner Glow…", 17},
        {"layer.style.color_overlay", "Color Overlay…", 6},
        {"layer.style.gradient_overlay", "Gradient Overlay…", 7},
        {"layer.style.satin", "Satin…", 12},
        {"layer.style.pattern_overlay", "Pattern Overlay…", 4},
        {"layer.style.outer_glow", "Outer Glow…", 16},
        {"layer.style.drop_shadow", "Drop Shadow…", 15},
    };
    ASSERT_EQ(specs.size(), expected.size());
    for (size_t i = 0; i < specs.size(); ++i) {
        EXPECT_EQ(specs[i].id, std::get<0>(expected[i]));
        EXPECT_EQ(specs[i].title, std::get<1>(expected[i]));
        EXPECT_EQ(specs[i].params.size(), std::get<2>(expected[i])) << specs[i].id;
        EXPECT_EQ(specs[i].scope, "pixels");
        // Equality is allowed because a choice with a single option has both its min and max at 0.
        for (const ParamSpec& p : specs[i].params) EXPECT_LE(p.min, p.max) << specs[i].id << " " << p.key;
    }
    // The registry ends with the same ten entries.
    const testing::OpTableGuard table;
    // Registering comes before the build, since the checks below look for the style entries in the
    // built registry. The guard is declared first and so outlives all of them.
    register_layer_style_ops();
    const OpRegistry registry = build_op_registry();
    // Stops the test before back() could be called on an empty registry, which would be undefined.
    ASSERT_GE(registry.size(), 10u);
    EXPECT_EQ(registry.back().id, "layer.style.drop_shadow");
    ASSERT_TRUE(find_filter_op_spec("layer.style.satin").has_value());
    // The filter lookup must not know this id, although find_op_spec does find it.
    EXPECT_FALSE(find_filter_op_spec("layer.style.blending_options").has_value());
}

// The longest list, with 32 rows. The colour channels have keys but empty labels and units, and
// they follow the choice they belong to: highlight channels default to 1, shadow channels to 0.
// Unlike depth, texture_depth may go negative.
TEST_F(StyleParamsTest, BevelAndEmboss) {
    expect_rows(layer_style_param_specs()[0], {
        {"style", "Style", "", 4, 0, 3, 0, 1},
        {"technique", "Technique", "", 3, 0, 2, 0, 1},
        {"depth", "Depth", "%", 0, 1, 1000, 100, 1},
        {"direction", "Direction", "", 2, 0, 1, 0, 1},
        {"size", "Size", "px", 0, 0, 250, 5, 1},
        {"soften", "Soften", "px", 0, 0, 16, 0, 1},
        {"angle", "Angle", "°", 0, -180, 180, 120, 1},
        {"use_global", "Use Global Light", "", 2, 0, 1, 1, 1},
        {"altitude", "Altitude", "°", 0, 0, 90, 30, 1},
        {"gloss", "Gloss Contour", "", 12, 0, 11, 0, 1},
        {"gloss_aa", "Anti-aliased", "", 2, 0, 1, 0, 1},
        {"highlight_mode", "Highlight Mode", "", 27, 0, 26, 8, 1},
        {"highlight_color", "Highlight Color", "", 7, 0, 6, 1, 1},
        {"hi_r", "", "", 0, 0, 1, 1, k},
        {"hi_g", "", "", 0, 0, 1, 1, k},
        {"hi_b", "", "", 0, 0, 1, 1, k},
        {"highlight", "Highlight Opacity", "%", 0, 0, 100, 75, 1},
        {"shadow_mode", "Shadow Mode", "", 27, 0, 26, 3, 1},
        {"shadow_color", "Shadow Color", "", 7, 0, 6, 0, 1},
        {"lo_r", "", "", 0, 0, 1, 0, k},
        {"lo_g", "", "", 0, 0, 1, 0, k},
        {"lo_b", "", "", 0, 0, 1, 0, k},
        {"shadow", "Shadow Opacity", "%", 0, 0, 100, 75, 1},
        {"texture", "Texture", "", 2, 0, 1, 0, 1},
        {"texture_pattern", "Texture Pattern", "", P, 0, 0, 0, 1},
        {"texture_scale", "Texture Scale", "%", 0, 1, 1000, 100, 1},
        {"texture_depth", "Texture Depth", "%", 0, -1000, 1000, 100, 1},
        {"texture_invert", "Invert Texture", "", 2, 0, 1, 0, 1},
        {"shape", "Contour", "", 2, 0, 1, 0, 1},
        {"shape_contour", "Contour Shape", "", 12, 0, 11, 0, 1},
        {"shape_aa", "Contour Anti-aliased", "", 2, 0, 1, 0, 1},
        {"shape_range", "Contour Range", "%", 0, 1, 100, 50, 1},
    });
}

// One list covers colour, gradient and pattern fills, so this is the table in which both the G and
// the P marker appear.
TEST_F(StyleParamsTest, Stroke) {
    expect_rows(layer_style_param_specs()[1], {
        {"size", "Size", "px", 0, 1, 250, 3, 1},
        {"position", "Position", "", 3, 0, 2, 0, 1},
        {"blend", "Blend Mode", "", 27, 0, 26, 0, 1},
        {"opacity", "Opacity", "%", 0, 0, 100, 100, 1},
        {"fill_type", "Fill Type", "", 3, 0, 2, 0, 1},
        {"color", "Color", "", 7, 0, 6, 0, 1},
        {"color_r", "", "", 0, 0, 1, 0, k},
        {"color_g", "", "", 0, 0, 1, 0, k},
        {"color_b", "", "", 0, 0, 1, 0, k},
        {"gradient", "Gradient", "", G, 0, 0, 0, 1},
        {"reverse", "Reverse", "", 2, 0, 1, 0, 1},
        {"gradient_style", "Style", "", 5, 0, 4, 0, 1},
        {"angle", "Angle", "°", 0, -180, 180, 90, 1},
        {"scale", "Scale", "%", 0, 10, 150, 100, 1},
        {"pattern", "Pattern", "", P, 0, 0, 0, 1},
        {"pattern_scale", "Pattern Scale", "%", 0, 1, 1000, 100, 1},
    });
    // Kept in a local because the reference below points into it; index 11 is the gradient_style
    // row.
    const std::vector<OpSpec> specs = layer_style_param_specs();
    const ParamSpec& style = specs[1].params[11];
    // Gradient Overlay also offers five styles, but its fifth is "Diamond". The row tables compare
    // only the counts, so the name needs its own check.
    EXPECT_EQ((*style.options)[4], "Shape Burst");
}

// Fourteen rows shared by the inner and the drop shadow. The key stays "spread" for both and only
// the label varies, so stored values use one name whatever the dialog shows.
std::vector<Row> shadow_rows(const char* spread_label) {
    return {
        {"blend", "Blend Mode", "", 27, 0, 26, 3, 1},
        {"color", "Color", "", 7, 0, 6, 0, 1},
        {"color_r", "", "", 0, 0, 1, 0, k},
        {"color_g", "", "", 0, 0, 1, 0, k},
        {"color_b", "", "", 0, 0, 1, 0, k},
        {"opacity", "Opacity", "%", 0, 0, 100, 75, 1},
        {"angle", "Angle", "°", 0, -180, 180, 120, 1},
        {"use_global", "Use Global Light", "", 2, 0, 1, 1, 1},
        {"distance", "Distance", "px", 0, 0, 1000, 5, 1},
        {"spread", spread_label, "%", 0, 0, 100, 0, 1},
        {"size", "Size", "px", 0, 0, 250, 5, 1},
        {"contour", "Contour", "", 12, 0, 11, 0, 1},
        {"anti_aliased", "Anti-aliased", "", 2, 0, 1, 0, 1},
        {"noise", "Noise", "%", 0, 0, 100, 0, 1},
    };
}

TEST_F(StyleParamsTest, ShadowsDifferInSpreadLabelAndKnockOut) {
    expect_rows(layer_style_param_specs()[2], shadow_rows("Choke"));
    std::vector<Row> drop = shadow_rows("Spread");
    // Appended last because rows match by position; it brings the drop shadow to 15 entries.
    drop.push_back({"knocks_out", "Layer Knocks Out Drop Shadow", "", 2, 0, 1, 1, 1});
    expect_rows(layer_style_param_specs()[9], drop);
}

// Builds the list in order, since the inner glow's additional row falls in the middle and not at
// the end.
std::vector<Row> glow_rows(bool inner) {
    std::vector<Row> rows = {
        {"blend", "Blend Mode", "", 27, 0, 26, 8, 1},
        {"opacity", "Opacity", "%", 0, 0, 100, 75, 1},
        {"noise", "Noise", "%", 0, 0, 100, 0, 1},
        {"glow_fill", "Fill Type", "", 2, 0, 1, 0, 1},
        {"color", "Color", "", 7, 0, 6, 5, 1},
        {"color_r", "", "", 0, 0, 1, 0, k},
        {"color_g", "", "", 0, 0, 1, 0, k},
        {"color_b", "", "", 0, 0, 1, 0, k},
        {"gradient", "Gradient", "", G, 0, 0, 0, 1},
        {"spread", inner ? "Choke" : "Spread", "%", 0, 0, 100, 0, 1},
        {"size", "Size", "px", 0, 0, 250, 5, 1},
        {"technique", "Technique", "", 2, 0, 1, 0, 1},
    };
    // Goes between technique and contour: 12 rows, this one and the 4 below make 17 for the inner
    // glow, against 16 for the outer.
    if (inner) rows.push_back({"source", "Source", "", 2, 0, 1, 0, 1});
    rows.push_back({"contour", "Contour", "", 12, 0, 11, 0, 1});
    rows.push_back({"anti_aliased", "Anti-aliased", "", 2, 0, 1, 0, 1});
    rows.push_back({"range", "Range", "%", 0, 1, 100, 50, 1});
    rows.push_back({"jitter", "Jitter", "%", 0, 0, 100, 0, 1});
    return rows;
}

TEST_F(StyleParamsTest, GlowsDifferInChokeAndSource) {
    expect_rows(layer_style_param_specs()[3], glow_rows(true));
    expect_rows(layer_style_param_specs()[8], glow_rows(false));
}

// Covers indexes 4 to 7, whose specs come from one request. Color Overlay defaults to colour
// choice 2 while its three channels stay at 0, so the channels do not mirror the chosen entry.
TEST_F(StyleParamsTest, OverlaysAndSatin) {
    const std::vector<OpSpec> specs = layer_style_param_specs();
    expect_rows(specs[4], {
        {"blend", "Blend Mode", "", 27, 0, 26, 0, 1},
        {"color", "Color", "", 7, 0, 6, 2, 1},
        {"color_r", "", "", 0, 0, 1, 0, k},
        {"color_g", "", "", 0, 0, 1, 0, k},
        {"color_b", "", "", 0, 0, 1, 0, k},
        {"opacity", "Opacity", "%", 0, 0, 100, 100, 1},
    });
    expect_rows(specs[5], {
        {"blend", "Blend Mode", "", 27, 0, 26, 0, 1},
        {"opacity", "Opacity", "%", 0, 0, 100, 100, 1},
        {"gradient", "Gradient", "", G, 0, 0, 0, 1},
        {"reverse", "Reverse", "", 2, 0, 1, 0, 1},
        {"style", "Style", "", 5, 0, 4, 0, 1},
        {"angle", "Angle", "°", 0, -180, 180, 90, 1},
        {"scale", "Scale", "%", 0, 10, 150, 100, 1},
    });
    // Index 4 is the style row; its last name is what sets this list apart from the stroke's
    // gradient styles.
    EXPECT_EQ((*specs[5].params[4].options)[4], "Diamond");
    // Distance starts at 1 here, whereas the shadows allow 0. The resolving test at the end relies
    // on that lower bound.
    expect_rows(specs[6], {
        {"blend", "Blend Mode", "", 27, 0, 26, 3, 1},
        {"color", "Color", "", 7, 0, 6, 0, 1},
        {"color_r", "", "", 0, 0, 1, 0, k},
        {"color_g", "", "", 0, 0, 1, 0, k},
        {"color_b", "", "", 0, 0, 1, 0, k},
        {"opacity", "Opacity", "%", 0, 0, 100, 50, 1},
        {"angle", "Angle", "°", 0, -180, 180, 19, 1},
        {"distance", "Distance", "px", 0, 1, 250, 11, 1},
        {"size", "Size", "px", 0, 0, 250, 14, 1},
        {"invert", "Invert", "", 2, 0, 1, 1, 1},
        {"contour", "Contour", "", 12, 0, 11, 0, 1},
        {"anti_aliased", "Anti-aliased", "", 2, 0, 1, 0, 1},
    });
    expect_rows(specs[7], {
        {"blend", "Blend Mode", "", 27, 0, 26, 0, 1},
        {"opacity", "Opacity", "%", 0, 0, 100, 100, 1},
        {"pattern", "Pattern", "", P, 0, 0, 0, 1},
        {"scale", "Scale", "%", 0, 1, 1000, 100, 1},
    });
}

TEST_F(StyleParamsTest, OptionLabels) {
    const OptionList& blends = effect_blend_options();
    // Matches the 27 in the blend rows, and must hold before the fixed indexes up to 26 are read.
    ASSERT_EQ(blends->size(), 27u);
    EXPECT_EQ((*blends)[0], "Normal");
    EXPECT_EQ((*blends)[1], "Dissolve");
    EXPECT_EQ((*blends)[10], "Linear Dodge (Add)");
    EXPECT_EQ((*blends)[26], "Luminosity");
    EXPECT_EQ((*color_choice_options())[6], "Custom…");
    EXPECT_EQ((*contour_options())[9], "Rolling Slope - Descending");
    EXPECT_EQ((*contour_options())[11], "Sawtooth 1");
    const std::vector<OpSpec> specs = layer_style_param_specs();
    // "Current" takes index 0, so library gradient n sits at index n + 1. This is the shift behind
    // the count of library size plus one.
    const ParamSpec& gradient = specs[5].params[2];
    EXPECT_EQ((*gradient.options)[0], "Current");
    EXPECT_EQ((*gradient.options)[1], "Foreground to Background");
}

// The libraries are emptied before the specs are requested, because the option lists reflect the
// contents at that moment.
TEST_F(StyleParamsTest, EmptyLibrariesLeaveCurrentAndTheDefaultPattern) {
    replace_library_gradients({});
    replace_library_patterns({});
    const std::vector<OpSpec> specs = layer_style_param_specs();
    const ParamSpec& gradient = specs[5].params[2];
    ASSERT_EQ(gradient.option_count(), 1u);
    EXPECT_EQ(gradient.max, 0.f);
    // An empty pattern library still yields one name, so max and default are both 0 and the choice
    // remains valid.
    const ParamSpec& pattern = specs[7].params[2];
    ASSERT_EQ(pattern.option_count(), 1u);
    EXPECT_EQ((*pattern.options)[0], "Bubbles");
    EXPECT_EQ(pattern.max, 0.f);
    EXPECT_EQ(pattern.default_value, 0.f);
}

// Needs no library fixture, as no satin parameter depends on the gradients or patterns. The spec
// is copied out of the returned list so that it can be used afterwards.
TEST(ResolveOpParams, DefaultsClampsAndDropsUnknownKeys) {
    const OpSpec satin = layer_style_param_specs()[6];
    // Opacity 250 falls to its max of 100, distance -4 rises to its min of 1, and the absent angle
    // takes its default of 19. The result has one value for each of the 12 parameters, without the
    // unknown key.
    const ParamMap resolved = resolve_op_params(satin.params, {{"opacity", 250.f}, {"distance", -4.f},
                                                               {"unknown", 1.f}});
    EXPECT_EQ(resolved.size(), satin.params.size());
    EXPECT_EQ(resolved.at("opacity"), 100.f);
    EXPECT_EQ(resolved.at("distance"), 1.f);
    EXPECT_EQ(resolved.at("angle"), 19.f);
    EXPECT_EQ(resolved.count("unknown"), 0u);
    // With no parameters to resolve against, whatever is given is dropped.
    EXPECT_TRUE(resolve_op_params({}, {{"a", 1.f}}).empty());
}

}  // namespace
}  // namespace orvane
