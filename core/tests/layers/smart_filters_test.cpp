/*
 * Applies non-destructive filters to smart objects and checks the stored records, the rendered
 * pixels, the undo names and the editing of the filter mask. Two operations registered for each
 * test, one inverting and one failing, make the expected colours easy to work out.
 * set_smart_filter() returns a changed copy of a smart object; it reaches the session only through
 * commit_smart_object_change(), after which the layer's tiles show the filtered result. The mask
 * tests also install the follow-up service, which carries painting on the mask's side layer back
 * to the owner within the same undo step.
 */
#include "layers/smart_filters.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/parallel.h"
#include "layers/filter_mask_views.h"
#include "layers/smart_filter_render.h"
#include "layers/smart_object_render.h"
#include "layers/smart_objects.h"
#include "model/core_services.h"
#include "model/undo_steps_pixels.h"
#include "selection/filter_mask_tiles.h"
#include "selection/mask_shapes.h"
#include "support/layer_commands_fixture.h"
#include "support/scoped_op_entry.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using test::canvas;
using test::solid_layer;
using test::undo_names;
using testing::described_op;
using testing::ScopedOpEntry;
using Names = std::vector<std::string>;

const char* const kInvert = "test.smart.invert";
const char* const kFails = "test.smart.fails";

// Two operations of the tests' own: one inverts red, green and blue, one always fails.
struct SmartFilterOps {
    // The entries belong to this struct, so a test declares it before its session; locals are
    // destroyed in reverse order, and the operations then outlast the session whose filters name
    // them.
    ScopedOpEntry invert{fixed_op_entry(described_op(kInvert, "Invert Test…", {{"amount", 0.f, 100.f, 50.f}}),
                                        PixelKernel([](float* rgba, size_t n, const ParamMap&, const OpContext&) {
                                            // The buffer holds n pixels of four floats each.
                                            // Stopping at k = 2 leaves alpha alone, and the amount
                                            // parameter is ignored, so it matters to the stored
                                            // records but not to the pixels.
                                            for (size_t i = 0; i < n; ++i)
                                                for (size_t k = 0; k < 3; ++k) rgba[i * 4 + k] = 1.f - rgba[i * 4 + k];
                                        }))};
    ScopedOpEntry fails{fixed_op_entry(described_op(kFails, "Fails"),
                                       TileMapKernel([](const TileMap&, const MaskTiles*, const ParamMap&,
                                                        const OpContext&) -> ApplyOpResult {
                                           // The kernel returns an error for any input, which lets
                                           // a test see what rendering does with a filter that
                                           // cannot run.
                                           return CoreError::message("fails on purpose");
                                       }))};
};

const Rgba kColour{0.2f, 0.4f, 0.6f, 1.f};

// A 64 × 48 canvas whose one layer (20 × 10 at (8, 6)) is a smart object, active.
EditSession smart_session() {
    Document doc = canvas(64, 48);
    doc.layers.push_back(solid_layer(doc, "Picture", kColour, {8, 6, 20, 10}));
    EditSession s(std::move(doc));
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // that returns a session.
    EXPECT_TRUE(convert_to_smart_object(s).ok());
    return s;
}

// The reference points into the session's document, so tests copy the record into their own
// SmartObject before they change it.
const SmartObject& smart_of(const EditSession& s) { return *s.document.layers[0].smart; }
const TileMap& pixels_of(const EditSession& s) { return *s.document.layers[0].tiles(); }

// Follows the whole path of a new filter: find the active smart object, build a changed copy of
// its record, then commit that copy as one undo step. The false asks for an added filter, so the
// index 0 after it does not replace anything.
Status add_filter(EditSession& s, const char* op, ParamMap params = {}) {
    auto target = active_smart_object(s);
    if (!target) return std::move(target).error();
    return commit_smart_object_change(s, target->first, set_smart_filter(s, target->second, op, params, false, 0), "Filter");
}

TEST(SetSmartFilter, TheFirstFilterTakesTheSelectionOrTheContentBoundsAsItsMask) {
    const SmartFilterOps ops;
    EditSession s = smart_session();
    s.foreground = Rgb{0.1f, 0.2f, 0.3f};
    SmartObject bare = smart_of(s);
    SmartObject first = set_smart_filter(s, bare, kInvert, {{"amount", 20.f}}, false, 0);
    ASSERT_EQ(first.filters.size(), 1u);
    EXPECT_EQ(first.filters[0].op, kInvert);
    EXPECT_EQ(first.filters[0].params, (ParamMap{{"amount", 20.f}}));
    EXPECT_EQ(first.filters[0].foreground, s.foreground);
    EXPECT_EQ(first.filters[0].mode, BlendMode::Normal);
    EXPECT_EQ(first.filters[0].opacity, 1.f);
    ASSERT_TRUE(first.filter_mask);
    // The canvas is 64 × 48 and the mask reaches 256 pixels beyond it on each side, so (-256,
    // -256) is the first covered pixel and (319, 303) is still inside, while x = -257 is not.
    EXPECT_EQ(first.filter_mask->read_value(-256, -256), 1.f);
    EXPECT_EQ(first.filter_mask->read_value(64 + 255, 48 + 255), 1.f);
    EXPECT_EQ(first.filter_mask->read_value(-257, 0), 0.f);
    // The record itself is untouched; later filters leave the mask alone.
    EXPECT_TRUE(smart_of(s).filters.empty());
    SmartObject second = set_smart_filter(s, first, kInvert, {}, false, 0);
    EXPECT_EQ(second.filters.size(), 2u);
    // Shared tiles show that the second filter kept the very mask of the first and did not build
    // an equal one.
    EXPECT_TRUE(second.filter_mask->shares_all_tiles_with(*first.filter_mask));

    s.document.selection = mask_from_rect({0, 0, 10, 10});
    SmartObject selected = set_smart_filter(s, bare, kInvert, {}, false, 0);
    // With a selection present, the mask is the selection itself, tile for tile, and the content
    // bounds play no part.
    EXPECT_TRUE(selected.filter_mask->shares_all_tiles_with(*s.document.selection));
}

TEST(SetSmartFilter, ReplacingKeepsModeOpacityColoursAndSwitch) {
    const SmartFilterOps ops;
    EditSession s = smart_session();
    SmartObject smart = set_smart_filter(s, smart_of(s), kInvert, {{"amount", 20.f}}, false, 0);
    smart.filters[0].mode = BlendMode::Screen;
    smart.filters[0].opacity = 0.25f;
    smart.filters[0].enabled = false;
    smart.filters[0].background = Rgb{0.5f, 0.5f, 0.5f};
    // A copy from before the replacement is the base of the expected filter. Only op and params
    // are changed in it, so the comparison covers all the other fields at once.
    const SmartFilter before = smart.filters[0];
    SmartObject replaced = set_smart_filter(s, smart, kFails, {{"z", 1.f}}, true, 0);
    ASSERT_EQ(replaced.filters.size(), 1u);
    SmartFilter expected = before;
    expected.op = kFails;
    expected.params = {{"z", 1.f}};
    EXPECT_EQ(replaced.filters[0], expected);
    // An index past the end adds.
    EXPECT_EQ(set_smart_filter(s, smart, kInvert, {}, true, 5).filters.size(), 2u);
}

TEST(SmartFilterRender, FiltersRunInOrderWithTheirBlendAndTheMask) {
    const SmartFilterOps ops;
    EditSession s = smart_session();
    // This has to be a copy: pixels_of() returns a reference into the session, and the filter
    // committed next changes what the layer shows.
    const TileMap unfiltered = pixels_of(s);
    ASSERT_TRUE(add_filter(s, kInvert).ok());
    EXPECT_NEAR(pixels_of(s).read_pixel(10, 8).r, 0.8f, 1e-6f);
    EXPECT_EQ(pixels_of(s).read_pixel(10, 8).a, 1.f);

    // Half strength, a failing filter skipped, a switched-off one ignored.
    SmartObject smart = smart_of(s);
    // From here on the record is edited as a local copy and rendered directly, so the session and
    // its undo list stay as they are.
    smart.filters[0].opacity = 0.5f;
    smart = set_smart_filter(s, smart, kFails, {}, false, 0);
    smart = set_smart_filter(s, smart, kInvert, {}, false, 0);
    // If this third filter ran, it would invert the half-blended red of about 0.501 to 0.499,
    // which the tolerance of 1e-6 tells apart.
    smart.filters[2].enabled = false;
    const Rect canvas_rect{0, 0, 64, 48};
    // Opacity goes in 1/255 steps: 0.5 blends at 128/255.
    EXPECT_NEAR(render_smart_object_filtered(smart, canvas_rect).read_pixel(10, 8).r, 0.2f + 0.6f * 128.f / 255.f, 1e-6f);

    // Every filter off: the mask is not applied either.
    smart.filters[0].enabled = false;
    // A mask without tiles reads 0 everywhere, so it is present but lets no filter effect through.
    smart.filter_mask = MaskTiles{};
    EXPECT_TRUE(testing::same_pixels(render_smart_object_filtered(smart, canvas_rect), unfiltered));
    // A mask of zero shows the unfiltered content; switched off, the filtered one.
    smart.filters[0].enabled = true;
    smart.filters[0].opacity = 1.f;
    // The pixels equal the unfiltered ones for another reason than above: the filter now runs at
    // full opacity, and the mask hides its result.
    EXPECT_TRUE(testing::same_pixels(render_smart_object_filtered(smart, canvas_rect), unfiltered));
    smart.filter_mask_enabled = false;
    EXPECT_NEAR(render_smart_object_filtered(smart, canvas_rect).read_pixel(10, 8).r, 0.8f, 1e-6f);
}

TEST(SmartFilterRender, IsTheSameOnOneThreadAndOnAll) {
    const SmartFilterOps ops;
    EditSession s = smart_session();
    SmartObject smart = set_smart_filter(s, smart_of(s), kInvert, {}, false, 0);
    smart.filters[0].opacity = 0.3f;
    smart.filters[0].mode = BlendMode::Multiply;
    // The mask ends at x = 15 and the layer covers x 8 to 27, so the comparison includes pixels on
    // both sides of the mask's edge.
    smart.filter_mask = mask_from_rect({0, 0, 15, 48});
    const Rect canvas_rect{0, 0, 64, 48};
    const TileMap all = render_smart_object_filtered(smart, canvas_rect);
    TileMap one;
    {
        // The one-thread setting lasts just for this block; the first render above ran with the
        // pool at its usual size.
        const ScopedPoolSize single(1);
        one = render_smart_object_filtered(smart, canvas_rect);
    }
    EXPECT_TRUE(testing::same_pixels(all, one));
}

TEST(SmartContentBoundsMask, CoversTheCanvasAndTheContentTilesGrownByATile) {
    // The contents have no layers, so the canvas rectangle alone decides what the mask covers.
    SmartObject empty;
    empty.document = canvas(10, 10);
    const MaskTiles mask = smart_content_bounds_mask({0, 0, 100, 50}, empty);
    // The 100 × 50 canvas grown by 256 ends at x = 100 + 255 = 355 and y = 50 + 255 = 305. The
    // other points lie one pixel outside each of the four sides.
    for (const auto& [x, y, v] : std::vector<std::tuple<int, int, float>>{
             {-256, -256, 1.f}, {355, 305, 1.f}, {-257, 0, 0.f}, {0, -257, 0.f}, {356, 0, 0.f}, {0, 306, 0.f}})
        EXPECT_EQ(mask.read_value(x, y), v) << x << ", " << y;
}

TEST(SmartFilterCommands, MovingDuplicatingAndSwitching) {
    const SmartFilterOps ops;
    EditSession s = smart_session();
    ASSERT_TRUE(add_filter(s, kInvert, {{"amount", 1.f}}).ok());
    ASSERT_TRUE(add_filter(s, kFails).ok());
    // The count is taken after both filters are in, so it serves as the base for the check that a
    // move onto itself records nothing.
    const size_t steps = undo_names(s).size();
    // Onto itself: nothing recorded.
    EXPECT_TRUE(duplicate_or_move_smart_filter(s, 0, 0, false).ok());
    EXPECT_EQ(undo_names(s).size(), steps);
    // Past the end goes last.
    ASSERT_TRUE(duplicate_or_move_smart_filter(s, 0, 99, false).ok());
    // The list was invert, fails. Moving the first past the end gives fails, invert, so the
    // inverting filter is now at index 1.
    EXPECT_EQ(smart_of(s).filters[1].op, kInvert);
    EXPECT_EQ(undo_names(s).back(), "Move Smart Filter");
    ASSERT_TRUE(duplicate_or_move_smart_filter(s, 1, 0, true).ok());
    ASSERT_EQ(smart_of(s).filters.size(), 3u);
    // Copying index 1 to index 0 gives invert, fails, invert: the copy goes in front and its
    // source stays.
    EXPECT_EQ(smart_of(s).filters[0].op, kInvert);
    EXPECT_EQ(undo_names(s).back(), "Duplicate Smart Filter");
    // Unlike a target, a source index must exist: with three filters, 3 is the first that is
    // refused.
    EXPECT_EQ(duplicate_or_move_smart_filter(s, 3, 0, true).error().text(), "no such smart filter");

    // A single plus sign still reads as a number, so this switches filter 0. Two plus signs, in
    // the list further down, do not.
    ASSERT_TRUE(run_smart_filter_command(s, "toggle.+0").ok());
    EXPECT_FALSE(smart_of(s).filters[0].enabled);
    EXPECT_EQ(undo_names(s).back(), "Toggle Smart Filter");
    ASSERT_TRUE(run_smart_filter_command(s, "delete.2").ok());
    EXPECT_EQ(smart_of(s).filters.size(), 2u);
    EXPECT_EQ(undo_names(s).back(), "Delete Smart Filter");
    ASSERT_TRUE(run_smart_filter_command(s, "move.0.1").ok());
    // After the deletion two filters are left, so index 2 reads well but is out of range, and that
    // is an error. Ids that cannot be read are treated differently below.
    EXPECT_EQ(run_smart_filter_command(s, "toggle.2").error().text(), "no such smart filter");
    // Ids whose numbers do not read do nothing, without an error.
    const SmartObject before = smart_of(s);
    const size_t recorded = undo_names(s).size();
    // Among these are a missing number, a trailing letter, a negative index and a move or copy
    // with one of its two numbers absent. Each returns success, so the checks look at the undo
    // list and the filters to see that nothing happened.
    for (const char* id : {"toggle.x", "toggle.", "toggle", "delete.-1", "edit.1x", "blending.", "copy.1.", "move.x.0",
                           "copy.1", "move..", "toggle.++1"}) {
        EXPECT_TRUE(run_smart_filter_command(s, id).ok()) << id;
        EXPECT_EQ(undo_names(s).size(), recorded) << id;
        EXPECT_EQ(smart_of(s).filters.size(), before.filters.size()) << id;
        EXPECT_EQ(smart_of(s).filters[0].enabled, before.filters[0].enabled) << id;
    }
}

TEST(SmartFilterCommands, EditingAndBlendingParametersSetThePendingEdit) {
    const SmartFilterOps ops;
    EditSession s = smart_session();
    ASSERT_TRUE(add_filter(s, kInvert, {{"amount", 7.f}}).ok());
    // Besides returning the operation's id and parameters, this call leaves a pending edit in the
    // session, which is what the next checks read.
    auto edit = smart_filter_at(s, 0);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->first, kInvert);
    EXPECT_EQ(edit->second, (ParamMap{{"amount", 7.f}}));
    ASSERT_TRUE(pending_smart_filter_edit(s));
    EXPECT_EQ(pending_smart_filter_edit(s)->op, kInvert);

    SmartObject smart = smart_of(s);
    // Opacity comes back as a whole percentage, so 0.555 becomes 55.5 and rounds to 56. The mode
    // comes back as a number, where PassThrough gives 0, the same as Normal.
    for (const auto& [mode, opacity, want_mode, want_opacity] :
         std::vector<std::tuple<BlendMode, float, float, float>>{{BlendMode::Normal, 0.555f, 0.f, 56.f},
                                                                 {BlendMode::PassThrough, 1.f, 0.f, 100.f},
                                                                 {BlendMode::Dissolve, 0.f, 1.f, 0.f},
                                                                 {BlendMode::Luminosity, 0.5f, 26.f, 50.f}}) {
        smart.filters[0].mode = mode;
        smart.filters[0].opacity = opacity;
        // The parameters are read from the session and not from the local copy, so each case has
        // to be committed first.
        ASSERT_TRUE(commit_smart_object_change(s, s.document.layers[0].id, smart, "Set").ok());
        auto blending = smart_filter_blending_params(s, 0);
        ASSERT_TRUE(blending);
        EXPECT_EQ(*blending, (ParamMap{{"mode", want_mode}, {"opacity", want_opacity}})) << int(mode);
    }
    // Asking for the blending parameters replaced the pending edit that smart_filter_at() had set.
    EXPECT_EQ(pending_smart_filter_edit(s)->op, "layer.smart_filter.blending");
    const size_t steps = undo_names(s).size();
    EXPECT_EQ(smart_filter_at(s, 1).error().text(), "no such smart filter");
    EXPECT_EQ(undo_names(s).size(), steps);
}

TEST(SmartFilterCommands, ClearSwitchAndTheFilterMaskCommands) {
    const SmartFilterOps ops;
    EditSession s = smart_session();
    // Switching works on an empty list and records each time.
    ASSERT_TRUE(toggle_smart_filters(s).ok());
    ASSERT_TRUE(toggle_smart_filters(s).ok());
    // The whole list is compared, so the conversion and each of the two switches must have
    // recorded exactly one step.
    EXPECT_EQ(undo_names(s), (Names{"Convert to Smart Object", "Disable Smart Filters", "Enable Smart Filters"}));
    EXPECT_EQ(clear_smart_filters(s).error().text(), "no smart filters");
    EXPECT_EQ(delete_filter_mask(s).error().text(), "no filter mask");
    EXPECT_EQ(toggle_filter_mask(s).error().text(), "no filter mask");

    ASSERT_TRUE(add_filter(s, kInvert).ok());
    ASSERT_TRUE(toggle_filter_mask(s).ok());
    // Switching the mask off only clears a flag. The mask itself stays and can be switched on
    // again, unlike after the deletion below.
    EXPECT_FALSE(smart_of(s).filter_mask_enabled);
    ASSERT_TRUE(toggle_filter_mask(s).ok());
    EXPECT_EQ(undo_names(s).back(), "Enable Filter Mask");
    ASSERT_TRUE(delete_filter_mask(s).ok());
    EXPECT_FALSE(smart_of(s).filter_mask);
    EXPECT_EQ(undo_names(s).back(), "Delete Filter Mask");
    // Deleting the mask left the filter in the list, so there is still one to clear, and undoing
    // this step brings that one back.
    ASSERT_TRUE(clear_smart_filters(s).ok());
    EXPECT_TRUE(smart_of(s).filters.empty());
    EXPECT_EQ(undo_names(s).back(), "Clear Smart Filters");
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(smart_of(s).filters.size(), 1u);

    // Not a smart object.
    Document doc = canvas(8, 8);
    doc.layers.push_back(solid_layer(doc, "Plain", kColour, {0, 0, 8, 8}));
    EditSession plain(std::move(doc));
    EXPECT_EQ(toggle_smart_filters(plain).error().text(), "the layer is not a smart object");
}

// The follow-up installed for the test's length, as start-up installs it.
struct FollowUpInstalled {
    FollowUpInstalled() : saved(core_services()) {
        // Starting from the saved services keeps all the others as they were; only the follow-up
        // is replaced.
        CoreServices services = saved;
        services.smart_object_follow_up = SmartObjectFollowUp{follow_filter_masks, refresh_filter_mask_views};
        set_core_services(std::move(services));
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // later tests get the former services back.
    ~FollowUpInstalled() { set_core_services(saved); }
    CoreServices saved;
};

TEST(SmartObjectPlacement, AWholePixelQuadShiftsAnyOtherWarps) {
    int warps = 0;
    const CoreServices saved = core_services();
    CoreServices services = saved;
    // The replacement only counts its calls and returns the tiles unchanged, so the test learns
    // which path was taken and not how a warp looks. It refers to the local counter, so the saved
    // services go back before the test ends.
    services.layers.warp_tiles_by_quad = [&](const TileMap& map, const Rect&, const Quad&) {
        ++warps;
        return map;
    };
    set_core_services(std::move(services));
    SmartObject smart;
    smart.document = canvas(4, 3);
    smart.document.layers.push_back(solid_layer(smart.document, "Inside", kColour, {0, 0, 4, 3}));
    // The corners span 4 × 3, the size of the contents, at whole coordinates, so the tiles can
    // simply be shifted by (10, 20).
    smart.quad = Quad{Point2f{10.f, 20.f}, Point2f{14.f, 20.f}, Point2f{14.f, 23.f}, Point2f{10.f, 23.f}};
    const TileMap shifted = render_smart_object(smart, {0, 0, 64, 48});
    EXPECT_EQ(warps, 0);
    EXPECT_EQ(shifted.alpha_bounds(), (Rect{10, 20, 4, 3}));
    // The size is still the same, but half a pixel of shift can no longer be done by moving whole
    // pixels, so the warp must be called once.
    for (Point2f& p : smart.quad) p.x += 0.5f;
    (void)render_smart_object(smart, {0, 0, 64, 48});
    EXPECT_EQ(warps, 1);
    set_core_services(saved);
}

TEST(SmartWithTransformedQuad, CarriesTheQuadThroughTheRectanglesProjectiveMap) {
    SmartObject smart;
    smart.document = canvas(4, 4);
    smart.quad = Quad{Point2f{2.f, 2.f}, Point2f{6.f, 2.f}, Point2f{6.f, 6.f}, Point2f{2.f, 6.f}};
    // (0, 0, 10, 10) onto the square twice its size at (5, 5).
    const Quad target{Point2f{5.f, 5.f}, Point2f{25.f, 5.f}, Point2f{25.f, 25.f}, Point2f{5.f, 25.f}};
    const SmartObject moved = smart_with_transformed_quad(smart, {0, 0, 10, 10}, target);
    // The map takes x to 5 + 2x, and y likewise. The quad's corners at 2 and 6 therefore go to 9
    // and 17.
    const Quad want{Point2f{9.f, 9.f}, Point2f{17.f, 9.f}, Point2f{17.f, 17.f}, Point2f{9.f, 17.f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(moved.quad[i].x, want[i].x, 1e-4f) << i;
        EXPECT_NEAR(moved.quad[i].y, want[i].y, 1e-4f) << i;
    }
    // Collapsed corners have no map: the quad stays.
    const Quad point{Point2f{1.f, 1.f}, Point2f{1.f, 1.f}, Point2f{1.f, 1.f}, Point2f{1.f, 1.f}};
    EXPECT_EQ(smart_with_transformed_quad(smart, {0, 0, 10, 10}, point).quad, smart.quad);
}

TEST(FilterMask, EditingShowsItOnOneReusedSideLayer) {
    const SmartFilterOps ops;
    const FollowUpInstalled installed;
    EditSession s = smart_session();
    const LayerId owner = s.document.layers[0].id;
    EXPECT_EQ(edit_filter_mask(s, owner).error().text(), "no smart filters");
    // An id that no layer has gives the same error as an ordinary layer, not one of its own.
    EXPECT_EQ(edit_filter_mask(s, LayerId{99}).error().text(), "the layer is not a smart object");
    // The selection is set before the filter is added, since the first filter takes it as its
    // mask. That makes x 0 to 15 white and the rest black in the checks below.
    s.document.selection = mask_from_rect({0, 0, 16, 48});
    ASSERT_TRUE(add_filter(s, kInvert).ok());
    Result<LayerId> side = edit_filter_mask(s, owner);
    ASSERT_TRUE(side) << side.error().text();
    EXPECT_EQ(s.active_layer, *side);
    // The renderings a stroke re-blends are ready.
    ASSERT_TRUE(s.smart_render_cache);
    EXPECT_EQ(s.smart_render_cache->layer, owner);
    ASSERT_EQ(s.document.side_layers.size(), 1u);
    const Layer& layer = s.document.side_layers[0].layer;
    EXPECT_EQ(layer.props.name, "Filter Mask");
    // The side layer is the active one but stays hidden, so the mask can be painted on without
    // showing in the picture.
    EXPECT_FALSE(layer.props.visible);
    EXPECT_EQ(layer.tiles()->read_pixel(3, 3), (Rgba{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(layer.tiles()->read_pixel(20, 3), (Rgba{0.f, 0.f, 0.f, 1.f}));
    // A second call has to find the existing side layer and return its id; the count of one below
    // confirms that no other was made.
    EXPECT_EQ(*edit_filter_mask(s, owner), *side);
    EXPECT_EQ(s.document.side_layers.size(), 1u);
    // The target-mask form of the panel reaches it from the side layer itself.
    ASSERT_TRUE(run_smart_filter_command(s, "target_mask").ok());
    EXPECT_EQ(s.active_layer, *side);
}

TEST(FilterMask, PaintingTheSideLayerMakesExecuteOneCompoundNamedLikeTheStep) {
    const SmartFilterOps ops;
    const FollowUpInstalled installed;
    EditSession s = smart_session();
    const LayerId owner = s.document.layers[0].id;
    ASSERT_TRUE(add_filter(s, kInvert).ok());
    const LayerId side = *edit_filter_mask(s, owner);
    // Counted after the side layer is opened, so the sums below cover just the selection step and
    // the painting.
    const size_t steps = undo_names(s).size();

    // An unrelated step leaves the mask and the side layer alone.
    const TileMap shown = *s.document.side_layers[0].layer.tiles();
    ASSERT_TRUE(s.set_selection(mask_from_rect({0, 0, 4, 4})).ok());
    EXPECT_TRUE(s.document.side_layers[0].layer.tiles()->shares_all_tiles_with(shown));
    EXPECT_EQ(undo_names(s).size(), steps + 1);

    // Painting black over the left half: there the unfiltered colour shows again.
    TileMap painted = *s.document.side_layers[0].layer.tiles();
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 16; ++x) painted.write_pixel(x, y, Rgba{0.f, 0.f, 0.f, 1.f});
    // This step names only the side layer. The owner's new mask and pixels come from the follow-up
    // during execute(), and everything is recorded under the brush step's own name.
    ASSERT_TRUE(s.execute(std::make_unique<ReplaceLayerTiles>(side, std::move(painted), "Brush Tool")).ok());
    EXPECT_EQ(undo_names(s).back(), "Brush Tool");
    EXPECT_EQ(undo_names(s).size(), steps + 2);
    // The picture covers x 8 to 27 and black was painted up to x = 15. So x = 10 shows the
    // original red of 0.2, while x = 20 keeps the inverted 0.8.
    EXPECT_NEAR(pixels_of(s).read_pixel(10, 8).r, kColour.r, 1e-6f);
    EXPECT_NEAR(pixels_of(s).read_pixel(20, 8).r, 0.8f, 1e-6f);
    ASSERT_TRUE(smart_of(s).filter_mask);
    EXPECT_EQ(smart_of(s).filter_mask->read_value(10, 8), 0.f);
    // The result is the full render of the new record.
    EXPECT_TRUE(testing::same_pixels(pixels_of(s), render_smart_object_filtered(smart_of(s), {0, 0, 64, 48})));
    // One undo takes back both the painting and the owner's change.
    ASSERT_TRUE(s.undo().ok());
    EXPECT_NEAR(pixels_of(s).read_pixel(10, 8).r, 0.8f, 1e-6f);
    EXPECT_EQ(s.document.side_layers[0].layer.tiles()->read_pixel(10, 8), (Rgba{1.f, 1.f, 1.f, 1.f}));
}

}  // namespace
}  // namespace orvane
