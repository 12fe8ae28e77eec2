// The layer-style commands: clipboard, clear, drags, scale, global light, visibility,
// and the styles turned into pixels (Create Layers, Rasterize Layer Style).
#include "commands/layer_style_commands.h"

#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "commands/core_startup.h"
#include "commands/document_commands.h"
#include "commands/style_to_pixels.h"
#include "composite/compositor.h"
#include "layers/layer_style_clipboard.h"
#include "ops/dialog_command_runner.h"
#include "support/language_guard.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::names_of;
using test::solid_layer;
using test::undo_names;

constexpr Rgba kRed{1.f, 0.f, 0.f, 1.f};

// Apart from the blend mode, the effects keep their default values. Later cases rely on these,
// such as the shadow's angle of 120 and distance of 5.
LayerStyle shadow_and_glow() {
    LayerStyle style;
    style.drop_shadow.emplace();
    style.drop_shadow->blend = BlendMode::Multiply;
    style.outer_glow.emplace();
    return style;
}

// Layers "A" (bottom, styled) and "B" over a 64 × 64 canvas, B active.
EditSession two_layers() {
    Document doc = canvas(64, 64);
    Layer a = solid_layer(doc, "A", kRed, {16, 16, 16, 16});
    a.style = shadow_and_glow();
    doc.layers.push_back(std::move(a));
    doc.layers.push_back(solid_layer(doc, "B", kRed, {8, 8, 8, 8}));
    EditSession s(std::move(doc));
    // The unstyled layer is active, so a command that needs a style fails until a case makes A
    // active.
    s.active_layer = s.document.layers[1].id;
    return s;
}

// Looks the layer up by its current position on each call. Commands that insert or remove layers
// shift the positions, so the same index may then mean another layer.
LayerId id_of(const EditSession& s, size_t index) { return s.document.layers[index].id; }
const std::optional<LayerStyle>& style_of(const EditSession& s, size_t index) { return s.document.layers[index].style; }

// Success gives an empty string, so comparing with a message checks both that the command failed
// and why.
std::string error_of(const Status& status) { return status.ok() ? "" : status.error().text(); }

// Compares only as many pixels as the shorter buffer holds, so both buffers should come from the
// same rectangle.
float largest_difference(const DenseBuffer& a, const DenseBuffer& b) {
    float worst = 0.f;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        const Rgba& p = a.pixels[i];
        const Rgba& q = b.pixels[i];
        worst = std::max({worst, std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b), std::fabs(p.a - q.a)});
    }
    return worst;
}

// The style clipboard belongs to no session, so a style copied in one case would still be there in
// the next. Clearing it before and after each case keeps the cases independent of their order.
class LayerStyleCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        clear_style_clipboard();
    }
    void TearDown() override { clear_style_clipboard(); }
};

TEST_F(LayerStyleCommandsTest, CopyThenPasteOntoEveryTargetAsOneEntry) {
    EditSession s = two_layers();
    EXPECT_EQ(error_of(paste_layer_style(s)), "no copied layer style");
    // B has no style, so the copy fails and must leave the clipboard empty.
    EXPECT_EQ(error_of(copy_layer_style(s)), "the layer has no style");
    EXPECT_FALSE(style_clipboard_has_style());
    s.active_layer = id_of(s, 0);
    ASSERT_TRUE(copy_layer_style(s).ok());
    s.document.layers.erase(s.document.layers.begin());  // the copied layer goes: the copy stays
    // With A erased, B has moved down to index 0, so this makes B the paste target.
    s.active_layer = id_of(s, 0);
    ASSERT_TRUE(paste_layer_style(s).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Paste Layer Style"});
    ASSERT_TRUE(style_of(s, 0));
    EXPECT_EQ(*style_of(s, 0), shadow_and_glow());
    // Pasting does not use up the copied style, so it can be pasted again.
    EXPECT_TRUE(style_clipboard_has_style());
    s.active_layer.reset();  // no layer to paste onto: nothing is recorded
    ASSERT_TRUE(paste_layer_style(s).ok());
    EXPECT_EQ(undo_names(s).size(), 1u);
}

TEST_F(LayerStyleCommandsTest, ClearAndCommitRecordOnlyRealChanges) {
    EditSession s = two_layers();
    // Clearing tells a missing style from an empty one. B has none at first, which is an error.
    // Further down it gets an empty style, and removing that succeeds and is recorded.
    EXPECT_EQ(error_of(clear_layer_style(s)), "the layer has no style");
    ASSERT_TRUE(commit_layer_style(s, id_of(s, 1), LayerStyle{}, "X").ok());  // empty counts as none
    ASSERT_TRUE(commit_layer_style(s, id_of(s, 0), shadow_and_glow(), "X").ok());  // unchanged
    EXPECT_TRUE(undo_names(s).empty());
    s.document.layers[1].style = LayerStyle{};  // present but empty: clearing removes it
    ASSERT_TRUE(clear_layer_style(s).ok());
    EXPECT_FALSE(style_of(s, 1));
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Clear Layer Style"});
    EXPECT_EQ(commit_layer_style(s, LayerId{999}, LayerStyle{shadow_and_glow()}, "X").error().kind(),
              CoreError::Kind::LayerNotFound);
}

TEST_F(LayerStyleCommandsTest, DragsMoveOrCopyStylesAndSingleEffects) {
    EditSession s = two_layers();
    // Dropping the effects on their own layer succeeds and changes nothing, so no step is
    // recorded.
    ASSERT_TRUE(drag_layer_effects(s, id_of(s, 0), id_of(s, 0), false).ok());
    EXPECT_TRUE(undo_names(s).empty());
    s.document.layers[0].style->off = {"layer.style.outer_glow"};
    // The last argument chooses between copying (true) and moving (false). The effect's entry in
    // the off list travels with it: a switched-off glow arrives switched off, and the source
    // forgets the entry.
    ASSERT_TRUE(drag_layer_effect(s, id_of(s, 0), "layer.style.outer_glow", id_of(s, 1), false).ok());
    ASSERT_TRUE(style_of(s, 1) && style_of(s, 1)->outer_glow);
    EXPECT_EQ(style_of(s, 1)->off, std::vector<std::string>{"layer.style.outer_glow"});  // still off
    EXPECT_FALSE(style_of(s, 0)->outer_glow);
    EXPECT_TRUE(style_of(s, 0)->off.empty());
    EXPECT_EQ(error_of(drag_layer_effect(s, id_of(s, 0), "layer.style.satin", id_of(s, 1), true)),
              "the layer has no such effect");
    // Moving the last effect leaves no style at all; copying leaves the source as it was.
    ASSERT_TRUE(drag_layer_effect(s, id_of(s, 0), "layer.style.drop_shadow", id_of(s, 1), true).ok());
    EXPECT_TRUE(style_of(s, 0)->drop_shadow);
    // B already has a shadow from the copy just made, and the move still succeeds. A loses its
    // last effect, so its style becomes absent and not merely empty.
    ASSERT_TRUE(drag_layer_effect(s, id_of(s, 0), "layer.style.drop_shadow", id_of(s, 1), false).ok());
    EXPECT_FALSE(style_of(s, 0));
    // Three steps for the move, the copy and the second move. Neither the drop onto the same layer
    // nor the refused satin drag left one.
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Drag Layer Effect", "Drag Layer Effect", "Drag Layer Effect"}));
    ASSERT_TRUE(drag_layer_effects(s, id_of(s, 1), id_of(s, 0), false).ok());
    EXPECT_TRUE(style_of(s, 0) && !style_of(s, 1));
    ASSERT_TRUE(s.undo().ok());
    // The move changed two layers, and a single undo must restore both.
    EXPECT_TRUE(!style_of(s, 0) && style_of(s, 1));
}

TEST_F(LayerStyleCommandsTest, ScaleEffectsThroughTheDialogRow) {
    EditSession s = two_layers();
    s.active_layer = id_of(s, 0);
    // The value is a percentage. A size and a distance of 5 both become 2.5 at 50.
    ASSERT_TRUE(run_dialog_command(s, "layer.style.scale", {{"scale", 50.f}}).ok());
    EXPECT_FLOAT_EQ(style_of(s, 0)->drop_shadow->size, 2.5f);
    EXPECT_FLOAT_EQ(style_of(s, 0)->drop_shadow->distance, 2.5f);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Scale Effects"});
    s.active_layer = id_of(s, 1);
    EXPECT_EQ(error_of(run_dialog_command(s, "layer.style.scale", {})), "the layer has no style");
}

TEST_F(LayerStyleCommandsTest, GlobalLightMovesStylesAndTheDocumentInOneStep) {
    EditSession s = two_layers();
    ASSERT_TRUE(run_dialog_command(s, "layer.style.global_light", {}).ok());  // the document's own values
    EXPECT_TRUE(undo_names(s).empty());
    ASSERT_TRUE(run_dialog_command(s, "layer.style.global_light", {{"altitude", 40.f}}).ok());
    // The text holds the angle and then the altitude. Only the altitude was given, so the angle
    // keeps its 120.
    EXPECT_EQ(s.document.info.at("global_light"), "120,40");
    ASSERT_TRUE(run_dialog_command(s, "layer.style.global_light", {{"angle", 90.f}}).ok());
    // The altitude stays at 40 because values that are not given come from the document, not from
    // fixed defaults.
    EXPECT_EQ(s.document.info.at("global_light"), "90,40");
    EXPECT_FLOAT_EQ(style_of(s, 0)->drop_shadow->angle, 90.f);
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Global Light", "Global Light"}));
    ASSERT_TRUE(s.undo().ok());
    // The style's angle and the document's entry change in one step, so a single undo must bring
    // both back. Otherwise the shadow and the document would disagree.
    EXPECT_FLOAT_EQ(style_of(s, 0)->drop_shadow->angle, 120.f);
    EXPECT_EQ(s.document.info.at("global_light"), "120,40");
}

TEST_F(LayerStyleCommandsTest, VisibilityOfOneEffectAndOfAllStyles) {
    EditSession s = two_layers();
    // An id that no layer carries gives the same error as a layer without a style.
    EXPECT_EQ(error_of(toggle_effect_visibility(s, LayerId{999}, std::nullopt, false)), "the layer has no style");
    ASSERT_TRUE(toggle_effect_visibility(s, id_of(s, 0), "layer.style.outer_glow", false).ok());
    // The last argument sets a state and does not flip it. Hiding the glow twice leaves it off,
    // with a single entry in the list.
    ASSERT_TRUE(toggle_effect_visibility(s, id_of(s, 0), "layer.style.outer_glow", false).ok());
    EXPECT_EQ(style_of(s, 0)->off, std::vector<std::string>{"layer.style.outer_glow"});
    s.document.layers[1].style = shadow_and_glow();
    s.document.layers[1].style->hidden = true;
    // A is shown and B is hidden. With a mixed state the command hides everything, and only when
    // all styles are hidden does the next call show them again.
    ASSERT_TRUE(run_document_command(s, "layer.style.hide_all", {}).kind == CommandOutcome::Kind::Done);
    EXPECT_TRUE(style_of(s, 0)->hidden && style_of(s, 1)->hidden);
    ASSERT_TRUE(toggle_all_effects(s).ok());
    EXPECT_FALSE(style_of(s, 0)->hidden || style_of(s, 1)->hidden);
    const std::vector<std::string> names = undo_names(s);
    EXPECT_EQ(names.back(), "Show All Effects");
    EXPECT_EQ(names[names.size() - 2], "Hide All Effects");
    s.document.layers[0].style.reset();
    s.document.layers[1].style = LayerStyle{};
    // A missing style and an empty one both count as having no effects.
    EXPECT_EQ(error_of(toggle_all_effects(s)), "no layer has effects");
}

TEST_F(LayerStyleCommandsTest, CreateLayersStacksTheEffectsBesideTheLayer) {
    EditSession s = two_layers();
    s.active_layer = id_of(s, 0);
    ASSERT_TRUE(run_document_command(s, "layer.style.create_layer", {}).kind == CommandOutcome::Kind::Done);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Create Layers"});
    // Listed from bottom to top. The glow and the shadow lie outside the layer, so they go beneath
    // it, with the shadow above the glow.
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"A's Outer Glow", "A's Drop Shadow", "A", "B"}));
    EXPECT_EQ(s.document.layers[1].props.blend_mode, BlendMode::Multiply);
    // A clipped layer would show only inside the one below it, which would cut the shadow off.
    EXPECT_FALSE(s.document.layers[1].props.clipped);
    EXPECT_EQ(s.document.layers[0].props.blend_mode, BlendMode::Screen);
    EXPECT_FALSE(style_of(s, 2));
    // A moved from index 0 to index 2 when two layers were inserted beneath it, and it is still
    // the active one.
    EXPECT_EQ(*s.active_layer, id_of(s, 2));
    // The shadow lies below and to the right of the layer (angle 120, distance 5).
    const TileMap& shadow = *s.document.layers[1].tiles();
    // A ends at 32 in both directions. The offset of about (2.5, 4.3) puts the shadow's corner
    // near (34.5, 36.3), and its soft edge reaches (35, 35). The pixel at (2, 2) is on the far
    // side, out of reach.
    EXPECT_GT(shadow.read_pixel(35, 35).a, 0.f);
    EXPECT_EQ(shadow.read_pixel(2, 2).a, 0.f);
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(style_of(s, 0));
}

TEST_F(LayerStyleCommandsTest, CreateLayersNamesFollowTheInterfaceLanguage) {
    // Must stay in scope until the names have been created, since they are built in the interface
    // language at that moment.
    const LanguageGuard vietnamese(UiLanguage::Vietnamese);
    EditSession s = two_layers();
    s.active_layer = id_of(s, 0);
    ASSERT_TRUE(create_layers_from_effects(s).ok());
    // The names are spelled as UTF-8 bytes. The literal is split before the letter a because it is
    // also a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(names_of(s.document.layers),
              (std::vector<std::string>{"Ph\xC3\xA1t s\xC3\xA1ng ngo\xC3\xA0i c\xE1\xBB\xA7" "a A",
                                        "\xC4\x90\xE1\xBB\x95 b\xC3\xB3ng c\xE1\xBB\xA7" "a A", "A", "B"}));
    // The undo name stays in English, unlike the layer names.
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Create Layers"});
}

TEST_F(LayerStyleCommandsTest, CreateLayersRefusalsAndAnEffectThatDrawsNothing) {
    EditSession s = two_layers();
    EXPECT_EQ(error_of(create_layers_from_effects(s)), "the layer has no style");
    s.document.layers[1].style = shadow_and_glow();
    s.document.layers[1].style->hidden = true;
    // A hidden style draws nothing, so it is refused in the same way as a missing one.
    EXPECT_EQ(error_of(create_layers_from_effects(s)), "the layer has no style");
    // An inner glow on a layer without pixels draws nothing: no layer, the style goes.
    Document doc = canvas(16, 16);
    Layer empty = doc.new_raster_layer("Empty");
    empty.style.emplace();
    empty.style->inner_glow.emplace();
    doc.layers.push_back(std::move(empty));
    EditSession e(std::move(doc));
    e.active_layer = e.document.layers[0].id;
    ASSERT_TRUE(create_layers_from_effects(e).ok());
    EXPECT_EQ(e.document.layers.size(), 1u);
    EXPECT_FALSE(e.document.layers[0].style);
    // No layer was added, but the style was removed, and that change needs an undo step.
    EXPECT_EQ(undo_names(e), std::vector<std::string>{"Create Layers"});
    Document groups = canvas(16, 16);
    Layer group = groups.new_group_layer("G");
    group.style = shadow_and_glow();
    groups.layers.push_back(std::move(group));
    EditSession g(std::move(groups));
    g.active_layer = g.document.layers[0].id;
    // A group has no pixels of its own, so it is refused even though it carries a style.
    EXPECT_EQ(create_layers_from_effects(g).error().kind(), CoreError::Kind::IsGroup);
}

TEST_F(LayerStyleCommandsTest, CreateLayersIsTheSameOnOneThreadAndOnAll) {
    auto run = [] {
        EditSession s = two_layers();
        s.active_layer = id_of(s, 0);
        // EXPECT is needed here: ASSERT returns without a value, which does not compile in a
        // lambda that returns one.
        EXPECT_TRUE(create_layers_from_effects(s).ok());
        std::vector<std::vector<Rgba>> out;
        for (const Layer& layer : s.document.layers) {
            std::vector<Rgba> px;
            for (int32_t y = 0; y < 64; ++y)
                for (int32_t x = 0; x < 64; ++x) px.push_back(layer.tiles()->read_pixel(x, y));
            out.push_back(std::move(px));
        }
        return out;
    };
    const auto all = run();
    // The limit holds from here to the end of the scope, so the unrestricted run has to come
    // first.
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    const auto single = run();
    ASSERT_EQ(all.size(), single.size());
    // Comparing raw bytes is stricter than comparing floats, since it also tells 0 from -0. The
    // results must not depend on how the work was split.
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(0, std::memcmp(all[i].data(), single[i].data(), all[i].size() * sizeof(Rgba))) << i;
}

TEST_F(LayerStyleCommandsTest, RasterizeLayerStyleDrawsTheGlowIntoTheLayer) {
    Document doc = canvas(64, 64);
    Layer a = solid_layer(doc, "A", kRed, {20, 20, 10, 10});
    a.style.emplace();
    a.style->outer_glow.emplace();
    a.style->outer_glow->size = 10.f;
    a.props.fill = 0.5f;
    doc.layers.push_back(std::move(a));
    EditSession s(std::move(doc));
    s.active_layer = s.document.layers[0].id;
    ASSERT_TRUE(run_document_command(s, "layer.rasterize.layer_style", {}).kind == CommandOutcome::Kind::Done);
    const Layer& layer = s.document.layers[0];
    EXPECT_FALSE(layer.style);
    // The fill of 0.5 is drawn into the pixels together with the glow, so it must be reset to 1 or
    // it would be applied twice.
    EXPECT_FLOAT_EQ(layer.props.fill, 1.f);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Rasterize Layer Style"});
    const std::optional<Rect> bounds = layer.tiles()->alpha_bounds();
    ASSERT_TRUE(bounds);
    // The square starts at x = 20 and ends at 30. A glow of size 10 may spread at most 12 pixels,
    // so the left edge must lie from 8 to 19 and the right edge no further than 42.
    EXPECT_GE(bounds->x, 20 - 12);
    EXPECT_LT(bounds->x, 20);
    EXPECT_LE(bounds->right(), 30 + 12);
    ASSERT_TRUE(s.undo().ok());
    EXPECT_TRUE(s.document.layers[0].style);
    EXPECT_FLOAT_EQ(s.document.layers[0].props.fill, 0.5f);
    s.document.layers[0].style->hidden = true;
    EXPECT_EQ(error_of(rasterize_layer_style(s)), "the layer has no style");
}

// Interior effects are drawn from the transparent pixels around the layer's edge, so
// turning them into pixels must keep what the picture showed.
TEST_F(LayerStyleCommandsTest, InteriorEffectsTurnedIntoPixelsKeepTheLook) {
    struct Case {
        const char* effect;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*add)(LayerStyle&);
    };
    const Case cases[] = {
        {"inner shadow", [](LayerStyle& st) { st.inner_shadow.emplace(); }},
        {"inner glow", [](LayerStyle& st) { st.inner_glow.emplace(); }},
        {"satin", [](LayerStyle& st) { st.satin.emplace(); }},
        {"inner shadow, far and wide",
         [](LayerStyle& st) {
             st.inner_shadow.emplace();
             // A distance of 9 and a size of 12 make the shadow depend on pixels up to about 21
             // away, well outside the square's edge.
             st.inner_shadow->distance = 9.f;
             st.inner_shadow->size = 12.f;
         }},
    };
    const Rect whole{0, 0, 128, 128};
    for (const Case& c : cases) {
        for (bool create : {true, false}) {
            Document doc = canvas(128, 128);
            doc.layers.push_back(solid_layer(doc, "Paper", Rgba{1.f, 1.f, 1.f, 1.f}, whole));
            doc.layers.push_back(solid_layer(doc, "A", Rgba{0.9f, 0.8f, 0.2f, 1.f}, {40, 40, 40, 40}));
            // Taken before the style is added, so that it shows the picture without the effect.
            const DenseBuffer plain = composite_visible_layers(doc, whole);
            doc.layers.back().style.emplace();
            c.add(*doc.layers.back().style);
            EditSession s(std::move(doc));
            s.active_layer = s.document.layers[1].id;
            const DenseBuffer styled = composite_visible_layers(s.document, whole);
            // Proves that the effect is visible at all. Without this, an effect that draws nothing
            // would pass the final comparison.
            ASSERT_GT(largest_difference(plain, styled), 0.1f) << c.effect;
            ASSERT_TRUE((create ? create_layers_from_effects(s) : rasterize_layer_style(s)).ok()) << c.effect;
            // Interior effects become layers above A, so A is still at index 1 whichever command
            // ran.
            EXPECT_FALSE(s.document.layers[1].style) << c.effect;
            if (create) {
                ASSERT_EQ(s.document.layers.size(), 3u) << c.effect;
                // Clipping confines the new layer to A's shape, as the effect was. The exterior
                // shadow in the earlier case must not be clipped.
                EXPECT_TRUE(s.document.layers[2].props.clipped) << c.effect;
            }
            // Two eight-bit steps, about 0.008, are allowed. That is far below the 0.1 by which
            // the effect changed the picture, so a lost effect cannot pass.
            EXPECT_LE(largest_difference(composite_visible_layers(s.document, whole), styled), 2.f / 255.f)
                << c.effect << (create ? ", Create Layers" : ", Rasterize Layer Style");
        }
    }
}

}  // namespace
}  // namespace orvane
