// The free transform, the warp and Liquify started from their commands and driven on the
// canvas through the toolkit's input record: the handles and mesh points dragged, Enter
// and Escape, the steps recorded and the pixels put back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "paint/liquify.h"
#include "tools/canvas_harness.h"
#include "tools/free_transform_session.h"
#include "tools/liquify_session.h"
#include <imgui.h>
#include "tools/warp_session.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;
using test::FrameInput;

// Position and size in document pixels: the box runs from x 50 to 110 and y 40 to 80, with its
// centre at (80, 60). The drags below are aimed by these numbers, so changing the rectangle
// changes which handle they grab.
constexpr Rect kRed{50, 40, 60, 40};

class TransformSessions : public test::CanvasHarness {
protected:
    // The red layer goes on top of what the harness has already set up, so the base SetUp has to
    // run first. It leaves a layer below this one, which the Alt+comma test relies on.
    void SetUp() override {
        CanvasHarness::SetUp();
        id = add_layer("Layer 1", kRed);
    }
    // An opaque red layer over `r`, made the active layer.
    LayerId add_layer(const std::string& name, const Rect& r) {
        // Inserts straight into the document without going through a command, so no undo step
        // appears and the tests can start from an empty history.
        Document& doc = session().document;
        Layer layer = doc.new_raster_layer(name);
        // With an empty rectangle the layer keeps no pixels at all, which is how the empty-layer
        // test gets its layer.
        if (!r.empty()) {
            std::vector<Rgba> red(size_t(r.width) * size_t(r.height), Rgba{1.f, 0.f, 0.f, 1.f});
            layer.content = TileMap::from_pixel_rows(r, red);
        }
        // The id is read before the layer is moved into the document, since the moved-from object
        // should not be read afterwards.
        const LayerId made = layer.id;
        // No parent and an index equal to the layer count place it at the top of the outermost
        // stack.
        EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, doc.layers.size()}, std::move(layer)).ok());
        session().active_layer = made;
        return made;
    }
    // Runs a command by its id, the route on which a running session may first be committed,
    // switched or left alone.
    void command(const std::string& id) { app.run_command(nullptr, id); }
    void key(const std::string& name) { app.handle_single_key(name, false); }
    // Looks the layer up by `id`, not by which layer is active, so it still reads the red layer
    // after the selection has moved. A layer without bounds gives an empty Rect, which fails a
    // comparison instead of throwing.
    Rect bounds() { return session().document.layer_bounds(id).value_or(Rect{}); }
    // A press and release at one point, without moving.
    void click(ViewPoint at) {
        // The pointer arrives a frame before the button goes down, and a frame with the button up
        // follows the release. Two calls in a row at one point make the double click used further
        // down.
        FrameInput in;
        in.pointer = at;
        frame(in);
        in.left = true;
        frame(in);
        in.left = false;
        frame(in);
        frame(in);
    }

    // The red layer made in SetUp. Layers added later become active but do not replace this id.
    LayerId id;
};

TEST_F(TransformSessions, ADistortCornerDragCommitsOneFreeTransformOnEnter) {
    command("edit.transform.distort");
    ASSERT_TRUE(app.free_transform);
    EXPECT_EQ(app.free_transform->mode, TransformMode::Distort);
    // The box starts exactly on the layer's bounds. Its corners count clockwise from the top left,
    // so 0 is (50, 40) and 2 is (110, 80).
    EXPECT_EQ(app.free_transform->quad, quad_over(kRed));
    // Takes hold of corner 2 and moves it by (20, 10). In this mode the other corners stay where
    // they are.
    drag(screen(110, 80), screen(130, 90));
    ASSERT_TRUE(app.free_transform);
    EXPECT_EQ(app.free_transform->quad[2], (ViewPoint{130, 90}));
    EXPECT_EQ(app.free_transform->quad[0], (ViewPoint{50, 40}));
    EXPECT_TRUE(undo_names().empty());  // shown live, nothing recorded yet
    // The corner now at (130, 90) stretches the bounds to 130 - 50 = 80 wide and 90 - 40 = 50
    // high, already before Enter.
    EXPECT_EQ(bounds(), (Rect{50, 40, 80, 50}));
    key("Enter");
    EXPECT_FALSE(app.free_transform);
    EXPECT_EQ(undo_names(), Names{"Free Transform"});
    EXPECT_EQ(bounds(), (Rect{50, 40, 80, 50}));
}

TEST_F(TransformSessions, PathsQueuedForOpeningCommitARunningTransformFirst) {
    command("edit.transform.distort");
    drag(screen(110, 80), screen(130, 90));
    ASSERT_TRUE(app.free_transform);
    // Queuing alone has to end the transform: no frame is run between this call and the checks.
    // The requests keep the order in which they were given.
    app.queue_open_requests({"a.png", "b.png", "c.png"});
    EXPECT_FALSE(app.free_transform);
    EXPECT_EQ(undo_names(), Names{"Free Transform"});
    EXPECT_EQ(bounds(), (Rect{50, 40, 80, 50}));
    ASSERT_EQ(app.files.file_requests.size(), 3u);
    EXPECT_EQ(app.files.file_requests[0].path, "a.png");
    EXPECT_EQ(app.files.file_requests[2].path, "c.png");
}

TEST_F(TransformSessions, EscapePutsThePixelsBackWithoutAStep) {
    command("edit.transform.skew");
    drag(screen(80, 60), screen(100, 70));  // inside: the box moves
    ASSERT_TRUE(app.free_transform);
    // The drag began at the box's centre, away from its handles, so the whole quad shifts by (20,
    // 10) and corner 0 goes from (50, 40) to (70, 50).
    EXPECT_EQ(app.free_transform->quad[0], (ViewPoint{70, 50}));
    EXPECT_EQ(bounds(), (Rect{70, 50, 60, 40}));
    key("Escape");
    EXPECT_FALSE(app.free_transform);
    EXPECT_TRUE(undo_names().empty());
    EXPECT_EQ(bounds(), kRed);
}

TEST_F(TransformSessions, ABoxNeverMovedOrDraggedBackRecordsNothing) {
    command("edit.transform.perspective");
    // Enter on an untouched box closes it without adding a step.
    key("Enter");
    EXPECT_TRUE(undo_names().empty());
    command("edit.transform.perspective");
    drag(screen(50, 40), screen(60, 40));
    // The second drag has to start where the first one left the handle, at (60, 40), or it would
    // not take hold of it again.
    drag(screen(60, 40), screen(50, 40));
    ASSERT_TRUE(app.free_transform);
    // An exact comparison: after the way back every corner has to be where it began, including
    // those the perspective rule moved along with the dragged one.
    EXPECT_EQ(app.free_transform->quad, quad_over(kRed));
    command("transform.commit");
    EXPECT_FALSE(app.free_transform);
    EXPECT_TRUE(undo_names().empty());
    EXPECT_EQ(bounds(), kRed);
}

TEST_F(TransformSessions, ADragAwayFromTheBoxMovesNothingOutsideTheFreeMode) {
    command("edit.transform.distort");
    drag(screen(20, 20), screen(35, 30));  // 30 px from the corner: no handle, no rotation
    ASSERT_TRUE(app.free_transform);
    EXPECT_EQ(app.free_transform->quad, quad_over(kRed));
}

TEST_F(TransformSessions, AnotherModeOnlySwitchesTheRunningBox) {
    command("edit.transform.distort");
    drag(screen(110, 80), screen(130, 90));
    command("edit.transform.skew");
    ASSERT_TRUE(app.free_transform);
    EXPECT_EQ(app.free_transform->mode, TransformMode::Skew);
    // The dragged corner survives the change of mode. The session carries on with its quad and is
    // neither committed nor begun anew, hence the empty history.
    EXPECT_EQ(app.free_transform->quad[2], (ViewPoint{130, 90}));
    EXPECT_TRUE(undo_names().empty());
}

TEST_F(TransformSessions, AnyOtherCommandCommitsTheTransformFirst) {
    command("edit.transform.distort");
    drag(screen(80, 60), screen(90, 60));
    command("layer.new.layer");
    EXPECT_FALSE(app.free_transform);
    const Names names = undo_names();
    // The transform's step comes first and the new layer's second, so undoing takes back the layer
    // before the transform.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Free Transform");
}

TEST_F(TransformSessions, ACancelledTransformAsksNothingOfViewCommands) {
    command("edit.transform.distort");
    drag(screen(80, 60), screen(90, 60));
    // A view command does not touch the layers, so the session stays open, unlike with the
    // new-layer command in the test above.
    command("view.rulers");
    EXPECT_TRUE(app.free_transform);
    command("transform.cancel");
    EXPECT_FALSE(app.free_transform);
    EXPECT_TRUE(undo_names().empty());
    EXPECT_EQ(bounds(), kRed);
}

TEST_F(TransformSessions, ArrowKeysMoveTheBoxNotTheLayersUnderIt) {
    command("edit.transform.distort");
    // With these arguments one step to the right is ten pixels, taking corner 0 from x 50 to 60. A
    // true result means the key was used.
    EXPECT_TRUE(app.nudge(1, 0, true, false));
    ASSERT_TRUE(app.free_transform);
    EXPECT_EQ(app.free_transform->quad[0], (ViewPoint{60, 40}));
    EXPECT_EQ(bounds(), (Rect{60, 40, 60, 40}));  // shown there at once
    key("Enter");
    EXPECT_EQ(undo_names(), Names{"Free Transform"});
    EXPECT_EQ(bounds(), (Rect{60, 40, 60, 40}));
}

TEST_F(TransformSessions, ATransformLeftOnAnotherTabIsCommittedThere) {
    // Kept from before the second document is added, so that the checks read the first tab's
    // history and not that of the tab then in front.
    EditSession& first = session();
    command("edit.transform.distort");
    drag(screen(80, 60), screen(90, 60));
    app.add_document(std::get<DocView>(new_document_view("second", 50, 50, {1, 1, 1, 1}, 72.f)));
    // The commit has to land in the document the transform was begun in, although another one is
    // now active.
    confirm_transforms_left_behind(app);
    EXPECT_FALSE(app.free_transform);
    ASSERT_EQ(first.history.undo_list().size(), 1u);
    EXPECT_EQ(first.history.undo_list().front().step->name(), "Free Transform");
    EXPECT_EQ(first.document.layer_bounds(id), (Rect{60, 40, 60, 40}));
}

TEST_F(TransformSessions, ChoosingAnotherToolCommitsTheWarp) {
    command("edit.transform.warp");
    // Starts outside the box, so the whole mesh moves. Without some change the later commit would
    // have nothing to record.
    drag(screen(150, 130), screen(160, 130));
    confirm_transforms_left_behind(app);
    EXPECT_TRUE(app.warp_session);  // same view, same tool: it goes on
    // The tool change is noticed by the next call of confirm_transforms_left_behind, the same
    // check that has just let the session go on.
    app.set_active_tool("brush");
    confirm_transforms_left_behind(app);
    EXPECT_FALSE(app.warp_session);
    EXPECT_EQ(undo_names(), Names{"Warp"});
}

TEST_F(TransformSessions, LiquifyLeftOnAnotherTabIsConfirmedThere) {
    EditSession& first = session();
    command("filter.liquify");
    // One click is enough to give Liquify something to record. A session without a dab would leave
    // no step to look for.
    click(screen(80, 60));
    app.add_document(std::get<DocView>(new_document_view("second", 50, 50, {1, 1, 1, 1}, 72.f)));
    confirm_liquify_left_behind(app);
    EXPECT_FALSE(app.liquify);
    ASSERT_EQ(first.history.undo_list().size(), 1u);
    EXPECT_EQ(first.history.undo_list().front().step->name(), "Liquify");
}

TEST_F(TransformSessions, TheCursorTellsTheHandleAndOnlyTheFreeModeRotates) {
    // Runs one frame with the button up and returns the name of the cursor asked for, or "none"
    // when none was. The tests compare the names with each other, so they do not depend on the
    // wording.
    const auto hover = [&](float x, float y) {
        FrameInput in;
        in.pointer = screen(x, y);
        frame(in);
        return app.tool_input.cursor ? cursor_kind_text(*app.tool_input.cursor) : std::string("none");
    };
    begin_free_transform(app, TransformMode::Free);
    ASSERT_TRUE(app.free_transform);
    // The declarators are initialised from left to right, so the hovers run as separate frames in
    // this order. (42, 32) is 8 px outside the corner on both axes, near enough to rotate, while
    // (10, 10) is beyond reach.
    const std::string free_corner = hover(50, 40), free_edge = hover(110, 60), inside = hover(80, 60),
                      rotate = hover(42, 32), nothing = hover(10, 10);
    EXPECT_NE(free_corner, hover(110, 40));  // the two diagonals differ
    command("edit.transform.distort");
    EXPECT_EQ(app.free_transform->mode, TransformMode::Distort);
    // The same two points as before, now in the distort mode: the corner is still a handle, but
    // the place next to it acts like empty space.
    const std::string distort_corner = hover(50, 40), distort_near = hover(42, 32);
    EXPECT_EQ(distort_corner, hover(110, 60));  // corners and edges alike
    EXPECT_NE(free_corner, distort_corner);
    EXPECT_NE(free_edge, distort_corner);
    EXPECT_NE(rotate, nothing);
    EXPECT_EQ(distort_near, nothing);  // no rotate zone outside the free mode
    EXPECT_NE(inside, nothing);
}

TEST_F(TransformSessions, ADoubleClickInsideCommitsAndOutsideDoesNothing) {
    command("edit.transform.distort");
    // Gives the commit a change to record, as an untouched box would close without a step. The
    // centre at (80, 60) stays inside the stretched box.
    drag(screen(110, 80), screen(120, 85));
    click(screen(10, 10));
    click(screen(10, 10));
    // A double click outside neither commits nor cancels.
    EXPECT_TRUE(app.free_transform);
    click(screen(80, 60));
    click(screen(80, 60));
    EXPECT_FALSE(app.free_transform);
    EXPECT_EQ(undo_names(), Names{"Free Transform"});
}

TEST_F(TransformSessions, ADoubleClickAnywhereCommitsAWarp) {
    command("edit.transform.warp");
    drag(screen(150, 130), screen(160, 130));
    // Far from the mesh, where the free transform ignores a double click. The warp commits all the
    // same.
    click(screen(10, 10));
    click(screen(10, 10));
    EXPECT_FALSE(app.warp_session);
    EXPECT_EQ(undo_names(), Names{"Warp"});
}

TEST_F(TransformSessions, AltLayerKeysCommitTheBoxFirstAndWaitDuringLiquify) {
    // Feeds the key through the frame's event list and handle_keys, because `key` can pass no
    // modifier. The list is cleared afterwards so that a later frame does not meet the same press
    // again.
    const auto alt_comma = [&] {
        ModifierSet m;
        m.alt = true;
        app.input.frame_events = {InputEvent::key_event(Key::Comma, true, m)};
        app.handle_keys();
        app.input.frame_events.clear();
    };
    command("filter.liquify");
    alt_comma();
    EXPECT_EQ(session().active_layer, id);  // Liquify keeps its layer
    // Liquify has to be closed before the second half, or the distort command would find it still
    // running.
    key("Escape");
    command("edit.transform.distort");
    drag(screen(80, 60), screen(90, 60));
    alt_comma();  // the bottom layer becomes active
    EXPECT_FALSE(app.free_transform);
    EXPECT_NE(session().active_layer, id);
    EXPECT_EQ(undo_names(), Names{"Free Transform"});
    // The step belongs to the layer that was active when the box was begun: the red layer has
    // moved by 10, although the selection is already on another one.
    EXPECT_EQ(bounds(), (Rect{60, 40, 60, 40}));
}

TEST_F(TransformSessions, AnEmptyLayerStartsNoTransformAndSaysWhy) {
    // Adding the layer also makes it active, so the commands below meet the empty layer and not
    // the red one.
    add_layer("Empty", Rect{0, 0, 0, 0});
    command("edit.transform.distort");
    command("edit.transform.warp");
    EXPECT_FALSE(app.free_transform);
    EXPECT_FALSE(app.warp_session);
    // One alert for each refused command, so neither start fails silently.
    ASSERT_EQ(app.messages.alerts.size(), 2u);
    EXPECT_EQ(app.messages.alerts[0], "Layer is empty");
}

TEST_F(TransformSessions, AWarpPointDragBendsTheLayerAndCommitsOneWarp) {
    command("edit.transform.warp");
    ASSERT_TRUE(app.warp_session);
    // A copy taken before the drag. The sixteen points go row by row, four to a row, so index 5 is
    // row 1, column 1, at x = 50 + 60/3 = 70 and y = 40 + 40/3 = 53.33.
    const WarpGrid initial = app.warp_session->mesh;
    EXPECT_EQ(initial, warp_mesh_over(kRed));
    // The inner point of row 1, column 1 lies at a third of the box.
    drag(screen(initial[5].x, initial[5].y), screen(initial[5].x + 10, initial[5].y + 10));
    ASSERT_TRUE(app.warp_session);
    // Only the dragged point may move and the other fifteen keep their places. The tolerance is
    // there because thirds have no exact floating-point value.
    for (size_t i = 0; i < 16; ++i) {
        const ViewPoint want = i == 5 ? ViewPoint{initial[5].x + 10, initial[5].y + 10} : initial[i];
        EXPECT_NEAR(app.warp_session->mesh[i].x, want.x, 1e-3) << i;
        EXPECT_NEAR(app.warp_session->mesh[i].y, want.y, 1e-3) << i;
    }
    key("Enter");
    EXPECT_FALSE(app.warp_session);
    EXPECT_EQ(undo_names(), Names{"Warp"});
}

TEST_F(TransformSessions, AWarpDragInEmptySpaceMovesTheWholeMesh) {
    // This command opens the same kind of session as the warp command.
    command("edit.puppet_warp");
    ASSERT_TRUE(app.warp_session);
    const WarpGrid initial = app.warp_session->mesh;
    // Begins away from all the mesh points, so no single one is taken. The movement (10, -5) is
    // added to all sixteen.
    drag(screen(150, 130), screen(160, 125));
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(app.warp_session->mesh[i].x, initial[i].x + 10, 1e-3) << i;
        EXPECT_NEAR(app.warp_session->mesh[i].y, initial[i].y - 5, 1e-3) << i;
    }
    // With every point moved alike the surface keeps its shape, shifted.
    const ViewPoint mid = eval_warp_patch(app.warp_session->mesh, 0.5f, 0.5f);
    // The middle of the untouched patch is the centre of the box, (80, 60), so after the shift it
    // has to be (90, 55).
    EXPECT_NEAR(mid.x, 80.f + 10.f, 1e-3);
    EXPECT_NEAR(mid.y, 60.f - 5.f, 1e-3);
    key("Escape");
    EXPECT_FALSE(app.warp_session);
    EXPECT_TRUE(undo_names().empty());
    EXPECT_EQ(bounds(), kRed);
}

TEST_F(TransformSessions, AWarpPointBroughtBackCommitsNothing) {
    command("edit.transform.warp");
    // The mesh's top left corner, at (50, 40). It is copied before the drags, as the session's own
    // mesh changes under them.
    const ViewPoint p = app.warp_session->mesh[0];
    drag(screen(p.x, p.y), screen(p.x + 12, p.y));
    drag(screen(p.x + 12, p.y), screen(p.x, p.y));
    // Compared exactly, not within a tolerance. A mesh equal to the initial one leaves no step
    // behind when it is committed.
    EXPECT_EQ(app.warp_session->mesh, app.warp_session->initial_mesh);
    command("transform.commit");
    EXPECT_FALSE(app.warp_session);
    EXPECT_TRUE(undo_names().empty());
}

TEST_F(TransformSessions, AFreeTransformBegunDuringAWarpPutsTheWarpBack) {
    command("edit.transform.warp");
    drag(screen(150, 130), screen(160, 130));
    // Starting the other kind of transform drops the warp, whereas another tool or a double click
    // commits it. The new box therefore lies over the original bounds and the history stays empty.
    command("edit.transform.distort");
    EXPECT_FALSE(app.warp_session);
    ASSERT_TRUE(app.free_transform);
    EXPECT_EQ(app.free_transform->quad, quad_over(kRed));
    EXPECT_TRUE(undo_names().empty());
}

TEST(WarpPatch, TheUntouchedMeshIsTheBoxItself) {
    // The control points stand at thirds of the box: x 10, 40, 70, 100 and y 20, 40, 60, 80.
    const WarpGrid mesh = warp_mesh_over(Rect{10, 20, 90, 60});
    for (float u : {0.f, 0.25f, 0.5f, 1.f})
        for (float v : {0.f, 0.4f, 1.f}) {
            // Spaced like this, the patch is linear in u and v. For example u = 0.25 and v = 0.4
            // give (10 + 22.5, 20 + 24) = (32.5, 44).
            const ViewPoint p = eval_warp_patch(mesh, u, v);
            EXPECT_NEAR(p.x, 10.f + u * 90.f, 1e-3);
            EXPECT_NEAR(p.y, 20.f + v * 60.f, 1e-3);
        }
    // (12, 21) is about 2.2 from point 0 at (10, 20), within the radius of 8. (55, 50) lies midway
    // between four points, each about 18 away, so nothing is hit.
    EXPECT_EQ(hit_test_warp_handle(mesh, {12, 21}, 8.f), 0u);
    EXPECT_EQ(hit_test_warp_handle(mesh, {55, 50}, 8.f), std::nullopt);
}

TEST_F(TransformSessions, LiquifyAClickOnlyIsStillAWarpAndOkRecordsIt) {
    command("filter.liquify");
    ASSERT_TRUE(app.liquify);
    key("Enter");
    EXPECT_FALSE(app.liquify);
    EXPECT_TRUE(undo_names().empty());  // OK right after the start records nothing

    command("filter.liquify");
    // A press plans one dab even when the pointer does not move, and that dab is enough for Enter
    // to record a step.
    click(screen(80, 60));
    key("Enter");
    EXPECT_EQ(undo_names(), Names{"Liquify"});
}

TEST_F(TransformSessions, LiquifyEscapeGivesThePixelsBack) {
    // The first brush value is the size. It is set before the session starts, so that the stroke's
    // end at x 100 reaches over the layer's right edge at 110.
    app.tool_options.brush[0] = 40.f;
    command("filter.liquify");
    drag(screen(60, 60), screen(100, 60));
    // Makes sure the stroke really changed the layer. Otherwise the check after Escape would pass
    // even if nothing had been put back.
    EXPECT_NE(bounds(), kRed);  // pushed right: the layer shows the warp
    key("Escape");
    EXPECT_FALSE(app.liquify);
    EXPECT_TRUE(undo_names().empty());
    EXPECT_EQ(bounds(), kRed);
}

TEST_F(TransformSessions, LiquifyModeKeysAndFreezeMaskCommands) {
    command("filter.liquify");
    key("B");
    EXPECT_EQ(app.liquify->mode, 4u);
    key("F");
    EXPECT_EQ(app.liquify->mode, 5u);
    EXPECT_EQ(app.tools.tool, "move");  // the letters do not choose tools meanwhile
    // Liquify's own commands act on the open session and do not confirm it.
    command("liquify.mask.all");
    EXPECT_TRUE(app.liquify);
    EXPECT_TRUE(liquify_has_freeze_mask(app));
    command("liquify.mask.invert");
    // Inverting a full mask leaves nothing frozen, and such a mask counts as no mask.
    EXPECT_FALSE(liquify_has_freeze_mask(app));
    // Filled again first, so that the next command has something to clear.
    command("liquify.mask.all");
    command("liquify.mask.none");
    EXPECT_FALSE(liquify_has_freeze_mask(app));
    key("Escape");
    // The next session starts in the mode last chosen.
    command("filter.liquify");
    EXPECT_EQ(app.liquify->mode, 5u);
}

TEST_F(TransformSessions, LiquifyIsConfirmedByAnyOtherCommand) {
    command("filter.liquify");
    click(screen(80, 60));
    // Changes the mask within the session and records nothing, which is why only two steps are
    // counted at the end.
    command("liquify.mask.all");
    EXPECT_TRUE(app.liquify);
    command("layer.new.layer");
    EXPECT_FALSE(app.liquify);
    const Names names = undo_names();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Liquify");
}

// One frame of the overlays with the pointer hovering `at`.
void draw_overlays_once(App& app, ViewPoint at, const CanvasRect& canvas) {
    // ImGui takes the mouse position up in NewFrame, so it is set before that. The window is
    // opened because the overlay draws into the current window's list, and EndFrame closes the
    // frame without rendering it.
    ImGui::GetIO().MousePos = ImVec2(at.x, at.y);
    ImGui::NewFrame();
    ImGui::Begin("##overlays");
    CanvasResponse r;
    r.hovered = true;
    r.hover_pos = at;
    draw_liquify_overlays(app, *app.active_view(), *ImGui::GetWindowDrawList(), canvas, r);
    ImGui::End();
    ImGui::EndFrame();
}

TEST_F(TransformSessions, LiquifyMaskAllShowsHalfTransparentRedAndNoneDropsIt) {
    // The whole canvas area in window coordinates, given as its two opposite corners.
    const CanvasRect canvas{{kOriginX, kOriginY}, {kOriginX + kWidth, kOriginY + kHeight}};
    command("filter.liquify");
    draw_overlays_once(app, screen(10, 10), canvas);
    EXPECT_TRUE(textures->made.empty());  // an empty mask makes no picture
    command("liquify.mask.all");
    draw_overlays_once(app, screen(10, 10), canvas);
    // The mask becomes a single texture with one texel for each document pixel, 200 by 150.
    ASSERT_EQ(textures->made.size(), 1u);
    const auto& made = textures->made.begin()->second;
    EXPECT_EQ(made.width, 200u);
    EXPECT_EQ(made.height, 150u);
    // The first texel as red, green, blue and alpha. 127 is half of 255, rounded down.
    EXPECT_EQ((std::vector<uint8_t>(made.rgba.begin(), made.rgba.begin() + 4)), (std::vector<uint8_t>{255, 0, 0, 127}));
    command("liquify.mask.none");
    draw_overlays_once(app, screen(10, 10), canvas);
    // Clearing the mask has to give its texture back. The overlay holds no handle any more and
    // exactly one texture was released.
    EXPECT_FALSE(app.liquify->overlay.handle());
    EXPECT_EQ(textures->released.size(), 1u);
}

// One planned stroke: `what` names the test case, and `dabs` counts those of the second frame
// only, not the one placed by the press.
struct DabCase {
    std::string what;
    // As used in the cases: 0 is forward warp, 2 twirl, 4 bloat and 5 the freeze brush.
    uint32_t mode;
    float size;
    ViewPoint to;
    // Seconds between the press and the second frame. Zero leaves distance as the only reason for
    // a dab.
    double later;
    size_t dabs;
};

class LiquifyDabs : public ::testing::TestWithParam<DabCase> {};

// A stroke that began at (0, 0) at time 10, then one frame at `to`, `later` seconds on.
TEST_P(LiquifyDabs, AreSpacedByDistanceAndRepeatedInPlace) {
    const DabCase& c = GetParam();
    // Carries the stroke from call to call, so both frames have to be planned with the same
    // object.
    LiquifyToolState st;
    st.mode = c.mode;
    const auto first = plan_liquify_dabs(st, {0, 0}, true, 10.0, c.size);
    // The press itself places one dab, with no movement in it.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].dx, 0.f);
    const auto next = plan_liquify_dabs(st, c.to, true, 10.0 + c.later, c.size);
    EXPECT_EQ(next.size(), c.dabs);
}

// At size 40 a twelfth is about 3.3 px, so a move of 1 px counts as resting: forward warp then
// adds nothing even after a second, while twirl repeats at 0.05 s and bloat not yet at 0.04 s. At
// size 24 a twelfth is 2 px, which a move of 2 just reaches. The freeze brush steps by an eighth
// of its size, and 100 / 5 makes twenty.
INSTANTIATE_TEST_SUITE_P(
    Strokes, LiquifyDabs,
    ::testing::Values(DabCase{"forward warp resting does nothing", 0, 40.f, {1, 0}, 1.0, 0},
                      DabCase{"twirl resting repeats after a twentieth", 2, 40.f, {1, 0}, 0.05, 1},
                      DabCase{"bloat resting waits for its twentieth", 4, 40.f, {1, 0}, 0.04, 0},
                      DabCase{"a warp move past a twelfth is one dab", 0, 24.f, {2, 0}, 0.0, 1},
                      DabCase{"a freeze stroke of 100 with size 40 is twenty dabs", 5, 40.f, {100, 0}, 0.0, 20}),
    test::NameFromWhat{});

TEST(LiquifyDabPlacement, AWarpDabSitsAtThePreviousPointWithTheMovement) {
    LiquifyToolState st;
    (void)plan_liquify_dabs(st, {10, 10}, true, 0.0, 24.f);
    // The move is 10 px long, five times the spacing of 2, and still gives one dab: forward warp
    // carries the whole movement (6, 8) at once and does not divide it into steps.
    const auto dabs = plan_liquify_dabs(st, {16, 18}, true, 0.0, 24.f);
    ASSERT_EQ(dabs.size(), 1u);
    EXPECT_EQ(dabs[0].x, 10.f);
    EXPECT_EQ(dabs[0].y, 10.f);
    EXPECT_EQ(dabs[0].dx, 6.f);
    EXPECT_EQ(dabs[0].dy, 8.f);
    // The freeze dabs end at the pointer, evenly spaced.
    LiquifyToolState mask;
    mask.mode = 5;
    (void)plan_liquify_dabs(mask, {0, 0}, true, 0.0, 40.f);
    // Dabs at x 5, 10 and so on up to 100. The start at 0 is not repeated, since the press has
    // already placed a dab there.
    const auto line = plan_liquify_dabs(mask, {100, 0}, true, 0.0, 40.f);
    ASSERT_EQ(line.size(), 20u);
    EXPECT_EQ(line[0].x, 5.f);
    EXPECT_EQ(line.back().x, 100.f);
    // Released: the stroke ends and the next press starts again.
    EXPECT_TRUE(plan_liquify_dabs(mask, {100, 0}, false, 0.0, 40.f).empty());
    // The planner keeps this flag itself, so it has to be given the frame with the button up as
    // well. Otherwise the next press would be taken as a movement from this stroke's last point.
    EXPECT_FALSE(mask.stroke_active);
}

}  // namespace
}  // namespace orvane
