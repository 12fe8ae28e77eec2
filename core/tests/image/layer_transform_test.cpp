/*
 * Checks moving and transforming layers, from a single nudge to a drag with previews and the
 * repeat of the last transform. A drag begins by keeping snapshots of the target layers in the
 * session's MoveInProgress state; previews then show an offset without history, and the drag ends
 * in a cancel or in a commit that records one step. Several tests play the caller's part at a
 * commit: they move the snapshots out, reset the state and pass the snapshots on. Results are read
 * as pixel bounds, whole tile maps, undo names and exact errors.
 */
#include "image/layer_transform.h"

#include <gtest/gtest.h>

#include <limits>

#include "canvas_document_fixture.h"
#include "image/canvas_rotation.h"
#include "model/smart_object.h"

namespace orvane {
namespace {

using testing::canvas_document;
using testing::map_of;
using testing::same_pixels;
using testing::tiles_of;
using testing::undo_names;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};

// The index counts top-level layers from the bottom, and at() throws if there is no such layer.
EditSession session_with_active(Document doc, size_t root_index) {
    EditSession session(std::move(doc));
    session.active_layer = session.document.layers.at(root_index).id;
    return session;
}

TEST(LayerMove, NudgesRecordOneMoveEachAndUndoPutsThePixelsBack) {
    const TileMap pixels = map_of({{10, 20, kRed}});
    EditSession session = session_with_active(canvas_document(100, 100, {pixels}), 0);
    ASSERT_TRUE(nudge_active_layers(session, 1, 0).ok());
    ASSERT_TRUE(nudge_active_layers(session, 0, 10).ok());
    // An offset of nothing succeeds but records no step, which is why three nudges leave two names
    // below. The pixel ends at (10 + 1, 20 + 10) = (11, 30).
    ASSERT_TRUE(nudge_active_layers(session, 0, 0).ok());
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Move", "Move"}));
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), (Rect{11, 30, 1, 1}));
    ASSERT_TRUE(session.undo().ok());
    ASSERT_TRUE(session.undo().ok());
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), pixels));
}

TEST(LayerMove, TheBottomBackgroundLayerCannotMoveButOneElsewhereCan) {
    Document doc = canvas_document(50, 50, {map_of({{1, 1, kRed}}), map_of({{2, 2, kRed}})});
    // Both layers get the same name, so what refuses the first and lets the second move is the
    // position at the bottom, not the name alone.
    doc.layers[0].props.name = "Background";
    doc.layers[1].props.name = "Background";
    EditSession session = session_with_active(std::move(doc), 0);
    EXPECT_EQ(nudge_active_layers(session, 1, 0).error(),
              CoreError::message("the Background layer is locked; convert it to a layer first"));
    EXPECT_EQ(session.history.undo_count(), 0u);
    session.active_layer = session.document.layers[1].id;
    EXPECT_TRUE(nudge_active_layers(session, 1, 0).ok());

    // A position lock is a different refusal from the Background rule: its message names the
    // layer.
    session.document.layers[1].props.lock_position = true;
    EXPECT_EQ(nudge_active_layers(session, 1, 0).error(), CoreError::message("layer 'Background' is locked"));
}

// A move's offset made apart from the session (as a window makes it beside the frames)
// shows the same pixels as the preview made in the step, at offsets within and across tiles
// and by whole tiles; once the move has ended it is refused and the layer stays.
TEST(LayerMove, AnOffsetMadeApartShowsWhatThePreviewShows) {
    TileMap pixels;
    // The pattern leaves gaps and varies colour and alpha from pixel to pixel, so a wrong shift or
    // a mix-up between tiles shows as a difference. Alpha runs through 0, 0.25, 0.5, 0.75 and 1.
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 600; ++x)
            if ((x * 3 + y) % 7 != 0)
                pixels.write_pixel(x + 40, y + 20, Rgba{float(x % 256) / 255.f, float(y % 256) / 255.f, 0.5f,
                                                        float((x + y) % 5) / 4.f});
    // The offset (256, -512) takes the rows 20 to 319 to -492 to -193, wholly above the canvas,
    // and both ways still have to agree there.
    for (const auto& [dx, dy] : {std::pair{5, 3}, std::pair{-37, 300}, std::pair{256, -512}, std::pair{0, 0}}) {
        EditSession step = session_with_active(canvas_document(900, 700, {pixels}), 0);
        EditSession apart = session_with_active(canvas_document(900, 700, {pixels}), 0);
        ASSERT_TRUE(begin_layers_move(step).ok());
        ASSERT_TRUE(begin_layers_move(apart).ok());
        ASSERT_TRUE(preview_layers_move(step, dx, dy).ok());
        // Works from the snapshots kept at the start of the move, not from what the layer shows,
        // and returns one entry for each moved layer. The session is not changed until the result
        // is shown on the next line.
        auto made = shifted_move_snapshots(apart.tool_state<MoveInProgress>()->snapshots, dx, dy);
        ASSERT_TRUE(show_shifted_move(apart, made).ok());
        ASSERT_EQ(made.size(), 1u);
        EXPECT_TRUE(same_pixels(made[0].second, pixels)) << "the tiles shown before are handed back";
        EXPECT_TRUE(same_pixels(tiles_of(apart, 0), tiles_of(step, 0))) << dx << ", " << dy;
        EXPECT_EQ(apart.history.undo_count(), 0u);
    }
    EditSession ended = session_with_active(canvas_document(900, 700, {pixels}), 0);
    ASSERT_TRUE(begin_layers_move(ended).ok());
    // Made while the move is still running but shown after the cancel, as happens when a result
    // arrives late. It must not bring the moved pixels back.
    auto late = shifted_move_snapshots(ended.tool_state<MoveInProgress>()->snapshots, 9, 9);
    cancel_layers_move(ended);
    EXPECT_EQ(show_shifted_move(ended, late).error(), CoreError::message("no move in progress"));
    EXPECT_TRUE(same_pixels(tiles_of(ended, 0), pixels));
}

// A move whose layers show its offset already (made apart, as a window's drag makes it)
// commits the same pixels and step as one shifted at the commit, takes the shown tiles as
// they are, and undoes and redoes alike.
TEST(LayerMove, ACommitOfTheShownOffsetTakesItsPixelsAndMakesTheSameStep) {
    TileMap pixels;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 600; ++x)
            if ((x * 5 + y) % 9 != 0)
                pixels.write_pixel(x + 30, y + 10, Rgba{float(x % 256) / 255.f, float(y % 256) / 255.f, 0.25f,
                                                        float((x + 2 * y) % 5) / 4.f});
    for (const auto& [dx, dy] : {std::pair{7, -3}, std::pair{-256, 512}, std::pair{300, 41}}) {
        EditSession today = session_with_active(canvas_document(900, 800, {pixels, map_of({{1, 1, kRed}})}), 0);
        EditSession shown = session_with_active(canvas_document(900, 800, {pixels, map_of({{1, 1, kRed}})}), 0);
        ASSERT_TRUE(begin_layers_move(today).ok());
        ASSERT_TRUE(preview_layers_move(today, dx, dy).ok());
        // The snapshots are moved out before the state is reset, since the reset would destroy
        // them. They hold the pixels from before the preview, which the commit needs as its
        // starting point.
        LayerSnapshots a = std::move(today.tool_state<MoveInProgress>()->snapshots);
        today.tool_state<MoveInProgress>().reset();
        // Scale 1 in both directions and no rotation, so the transform is the offset alone.
        ASSERT_TRUE(commit_layers_transform(today, std::move(a), LayerTransform{1.f, 1.f, 0.f, float(dx), float(dy)},
                                            "Move")
                        .ok());

        ASSERT_TRUE(begin_layers_move(shown).ok());
        auto made = shifted_move_snapshots(shown.tool_state<MoveInProgress>()->snapshots, dx, dy);
        ASSERT_TRUE(show_shifted_move(shown, made).ok());
        // A copy of what is on show before the commit, kept to test for shared tiles afterwards.
        // Equal pixels would not be enough: a commit that shifted the snapshots once more would
        // give the same picture in new tiles.
        const TileMap on_show = tiles_of(shown, 0);
        LayerSnapshots b = std::move(shown.tool_state<MoveInProgress>()->snapshots);
        shown.tool_state<MoveInProgress>().reset();
        ASSERT_TRUE(commit_shown_move(shown, std::move(b), dx, dy, "Move").ok());

        EXPECT_TRUE(same_pixels(tiles_of(shown, 0), tiles_of(today, 0))) << dx << ", " << dy;
        EXPECT_TRUE(tiles_of(shown, 0).shares_all_tiles_with(on_show)) << "the shown pixels, not shifted again";
        EXPECT_EQ(undo_names(shown), undo_names(today));
        EXPECT_EQ(undo_names(shown), (std::vector<std::string>{"Move"}));
        // The step has to hold the pixels from before the move, which come from the snapshots, and
        // not the shifted ones that were on show when it was made.
        ASSERT_TRUE(shown.undo().ok());
        EXPECT_TRUE(same_pixels(tiles_of(shown, 0), pixels));
        ASSERT_TRUE(shown.redo().ok());
        EXPECT_TRUE(same_pixels(tiles_of(shown, 0), tiles_of(today, 0)));
    }
}

TEST(LayerMove, APreviewShowsTheMoveAndCancelPutsTheSnapshotsBackWithoutHistory) {
    const TileMap pixels = map_of({{5, 5, kRed}});
    EditSession session = session_with_active(canvas_document(64, 64, {pixels}), 0);
    // A preview depends on a move having begun; without the snapshots there is nothing to shift.
    EXPECT_EQ(preview_layers_move(session, 1, 1).error(), CoreError::message("no move in progress"));
    ASSERT_TRUE(begin_layers_move(session).ok());
    ASSERT_TRUE(preview_layers_move(session, 3, 4).ok());
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), (Rect{8, 9, 1, 1}));
    cancel_layers_move(session);
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), pixels));
    EXPECT_EQ(session.history.undo_count(), 0u);
    // The cancel also ended the move, so a further preview is refused just as it was before the
    // begin.
    EXPECT_EQ(preview_layers_move(session, 1, 1).error(), CoreError::message("no move in progress"));
}

TEST(LayerMove, AFailedPreviewPutsBackTheLayersItHadAlreadyMoved) {
    // A group moves its two members; the second disappears behind the move's back, so
    // the preview cannot write it after it has written the first.
    const TileMap first = map_of({{5, 5, kRed}}), second = map_of({{9, 9, kRed}});
    Document doc = canvas_document(64, 64, {first, second});
    Layer group = doc.new_group_layer("Group");
    for (Layer& member : doc.layers) group.children()->push_back(std::move(member));
    // The loop above moved the layers into the group but left their emptied shells in the list.
    // They are cleared so that the group becomes the single root layer at index 0.
    doc.layers.clear();
    doc.layers.push_back(std::move(group));
    EditSession session = session_with_active(std::move(doc), 0);
    ASSERT_TRUE(begin_layers_move(session).ok());
    LayerChildren& members = *session.document.layers[0].children();
    // Removed after the begin, so the move still has a snapshot for a layer that the document no
    // longer holds.
    members.pop_back();
    EXPECT_FALSE(preview_layers_move(session, 3, 4).ok());
    EXPECT_TRUE(same_pixels(*members[0].tiles(), first));
    EXPECT_EQ(session.history.undo_count(), 0u);
}

// Offsets round half away from zero; below a half pixel nothing is recorded, but a
// preview is still undone.
TEST(LayerTransformCommit, OffsetsRoundHalfAwayFromZeroAndTinyOnesRecordNothing) {
    struct Case {
        float ox, oy;
        std::optional<Rect> bounds;  // none: nothing recorded
    };
    // 10 + 0.5 rounds to a shift of 1 and gives 11, 10 - 0.5 to a shift of -1 and gives 9, and
    // -2.5 becomes -3 and gives 7. At 0.4 the shift is 0 and the pixel stays at (10, 10).
    const Case cases[] = {{0.5f, -0.5f, Rect{11, 9, 1, 1}}, {0.4f, 0.4f, std::nullopt}, {-2.5f, 0.f, Rect{7, 10, 1, 1}}};
    for (const Case& c : cases) {
        EditSession session = session_with_active(canvas_document(64, 64, {map_of({{10, 10, kRed}})}), 0);
        ASSERT_TRUE(begin_layers_move(session).ok());
        // Leaves the pixel at (30, 30) before the commit. The expected bounds count from (10, 10),
        // so the commit must start from the snapshots and not add its offset to the preview.
        ASSERT_TRUE(preview_layers_move(session, 20, 20).ok());
        MoveInProgress pending = std::move(*session.tool_state<MoveInProgress>());
        session.tool_state<MoveInProgress>().reset();
        ASSERT_TRUE(commit_layers_transform(session, std::move(pending.snapshots), {1.f, 1.f, 0.f, c.ox, c.oy}, "Move").ok());
        EXPECT_EQ(session.history.undo_count(), c.bounds ? 1u : 0u) << c.ox;
        EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), c.bounds.value_or(Rect{10, 10, 1, 1})) << c.ox;
    }
}

TEST(LayerTransformCommit, ScalingATypeLayerRewritesItsTextAndUndoRestoresIt) {
    // The two pixels span 40 to 59 in both directions, so the content is 20 pixels high before the
    // scaling.
    Document doc = canvas_document(100, 100, {map_of({{40, 40, kRed}, {59, 59, kRed}})});
    TextMeta text;
    text.text = "Hi";
    text.size = 12.f;
    text.leading = 14.f;
    text.box_width = 30.f;
    text.x = 50.f;
    text.y = 50.f;
    doc.layers[0].text = text;
    EditSession session = session_with_active(std::move(doc), 0);
    ASSERT_TRUE(free_transform_numeric(session, 1.f, 2.f, 0.f, 0.f, 0.f).ok());
    const TextMeta& scaled = *session.document.layers[0].text;
    // The vertical factor 2 goes into the type size, 12 to 24, and the leading, 14 to 28. The
    // width was not scaled, so the horizontal scale drops to 1 / 2 to make up for the larger size;
    // the box width of 60 times 0.5 gives the 30 it had.
    EXPECT_FLOAT_EQ(scaled.size, 24.f);
    EXPECT_FLOAT_EQ(scaled.leading, 28.f);
    EXPECT_FLOAT_EQ(scaled.box_width, 60.f);
    EXPECT_FLOAT_EQ(scaled.hscale, 0.5f);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Free Transform"}));
    const std::optional<Rect> bounds = tiles_of(session, 0).alpha_bounds();
    ASSERT_TRUE(bounds);
    EXPECT_GT(bounds->height, 20);
    ASSERT_TRUE(session.undo().ok());
    // Read from the document anew rather than through the reference above, which the undo may have
    // left behind.
    EXPECT_FLOAT_EQ(session.document.layers[0].text->size, 12.f);
}

TEST(LayerTransformCommit, ASmartObjectMovesByWholePixelsButIsNotRenderedAgain) {
    Document doc = canvas_document(64, 64, {map_of({{4, 4, kRed}})});
    auto smart = std::make_unique<SmartObject>();
    smart->quad = {Point2f{0.f, 0.f}, Point2f{10.f, 0.f}, Point2f{10.f, 10.f}, Point2f{0.f, 10.f}};
    doc.layers[0].smart = std::move(smart);
    EditSession session = session_with_active(std::move(doc), 0);
    ASSERT_TRUE(nudge_active_layers(session, 2, 0).ok());
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), (Rect{6, 4, 1, 1}));
    // The corners of the placed contents move along with the pixels, 0 + 2 = 2, so a later render
    // starts from the right place.
    EXPECT_FLOAT_EQ(session.document.layers[0].smart->quad[0].x, 2.f);
    // A scale places the contents anew about the targets' centre (6.5, 4.5) and renders
    // them there (an empty embedded document renders nothing).
    ASSERT_TRUE(free_transform_numeric(session, 2.f, 2.f, 0.f, 0.f, 0.f).ok());
    // The corner was at (2, 0) after the nudge. Doubling its distance from the centre gives 6.5 +
    // (2 - 6.5) * 2 = -2.5 and 4.5 + (0 - 4.5) * 2 = -4.5.
    EXPECT_FLOAT_EQ(session.document.layers[0].smart->quad[0].x, -2.5f);
    EXPECT_FLOAT_EQ(session.document.layers[0].smart->quad[0].y, -4.5f);
    EXPECT_EQ(session.history.undo_count(), 2u);
    EXPECT_NE(session.find_tool_state<LastFreeTransform>(), nullptr);
}

// Transform Again repeats a free transform about the centre of the new targets, and the
// last flip or turn when that came later.
TEST(TransformAgain, RepeatsTheLastFreeTransformOrFlip) {
    EditSession session = session_with_active(
        canvas_document(100, 100, {map_of({{10, 10, kRed}}), map_of({{50, 50, kRed}})}), 0);
    EXPECT_EQ(transform_again(session).error(), CoreError::message("no previous transform"));
    ASSERT_TRUE(free_transform_numeric(session, 1.f, 1.f, 0.f, 5.f, 0.f).ok());
    // The second run has other targets: the remembered offset of 5 is applied to the pixel at (50,
    // 50) and takes it to (55, 50).
    session.active_layer = session.document.layers[1].id;
    ASSERT_TRUE(transform_again(session).ok());
    EXPECT_EQ(tiles_of(session, 1).alpha_bounds(), (Rect{55, 50, 1, 1}));
    ASSERT_TRUE(nudge_active_layers(session, 1, 0).ok());  // a Move is not remembered
    ASSERT_TRUE(flip_rotate_layers(session, 0, "Flip Horizontal").ok());
    // Repeats the flip, although a nudge and an older free transform are also in the history. A
    // repeat is recorded under the name of what it repeats.
    ASSERT_TRUE(transform_again(session).ok());
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Free Transform", "Free Transform", "Move",
                                                             "Flip Horizontal", "Flip Horizontal"}));
    ASSERT_TRUE(free_transform_numeric(session, 1.f, 1.f, 0.f, 0.f, 3.f).ok());
    // A new free transform drops the remembered flip, so that the later of the two is what a
    // repeat would find.
    EXPECT_EQ(session.find_tool_state<LastTransformCommand>(), nullptr);
}

TEST(LayerTransform, EmptyTargetsAndLockedLayersRecordNothing) {
    EditSession session = session_with_active(canvas_document(64, 64, {TileMap{}}), 0);
    EXPECT_EQ(begin_layers_transform(session).error(), CoreError::message("layer is empty"));
    EXPECT_FALSE(joint_content_bounds(session));
    EXPECT_FALSE(joint_content_exists(session));
    // The layer is still empty, yet the error now speaks of the lock: the lock is checked before
    // the content.
    session.document.layers[0].props.locked = true;
    EXPECT_EQ(begin_layers_transform(session).error(), CoreError::message("layer 'Layer 1' is locked"));
}

// The cheap answer the align buttons ask every frame agrees with the measured bounds:
// only alpha above 0 counts (not 0, negative or NaN), in whichever tile it lies.
TEST(LayerTransform, ContentExistsExactlyWhenItHasBounds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float alpha : {0.f, -1.f, nan, 1e-30f, 1.f}) {
        TileMap tiles;
        // Writes a pixel without opacity, so the layer has stored tiles but no content in this
        // spot. The answer then hangs on the pixel below, which lies far away from it.
        tiles.write_pixel(10, 10, Rgba{1, 1, 1, 0.f});
        tiles.write_pixel(300, 700, Rgba{1, 1, 1, alpha});
        EditSession session = session_with_active(canvas_document(1024, 1024, {tiles}), 0);
        EXPECT_EQ(joint_content_exists(session), joint_content_bounds(session).has_value()) << alpha;
        // The comparison is false for NaN as well as for 0 and -1, while 1e-30 counts as content
        // however faint it is.
        EXPECT_EQ(joint_content_exists(session), alpha > 0.f) << alpha;
    }
}

}  // namespace
}  // namespace orvane
