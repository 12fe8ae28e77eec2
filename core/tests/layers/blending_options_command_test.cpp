/*
 * Applies blending options along two paths: parameters converted by blending_options_from_params
 * and handed to set_blending_options, and the registered dialog command run by its name. Both
 * start from a BlendFixture whose active layer is a mask, so the options have to reach the layer
 * that owns it. The results are read back from the layer's properties and from the names in the
 * undo list.
 */
#include "layers/blending_options_command.h"

#include <gtest/gtest.h>

#include "ops/dialog_command_runner.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::id_of;
using test::named;
using test::solid_layer;
using test::undo_names;

struct BlendFixture {
    EditSession s{Document{}};
    LayerId layer;
    BlendFixture() {
        Document doc = canvas(8, 8);
        Layer l = solid_layer(doc, "L", Rgba{1.f, 0.f, 0.f, 1.f}, {0, 0, 4, 4});
        // Link, colour, lock and visibility get marked values here, so the first test can see that
        // blending options leave them alone.
        l.props.link = 3;
        l.props.color = 2;
        l.props.locked = true;
        l.props.visible = false;
        l.mask = LayerMask(doc.new_raster_layer("Layer Mask"), 1.f);
        doc.layers = {std::move(l)};
        s = EditSession(std::move(doc));
        layer = id_of(s.document, "L");
        s.active_layer = s.document.find_layer(layer)->mask->layer->id;  // the owner is the target
    }
    // Looks the layer up by id on each call, so a reference held across a command or an undo is
    // never needed.
    const LayerProps& props() { return s.document.find_layer(layer)->props; }
};

TEST(BlendingOptions, ValuesAreClampedAndTheOwnerOfAnActiveMaskReceivesThem) {
    struct Case {
        ParamMap params;
        float opacity, fill;
        BlendMode mode;
        uint8_t knockout;
    };
    // Opacity and fill are percentages clamped to 0..1: 150 gives 1 and -20 gives 0. The blend
    // numbers 27 and -1 fall back to Normal. Knockout ends as a whole number no higher than 2, so
    // 2.4 and 7 both give 2, and 0 is expected when it is left out.
    const std::vector<Case> cases = {
        {{{"opacity", 150.f}, {"fill", -20.f}, {"blend", 27.f}}, 1.f, 0.f, BlendMode::Normal, 0},
        {{{"opacity", 50.f}, {"fill", 100.f}, {"blend", -1.f}, {"knockout", 2.4f}}, 0.5f, 1.f, BlendMode::Normal, 2},
        {{{"opacity", 100.f}, {"blend", 1.f}, {"knockout", 7.f}}, 1.f, 0.f, BlendMode::Dissolve, 2},
    };
    for (const Case& c : cases) {
        BlendFixture f;
        ASSERT_TRUE(set_blending_options(f.s, blending_options_from_params(c.params)).ok());
        EXPECT_EQ(f.props().opacity, c.opacity);
        EXPECT_EQ(f.props().fill, c.fill);
        EXPECT_EQ(f.props().blend_mode, c.mode);
        EXPECT_EQ(f.props().knockout, c.knockout);
        EXPECT_EQ(f.props().link, 3u);
        EXPECT_EQ(f.props().color, 2u);
        EXPECT_TRUE(f.props().locked);
        EXPECT_FALSE(f.props().visible);
        EXPECT_EQ(undo_names(f.s), std::vector<std::string>{"Blending Options"});
    }
}

TEST(BlendingOptions, IdentityRangesGiveNoBlendIfAndTheDialogCommandRecordsEvenUnchanged) {
    register_blending_options_command();
    BlendFixture f;
    f.s.document.find_layer_mut(f.layer)->props.blend_if = BlendIf{};
    ASSERT_TRUE(run_dialog_command(f.s, "layer.style.blending_options", {{"blend_if", 2.f}}).ok());
    EXPECT_FALSE(f.props().blend_if);
    // The same options again change nothing, yet the dialog command still adds an undo step; the
    // three names below count it.
    ASSERT_TRUE(run_dialog_command(f.s, "layer.style.blending_options", {{"blend_if", 2.f}}).ok());
    // Moving one range end to 254 makes the ranges differ from identity, so the BlendIf is now
    // kept, with blend_if as its channel.
    ASSERT_TRUE(run_dialog_command(f.s, "layer.style.blending_options", {{"under_white", 254.f}, {"blend_if", 2.f}}).ok());
    ASSERT_TRUE(f.props().blend_if);
    EXPECT_EQ(f.props().blend_if->channel, 2u);
    EXPECT_EQ(undo_names(f.s), (std::vector<std::string>{"Blending Options", "Blending Options", "Blending Options"}));
    ASSERT_TRUE(*f.s.undo());
    EXPECT_FALSE(f.props().blend_if);
    f.s.active_layer.reset();
    EXPECT_EQ(set_blending_options(f.s, {}).error().text(), "no active layer");
}

}  // namespace
}  // namespace orvane
