// The Paths panel's "path." commands from a windowless run on a package with one closed
// rectangular path: each changes the document as one step on the current path, and a
// failure is a message that changes nothing. The exported package is read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/native/native_package.h"
#include "model/document.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

// The corners go round in order from (x0, y0) and `closed` joins the last to the first. Each
// anchor gets its corner for all three of its points, so nothing bends the sides, and whole-number
// corners put the edges exactly between pixels, which the exact bounds checked below depend on.
VecPath rectangle_path(std::string name, float x0, float y0, float x1, float y1) {
    SubPath sub;
    for (const Point2f p : {Point2f{x0, y0}, Point2f{x1, y0}, Point2f{x1, y1}, Point2f{x0, y1}})
        sub.anchors.push_back(Anchor{p, p, p});
    sub.closed = true;
    return VecPath{std::move(name), {std::move(sub)}};
}

// Writes three input packages anew for each test. They differ only in what a command can meet: a
// path over a transparent layer, the same path over opaque white, and a transparent layer with no
// path. Results go to other file names in `dir`, so several runs in one test can start from the
// same input.
class PathCommandShots : public ::testing::Test {
protected:
    // One Document is changed and saved three times, so the order matters: the path stays in it
    // for the second package and is cleared only before the third. A failed save is fatal here,
    // and GoogleTest then skips the test body.
    void SetUp() override {
        dir = test::scratch_folder("path-command-shots");
        // 64 × 48, one transparent layer "Layer 1", the path around (8, 8) … (56, 40).
        Document doc;
        doc.name = "paths";
        doc.width = 64;
        doc.height = 48;
        doc.layers.push_back(doc.new_raster_layer("Layer 1"));
        doc.paths.push_back(rectangle_path("Path 1", 8.f, 8.f, 56.f, 40.f));
        with_path = dir / "with-path.orvane";
        ASSERT_TRUE(save_native_document(doc, with_path).ok());
        // The same path over an opaque white layer.
        doc.layers.clear();
        doc.layers.push_back(doc.new_raster_layer("Layer 1"));
        // The loop bounds repeat the document's 64 × 48 and must change with it, or part of the
        // layer stays transparent and the checks for kept white no longer hold everywhere.
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) doc.layers[0].tiles()->write_pixel(x, y, kWhite);
        over_white = dir / "over-white.orvane";
        ASSERT_TRUE(save_native_document(doc, over_white).ok());
        doc.layers.clear();
        doc.layers.push_back(doc.new_raster_layer("Layer 1"));
        doc.paths.clear();
        without_path = dir / "without-path.orvane";
        ASSERT_TRUE(save_native_document(doc, without_path).ok());
    }
    test::SnapshotShot run(const std::filesystem::path& in, const std::vector<std::string>& ids,
                           const std::filesystem::path& out = {}) {
        return test::snapshot_after_actions(in, ids, out);
    }
    // A package that does not open is recorded as a non-fatal failure with the error's text, and
    // the caller goes on with a default Document.
    Document exported(const std::filesystem::path& out) {
        Result<Document> doc = open_native_document(out);
        EXPECT_TRUE(doc.ok()) << (doc.ok() ? "" : doc.error().fmt());
        return doc.ok() ? std::move(*doc) : Document{};
    }
    // A missing key or a value of another kind gives 99999, so a test expecting index 0 cannot
    // pass because the key is absent.
    static uint64_t number_at(const test::SnapshotShot& shot, const char* key) {
        const JsonValue* v = shot.state.find(key);
        return v && v->kind() == JsonValue::Kind::Number ? uint64_t(v->as_number().as_f64()) : 99999;
    }
    // A missing key or a null gives an empty list, which never equals four expected numbers. The
    // elements themselves are taken to be numbers.
    static std::vector<int64_t> rect_at(const test::SnapshotShot& shot, const char* key) {
        std::vector<int64_t> rect;
        const JsonValue* v = shot.state.find(key);
        if (v && v->kind() == JsonValue::Kind::Array)
            for (const JsonValue& e : v->as_array()) rect.push_back(int64_t(e.as_number().as_f64()));
        return rect;
    }
    static constexpr Rgba kWhite{1.f, 1.f, 1.f, 1.f};
    std::filesystem::path dir, with_path, without_path, over_white;
};

TEST_F(PathCommandShots, FillAndStrokePaintThePathOnTheActiveLayer) {
    const auto filled = dir / "filled.orvane", stroked = dir / "stroked.orvane";
    const test::SnapshotShot fill = run(with_path, {"path.fill"}, filled);
    EXPECT_EQ(test::strings_at(fill.state, "undo"), Names{"Fill Path"}) << fill.run.out;
    EXPECT_EQ(test::strings_at(fill.state, "alerts"), Names{});
    const Document f = exported(filled);
    ASSERT_EQ(f.layers.size(), 1u);
    EXPECT_EQ(f.layers[0].tiles()->read_pixel(30, 20), (Rgba{0.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(f.layers[0].tiles()->read_pixel(4, 4).a, 0.f);
    // The bounds are origin and size: the path from (8, 8) to (56, 40) gives 56 − 8 = 48 by 40 − 8
    // = 32. A fill that spilled over by even one pixel would change them.
    EXPECT_EQ(f.layers[0].tiles()->alpha_bounds(), (Rect{8, 8, 48, 32}));

    // The default brush is 30 pixels wide: a band of 15 on each side of the outline.
    const test::SnapshotShot stroke = run(with_path, {"path.stroke"}, stroked);
    EXPECT_EQ(test::strings_at(stroke.state, "undo"), Names{"Stroke Path"});
    const Document s = exported(stroked);
    // (8, 24) lies on the left side itself. (32, 24) is in the narrow hole the stroke leaves: the
    // top band ends at 8 + 15 = 23 and the bottom one starts at 40 − 15 = 25, so only rows 23 and
    // 24 stay clear. A wider default brush would close it.
    EXPECT_EQ(s.layers[0].tiles()->read_pixel(8, 24).a, 1.f);
    EXPECT_EQ(s.layers[0].tiles()->read_pixel(32, 24).a, 0.f);
}

// Filling or stroking the path paints over the layer's pixels and keeps the rest: the
// white away from the paint stays white in the file and on the canvas.
TEST_F(PathCommandShots, FillAndStrokeKeepTheLayersPixelsAroundThePath) {
    // The kept point depends on the command: the fill leaves the outside alone, so (2, 2) is kept,
    // while the stroke's kept point is in the hole at the middle.
    struct Case {
        const char* id;
        int32_t kept_x, kept_y;        // away from the paint
        int32_t painted_x, painted_y;  // under it
    };
    // The default brush strokes a band of 15 pixels on each side of the outline.
    const Case cases[] = {{"path.fill", 2, 2, 30, 20}, {"path.stroke", 32, 24, 8, 30}};
    // Where the canvas draws a document pixel: from the hovered pixel and the zoom.
    const test::SnapshotShot probe = test::snapshot_run({over_white.string(), "--lang", "en", "--hover", "640,400"});
    ASSERT_EQ(probe.run.exit_code, 0) << probe.run.err;
    // The pointer's document position and the zoom are taken from this run and reused for the
    // shots below, which holds only while those open with the same window size and view.
    const auto p = test::pointer_at(probe.state);
    const double zoom = probe.state.find("zoom")->as_number().as_f64();
    for (const Case& c : cases) {
        const auto out = dir / (std::string(c.id) + ".orvane");
        const test::SnapshotShot shot = run(over_white, {c.id}, out);
        EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{}) << c.id;
        const Document d = exported(out);
        ASSERT_EQ(d.layers.size(), 1u) << c.id;
        const TileMap& t = *d.layers[0].tiles();
        EXPECT_EQ(t.read_pixel(c.kept_x, c.kept_y), kWhite) << c.id;
        EXPECT_EQ(t.read_pixel(c.painted_x, c.painted_y), (Rgba{0.f, 0.f, 0.f, 1.f})) << c.id;
        // Steps from the hovered screen point by the distance in document pixels times the zoom.
        // With the pointer over x = 32 at zoom 4, for example, kept x = 2 would be drawn at 640 +
        // (2 − 32) × 4 = 520.
        const int sx = 640 + int((c.kept_x - p[0]) * zoom), sy = 400 + int((c.kept_y - p[1]) * zoom);
        EXPECT_EQ(test::read_frame_pixels(shot.picture).at(uint32_t(sx), uint32_t(sy)), 0xFFFFFFu) << c.id;
    }
}

TEST_F(PathCommandShots, SelectionAndWorkPathGoBothWays) {
    const test::SnapshotShot selected = run(with_path, {"path.selection"});
    EXPECT_EQ(test::strings_at(selected.state, "undo"), Names{"Select"});
    EXPECT_EQ(rect_at(selected, "selection"), (std::vector<int64_t>{8, 8, 48, 32}));

    const auto traced = dir / "traced.orvane";
    // Every run starts again from the saved package, so the selection has to be made again before
    // it can be traced.
    const test::SnapshotShot work = run(with_path, {"path.selection", "path.from_selection"}, traced);
    EXPECT_EQ(test::strings_at(work.state, "undo"), (Names{"Select", "Make Work Path"}));
    // The work path goes in front of the existing path and becomes the current one, and the
    // selection it came from is gone afterwards.
    EXPECT_EQ(test::strings_at(work.state, "paths"), (Names{"Work Path", "Path 1"}));
    EXPECT_EQ(number_at(work, "active_path"), 0u);
    EXPECT_EQ(work.state.find("selection")->kind(), JsonValue::Kind::Null);
    const Document d = exported(traced);
    ASSERT_EQ(d.paths.size(), 2u);
    ASSERT_EQ(d.paths[0].subpaths.size(), 1u);
    // Tracing the rectangular selection has to give back just its four corners, not an anchor for
    // every pixel along the edge.
    EXPECT_EQ(d.paths[0].subpaths[0].anchors.size(), 4u);

    // New Path names the current work path instead of adding one.
    const test::SnapshotShot named = run(with_path, {"path.selection", "path.from_selection", "path.new"});
    // The renamed path keeps its place at the front and takes "Path 2", as "Path 1" is in use. The
    // count stays at two, yet the naming is still an undo step of its own.
    EXPECT_EQ(test::strings_at(named.state, "paths"), (Names{"Path 2", "Path 1"}));
    EXPECT_EQ(test::strings_at(named.state, "undo"), (Names{"Select", "Make Work Path", "New Path"}));
}

TEST_F(PathCommandShots, NewDeleteAndMaskChangeTheListAndTheLayer) {
    const test::SnapshotShot added = run(with_path, {"path.new"});
    // With an ordinary path current, the same command appends a path at the end and makes it
    // current.
    EXPECT_EQ(test::strings_at(added.state, "paths"), (Names{"Path 1", "Path 2"}));
    EXPECT_EQ(number_at(added, "active_path"), 1u);
    EXPECT_EQ(test::strings_at(added.state, "undo"), Names{"New Path"});

    const test::SnapshotShot deleted = run(with_path, {"path.delete"});
    EXPECT_EQ(test::strings_at(deleted.state, "paths"), Names{});
    EXPECT_EQ(test::strings_at(deleted.state, "undo"), Names{"Delete Path"});

    const auto masked = dir / "masked.orvane";
    const test::SnapshotShot mask = run(with_path, {"path.mask"}, masked);
    EXPECT_EQ(test::strings_at(mask.state, "undo"), Names{"Add Vector Mask"});
    const Document d = exported(masked);
    ASSERT_TRUE(d.layers[0].vector_mask.has_value());
    // The mask carries the same outline as the path, which is still in the document's list after
    // the command.
    EXPECT_EQ(d.layers[0].vector_mask->path.subpaths, d.paths[0].subpaths);
    EXPECT_FALSE(d.layers[0].vector_mask->invert);
}

TEST_F(PathCommandShots, WithoutAPathTheCommandsAreRefusedWithTheirMessages) {
    struct Case {
        const char* id;
        const char* alert;
    };
    // `path.from_selection` needs a selection, not a path, hence its different message. Checking
    // undo and the path list beside the alert shows that the refusal left no step behind.
    for (const Case& c : {Case{"path.fill", "No path"}, Case{"path.stroke", "No path"},
                          Case{"path.selection", "No path"}, Case{"path.mask", "No path"},
                          Case{"path.from_selection", "Nothing selected"}}) {
        const test::SnapshotShot shot = run(without_path, {c.id});
        EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{c.alert}) << c.id;
        EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{}) << c.id;
        EXPECT_EQ(test::strings_at(shot.state, "paths"), Names{}) << c.id;
    }
    // Delete with no paths changes nothing and says nothing.
    const test::SnapshotShot none = run(without_path, {"path.delete"});
    EXPECT_EQ(test::strings_at(none.state, "alerts"), Names{});
    EXPECT_EQ(test::strings_at(none.state, "undo"), Names{});
}

}  // namespace
}  // namespace orvane
