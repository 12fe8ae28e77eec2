/*
 * Exercises document views from their making to their place on screen: size limits, the first
 * layer, ids, titles and paths after a save, then zoom steps, fitting and the mapping between
 * document and screen. Most tests take a white document from view_of, set zoom, pan, angle or flip
 * directly on the view, and compare what the view or a geometry function then gives. Where the
 * document itself matters, the view's session is cast down to CoreDocumentSession to reach it.
 * Changed marks belong to the session, while path, zoom and pan belong to the view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "canvas/core_session.h"
#include "canvas/view_geometry.h"

namespace orvane {
namespace {

DocView view_of(uint32_t w, uint32_t h) {
    // The result is a variant of a view or an error string. std::get throws on the string, so
    // callers must pass a size within the limits.
    auto made = new_document_view("doc", static_cast<int32_t>(w), static_cast<int32_t>(h), {1, 1, 1, 1}, 72.f);
    return std::move(std::get<DocView>(made));
}

TEST(DocumentViews, NewDocumentSizeLimits) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{30000, 30000}})
        EXPECT_TRUE(std::holds_alternative<DocView>(new_document_view("a", w, h, {0, 0, 0, 0}, 72.f)));
    // Each pair has one side outside 1 to 30000. One bad side is enough to get the error string
    // instead of a view.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 30001}, std::pair{-1, 5}}) {
        auto r = new_document_view("a", w, h, {0, 0, 0, 0}, 72.f);
        ASSERT_TRUE(std::holds_alternative<std::string>(r));
    }
}

TEST(DocumentViews, ResolutionEntryOnlyWhenNot72) {
    // Returns a copy of the info entries, because the view that owns the document is gone once the
    // lambda ends.
    auto plain = [](float res) {
        auto made = new_document_view("a", 10, 10, {1, 1, 1, 1}, res);
        auto& v = std::get<DocView>(made);
        return static_cast<CoreDocumentSession&>(*v.session).session().document.info;
    };
    EXPECT_FALSE(plain(72.f).count("resolution"));
    EXPECT_EQ(plain(300.f).at("resolution"), "300");
    EXPECT_EQ(plain(72.5f).at("resolution"), "72.5");
}

TEST(DocumentViews, OpaqueBackgroundFillsExactlyTheDocument) {
    auto made = new_document_view("a", 300, 257, {1, 1, 1, 1}, 72.f);
    const Document& d = static_cast<CoreDocumentSession&>(*std::get<DocView>(made).session).session().document;
    ASSERT_EQ(d.layers.size(), 1u);
    const Layer& bg = d.layers[0];
    EXPECT_EQ(bg.props.name, "Background");
    EXPECT_EQ(bg.id.value, 1u);
    EXPECT_EQ(d.next_id, 2u);
    const TileMap& t = *bg.tiles();
    // The four tiles reach past the 300 × 257 document. Pixel (299, 256) is the last one inside,
    // so it must be filled, while x = 300 and y = 257 are the first ones outside and must stay
    // clear.
    EXPECT_EQ(t.tile_count(), 4u);
    EXPECT_EQ(t.read_pixel(299, 256).a, 1.f);
    EXPECT_EQ(t.read_pixel(300, 0).a, 0.f);   // edge tile, outside the document
    EXPECT_EQ(t.read_pixel(0, 257).a, 0.f);
    EXPECT_EQ(t.read_pixel(10, 10).r, 1.f);

    auto clear = new_document_view("b", 300, 257, {0, 0, 0, 0}, 72.f);
    const Document& e = static_cast<CoreDocumentSession&>(*std::get<DocView>(clear).session).session().document;
    ASSERT_EQ(e.layers.size(), 1u);
    EXPECT_EQ(e.layers[0].props.name, "Layer 1");
    // A fully transparent background stores no tiles at all, and the new document starts without
    // the changed mark.
    EXPECT_TRUE(e.layers[0].tiles()->empty());
    EXPECT_FALSE(std::get<DocView>(clear).session->changed());
}

TEST(DocumentViews, ViewIdsAreFreshAndCopiesShareTheDocument) {
    DocView a = view_of(10, 10);
    DocView b = view_of(10, 10);
    EXPECT_NE(a.view_id, b.view_id);
    // A document takes the id of its first view. A copy gets a view id of its own but keeps that
    // document id, which is what ties the two views together.
    EXPECT_EQ(a.document_id, a.view_id);
    DocView c = open_view_copy(a);
    EXPECT_NE(c.view_id, a.view_id);
    EXPECT_EQ(c.document_id, a.document_id);
    EXPECT_FALSE(c.holds_document);
    EXPECT_EQ(c.doc_width(), 10u);
}

TEST(DocumentViews, FitOnScreen) {
    DocView big = view_of(4000, 3000);
    big.fit_on_screen(1000, 800);
    // Filling the width would take 0.25, so 0.24 leaves a border. The picture becomes 960 × 720,
    // and centring it gives a pan of (1000 − 960) / 2 = 20 and (800 − 720) / 2 = 40.
    EXPECT_FLOAT_EQ(big.zoom, 0.24f);
    EXPECT_EQ(big.pan, (ViewPoint{20, 40}));
    DocView small = view_of(100, 100);
    small.fit_on_screen(1000, 800);
    // A document smaller than the window is centred but not enlarged beyond 100%.
    EXPECT_EQ(small.zoom, 1.f);
    EXPECT_EQ(small.pan, (ViewPoint{450, 350}));
}

TEST(DocumentViews, PathAfterSaveAndTitles) {
    DocView v = view_of(10, 10);
    v.session->set_changed(true);
    EXPECT_EQ(document_title(v), "doc*");
    // Saving in a layered format gives the view its path and the session its name, and clears the
    // changed mark. Only the last extension is cut off, so the dot inside My.Photo stays.
    set_document_path_after_save(v, "/x/My.Photo.PSD", true);
    EXPECT_EQ(v.path, "/x/My.Photo.PSD");
    EXPECT_EQ(v.session->name(), "My.Photo");
    EXPECT_EQ(document_title(v), "My.Photo");
    EXPECT_EQ(document_display_name(v), "/x/My.Photo.PSD");
    v.session->set_changed(true);
    set_document_path_after_save(v, "/x/flat.png", true);  // one root layer: an export clears the mark
    EXPECT_EQ(v.path, "/x/My.Photo.PSD");
    EXPECT_FALSE(v.session->changed());
    // A leading dot belongs to the name and starts no extension, so "/x/.psd" is a file without
    // one.
    EXPECT_EQ(file_stem_of("/x/.hidden"), ".hidden");
    EXPECT_FALSE(is_layered_document_path("/x/.psd"));
}

// A flat file keeps all of a document only when its one root layer is a plain 8-bit
// raster layer; anything else keeps the changed mark after a flat export.
TEST(DocumentViews, FlatFileHoldsEverythingOnlyForOnePlainRasterLayer) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*change)(Document&);
        bool holds;
    };
    const Case cases[] = {
        {"one raster layer", [](Document&) {}, true},
        {"two layers", [](Document& d) { d.layers.push_back(d.new_raster_layer("Layer 2")); }, false},
        {"16-bit", [](Document& d) { d.bit_depth = 16; }, false},
        {"a group", [](Document& d) { d.layers.front() = d.new_group_layer("Group 1"); }, false},
        {"a style", [](Document& d) { d.layers.front().style = LayerStyle{}; }, false},
        {"a text layer", [](Document& d) { d.layers.front().text = TextMeta{}; }, false},
    };
    for (const Case& c : cases) {
        Document doc = make_new_document("doc", 8, 8, {1, 1, 1, 1}, 72.f);
        c.change(doc);
        DocView v = open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt);
        EXPECT_EQ(flat_file_holds_everything(*v.session), c.holds) << c.what;
        v.session->set_changed(true);
        set_document_path_after_save(v, "/x/flat.png", true);
        EXPECT_EQ(v.session->changed(), !c.holds) << c.what;
        // The view was opened without a path, and a flat export does not give it one, whether or
        // not the mark was cleared.
        EXPECT_FALSE(v.path) << c.what;
    }
    // The extension comes back in lower case and without its dot. The dot in the folder name a.b
    // is not taken for one.
    EXPECT_EQ(file_extension_of("/x/a.b/Photo.JPEG"), "jpeg");
    EXPECT_EQ(file_extension_of("/x/a.b/.tif"), "");
    EXPECT_EQ(file_extension_of("/x/a.b/name"), "");
}

TEST(DocumentViews, DockPanels) {
    EXPECT_EQ(dock_panel_for_command("window.history"), 0);
    EXPECT_EQ(dock_panel_for_command("type.panels.glyphs"), 7);
    EXPECT_EQ(dock_panel_for_command("window.measurement_log"), 18);
    // A command without a dock panel gives no number. Matching is case-sensitive, so a capital W
    // finds nothing.
    EXPECT_FALSE(dock_panel_for_command("window.layers"));
    EXPECT_FALSE(dock_panel_for_command("Window.history"));
}

TEST(ViewGeometry, ZoomLadderSteps) {
    struct Case {
        float in, up, down;
    };
    // 0.99995 counts as standing on the rung 1, so a step in goes on to 2, while 0.9 stops at 1
    // first. Zooms beyond the ladder come back to its nearest end in both directions: 100 gives
    // 64, and 0.005 gives 0.01.
    for (Case c : {Case{1.f, 2.f, 0.6667f}, Case{0.99995f, 2.f, 0.6667f}, Case{0.9f, 1.f, 0.6667f},
                   Case{64.f, 64.f, 48.f}, Case{100.f, 64.f, 64.f}, Case{0.01f, 0.015f, 0.01f},
                   Case{0.005f, 0.01f, 0.01f}}) {
        EXPECT_EQ(zoom_in_step(c.in), c.up) << c.in;
        EXPECT_EQ(zoom_out_step(c.in), c.down) << c.in;
    }
    // NaN ends at the last rung of the direction asked for.
    EXPECT_EQ(zoom_in_step(NAN), 64.f);
    EXPECT_EQ(zoom_out_step(NAN), 0.01f);
}

TEST(ViewGeometry, ScreenAndDocumentAreInverse) {
    DocView v = view_of(300, 200);
    v.zoom = 1.5f;
    v.pixels_per_point = 1.25f;
    v.pan = {33.f, -12.f};
    for (float angle : {0.f, 37.f, 90.f, -120.f}) {
        for (bool flip : {false, true}) {
            v.view_angle = angle;
            v.flip = flip;
            Quad q = {ViewPoint{0, 0}, ViewPoint{300, 0}, ViewPoint{17.5f, 123.f}, ViewPoint{299, 199}};
            // The same origin {5, 7} has to go into both calls; the way back would otherwise be
            // off by the difference.
            Quad back = view_screen_to_document(view_document_to_screen(q, v, {5, 7}), v, {5, 7});
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_NEAR(back[i].x, q[i].x, 1e-3) << angle << flip;
                EXPECT_NEAR(back[i].y, q[i].y, 1e-3) << angle << flip;
            }
        }
    }
}

TEST(ViewGeometry, FlipAndRotation) {
    DocView v = view_of(100, 60);
    v.flip = true;
    // Centre at (50, 30): x mirrors about it, y stays.
    Quad q = view_document_to_screen({ViewPoint{10, 5}, {}, {}, {}}, v, {0, 0});
    EXPECT_FLOAT_EQ(q[0].x, 90.f);
    EXPECT_FLOAT_EQ(q[0].y, 5.f);
    v.flip = false;
    // A quarter turn takes the corner's offset from the centre, (−50, −30), to (30, −50), so it
    // lands at (80, −20).
    v.view_angle = 90.f;
    Quad r = view_document_to_screen({ViewPoint{0, 0}, {}, {}, {}}, v, {0, 0});
    // Right of the centre by H·s/2 and above it by W·s/2.
    EXPECT_NEAR(r[0].x, 50.f + 30.f, 1e-3);
    EXPECT_NEAR(r[0].y, 30.f - 50.f, 1e-3);
}

TEST(ViewGeometry, RectPolygonOnHalfPoints) {
    DocView v = view_of(64, 32);
    v.pan = {10, 10};
    auto p = view_rect_to_screen_polygon(v, {0, 0}, 0, 0, 64, 32);
    ASSERT_EQ(p.size(), 4u);
    // Corners run from the top left by way of the top right. Each is the pan plus the scaled
    // corner plus a half: 10 + 64 + 0.5 = 74.5.
    EXPECT_EQ(p[0], (ViewPoint{10.5f, 10.5f}));
    EXPECT_EQ(p[1], (ViewPoint{74.5f, 10.5f}));
    EXPECT_EQ(p[2], (ViewPoint{74.5f, 42.5f}));
    EXPECT_EQ(p[3], (ViewPoint{10.5f, 42.5f}));
}

TEST(ViewGeometry, ZoomAboutClampsAndKeepsTheAnchor) {
    DocView v = view_of(100, 100);
    v.pan = {0, 0};
    // Zoom is held between 0.002 and 32 here.
    zoom_view_about(v, 50.f, 0, 0);
    EXPECT_EQ(v.zoom, 32.f);
    zoom_view_about(v, 0.001f, 0, 0);
    EXPECT_EQ(v.zoom, 0.002f);
    v.zoom = 1.f;
    v.pan = {0, 0};
    zoom_view_about(v, 2.f, 50.f, 50.f);
    // The document point under (50, 50) stays there: pan = 50 − 2·50.
    EXPECT_EQ(v.pan, (ViewPoint{-50.f, -50.f}));
}

TEST(ViewGeometry, FitRect) {
    DocView v = view_of(1000, 1000);
    // The 200 × 100 rect at zoom 2 takes 400 × 200, leaving 20 on each side of the 440 × 240 view.
    // Its centre (200, 150) lands on the view's centre (220, 120).
    fit_rect_in_view(v, 440, 240, Rect{100, 100, 200, 100});
    EXPECT_FLOAT_EQ(v.zoom, 2.f);
    EXPECT_FALSE(v.needs_fit);
    EXPECT_EQ(v.pan, (ViewPoint{220.f - 2.f * 200.f, 120.f - 2.f * 150.f}));
    float before = v.zoom;
    // A rect without width gives no usable scale, so the zoom stays as it was.
    fit_rect_in_view(v, 440, 240, Rect{0, 0, 0, 10});
    EXPECT_EQ(v.zoom, before);
}

}  // namespace
}  // namespace orvane
