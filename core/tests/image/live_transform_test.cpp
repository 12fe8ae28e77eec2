/*
 * Exercises transforms of the active layer and the layers linked to it: live previews that begin,
 * update and then commit or cancel, numeric and box-entry forms, repeating the last transform, and
 * the quad a smart object carries. Begin takes snapshots and keeps them in the session's tool
 * state; updates draw from those snapshots, and a commit, a cancel or a failure removes the state.
 * The tests therefore look at the pixels, the undo list and the remaining tool states. Quads list
 * their corners clockwise from the top left.
 */
#include "image/live_transform.h"

#include <gtest/gtest.h>

#include <memory>

#include "canvas_document_fixture.h"
#include "image/canvas_rotation.h"
#include "image/smart_object_quad.h"
#include "model/core_services.h"
#include "model/smart_object.h"

namespace orvane {
namespace {

using testing::canvas_document;
using testing::map_of;
using testing::same_pixels;
using testing::tiles_of;
using testing::undo_names;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};

// Every pixel is opaque, so alpha_bounds() of the result is exactly the given rectangle, which the
// position checks rely on. Blue repeats every 5 columns, so a sideways shift by another amount
// also shows in the pixel values.
TileMap block(int32_t x0, int32_t y0, int32_t w, int32_t h) {
    TileMap m;
    for (int32_t y = y0; y < y0 + h; ++y)
        for (int32_t x = x0; x < x0 + w; ++x) m.write_pixel(x, y, Rgba{0.2f, 0.6f, float(x % 5) / 5.f, 1.f});
    return m;
}

// The id is read from the session's own document, since doc has been moved from by then. An index
// past the last layer throws from at().
EditSession session_with_active(Document doc, size_t root_index) {
    EditSession session(std::move(doc));
    session.active_layer = session.document.layers.at(root_index).id;
    return session;
}

// Shifts all four corners equally, so the map from the box to the result is a pure translation:
// Rect{10, 10, 20, 10} moved by (5, 0) has its sides at x 15 and 35.
QuadPoints moved_quad(const Rect& box, float dx, float dy) {
    QuadPoints q = box_corners(box);
    for (MeshPoint& p : q) {
        p.x += dx;
        p.y += dy;
    }
    return q;
}

Layer& layer_at(EditSession& session, size_t i) { return session.document.layers.at(i); }

// Besides a cancelled run this covers calls made outside one: both kinds of update report an error
// there, while a commit returns ok and records nothing.
TEST(LiveTransform, UpdatesShowThePreviewFromTheSnapshotsAndCancelPutsThemBack) {
    const TileMap pixels = block(10, 10, 20, 10);
    EditSession session = session_with_active(canvas_document(100, 100, {pixels}), 0);
    EXPECT_EQ(update_live_transform(session, moved_quad(Rect{0, 0, 1, 1}, 0, 0)).error(),
              CoreError::message("no transform in progress"));
    const Result<Rect> box = begin_live_transform(session);
    ASSERT_TRUE(box.ok());
    EXPECT_EQ(*box, (Rect{10, 10, 20, 10}));
    // The expected left edges are 15, 27 and 40. Previews built on each other would reach 32 on
    // the second pass and 62 on the third.
    for (float dx : {5.f, 17.f, 30.f}) {
        ASSERT_TRUE(update_live_transform(session, moved_quad(*box, dx, 0)).ok());
        // Each update starts from the snapshot, not from the previous preview.
        EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), (Rect{10 + int32_t(dx), 10, 20, 10})) << dx;
    }
    cancel_live_transform(session);
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), pixels));
    EXPECT_EQ(tiles_of(session, 0).shared_tile(0, 0), pixels.shared_tile(0, 0));
    EXPECT_EQ(session.history.undo_count(), 0u);
    EXPECT_EQ(update_live_warp(session, WarpMesh::identity(*box)).error(),
              CoreError::message("no transform in progress"));
    EXPECT_TRUE(commit_live_transform(session, moved_quad(*box, 1, 1)).ok());  // nothing running: nothing done
    EXPECT_EQ(session.history.undo_count(), 0u);
}

TEST(LiveTransform, CommitRecordsOneFreeTransformEvenForTheUntouchedQuad) {
    const TileMap pixels = block(10, 10, 20, 10);
    EditSession session = session_with_active(canvas_document(100, 100, {pixels}), 0);
    const Result<Rect> box = begin_live_transform(session);
    ASSERT_TRUE(box.ok());
    // The preview goes 40 pixels right but the commit passes the original corners. The bounds must
    // end at x 10, not 50, because commit applies its own quad to the snapshot and ignores the
    // last preview.
    ASSERT_TRUE(update_live_transform(session, moved_quad(*box, 40, 0)).ok());
    ASSERT_TRUE(commit_live_transform(session, box_corners(*box)).ok());
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Free Transform"}));
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), (Rect{10, 10, 20, 10}));
    EXPECT_FALSE(session.find_tool_state<TransformInProgress>());
    // Undo returns to the pixels from before begin, not to the preview that was on the layer when
    // commit ran.
    ASSERT_TRUE(session.undo().ok());
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), pixels));
}

// The text sits beside the pixels in the layer. Commit clears it in the same step that changes the
// pixels, so a single undo brings it back.
TEST(LiveTransform, ATypeLayerBecomesPixelsAndUndoGivesTheTextBack) {
    Document doc = canvas_document(100, 100, {block(20, 20, 10, 10)});
    TextMeta text;
    text.text = "Hi";
    doc.layers[0].text = text;
    EditSession session = session_with_active(std::move(doc), 0);
    const Result<Rect> box = begin_live_transform(session);
    ASSERT_TRUE(box.ok());
    QuadPoints quad = box_corners(*box);
    quad[1].x += 10.f;  // the top-right corner pulled out: a distort
    // Corners 1 and 2 are both on the right, so the quad grows from 10 to 20 pixels wide while its
    // left side stays. The width check asks for 19 to leave room for an edge softened by
    // resampling.
    quad[2].x += 10.f;
    ASSERT_TRUE(commit_live_transform(session, quad).ok());
    EXPECT_FALSE(layer_at(session, 0).text);
    EXPECT_GE(tiles_of(session, 0).alpha_bounds()->width, 19);
    ASSERT_TRUE(session.undo().ok());
    ASSERT_TRUE(layer_at(session, 0).text);
    EXPECT_EQ(layer_at(session, 0).text->text, "Hi");
}

TEST(LiveWarp, CommitRecordsOneWarpAndASmartObjectBecomesPixels) {
    Document doc = canvas_document(100, 100, {block(10, 10, 30, 30), block(60, 60, 9, 9)});
    doc.layers[1].smart = std::make_unique<SmartObject>();
    EditSession session = session_with_active(std::move(doc), 1);
    const Result<Rect> box = begin_live_transform(session);
    ASSERT_TRUE(box.ok());
    WarpMesh mesh = WarpMesh::identity(*box);
    // All mesh points move by the same 20 pixels, so the warp acts as a translation and the left
    // edge goes from 60 to 80, in the preview and again after the commit.
    for (MeshPoint& p : mesh.points) p.x += 20.f;
    ASSERT_TRUE(update_live_warp(session, mesh).ok());
    EXPECT_EQ(tiles_of(session, 1).alpha_bounds()->x, 80);
    ASSERT_TRUE(commit_live_warp(session, mesh).ok());
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Warp"}));
    EXPECT_FALSE(layer_at(session, 1).smart);
    EXPECT_EQ(tiles_of(session, 1).alpha_bounds()->x, 80);
    // A warp is not remembered as a quad transform, so it leaves no LastDistort behind for
    // transform_again.
    EXPECT_FALSE(session.find_tool_state<LastDistort>());
    ASSERT_TRUE(session.undo().ok());
    EXPECT_TRUE(layer_at(session, 1).smart);
}

// The untouched mesh passes the pixels through byte for byte.
TEST(LiveWarp, TheUntouchedMeshChangesNoByte) {
    const TileMap pixels = block(10, 10, 30, 30);
    EditSession session = session_with_active(canvas_document(100, 100, {pixels}), 0);
    const Result<Rect> box = begin_live_transform(session);
    ASSERT_TRUE(box.ok());
    ASSERT_TRUE(commit_live_warp(session, WarpMesh::identity(*box)).ok());
    // A commit counts as an edit even with the identity mesh: one step is recorded though no pixel
    // differs.
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Warp"}));
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), pixels));
}

// A target that disappears mid-transform ends it: the other layers get their snapshots
// back before the error is returned.
TEST(LiveTransform, ALostTargetPutsEveryOtherSnapshotBack) {
    const TileMap first = block(10, 10, 10, 10), second = block(50, 50, 10, 10);
    Document doc = canvas_document(100, 100, {first, second});
    // The same link number on both layers makes the second a target along with the active one,
    // hence the two snapshots asserted below.
    doc.layers[0].props.link = 1;
    doc.layers[1].props.link = 1;
    EditSession session = session_with_active(std::move(doc), 0);
    const Result<Rect> box = begin_live_transform(session);
    ASSERT_TRUE(box.ok());
    ASSERT_EQ(session.find_tool_state<TransformInProgress>()->snapshots.snapshots.size(), 2u);
    ASSERT_TRUE(update_live_transform(session, moved_quad(*box, 5, 5)).ok());
    // Removing the layer directly, outside the history, leaves a snapshot without its layer. The
    // next update must fail, take the (5, 5) preview off the first layer and drop the running
    // state.
    session.document.layers.pop_back();
    EXPECT_FALSE(update_live_transform(session, moved_quad(*box, 9, 9)).ok());
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), first));
    EXPECT_FALSE(session.find_tool_state<TransformInProgress>());

    // The warp commit fails the same way and records nothing.
    Document again = canvas_document(100, 100, {first, second});
    again.layers[0].props.link = 1;
    again.layers[1].props.link = 1;
    EditSession warp = session_with_active(std::move(again), 0);
    ASSERT_TRUE(begin_live_transform(warp).ok());
    // The box from the first session still fits, because this document has the same two blocks and
    // the same links.
    WarpMesh mesh = WarpMesh::identity(*box);
    for (MeshPoint& p : mesh.points) p.y += 3.f;
    ASSERT_TRUE(update_live_warp(warp, mesh).ok());
    warp.document.layers.pop_back();
    EXPECT_FALSE(commit_live_warp(warp, mesh).ok());
    EXPECT_TRUE(same_pixels(tiles_of(warp, 0), first));
    EXPECT_EQ(warp.history.undo_count(), 0u);
}

// A running transform is cancelled before the new targets are judged, so even a refused begin
// leaves no preview behind.
TEST(LiveTransform, BeginRefusesEmptyAndLockedTargetsAndCancelsARunningOne) {
    const TileMap pixels = block(10, 10, 5, 5);
    EditSession session = session_with_active(canvas_document(64, 64, {pixels, TileMap{}}), 0);
    const Result<Rect> box = begin_live_transform(session);
    ASSERT_TRUE(box.ok());
    ASSERT_TRUE(update_live_transform(session, moved_quad(*box, 20, 0)).ok());
    // Changing the active layer does not end the run. The snapshots stay tied to the layers they
    // were taken from, so layer 0 gets its pixels back although layer 1 is active now.
    session.active_layer = layer_at(session, 1).id;
    EXPECT_EQ(begin_live_transform(session).error(), CoreError::message("layer is empty"));
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), pixels));  // the running one was put back
    EXPECT_FALSE(session.find_tool_state<TransformInProgress>());
    session.active_layer = layer_at(session, 0).id;
    layer_at(session, 0).props.locked = true;
    EXPECT_EQ(begin_live_transform(session).error(), CoreError::message("layer 'Layer 1' is locked"));
}

// Content too far apart for one dense buffer cannot be resampled: the error is returned,
// nothing is recorded and the layer keeps its pixels.
TEST(LiveTransform, ContentPastTheDenseBufferLimitIsRefusedAndRecordsNothing) {
    // Two single pixels at opposite corners give bounds of 70001 by 70001, about 4.9 billion
    // pixels in a dense buffer.
    const TileMap far_apart = map_of({{0, 0, kRed}, {70000, 70000, kRed}});
    const CoreError too_large = CoreError::message("the area is too large to process");
    EditSession session = session_with_active(canvas_document(100, 100, {far_apart}), 0);
    // A scale and a rotation both need resampling, so both are refused, and a refused transform
    // must not be remembered either.
    EXPECT_EQ(free_transform_numeric(session, 2.f, 2.f, 0.f, 0.f, 0.f).error(), too_large);
    EXPECT_EQ(free_transform_numeric(session, 1.f, 1.f, 30.f, 0.f, 0.f).error(), too_large);
    EXPECT_FALSE(session.find_tool_state<LastFreeTransform>());
    const Result<Rect> box = begin_live_transform(session);
    ASSERT_TRUE(box.ok());
    QuadPoints quad = box_corners(*box);
    // Only the bottom-right corner moves, which makes this a distort that has to be resampled,
    // unlike a whole-pixel shift.
    quad[2].x += 100.f;
    EXPECT_EQ(update_live_transform(session, quad).error(), too_large);
    EXPECT_FALSE(session.find_tool_state<TransformInProgress>());
    // The failed update ended the run, so the commit needs a fresh begin. Without it, commit would
    // return ok for having nothing to do.
    ASSERT_TRUE(begin_live_transform(session).ok());
    EXPECT_EQ(commit_live_transform(session, quad).error(), too_large);
    EXPECT_EQ(session.history.undo_count(), 0u);
    EXPECT_FALSE(session.find_tool_state<LastDistort>());
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), far_apart));
    // A whole-pixel move needs no buffer.
    EXPECT_TRUE(nudge_active_layers(session, 1, 0).ok());
}

TEST(PropertiesTransform, TheFirstTargetsBoundsLandOnTheEnteredBox) {
    EditSession session = session_with_active(canvas_document(200, 200, {block(10, 20, 30, 40)}), 0);
    EXPECT_EQ(target_content_bounds(session), (Rect{10, 20, 30, 40}));
    ASSERT_TRUE(free_transform_from_properties(session, 50, 60, 30, 40).ok());  // a pure move
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), (Rect{50, 60, 30, 40}));
    // The entered 60 by 80 over the current 30 by 40 gives a scale of 2. The checks allow a pixel
    // or two because resampling can soften the edges.
    ASSERT_TRUE(free_transform_from_properties(session, 50, 60, 60, 80).ok());  // doubled
    const std::optional<Rect> doubled = tiles_of(session, 0).alpha_bounds();
    ASSERT_TRUE(doubled);
    EXPECT_NEAR(doubled->x, 50, 1);
    EXPECT_NEAR(doubled->width, 60, 2);
    EXPECT_NEAR(doubled->height, 80, 2);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Free Transform", "Free Transform"}));
    // A width of 0 counts as one pixel.
    ASSERT_TRUE(free_transform_from_properties(session, 100, 60, 0, 80).ok());
    const std::optional<Rect> thin = tiles_of(session, 0).alpha_bounds();
    ASSERT_TRUE(thin);
    // The target is one pixel wide, but resampling can spread a thin column over its neighbours,
    // so up to 3 are accepted.
    EXPECT_LE(thin->width, 3);

    EditSession empty = session_with_active(canvas_document(10, 10, {TileMap{}}), 0);
    EXPECT_FALSE(target_content_bounds(empty));
    EXPECT_EQ(free_transform_from_properties(empty, 0, 0, 5, 5).error(), CoreError::message("layer is empty"));
}

// The first target with content answers, not the union of all targets.
TEST(PropertiesTransform, TargetContentBoundsSkipsEmptyTargets) {
    // The active layer is empty, so the next linked one answers. A union of the targets would be
    // Rect{40, 40, 35, 35}.
    Document doc = canvas_document(100, 100, {TileMap{}, block(40, 40, 5, 5), block(70, 70, 5, 5)});
    for (Layer& layer : doc.layers) layer.props.link = 1;
    EditSession session = session_with_active(std::move(doc), 0);
    EXPECT_EQ(target_content_bounds(session), (Rect{40, 40, 5, 5}));
}

// What is remembered is the map from the starting box to the final quad, not the place reached.
// The second block therefore moves by (7, 3) from (100, 100) to (107, 103) instead of landing
// where the first one went.
TEST(TransformAgain, RepeatsTheLastLiveTransformsMapOnTheNewTargets) {
    EditSession session =
        session_with_active(canvas_document(200, 200, {block(10, 10, 10, 10), block(100, 100, 20, 20)}), 0);
    const Result<Rect> box = begin_live_transform(session);
    ASSERT_TRUE(box.ok());
    ASSERT_TRUE(commit_live_transform(session, moved_quad(*box, 7, 3)).ok());
    ASSERT_TRUE(session.find_tool_state<LastDistort>());
    session.active_layer = layer_at(session, 1).id;
    ASSERT_TRUE(transform_again(session).ok());
    EXPECT_EQ(tiles_of(session, 1).alpha_bounds(), (Rect{107, 103, 20, 20}));
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Free Transform", "Free Transform"}));
    EXPECT_TRUE(has_remembered_transform(session));
    // A numeric free transform replaces the remembered quad transform, and a flip that.
    ASSERT_TRUE(free_transform_numeric(session, 1.f, 1.f, 0.f, 2.f, 0.f).ok());
    EXPECT_FALSE(session.find_tool_state<LastDistort>());
    ASSERT_TRUE(begin_live_transform(session).ok());
    // No update has run since begin, so the layer still shows its original pixels and its bounds
    // can serve as the starting box.
    ASSERT_TRUE(commit_live_transform(session, moved_quad(*tiles_of(session, 1).alpha_bounds(), 1, 0)).ok());
    // The two remembered forms replace each other, so an older numeric transform cannot win over
    // the newer quad.
    EXPECT_FALSE(session.find_tool_state<LastFreeTransform>());
    ASSERT_TRUE(flip_rotate_layers(session, 0, "Flip Horizontal").ok());
    EXPECT_FALSE(session.find_tool_state<LastDistort>());
}

// A quad with all four corners at (5, 5) has no area, so no usable map can be solved from it.
// transform_again then answers as if nothing were remembered and records no step.
TEST(TransformAgain, AnUnsolvableRememberedQuadIsNoPreviousTransform) {
    EditSession session = session_with_active(canvas_document(50, 50, {block(10, 10, 5, 5)}), 0);
    const MeshPoint p{5.f, 5.f};
    session.tool_state<LastDistort>() = LastDistort{box_corners(Rect{0, 0, 5, 5}), QuadPoints{p, p, p, p}};
    EXPECT_EQ(transform_again(session).error(), CoreError::message("no previous transform"));
    EXPECT_EQ(session.history.undo_count(), 0u);
}

// The corners run clockwise from the top left; the quarter-turn check below depends on that order.
SmartObject square_smart(float x0, float y0, float size) {
    SmartObject smart;
    smart.quad = {Point2f{x0, y0}, Point2f{x0 + size, y0}, Point2f{x0 + size, y0 + size}, Point2f{x0, y0 + size}};
    return smart;
}

TEST(SmartObjectQuad, PureMovesRoundToWholePixelsAndOtherTransformsMapEachCorner) {
    const SmartObject smart = square_smart(0.f, 0.f, 10.f);
    struct Case {
        LayerTransform t;
        float x0, y0;  // where the first corner lands
    };
    // The values are two scales, an angle in degrees and two offsets. In a pure move halves round
    // away from zero, so 0.5 gives 1 and -0.5 gives -1. A scale of 1.0002 no longer counts as 1,
    // and the corner lands at (0 - 5) * 1.0002 + 5 + 0.5 = 0.499. Zero and negative scales are
    // raised to 0.001 rather than mirroring: 5 - 5 * 0.001 = 4.995.
    const Case cases[] = {
        {{1.f, 1.f, 0.f, 0.5f, -0.5f}, 1.f, -1.f},
        {{1.f, 1.f, 0.f, 0.4f, 0.f}, 0.f, 0.f},
        {{1.00005f, 1.f, 0.f, 0.5f, 0.f}, 1.f, 0.f},         // still a move
        {{1.0002f, 1.f, 0.f, 0.5f, 0.f}, -5.001f + 5.5f, 0.f},  // scaled, the offset unrounded
        {{0.f, -1.f, 0.f, 0.f, 0.f}, 5.f - 0.005f, 5.f - 0.005f},  // scales at least 0.001
    };
    for (const Case& c : cases) {
        const SmartObject out = transform_smart_object_quad(smart, 5.f, 5.f, c.t);
        EXPECT_NEAR(out.quad[0].x, c.x0, 1e-4f) << c.t.scale_x << " " << c.t.offset_x;
        EXPECT_NEAR(out.quad[0].y, c.y0, 1e-4f) << c.t.scale_x << " " << c.t.offset_x;
    }
    EXPECT_FLOAT_EQ(smart.quad[0].x, 0.f);  // the input is unchanged
    // A quarter turn about the centre moves each corner one place clockwise.
    const SmartObject turned = transform_smart_object_quad(smart, 5.f, 5.f, LayerTransform{1.f, 1.f, 90.f, 0.f, 0.f});
    // With y pointing down, a clockwise turn takes the top-left corner (0, 0) to the top right
    // (10, 0). Corner k thus lands where k + 1 was, and the last wraps round to the first.
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(turned.quad[k].x, smart.quad[(k + 1) % 4].x, 1e-4f) << k;
        EXPECT_NEAR(turned.quad[k].y, smart.quad[(k + 1) % 4].y, 1e-4f) << k;
    }
}

// Under a scale the smart object keeps being one: its quad is transformed and its
// contents rendered at the new place; a live transform maps the quad by the same quad.
TEST(SmartObjectQuad, NumericAndLiveTransformsOfASmartObjectMoveItsQuad) {
    // The renderer warps the contents onto the quad through the start-up services.
    struct WarpServices {
        // This copy is made before the constructor body runs, so it holds the services as they
        // were before the warp ones were added.
        CoreServices saved = core_services();
        WarpServices() {
            CoreServices with_warps = saved;
            install_warp_layer_services(with_warps.layers);
            set_core_services(std::move(with_warps));
        }
        // The destructor also runs when an ASSERT returns early, so later tests in the process get
        // the earlier services back. As the test's first local it is destroyed last, after the
        // documents and the session.
        ~WarpServices() { set_core_services(saved); }
    } services;
    Document contents = canvas_document(10, 10, {block(0, 0, 10, 10)});
    Document doc = canvas_document(100, 100, {block(20, 20, 10, 10)});
    auto smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(contents)));
    smart->quad = square_smart(20.f, 20.f, 10.f).quad;
    doc.layers[0].smart = std::move(smart);
    EditSession session = session_with_active(std::move(doc), 0);
    // Doubling about the block's centre (25, 25) takes the sides from 20 and 30 to 15 and 35.
    ASSERT_TRUE(free_transform_numeric(session, 2.f, 2.f, 0.f, 0.f, 0.f).ok());
    const Quad& q = layer_at(session, 0).smart->quad;
    EXPECT_FLOAT_EQ(q[0].x, 15.f);
    EXPECT_FLOAT_EQ(q[2].y, 35.f);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Free Transform"}));
    const std::optional<Rect> rendered = tiles_of(session, 0).alpha_bounds();
    ASSERT_TRUE(rendered);
    EXPECT_EQ(*rendered, (Rect{15, 15, 20, 20}));

    const Result<Rect> box = begin_live_transform(session);
    ASSERT_TRUE(box.ok());
    ASSERT_TRUE(commit_live_transform(session, moved_quad(*box, 10.f, 0.f)).ok());
    // Unlike a warp, a quad transform leaves the smart object in place. The undo below goes back
    // one step, to the scaled quad at 15 and not to the first one at 20.
    ASSERT_TRUE(layer_at(session, 0).smart);
    EXPECT_NEAR(layer_at(session, 0).smart->quad[0].x, 25.f, 1e-3f);
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), (Rect{25, 15, 20, 20}));
    ASSERT_TRUE(session.undo().ok());
    EXPECT_FLOAT_EQ(layer_at(session, 0).smart->quad[0].x, 15.f);
}

}  // namespace
}  // namespace orvane
