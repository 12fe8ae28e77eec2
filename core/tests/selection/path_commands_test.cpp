// Paths as selections, strokes and fills, the Work Path, and vector masks.
#include "selection/path_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

// The two handles of an anchor sit on the point itself, so the segments between anchors are
// straight and expected coverage can be worked out from the corner coordinates alone.
SubPath corners(std::vector<Point2f> points, bool closed = true) {
    SubPath sp;
    sp.closed = closed;
    for (const Point2f& p : points) sp.anchors.push_back(Anchor{p, p, p});
    return sp;
}

// The paths go into the document before the session takes it over, so the undo list starts empty
// and later holds nothing but the steps of the commands under test. The one raster layer is
// inserted without any pixels written to it, which is why alpha 0 in a test means "not painted".
EditSession session_with(std::vector<VecPath> paths, uint32_t w = 40, uint32_t h = 30) {
    Document doc;
    doc.width = w;
    doc.height = h;
    Layer layer = doc.new_raster_layer("Layer 1");
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    doc.paths = std::move(paths);
    return EditSession(std::move(doc));
}

// Names come out oldest first, so a test can compare the whole list with the order in which it ran
// its commands.
std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

const Layer& first_layer(const EditSession& s) { return s.document.layers[0]; }

TEST(PathCommands, TheNonZeroRuleFillsAFigureEightAndLeavesAnOppositeHole) {
    // The edges cross at (10, 10), leaving a left and a right lobe that wind in opposite
    // directions. Pixel (3, 10) gets one winding sign and (17, 10) the other. Neither sum is zero,
    // so both must be filled.
    const VecPath bow{"bow", {corners({{0, 0}, {20, 20}, {20, 0}, {0, 20}})}};
    // The inner square runs against the outer one. At (15, 15) the windings add up to 1 - 1 = 0, a
    // hole, while (5, 5) lies inside the outer square alone and keeps 1.
    const VecPath ring{"ring",
                       {corners({{0, 0}, {30, 0}, {30, 30}, {0, 30}}), corners({{10, 10}, {10, 20}, {20, 20}, {20, 10}})}};
    EditSession s = session_with({bow, ring}, 40, 40);
    ASSERT_TRUE(path_to_selection(s, 0).ok());
    EXPECT_EQ(mask_value_at(*s.document.selection, 3, 10), 1.f);
    EXPECT_EQ(mask_value_at(*s.document.selection, 17, 10), 1.f);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Select"});
    ASSERT_TRUE(path_to_selection(s, 1).ok());
    EXPECT_EQ(mask_value_at(*s.document.selection, 5, 5), 1.f);
    EXPECT_EQ(mask_value_at(*s.document.selection, 15, 15), 0.f);
}

TEST(PathCommands, MissingOrFlatPathsAreRefused) {
    // Two anchors joined by one straight line do give a polyline, but it encloses nothing. That is
    // reported differently from a path whose subpath has no anchors.
    const VecPath two{"two", {corners({{1, 1}, {20, 20}}, false)}};
    const VecPath empty{"empty", {SubPath{}}};
    EditSession s = session_with({two, empty});
    struct Case {
        size_t index;
        const char* message;
    };
    // Index 0 has points without area, index 1 has a subpath without anchors, and index 5 is past
    // the end of a list of two. The last two share a message, so callers cannot tell an absent
    // path from an empty one.
    for (const Case& c : {Case{0, "the path encloses no area"}, Case{1, "no path"}, Case{5, "no path"}}) {
        const Status st = path_to_selection(s, c.index);
        ASSERT_FALSE(st.ok()) << c.index;
        EXPECT_EQ(st.error().text(), c.message) << c.index;
    }
    EXPECT_EQ(fill_path(s, 7).error().text(), "no path");
    // A refused command must leave no undo step behind, or the user could undo something that
    // never happened.
    EXPECT_TRUE(s.history.undo_list().empty());
}

TEST(PathCommands, StrokeAndFillPaintTheForegroundIgnoringTheSelection) {
    const VecPath box{"box", {corners({{4, 4}, {14, 4}, {14, 14}, {4, 14}})}};
    EditSession s = session_with({box});
    s.foreground = Rgb{0.f, 1.f, 0.f};
    // The selection covers just the four pixels at the origin. Pixel (8, 8) is outside it, so
    // finding full green there shows that the fill was not cut to the selection.
    s.document.selection = mask_from_rect(Rect{0, 0, 2, 2});
    ASSERT_TRUE(fill_path(s, 0).ok());
    EXPECT_EQ(first_layer(s).tiles()->read_pixel(8, 8), (Rgba{0.f, 1.f, 0.f, 1.f}));
    EXPECT_EQ(first_layer(s).tiles()->read_pixel(20, 20).a, 0.f);
    // The stroke is two pixels wide and centred on the outline, so at the left edge x = 4 it spans
    // 3 to 5. Pixel (3, 8) is therefore painted, while (4, 20) lies well below the box, whose
    // bottom is at 14, and stays empty.
    ASSERT_TRUE(stroke_path(s, 0, 2.f).ok());
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Fill Path", "Stroke Path"}));
    EXPECT_EQ(first_layer(s).tiles()->read_pixel(4, 20).a, 0.f);
    EXPECT_GT(first_layer(s).tiles()->read_pixel(3, 8).a, 0.4f);
}

// Painting a path onto a layer that already has pixels keeps them: outside the path they
// stay as they were, and the soft edge over an opaque pixel leaves it opaque.
TEST(PathCommands, StrokeAndFillKeepTheLayersPixelsAroundThePath) {
    // The half-pixel offset creates the soft edges. The fill starts at x = 4.5 and covers half of
    // column 4. A stroke of width 2 spans 3.5 to 5.5, so column 4 is fully covered and column 3
    // half covered.
    const VecPath box{"box", {corners({{4.5f, 4.5f}, {14.5f, 4.5f}, {14.5f, 14.5f}, {4.5f, 14.5f}})}};
    struct Case {
        const char* what;
        Status (*paint)(EditSession&);
        int32_t painted_x, painted_y;  // a pixel fully inside the paint
        int32_t edge_x, edge_y;        // a pixel the paint only partly covers
    };
    const Case cases[] = {
        {"fill", [](EditSession& s) { return fill_path(s, 0); }, 8, 8, 4, 8},
        {"stroke", [](EditSession& s) { return stroke_path(s, 0, 2.f); }, 4, 8, 3, 8},
    };
    const Rgba red{1.f, 0.f, 0.f, 1.f}, green{0.f, 1.f, 0.f, 1.f};
    for (const Case& c : cases) {
        EditSession s = session_with({box});
        TileMap& pixels = *s.document.layers[0].tiles();
        // The red is written straight to the tiles and not through a command, so it is simply the
        // state the layer is in when the paint arrives.
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x) pixels.write_pixel(x, y, red);
        s.foreground = Rgb{0.f, 1.f, 0.f};
        ASSERT_TRUE(c.paint(s).ok()) << c.what;
        const TileMap& after = *first_layer(s).tiles();
        EXPECT_EQ(after.read_pixel(30, 25), red) << c.what;
        EXPECT_EQ(after.read_pixel(0, 0), red) << c.what;
        EXPECT_EQ(after.read_pixel(c.painted_x, c.painted_y), green) << c.what;
        // Half coverage of opaque green over opaque red gives alpha 0.5 + 1 * (1 - 0.5) = 1, with
        // some of both colours left. An edge that replaced the pixel instead of blending would
        // lose the red or drop the alpha.
        const Rgba edge = after.read_pixel(c.edge_x, c.edge_y);
        EXPECT_EQ(edge.a, 1.f) << c.what;
        EXPECT_GT(edge.r, 0.f) << c.what;
        EXPECT_GT(edge.g, 0.f) << c.what;
    }
}

TEST(PathCommands, TheWorkPathIsMadeOnceInItsPlaceAndUndoesWithTheSelection) {
    EditSession s = session_with({VecPath{"Path 1", {corners({{1, 1}, {5, 1}, {5, 5}})}}});
    const Status none = selection_to_work_path(s, 2.f);
    EXPECT_EQ(none.error().text(), "nothing selected");
    s.document.selection = mask_from_rect(Rect{5, 5, 10, 8});
    ASSERT_TRUE(selection_to_work_path(s, 2.f).ok());
    // The new path is put in front of "Path 1" and not appended, so indices of existing paths
    // shift by one when a Work Path first appears.
    ASSERT_EQ(s.document.paths.size(), 2u);
    EXPECT_EQ(s.document.paths[0].name, "Work Path");
    ASSERT_EQ(s.document.paths[0].subpaths.size(), 1u);
    EXPECT_EQ(s.document.paths[0].subpaths[0].anchors.size(), 4u);
    // Making the path uses up the selection. Both changes belong to one step, which the undo
    // further down relies on.
    EXPECT_FALSE(s.document.selection);
    // Again, from another selection: still one Work Path, first in the list.
    s.document.selection = mask_from_rect(Rect{20, 2, 6, 6});
    ASSERT_TRUE(selection_to_work_path(s, 2.f).ok());
    ASSERT_EQ(s.document.paths.size(), 2u);
    EXPECT_EQ(s.document.paths[0].name, "Work Path");
    EXPECT_EQ(s.document.paths[0].subpaths[0].anchors[0].p.x, 20.f);
    // One undo brings back two things: the selection the path was made from, and the earlier Work
    // Path, whose first anchor is at x = 5 again instead of 20.
    ASSERT_TRUE(s.undo().ok());
    ASSERT_TRUE(s.document.selection);
    EXPECT_EQ(mask_nonzero_bounds(*s.document.selection, Rect{0, 0, 40, 30}), (Rect{20, 2, 6, 6}));
    EXPECT_EQ(s.document.paths[0].subpaths[0].anchors[0].p.x, 5.f);
    // A selection too thin to trace: refused, the selection stays.
    s.document.selection = mask_from_rect(Rect{0, 0, 0, 0});
    // A rectangle of no size gives a mask without selected pixels, and this adds a single faint
    // one. The mask exists, so the refusal is not "nothing selected", but 0.2 is too weak to yield
    // an outline.
    s.document.selection->write_value(3, 3, 0.2f);
    EXPECT_EQ(selection_to_work_path(s, 2.f).error().text(), "selection is empty");
    EXPECT_TRUE(s.document.selection);
}

TEST(PathCommands, AnIdenticalPathListRecordsNothing) {
    const VecPath p{"Path 1", {corners({{1, 1}, {5, 1}, {5, 5}})}};
    EditSession s = session_with({p});
    // The new list is compared with the current one, and an equal list succeeds without a step.
    // Callers may therefore set the list without first checking for a change.
    ASSERT_TRUE(set_document_paths(s, {p}, "New Path").ok());
    EXPECT_TRUE(s.history.undo_list().empty());
    // The third argument becomes the name of the recorded step.
    ASSERT_TRUE(set_document_paths(s, {p, VecPath{"Path 2", {}}}, "New Path").ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"New Path"});
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(s.document.paths.size(), 1u);
}

TEST(VectorMasks, AddRasterizeAndMultiplyWithTheLayerMask) {
    // The half-pixel corners make coverage easy to compute: (20, 15) is inside and gets 1, (10,
    // 15) is on the left edge and gets 0.5, and the corner pixel (10, 10) gets 0.5 * 0.5 = 0.25.
    const VecPath box{"box", {corners({{10.5f, 10.5f}, {30.5f, 10.5f}, {30.5f, 20.5f}, {10.5f, 20.5f}})}};
    EditSession s = session_with({box});
    ASSERT_TRUE(add_vector_mask(s, "current_path", 0).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Add Vector Mask"});
    ASSERT_TRUE(first_layer(s).vector_mask);
    const MaskTiles& cov = first_layer(s).vector_mask->coverage;
    EXPECT_NEAR(cov.read_value(20, 15), 1.f, 1e-6f);
    EXPECT_NEAR(cov.read_value(10, 15), 0.5f, 1e-6f);
    EXPECT_NEAR(cov.read_value(10, 10), 0.25f, 1e-6f);
    EXPECT_EQ(cov.read_value(5, 5), 0.f);
    // An existing vector mask is never silently replaced; it has to be deleted or rasterised
    // first.
    EXPECT_EQ(add_vector_mask(s, "reveal_all", 0).error().text(), "the layer already has a vector mask");
    // Rasterised over a layer mask of 0.5: the product.
    Layer grey = s.document.new_raster_layer("Layer Mask");
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) grey.tiles()->write_pixel(x, y, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    // The layer mask is assigned directly, so it adds no step and the undo below returns to a
    // state that already has it.
    s.document.layers[0].mask = LayerMask(std::move(grey), 0.f);
    ASSERT_TRUE(rasterize_vector_mask(s).ok());
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Add Vector Mask", "Rasterize Vector Mask"}));
    EXPECT_FALSE(first_layer(s).vector_mask);
    ASSERT_TRUE(first_layer(s).mask);
    // The expected values are coverage times 0.5: 1 becomes 0.5, the half-covered edge becomes
    // 0.25, and outside the box 0 stays 0.
    EXPECT_NEAR(first_layer(s).mask->sample(20, 15), 0.5f, 1e-6f);
    EXPECT_NEAR(first_layer(s).mask->sample(10, 15), 0.25f, 1e-6f);
    EXPECT_EQ(first_layer(s).mask->sample(5, 5), 0.f);
    // Undo must restore both masks together. With only the vector mask back, the layer mask would
    // still hold the product and the coverage would count twice, so (5, 5) is checked to read 0.5
    // again and not 0.
    ASSERT_TRUE(s.undo().ok());
    ASSERT_TRUE(first_layer(s).vector_mask);
    EXPECT_NEAR(first_layer(s).mask->sample(5, 5), 0.5f, 1e-6f);
    EditSession bare = session_with({});
    EXPECT_EQ(rasterize_vector_mask(bare).error().text(), "the layer has no vector mask");
}

TEST(VectorMasks, HideAllRevealAllDeleteAndTheMaskOwner) {
    EditSession s = session_with({});
    Layer grey = s.document.new_raster_layer("Layer Mask");
    const LayerId mask_id = grey.id;
    s.document.layers[0].mask = LayerMask(std::move(grey), 1.f);
    // The mask's own id is made active, not the layer's. The commands have to find the layer that
    // owns the mask, and the vector mask must end up on that layer.
    s.active_layer = mask_id;
    ASSERT_TRUE(add_vector_mask(s, "hide_all", 0).ok());
    ASSERT_TRUE(first_layer(s).vector_mask);
    // Hiding everything is stored as coverage without any tiles, because an absent tile reads as
    // 0. An empty coverage therefore means fully hidden and not "no mask".
    EXPECT_TRUE(first_layer(s).vector_mask->coverage.empty());
    ASSERT_TRUE(delete_vector_mask(s).ok());
    EXPECT_FALSE(first_layer(s).vector_mask);
    EXPECT_EQ(delete_vector_mask(s).error().text(), "the layer has no vector mask");
    ASSERT_TRUE(add_vector_mask(s, "reveal_all", 0).ok());
    // This is the last pixel of the 40 by 30 canvas, so the revealed area reaches the far corner.
    EXPECT_EQ(first_layer(s).vector_mask->coverage.read_value(39, 29), 1.f);
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Add Vector Mask", "Delete Vector Mask", "Add Vector Mask"}));
    // Rebuilt for a new canvas size.
    s.document.layers[0].vector_mask->coverage = MaskTiles{};
    s.document.width = 60;
    // Coverage and bounds are rebuilt from the vector mask and the current canvas size. Pixel (59,
    // 29) did not exist at width 40, so a stale coverage would leave the new columns hidden.
    refresh_vector_masks(s.document);
    EXPECT_EQ(first_layer(s).vector_mask->coverage.read_value(59, 29), 1.f);
    EXPECT_EQ(first_layer(s).vector_mask->bounds, (Rect{0, 0, 60, 30}));
}

}  // namespace
}  // namespace orvane
