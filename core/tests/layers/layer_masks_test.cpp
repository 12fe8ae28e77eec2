/*
 * Runs the layer mask commands on a small document and checks what they leave in the mask, the
 * pixels, the selection, the active layer and the undo names. The commands take an EditSession and
 * find their layer through its active layer, so a test steers them by setting that field. Adding a
 * mask makes the mask's own layer active, and the commands that follow, such as apply, invert and
 * delete, then have to find the owner from it. Applying or deleting the mask hands the active role
 * back to the owner, which lets a test add another mask straight away.
 */
#include "layers/layer_masks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/parallel.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::group_of;
using test::id_of;
using test::named;
using test::solid_layer;
using test::undo_names;
using Names = std::vector<std::string>;

// One layer "L": red at alpha 128/255 over the left half of a 300 × 20 canvas.
struct MaskFixture {
    // Holds an empty document only until the constructor body has built the real one and assigns a
    // new session over it.
    EditSession s{Document{}};
    LayerId layer;
    MaskFixture() {
        Document doc = canvas(300, 20);
        Layer l = solid_layer(doc, "L", Rgba{1.f, 0.f, 0.f, 128.f / 255.f}, {0, 0, 150, 20});
        Layer g = group_of(doc, "G", {});
        doc.layers = {std::move(l), std::move(g)};
        s = EditSession(std::move(doc));
        layer = id_of(s.document, "L");
        s.active_layer = layer;
    }
    // Dereferences without a check, so call it only while the layer has a mask. The lookup runs
    // anew on each call, so an undo between two calls does not leave a stale reference.
    const LayerMask& mask() { return *s.document.find_layer(layer)->mask; }
    void select_everything() {
        MaskTiles all;
        // Two tiles side by side cover the 300 pixel width. They are filled whole, so the
        // selection is also 1 in the part of the second tile that lies beyond the canvas.
        for (int32_t tx = 0; tx < 2; ++tx) std::fill_n(all.tile_mut(tx, 0), kMaskTileFloats, 1.f);
        s.document.selection = all;
    }
};

TEST(LayerMasks, KeywordsGiveTheirDefaultsAndPixels) {
    struct Case {
        const char* keyword;
        float default_value;
        float inside_canvas;  // the mask value at (10, 10) with everything selected
    };
    // The last keyword is unknown and has to behave like reveal_all. The point (10, 10) lies in
    // the painted left half, so from_transparency reads the layer's alpha there, 128/255, and not
    // the default 0.
    for (const Case& c : {Case{"reveal_all", 1.f, 1.f}, Case{"hide_all", 0.f, 0.f}, Case{"reveal_selection", 0.f, 1.f},
                          Case{"hide_selection", 1.f, 0.f}, Case{"from_transparency", 0.f, 128.f / 255.f},
                          Case{"sideways", 1.f, 1.f}}) {
        MaskFixture f;
        f.select_everything();
        Result<LayerId> mask_id = add_layer_mask(f.s, c.keyword);
        ASSERT_TRUE(mask_id) << c.keyword;
        EXPECT_EQ(undo_names(f.s), Names{"Add Layer Mask"}) << c.keyword;
        EXPECT_EQ(f.s.active_layer, *mask_id);
        EXPECT_EQ(f.mask().default_value, c.default_value) << c.keyword;
        EXPECT_FLOAT_EQ(f.mask().sample(10, 10), c.inside_canvas) << c.keyword;
        // Only the two keywords that use the selection may clear it: after hide_all it is still
        // there, after hide_selection it is gone.
        EXPECT_EQ(f.s.document.selection.has_value(), std::string(c.keyword).find("selection") == std::string::npos);
    }
}

TEST(LayerMasks, HideSelectionUndoesToTheSelectionAndOutsideTheCanvasShowsTheDefault) {
    MaskFixture f;
    f.select_everything();
    ASSERT_TRUE(add_layer_mask(f.s, "hide_selection"));
    EXPECT_FLOAT_EQ(f.mask().sample(299, 19), 0.f);
    // The selection is 1 here too, so inverting it alone would give 0. The default 1 shows that
    // the mask is filled from the selection only up to x = 299.
    EXPECT_FLOAT_EQ(f.mask().sample(300, 19), 1.f);  // edge tile beyond the canvas
    // One undo has to bring back the selection as well as remove the mask, because both changes
    // belong to the same entry.
    ASSERT_TRUE(*f.s.undo());
    EXPECT_FALSE(f.s.document.find_layer(f.layer)->mask);
    EXPECT_TRUE(f.s.document.selection);
}

TEST(LayerMasks, AddingRefusesWhatItCannotDo) {
    MaskFixture f;
    EXPECT_EQ(add_layer_mask(f.s, "reveal_selection").error().text(), "nothing selected");
    ASSERT_TRUE(add_layer_mask(f.s, "reveal_all"));
    EXPECT_EQ(add_layer_mask(f.s, "hide_all").error().text(), "layer already has a mask");  // via the mask
    f.s.active_layer = id_of(f.s.document, "G");
    // The group holds no pixels of its own to take transparency from, so it is refused by kind and
    // not by a message.
    EXPECT_EQ(add_layer_mask(f.s, "from_transparency").error().kind(), CoreError::Kind::IsGroup);
    f.s.active_layer.reset();
    EXPECT_EQ(apply_layer_mask(f.s).error().text(), "no active layer");
    // Of all the calls above only the one that succeeded may leave an entry.
    EXPECT_EQ(undo_names(f.s), Names{"Add Layer Mask"});
}

TEST(LayerMasks, FromTransparencyAppliedHalvesTheAlphaAndTheOwnerBecomesActive) {
    MaskFixture f;
    ASSERT_TRUE(add_layer_mask(f.s, "from_transparency"));
    ASSERT_TRUE(apply_layer_mask(f.s).ok());
    EXPECT_EQ(undo_names(f.s), (Names{"Add Layer Mask", "Apply Layer Mask"}));
    EXPECT_EQ(f.s.active_layer, f.layer);
    const Layer& l = *f.s.document.find_layer(f.layer);
    EXPECT_FALSE(l.mask);
    // The mask value equals the layer's alpha, so applying it squares the alpha: 128/255 × 128/255
    // × 255 = 16384/255, about 64.25.
    EXPECT_NEAR(l.tiles()->read_pixel(5, 5).a * 255.f, 64.25f, 0.01f);
}

TEST(LayerMasks, ApplyWithDensityZeroKeepsThePixelsAndAHideAllMaskEmptiesTheLayer) {
    MaskFixture f;
    // This has to be a copy, since applying the mask works on the layer's own tiles and a
    // reference would compare them with themselves.
    const TileMap before = *f.s.document.find_layer(f.layer)->tiles();
    ASSERT_TRUE(add_layer_mask(f.s, "hide_all"));
    // Density 0 takes away the whole effect of the mask, so even one that hides everything must
    // leave the pixels bit for bit the same. The field is set directly, which records no step.
    f.s.document.find_layer_mut(f.layer)->mask->density = 0.f;
    ASSERT_TRUE(apply_layer_mask(f.s).ok());
    const TileMap& after = *f.s.document.find_layer(f.layer)->tiles();
    ASSERT_EQ(after.sorted_coords(), before.sorted_coords());
    for (const TileCoord& c : after.sorted_coords())
        EXPECT_EQ(0, std::memcmp(after.tile(c.tx, c.ty), before.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)));

    // The first mask went away when it was applied and the owner is active again, so a second can
    // be added. This one keeps its full density, and the tiles it empties must be dropped, not
    // kept as transparent ones.
    ASSERT_TRUE(add_layer_mask(f.s, "hide_all"));
    ASSERT_TRUE(apply_layer_mask(f.s).ok());
    EXPECT_EQ(f.s.document.find_layer(f.layer)->tiles()->tile_count(), 0u);
}

TEST(LayerMasks, ApplyIsTheSameOnOneThreadAndOnAll) {
    // Builds a fresh fixture on each call and returns the tiles by value, because the fixture ends
    // with the lambda. The feather makes the result depend on neighbouring pixels, also across
    // tile borders, where a split between threads could show.
    const auto applied = [] {
        MaskFixture f;
        f.select_everything();
        EXPECT_TRUE(add_layer_mask(f.s, "from_transparency"));
        f.s.document.find_layer_mut(f.layer)->mask->feather = 3.f;
        EXPECT_TRUE(apply_layer_mask(f.s).ok());
        return *f.s.document.find_layer(f.layer)->tiles();
    };
    TileMap one;
    {
        // The pool is limited to one thread only until this block ends, so the second run gets the
        // usual pool again.
        ScopedPoolSize single(1);
        one = applied();
    }
    const TileMap all = applied();
    ASSERT_EQ(one.sorted_coords(), all.sorted_coords());
    for (const TileCoord& c : one.sorted_coords())
        EXPECT_EQ(0, std::memcmp(one.tile(c.tx, c.ty), all.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)));
}

TEST(LayerMasks, InvertingTwiceGivesTheMaskBack) {
    MaskFixture f;
    ASSERT_TRUE(add_layer_mask(f.s, "from_transparency"));
    // The left sample lies on the painted half and is 128/255; the right one lies on the empty
    // half and is 0.
    const float at_left = f.mask().sample(5, 5), at_right = f.mask().sample(200, 5);
    ASSERT_TRUE(invert_layer_mask(f.s).ok());
    EXPECT_FLOAT_EQ(f.mask().sample(5, 5), 1.f - at_left);
    // The default is inverted along with the stored values, from 0 to 1; otherwise areas without a
    // stored tile would keep their old value.
    EXPECT_EQ(f.mask().default_value, 1.f);
    ASSERT_TRUE(invert_layer_mask(f.s).ok());
    EXPECT_FLOAT_EQ(f.mask().sample(5, 5), at_left);
    EXPECT_FLOAT_EQ(f.mask().sample(200, 5), at_right);
    EXPECT_EQ(f.mask().default_value, 0.f);
    EXPECT_EQ(undo_names(f.s), (Names{"Add Layer Mask", "Invert", "Invert"}));
}

TEST(LayerMasks, TogglesNameTheEntryByTheFormerState) {
    MaskFixture f;
    EXPECT_EQ(toggle_layer_mask(f.s).error().text(), "layer has no mask");
    ASSERT_TRUE(add_layer_mask(f.s, "reveal_all"));
    ASSERT_TRUE(toggle_layer_mask(f.s).ok());
    ASSERT_TRUE(toggle_layer_mask(f.s).ok());
    ASSERT_TRUE(toggle_layer_mask_link(f.s).ok());
    EXPECT_FALSE(f.mask().linked);
    // The mask is still the active layer here, so deleting it must pass the active role to its
    // owner, as checked at the end.
    ASSERT_TRUE(delete_layer_mask(f.s).ok());
    EXPECT_EQ(undo_names(f.s), (Names{"Add Layer Mask", "Disable Layer Mask", "Enable Layer Mask",
                                      "Unlink Layer Mask", "Delete Layer Mask"}));
    EXPECT_EQ(f.s.active_layer, f.layer);
}

TEST(LayerMasks, ADensityDragIsOneStepWhoseUndoRestoresTheStart) {
    MaskFixture f;
    ASSERT_TRUE(add_layer_mask(f.s, "hide_all"));
    // With false as the last argument the value changes but no entry is recorded; true ends the
    // drag.
    ASSERT_TRUE(set_mask_density_feather(f.s, 0.7f, 0.f, false).ok());
    ASSERT_TRUE(set_mask_density_feather(f.s, 0.4f, 0.f, false).ok());
    EXPECT_EQ(f.mask().density, 0.4f);
    // The closing call repeats the 0.4 already in place, so the step has to be measured from the
    // density at the start of the drag, 1. Compared with the current value it would look like no
    // change, and the undo below could not return to 1.
    ASSERT_TRUE(set_mask_density_feather(f.s, 0.4f, 0.f, true).ok());
    EXPECT_EQ(undo_names(f.s), (Names{"Add Layer Mask", "Mask Density"}));
    ASSERT_TRUE(*f.s.undo());
    EXPECT_EQ(f.mask().density, 1.f);

    ASSERT_TRUE(set_mask_density_feather(f.s, 2.f, 0.f, true).ok());  // clamped to the start: no step
    EXPECT_EQ(undo_names(f.s), (Names{"Add Layer Mask"}));
    // Density goes from 1 to 0.5 and feather from 0 to 4 in one call; the single entry is then
    // named after the feather.
    ASSERT_TRUE(set_mask_density_feather(f.s, 0.5f, 4.f, true).ok());
    EXPECT_EQ(undo_names(f.s), (Names{"Add Layer Mask", "Mask Feather"}));
    EXPECT_EQ(f.mask().feather, 4.f);
}

TEST(LayerMasks, LoadingTheMaskSelectsItsValuesAndAHideAllMaskDeselects) {
    MaskFixture f;
    ASSERT_TRUE(add_layer_mask(f.s, "from_transparency"));
    ASSERT_TRUE(mask_to_selection(f.s).ok());
    ASSERT_TRUE(f.s.document.selection);
    EXPECT_FLOAT_EQ(f.s.document.selection->read_value(5, 5), 128.f / 255.f);
    EXPECT_EQ(f.s.document.selection->read_value(200, 5), 0.f);
    ASSERT_TRUE(delete_layer_mask(f.s).ok());
    ASSERT_TRUE(add_layer_mask(f.s, "hide_all"));
    // The selection loaded before is still present, as neither deleting the mask nor hide_all
    // touches it. A mask that is 0 throughout must leave no selection at all, not one that selects
    // nothing.
    ASSERT_TRUE(mask_to_selection(f.s).ok());
    EXPECT_FALSE(f.s.document.selection);
    EXPECT_EQ(undo_names(f.s).back(), "Deselect");
}

}  // namespace
}  // namespace orvane
