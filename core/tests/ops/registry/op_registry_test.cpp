/*
 * Tests the two registries of operation descriptions, one of scope "pixels" and one of scope
 * "document", as whole lists and through their lookups. Registration runs before each test, and
 * the registries are then built afresh on request, so option lists follow the current gradients,
 * patterns, looks and displacement maps. Those sources outlive a single test, which is why tests
 * reset them around their checks. Loaded maps are the exception, and the test that loads one runs
 * in a separate process. Fixed counts and indexes are deliberate: adding an operation means
 * updating them along with the golden text.
 */
#include "ops/op_registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "base/text/text_lookup.h"
#include "model/gradient_library.h"
#include "model/pattern_library.h"
#include "ops/registry/color_lookup_spec.h"
#include "ops/registry/dialog_command_specs.h"
#include "ops/registry/displacement_maps.h"
#include "ops/registry/gallery_specs.h"
#include "ops/registry/look_names.h"
#include "ops/registry/register_operations.h"
#include "support/fresh_run.h"
#include "support/op_table_guard.h"
#include "registry_dump.h"

namespace orvane {
namespace {

// The included text has to expand to string literals. The semicolon stands on its own line because
// an include directive takes up the whole of its line.
const char* const kGolden =
#include "op_registry_golden.inc"
    ;

class OpRegistryTest : public ::testing::Test {
protected:
    // The guard member is constructed with the fixture, so it exists before this registration and
    // is destroyed only after the test body has finished.
    void SetUp() override { register_operation_descriptions(); }
    const testing::OpTableGuard table_;
};

// It needs the displacement maps as a fresh process has them (the test that loads one
// runs in a process of its own).
TEST_F(OpRegistryTest, EveryEntryAndParameterMatchesTheFixtureWhole) {
    // The dump contains option lists, so both libraries are put into a known state before anything
    // is built.
    reset_gradient_library();
    ASSERT_TRUE(replace_library_patterns({}));
    ASSERT_EQ(displacement_map_names()->size(), 3u) << "another test loaded a displacement map first";
    std::vector<OpSpec> both = build_op_registry();
    // The temporary list lives until the loop ends, so its specs can be moved out instead of
    // copied.
    for (OpSpec& spec : build_dialog_command_registry()) both.push_back(std::move(spec));
    const std::string actual = registry_dump::dump(both);
    if (actual == kGolden) return;

    // Reached only on a mismatch. The texts are walked side by side so that the failure names the
    // first differing line instead of printing two whole dumps.
    std::istringstream got(actual), want(kGolden);
    std::string g, w;
    for (size_t line = 1;; ++line) {
        // Both reads take place on each pass, which keeps the two streams in step.
        const bool more_got = bool(std::getline(got, g)), more_want = bool(std::getline(want, w));
        if (!more_got && !more_want) break;
        // The flags matter as well as the text: a getline that fails at the end can leave the
        // previous line in its string, which might equal the other side's extra line.
        if (g != w || more_got != more_want) {
            ADD_FAILURE() << "line " << line << "\n  got:  " << g << "\n  want: " << w;
            break;
        }
    }
    const std::string path = ::testing::TempDir() + "op_registry.actual";
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // message names it. The failure after it also covers texts that differ only in a final
    // newline, where the loop finds no differing line.
    std::ofstream(path) << actual;
    ADD_FAILURE() << "the whole dump is in " << path;
}

TEST_F(OpRegistryTest, HoldsTheEntriesInTheirPlacesAllOfScopePixels) {
    const OpRegistry registry = build_op_registry();
    // The layout adds up as 92 entries, 43 gallery ones at 92 to 134, the colour lookup at 135 and
    // ten styles at 136 to 145. An entry inserted early shifts all the indexes after it.
    ASSERT_EQ(registry.size(), 146u);
    EXPECT_EQ(registry[0].id, "image.adjust.brightness_contrast");
    EXPECT_EQ(registry[49].id, "filter.distort.polar");
    EXPECT_EQ(registry[50].id, "image.adjust.selective_color");
    EXPECT_EQ(registry[72].id, "filter.lens_correction");
    EXPECT_EQ(registry[90].id, "filter.gallery");
    EXPECT_EQ(registry[91].id, "image.adjust.hdr_toning");
    EXPECT_EQ(registry[92].id, "filter.sketch.photocopy");
    EXPECT_EQ(registry[134].id, "filter.texture.grain");
    EXPECT_EQ(registry[135].id, "image.adjust.color_lookup");
    const char* const styles[] = {"bevel_emboss", "stroke",          "inner_shadow", "inner_glow",
                                  "color_overlay", "gradient_overlay", "satin",        "pattern_overlay",
                                  "outer_glow",   "drop_shadow"};
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(registry[136 + i].id, std::string("layer.style.") + styles[i]);

    const std::vector<OpSpec> gallery = build_gallery_op_specs();
    ASSERT_EQ(gallery.size(), 43u);
    // The gallery block must keep its own order inside the registry, not merely be present.
    for (size_t i = 0; i < gallery.size(); ++i) EXPECT_EQ(registry[92 + i].id, gallery[i].id);

    // The same set serves both loops, so an id used in both registries fails just like one
    // repeated within a registry.
    std::set<std::string> ids;
    for (const OpSpec& spec : registry) {
        SCOPED_TRACE(spec.id);
        EXPECT_EQ(spec.scope, "pixels");
        EXPECT_TRUE(ids.insert(spec.id).second) << "twice";
    }
    const std::vector<OpSpec> dialogs = build_dialog_command_registry();
    // Made up of 36 entries, 3 from the tail and 5 fill-layer dialogs. The fills therefore begin
    // at index 39.
    ASSERT_EQ(dialogs.size(), 44u);
    for (const OpSpec& spec : dialogs) {
        SCOPED_TRACE(spec.id);
        EXPECT_EQ(spec.scope, "document");
        EXPECT_TRUE(ids.insert(spec.id).second) << "also an operation, or twice";
    }
    // The tail's three entries sit after the first 36 and before the five fill-layer ones.
    const std::vector<OpSpec> tail = dialog_param_specs_tail();
    ASSERT_EQ(tail.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dialogs[36 + i].id, tail[i].id);
    EXPECT_EQ(dialogs[35].id, "image.analysis.set_scale");
    EXPECT_EQ(dialogs[39].id, "layer.fill.gradient");
}

// The fill-layer dialogs are the registry's last five, as fill_layer_param_specs gives them.
TEST_F(OpRegistryTest, FillLayerDialogsAreTheRegistrysLastFive) {
    const std::vector<OpSpec> dialogs = build_dialog_command_registry();
    const std::vector<OpSpec> fills = fill_layer_param_specs();
    ASSERT_EQ(fills.size(), 5u);
    const std::vector<std::string> titles = {"Gradient Fill", "Pattern Fill", "Gradient Fill", "Pattern Fill",
                                             "Solid Color"};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(fills[i].id);
        EXPECT_EQ(fills[i].id, dialogs[39 + i].id);
        EXPECT_EQ(fills[i].title, titles[i]);
        EXPECT_EQ(fills[i].scope, "document");
        // Only the number of parameters is compared here; the golden dump covers their details.
        EXPECT_EQ(fills[i].params.size(), dialogs[39 + i].params.size());
    }
    EXPECT_EQ(fills[2].id, "layer.content_options.gradient");
    // Points into fills, which stays alive to the end of the test. The check that follows covers
    // both the parameter and its option list before either is dereferenced.
    const ParamSpec* current = fills[2].find_param("gradient");
    ASSERT_TRUE(current && current->options);
    EXPECT_EQ((*current->options)[0], "Current");
    EXPECT_EQ(fills[4].find_param("color")->max, 0.f);
}

// What the dialogs and the resolution rely on, for every parameter of both registries.
TEST_F(OpRegistryTest, EveryParameterIsWellFormed) {
    std::vector<OpSpec> both = build_op_registry();
    for (OpSpec& spec : build_dialog_command_registry()) both.push_back(std::move(spec));
    for (const OpSpec& spec : both) {
        SCOPED_TRACE(spec.id);
        std::set<std::string> keys;
        for (const ParamSpec& p : spec.params) {
            SCOPED_TRACE(p.key);
            // A resolved map holds one value per key, so two parameters with the same key could
            // not both keep theirs.
            EXPECT_TRUE(keys.insert(p.key).second) << "key twice";
            EXPECT_LE(p.min, p.max);
            EXPECT_GT(p.step, 0.f);
            if (p.is_choice()) {
                EXPECT_EQ(p.min, 0.f);
                // Four options must give a max of 3. The rule presumes at least one option,
                // because a list without any has a max of 0, as the library test shows for
                // layer.fill.gradient.
                EXPECT_EQ(p.max, float(p.option_count() - 1));
                EXPECT_EQ(p.step, 1.f);
            }
        }
        // Titles of the registry's own operations with parameters end in the one
        // character "…"; HSB/HSL does not, the parameterless Filter Gallery does.
        const bool ellipsis = spec.title.ends_with("…");
        if (spec.scope == "pixels" && spec.id != "filter.other.hsb_hsl") {
            EXPECT_EQ(ellipsis, !spec.params.empty() || spec.id == "filter.gallery") << spec.title;
        }
    }
}

// A dialog shows its title, labels and option names through the text lookup, so each
// has a Vietnamese row. Names a library or a loaded file supplies (gradients, patterns,
// displacement maps, looks) are the user's own and are not looked for.
TEST_F(OpRegistryTest, EveryTitleLabelAndOptionHasAVietnameseRow) {
    // These are parameter keys, not operation ids. Only the option names under them are skipped;
    // their labels are still looked up.
    const std::set<std::string> named_by_the_user = {"gradient", "pattern", "texture_pattern", "map", "look"};
    std::vector<OpSpec> both = build_op_registry();
    for (OpSpec& spec : build_dialog_command_registry()) both.push_back(std::move(spec));
    for (const OpSpec& spec : both) {
        SCOPED_TRACE(spec.id);
        EXPECT_TRUE(is_text_key(spec.title)) << "title \"" << spec.title << "\"";
        for (const ParamSpec& p : spec.params) {
            // Colour channel parameters, for example, have an empty label and so nothing to
            // translate.
            if (!p.label.empty()) {
                EXPECT_TRUE(is_text_key(p.label)) << p.key << ": \"" << p.label << "\"";
            }
            if (!p.is_choice() || named_by_the_user.count(p.key)) continue;
            for (const std::string& option : *p.options)
                EXPECT_TRUE(is_text_key(option)) << p.key << ": \"" << option << "\"";
        }
    }
}

// Both lookups need the whole id. The filter lookup searches only the pixel operations, while
// find_op_spec also reaches the document dialogs.
TEST_F(OpRegistryTest, LookupsCompareWholeIdsAndKeepTheRegistriesApart) {
    EXPECT_TRUE(find_filter_op_spec("filter.gallery").has_value());
    EXPECT_TRUE(find_filter_op_spec("filter.gallery")->params.empty());
    ASSERT_TRUE(find_filter_op_spec("image.adjust.color_lookup").has_value());
    EXPECT_EQ(find_filter_op_spec("image.adjust.color_lookup")->params.size(), 2u);
    EXPECT_FALSE(find_filter_op_spec("layer.style.blending_options").has_value());
    EXPECT_FALSE(find_filter_op_spec("image.size").has_value());

    const std::optional<OpSpec> size = find_op_spec("image.size");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->title, "Image Size…");
    EXPECT_EQ(size->scope, "document");
    ASSERT_TRUE(find_op_spec("layer.style.blending_options").has_value());
    EXPECT_EQ(find_op_spec("filter.blur.gaussian")->scope, "pixels");
    // Wrong case, a trailing space, a missing last letter and an empty id must all fail, so
    // neither prefixes nor trimmed forms match.
    for (const char* id : {"Image.size", "image.size ", "image.siz", "", "filter.blur.gaussian "})
        EXPECT_FALSE(find_op_spec(id).has_value()) << id;

    const std::optional<OpSpec> stroke = find_op_spec("edit.stroke");
    ASSERT_TRUE(stroke.has_value());
    std::string keys;
    for (const ParamSpec& p : stroke->params) keys += p.key + " ";
    // Joining the keys checks their order as well as their names in one comparison.
    EXPECT_EQ(keys, "width location mode opacity preserve_transparency color_r color_g color_b ");
    EXPECT_EQ(stroke->find_param("mode")->option_count(), 29u);

    EXPECT_EQ(op_title("filter.blur.gaussian"), "Gaussian Blur…");
    // op_title returns the id itself when it has no title to give. It does so for this dialog too,
    // although find_op_spec knows its title.
    EXPECT_EQ(op_title("image.size"), "image.size");
    EXPECT_EQ(op_title("zz.bogus"), "zz.bogus");
}

TEST_F(OpRegistryTest, ResolvesParameterMapsAgainstTheEntries) {
    // Uses EXPECT_TRUE because ASSERT macros need a function returning void. For an unknown id it
    // returns an empty map, so a later at() throws and the test still fails.
    const auto resolve = [](const char* id, const ParamMap& given) {
        const std::optional<OpSpec> spec = find_op_spec(id);
        EXPECT_TRUE(spec.has_value()) << id;
        return spec ? resolve_op_params(spec->params, given) : ParamMap{};
    };
    const ParamMap levels = resolve("image.adjust.levels", {});
    EXPECT_EQ(levels.size(), 26u);
    EXPECT_EQ(levels.at("blue_out_white"), 255.f);
    EXPECT_EQ(levels.at("rgb_gamma"), 1.f);
    // A gamma of 20 is cut to the max of 9.99 and foo is dropped, while the size stays at 26
    // because missing parameters are filled in.
    const ParamMap gamma = resolve("image.adjust.levels", {{"gamma", 20.f}, {"foo", 1.f}});
    EXPECT_EQ(gamma.at("gamma"), 9.99f);
    EXPECT_EQ(gamma.count("foo"), 0u);
    EXPECT_EQ(gamma.size(), 26u);

    const ParamMap curves = resolve("image.adjust.curves", {});
    EXPECT_EQ(curves.size(), 121u);
    EXPECT_EQ(curves.at("p25"), 64.f);
    EXPECT_EQ(curves.at("p75"), 191.f);
    EXPECT_EQ(curves.at("bn"), 0.f);
    EXPECT_EQ(curves.at("by13"), 0.f);

    // The given 400 is limited to 360, whereas leaving the key out gives its default of 315.
    // Clamping goes to the nearest bound and does not fall back to the default.
    const ParamMap hue = resolve("image.adjust.hue_saturation", {{"reds_r0", 400.f}});
    EXPECT_EQ(hue.size(), 51u);
    EXPECT_EQ(hue.at("reds_r0"), 360.f);
    EXPECT_EQ(hue.at("magentas_r3"), 345.f);
    EXPECT_EQ(resolve("image.adjust.hue_saturation", {}).at("reds_r0"), 315.f);

    // Zero is below this radius's range, so it rises to 0.1.
    EXPECT_EQ(resolve("filter.blur.gaussian", {{"radius", 0.f}}).at("radius"), 0.1f);
    EXPECT_EQ(resolve("filter.blur.box", {}).at("radius"), 4.f);
    EXPECT_EQ(resolve("image.adjust.channel_mixer", {}).at("mr"), 40.f);
    EXPECT_EQ(resolve("image.adjust.replace_color", {}).at("sample_g"), -1.f);

    const ParamMap shear = resolve("filter.distort.shear", {});
    EXPECT_EQ(shear.size(), 32u);
    EXPECT_EQ(shear.at("curve"), 0.f);
    const ParamMap custom = resolve("filter.other.custom", {{"scale", 0.f}});
    EXPECT_EQ(custom.at("k11"), 5.f);
    EXPECT_EQ(custom.at("k01"), -1.f);
    EXPECT_EQ(custom.at("k00"), 0.f);
    EXPECT_EQ(custom.at("scale"), 1.f);
    EXPECT_EQ(resolve("filter.lens_correction", {}).at("auto_scale"), 1.f);
    // An entry with no parameters resolves to an empty map whatever it is given.
    EXPECT_TRUE(resolve("filter.gallery", {{"x", 1.f}}).empty());
}

// Each spec is fetched again after a library changes, because one obtained earlier keeps the list
// it was built with.
TEST_F(OpRegistryTest, LibraryOptionListsFollowTheLibrariesAtEachQuery) {
    reset_gradient_library();
    const size_t gradients = gradient_library_snapshot().size();
    // The parameter is copied because the spec it belongs to is a temporary that ends with this
    // statement.
    const ParamSpec gradient = *find_op_spec("image.adjust.gradient_map")->find_param("gradient");
    // Three fixed entries come on top of the library, so an empty library leaves 3 options and a
    // max of 2, as checked below.
    ASSERT_EQ(gradient.option_count(), gradients + 3);
    EXPECT_EQ((*gradient.options)[0], "Foreground to Background");
    EXPECT_EQ((*gradient.options)[2], "Custom");
    EXPECT_EQ(gradient.max, float(gradients + 2));

    replace_library_gradients({});
    const ParamSpec none = *find_op_spec("image.adjust.gradient_map")->find_param("gradient");
    EXPECT_EQ(none.option_count(), 3u);
    EXPECT_EQ(none.max, 2.f);
    const ParamSpec fill = *find_op_spec("layer.fill.gradient")->find_param("gradient");
    EXPECT_EQ(fill.option_count(), 0u);
    EXPECT_EQ(fill.max, 0.f);  // no gradient to choose: the range still holds one value
    // The library is shared by the whole process, so it is restored before anything else depends
    // on it.
    reset_gradient_library();

    ASSERT_TRUE(replace_library_patterns({}));
    EXPECT_EQ(find_op_spec("filter.texture.texturizer")->find_param("texture_pattern")->max, 0.f);
    std::vector<Pattern> five(5, default_pattern());
    // The five copies start with the same name, so each gets its own, from p0 to p4.
    for (size_t i = 0; i < five.size(); ++i) five[i].name = "p" + std::to_string(i);
    ASSERT_TRUE(replace_library_patterns(five));
    const ParamSpec pattern = *find_op_spec("filter.artistic.underpainting")->find_param("texture_pattern");
    EXPECT_EQ(pattern.max, 4.f);
    // The default follows the last pattern, index 4 of five, and does not stay at 0.
    EXPECT_EQ(pattern.default_value, 4.f);
    ASSERT_TRUE(replace_library_patterns({}));

    const ParamSpec look = *find_op_spec("image.adjust.color_lookup")->find_param("look");
    EXPECT_EQ(look.option_count(), 10u);
    EXPECT_EQ((*look.options)[7], "High Contrast B&W");
    // Ten built-in looks occupy 0 to 9, so the published name lands at index 10. Publishing an
    // empty list at the end removes it again for later tests.
    publish_look_names({"Film.cube"});
    const ParamSpec grown = *find_op_spec("image.adjust.color_lookup")->find_param("look");
    EXPECT_EQ(grown.max, 10.f);
    EXPECT_EQ((*grown.options)[10], "Film.cube");
    publish_look_names({});
}

// Last in this file: the loaded maps stay for the rest of the process.
// A loaded map stays for the process, so the map is loaded in a process of its own.
TEST_F(OpRegistryTest, DisplaceOffersEveryLoadedMap) {
    // The ordinary run only starts the separate one, expects it to pass and returns. The rest of
    // the body executes in the fresh process, where no map has been loaded yet.
    if (!test::in_fresh_run()) {
        test::expect_passes_in_fresh_run();
        return;
    }
    // Queries the registry on each call, so the results show what is offered at that moment.
    const auto map_param = [] { return *find_op_spec("filter.distort.displace")->find_param("map"); };
    const ParamSpec builtin = map_param();
    ASSERT_EQ(builtin.option_count(), 3u) << "another test loaded a displacement map first";
    EXPECT_EQ(*builtin.options, (std::vector<std::string>{"Layer Luminance", "Clouds", "Fine Noise"}));
    EXPECT_EQ(builtin.max, 2.f);
    EXPECT_EQ(builtin.default_value, 1.f);

    // The return value is the new map's index in the option list: 3, directly after the built-in 0
    // to 2.
    EXPECT_EQ(register_displacement_map("Ripples", 2, 1, {0x8080, 0x0000}), 3u);
    const ParamSpec loaded = map_param();
    EXPECT_EQ(loaded.max, 3.f);
    EXPECT_EQ((*loaded.options)[3], "Ripples");
    EXPECT_EQ(builtin.option_count(), 3u);  // a list handed out before stays as it was

    // The same name replaces the map in its place.
    EXPECT_EQ(register_displacement_map("Ripples", 1, 1, {0x1234}), 3u);
    EXPECT_EQ(map_param().max, 3.f);
    // A null result must stop the test here, since the next line dereferences it.
    ASSERT_NE(loaded_displacement_map(3), nullptr);
    EXPECT_EQ(loaded_displacement_map(3)->cells, std::vector<uint16_t>{0x1234});
    // Index 4 lies past the end, and index 1 is a built-in choice. Both give null because this
    // call returns only maps that were loaded.
    EXPECT_EQ(loaded_displacement_map(4), nullptr);
    EXPECT_EQ(loaded_displacement_map(1), nullptr);
}

}  // namespace
}  // namespace orvane
