/*
 * Checks the values a dialog opens with: an operation's registered description, with defaults
 * replaced by what the session already holds. A test puts state into the document or its active
 * layer, asks initial_op_params for an id, and reads the defaults of the returned OpSpec through
 * value(). The descriptions have to be registered beforehand, which the fixture does for each
 * test. The transparency check that Trim's default depends on is tested here as well.
 */
#include "image/initial_op_params.h"

#include <gtest/gtest.h>

#include <string>

#include "pixels/blend/blend_mode.h"
#include "ops/layer_style/style_effect_params.h"
#include "ops/op_registry.h"
#include "ops/registry/register_operations.h"
#include "support/filter_session.h"

namespace orvane {
namespace {

using testing::session_with_layer;

class InitialOpParams : public ::testing::Test {
protected:
    void SetUp() override { register_operation_descriptions(); }

    // Returns a float, so it cannot use the ASSERT macros, which need a void function. It records
    // a failure and returns -1 instead, and the test goes on; a missing spec or key therefore
    // usually shows up twice, here and in the caller's comparison.
    static float value(const std::optional<OpSpec>& spec, std::string_view key) {
        if (!spec) {
            ADD_FAILURE() << "no description";
            return -1.f;
        }
        const ParamSpec* p = spec->find_param(key);
        if (!p) ADD_FAILURE() << "no parameter " << key;
        return p ? p->default_value : -1.f;
    }

    // Looks the layer up again on each call, so no reference outlives a change to the layer list.
    // The session must have an active layer, since the optional is dereferenced unchecked.
    Layer& active(EditSession& s) { return *s.document.find_layer_mut(*s.active_layer); }
};

TEST_F(InitialOpParams, UnknownIdsAndContentOptionsWithoutAFillLayerGiveNone) {
    EditSession session = session_with_layer(4, 4, Rgba{1, 1, 1, 1});
    EXPECT_FALSE(initial_op_params(session, "image.adjust.nothing").has_value());
    EXPECT_FALSE(initial_op_params(session, "layer.content_options").has_value());
    // Without rules that apply the registry's own entry comes back.
    const auto levels = initial_op_params(session, "image.adjust.levels");
    ASSERT_TRUE(levels.has_value());
    // Compares the number of parameters with the registry's entry, not their values.
    EXPECT_EQ(levels->params.size(), find_op_spec("image.adjust.levels")->params.size());
}

// The number after # counts from 1: the first shadow is style.drop_shadow, and #2 and #3 are
// entries 0 and 1 of copies.drop_shadow. The returned id drops the suffix.
TEST_F(InitialOpParams, TheThirdDropShadowTakesTheGlobalLightThenItsOwnValues) {
    EditSession session = session_with_layer(4, 4, Rgba{1, 1, 1, 1});
    // The text is "angle,altitude". The layer has no style yet, so the angle comes from here and
    // the distance stays at the registered default.
    session.document.info["global_light"] = "45,60";
    const auto bare = initial_op_params(session, "layer.style.drop_shadow#3");
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->id, "layer.style.drop_shadow");
    EXPECT_EQ(value(bare, "angle"), 45.f);
    EXPECT_EQ(value(bare, "distance"), find_op_spec("layer.style.drop_shadow")->find_param("distance")->default_value);

    LayerStyle style;
    style.drop_shadow = Shadow{};
    Shadow second, third;
    // The second shadow gets a distance of its own, so an index off by one would read 12 or the
    // first shadow's 5 instead of 33.
    second.distance = 12.f;
    third.distance = 33.f;
    third.size = 7.f;
    style.copies.drop_shadow = {second, third};
    active(session).style = style;
    const auto styled = initial_op_params(session, "layer.style.drop_shadow#3");
    // The expected angle is taken from style_effect_params, so the test ties the two functions
    // together without fixing a number.
    const ParamMap expected = to_param_map(*style_effect_params(style, "layer.style.drop_shadow#3"));
    EXPECT_EQ(value(styled, "distance"), 33.f);
    EXPECT_EQ(value(styled, "size"), 7.f);
    EXPECT_EQ(value(styled, "angle"), expected.at("angle"));
    // The bare id is the first shadow.
    EXPECT_EQ(value(initial_op_params(session, "layer.style.drop_shadow"), "distance"), 5.f);
}

TEST_F(InitialOpParams, BlendingOptionsFromTheLayersProperties) {
    EditSession session = session_with_layer(4, 4, Rgba{1, 1, 1, 1});
    // Pairs a blend mode with its option index in the dialog. PassThrough shares index 0 with
    // Normal.
    const struct {
        BlendMode mode;
        float option;
    } modes[] = {{BlendMode::Multiply, 3.f}, {BlendMode::Normal, 0.f}, {BlendMode::PassThrough, 0.f},
                 {BlendMode::Dissolve, 1.f}, {BlendMode::Luminosity, 26.f}};
    for (const auto& m : modes) {
        active(session).props.blend_mode = m.mode;
        EXPECT_EQ(value(initial_op_params(session, "layer.style.blending_options"), "blend"), m.option);
    }
    // No blend-if ranges: the full ranges.
    const auto plain = initial_op_params(session, "layer.style.blending_options");
    // The split handles coincide with the outer ones, 0 with 0 and 255 with 255, so the defaults
    // have no soft edge.
    for (const char* prefix : {"this_", "under_"}) {
        const std::string p(prefix);
        EXPECT_EQ(value(plain, p + "black"), 0.f);
        EXPECT_EQ(value(plain, p + "black_split"), 0.f);
        EXPECT_EQ(value(plain, p + "white_split"), 255.f);
        EXPECT_EQ(value(plain, p + "white"), 255.f);
    }
    // A reference into the live layer, so the values set below are what the next call reads.
    LayerProps& props = active(session).props;
    props.opacity = 0.5f;
    props.fill = 0.25f;
    // A bit mask: 5 is binary 101, so red (bit 0) and blue (bit 2) are on and green (bit 1) is
    // off.
    props.channels = 5;
    props.knockout = kKnockoutDeep;
    props.blend_clipped = false;
    // Each group of four runs black, black split, white split, white in 0..1, and the dialog shows
    // them times 255: 0.2 becomes 51 and 0.1 becomes 25.5. The last number is the selected
    // blend_if entry.
    props.blend_if = BlendIf{{0.f, 0.2f, 0.6f, 1.f}, {0.1f, 0.1f, 1.f, 1.f}, 2};
    const auto set = initial_op_params(session, "layer.style.blending_options");
    EXPECT_EQ(value(set, "opacity"), 50.f);
    EXPECT_EQ(value(set, "fill"), 25.f);
    EXPECT_EQ(value(set, "ch_r"), 1.f);
    EXPECT_EQ(value(set, "ch_g"), 0.f);
    EXPECT_EQ(value(set, "ch_b"), 1.f);
    EXPECT_EQ(value(set, "knockout"), 2.f);
    EXPECT_EQ(value(set, "blend_clipped"), 0.f);
    EXPECT_EQ(value(set, "blend_if"), 2.f);
    EXPECT_EQ(value(set, "this_black_split"), 0.2f * 255.f);
    EXPECT_EQ(value(set, "under_black"), 0.1f * 255.f);
}

TEST_F(InitialOpParams, AnAdjustmentLayerOpensOnItsSettingsAndTheMixerOnItsRow) {
    EditSession session = session_with_layer(4, 4, Rgba{1, 1, 1, 1});
    // The mixer stores its rows under prefixed keys, and the dialog shows one row. Monochrome
    // selects row 3 and the m keys, whatever output says. Otherwise output is rounded: 1.4 gives
    // row 1, so red is gr = 10 and constant is gc = -7. In the last case only rg is set, so red
    // reads 0 and not the operation's default of 100.
    const struct {
        ParamMap params;
        float output;
        float red, constant;
    } cases[] = {
        {{{"monochrome", 1.f}, {"output", 1.f}, {"mr", 40.f}, {"mg", 30.f}, {"mb", 30.f}, {"mc", 5.f}}, 3.f, 40.f, 5.f},
        {{{"output", 1.4f}, {"gr", 10.f}, {"gc", -7.f}}, 1.f, 10.f, -7.f},
        {{{"rg", 20.f}}, 0.f, 0.f, 0.f},  // no "output": row 0, a missing key 0
    };
    for (const auto& c : cases) {
        active(session).adjustment = Adjustment{"image.adjust.channel_mixer", c.params, {}, {}};
        const auto spec = initial_op_params(session, "image.adjust.channel_mixer");
        EXPECT_EQ(value(spec, "output"), c.output);
        EXPECT_EQ(value(spec, "red"), c.red);
        EXPECT_EQ(value(spec, "constant"), c.constant);
    }
    // Replaces the mixer settings on the layer, which is why the mixer's dialog below falls back
    // to red 100.
    active(session).adjustment = Adjustment{"image.adjust.levels", {{"gamma", 1.7f}}, {}, {}};
    EXPECT_EQ(value(initial_op_params(session, "image.adjust.levels"), "gamma"), 1.7f);
    // Another operation's dialog keeps its defaults.
    EXPECT_EQ(value(initial_op_params(session, "image.adjust.channel_mixer"), "red"), 100.f);
}

// The document starts fully opaque, so Trim opens on 1. Without a stored global light the angle is
// 120.
TEST_F(InitialOpParams, DocumentValues) {
    EditSession session = session_with_layer(300, 270, Rgba{0.2f, 0.4f, 0.6f, 1.f}, "Background");
    for (const char* id : {"image.size", "image.canvas_size", "edit.content_aware_scale"}) {
        EXPECT_EQ(value(initial_op_params(session, id), "width"), 300.f) << id;
        EXPECT_EQ(value(initial_op_params(session, id), "height"), 270.f) << id;
    }
    EXPECT_EQ(value(initial_op_params(session, "image.trim"), "based"), 1.f);
    EXPECT_EQ(value(initial_op_params(session, "layer.style.global_light"), "angle"), 120.f);
    // A negative angle also covers reading the sign; the altitude is the number after the comma.
    session.document.info["global_light"] = "-30,15";
    EXPECT_EQ(value(initial_op_params(session, "layer.style.global_light"), "altitude"), 15.f);

    // Asks again on each call, because the first entry of the edges list depends on the layer's
    // current name. Only that name changes between the two checks.
    const auto edges = [&] {
        return (*initial_op_params(session, "filter.other.offset")->find_param("edges")->options)[0];
    };
    EXPECT_EQ(edges(), "Set to Background");
    active(session).props.name = "Layer 0";
    EXPECT_EQ(edges(), "Set to Transparent");

    // One see-through pixel in the second band of rows leaves Trim's default alone.
    session.document.layers.back().tiles()->write_pixel(299, 269, Rgba{0.f, 0.f, 0.f, 0.5f});
    EXPECT_TRUE(document_has_transparency(session));
    EXPECT_EQ(value(initial_op_params(session, "image.trim"), "based"), 0.f);
}

// A document of 0 x 0 has no pixel to see through and counts as opaque.
TEST_F(InitialOpParams, TransparencyOfTheFlattenedDocument) {
    EditSession empty = session_with_layer(0, 0, Rgba{1, 1, 1, 1});
    EXPECT_FALSE(document_has_transparency(empty));
    EditSession half = session_with_layer(3, 3, Rgba{1, 1, 1, 0.5f});
    EXPECT_TRUE(document_has_transparency(half));
    // A second opaque layer over it hides the transparency; a hidden one does not.
    Layer top = half.document.new_raster_layer("top");
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) top.tiles()->write_pixel(x, y, Rgba{0, 0, 0, 1});
    // The new layer goes to the end of the list, which is the top of the stack, so its opaque
    // pixels cover the half-transparent ones.
    half.document.layers.push_back(std::move(top));
    EXPECT_FALSE(document_has_transparency(half));
    // Hiding the layer must bring the transparency back, which shows that the test looks at the
    // visible composite and not at single layers.
    half.document.layers.back().props.visible = false;
    EXPECT_TRUE(document_has_transparency(half));
}

// The fill's kind completes the returned id: "solid" gives layer.content_options.solid. The colour
// passes through in 0..1 and is not scaled to 255 as the blend-if values are.
TEST_F(InitialOpParams, FillLayerOptionsFromItsSource) {
    EditSession session = session_with_layer(4, 4, Rgba{1, 1, 1, 1});
    FillSource fill;
    fill.kind = "solid";
    fill.color = Rgb{0.1f, 0.6f, 0.9f};
    active(session).fill = fill;
    const auto spec = initial_op_params(session, "layer.content_options");
    ASSERT_TRUE(spec.has_value());
    EXPECT_EQ(spec->id, "layer.content_options.solid");
    EXPECT_EQ(value(spec, "color_r"), 0.1f);
    EXPECT_EQ(value(spec, "color_g"), 0.6f);
    EXPECT_EQ(value(spec, "color_b"), 0.9f);
}

}  // namespace
}  // namespace orvane
