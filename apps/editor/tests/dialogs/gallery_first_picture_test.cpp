// The Filter Gallery opened as a person opens it (its command picked, whole frames of a
// window drawn without one): while the stack's full-resolution run is still under way, the
// canvas and the preview pane show the stack run on the document reduced to the canvas's
// level; the exact picture replaces both once done, and OK commits the bytes of a run
// without the dialog. A newer stack drops the older one's work: its exact picture never
// shows. The same on a painter's stack (a layer with a drop shadow under a Levels layer),
// where the first picture is the stack's layer composited with its style and the Levels at
// the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "app/app.h"
#include "base/cancel_flag.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/doc_view.h"
#include "canvas/reduced_layers_preview.h"
#include "canvas/reduced_preview.h"
#include "commands/core_startup.h"
#include "commands/dialog_preview.h"
#include "commands/document_commands.h"
#include "composite/compositor.h"
#include "dialogs/filter_gallery_dialog.h"
#include "dialogs/gallery_pane_render.h"
#include "dialogs/preview_pane.h"
#include "layers/apply_op_to_layer_copy.h"
#include "model/vec_path.h"
#include "ops/op_table.h"
#include "support/app_fixture.h"
#include "support/canvas_texels.h"
#include "support/styled_stack.h"
#include "support/core_documents.h"
#include "support/frames.h"
#include "support/same_tiles.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

constexpr const char* kGallery = "filter.gallery";
constexpr int32_t kWidth = 1300, kHeight = 900;  // two chunks a row, sides no multiple of 4

Document photo_document() {
    Document doc = make_new_document("photo", kWidth, kHeight, {1.f, 1.f, 1.f, 1.f}, 72.f);
    TileMap& tiles = *doc.layers.front().tiles();
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            tiles.write_pixel(x, y, Rgba{0.5f + 0.4f * float(((x / 37) + (y / 23)) % 2) - 0.2f * float((x * y) % 7) / 7.f,
                                         float((x * 3 + y) % 256) / 255.f, float((x / 5) % 2) * 0.7f + 0.15f, 1.f});
    return doc;
}

// A smoother photo (broad blocks and gradients, as a photo's detail is at the canvas's
// level) under an inverted copy of its middle, with holes, a drop shadow and a Levels
// adjustment layer over both: the copy (layer 1) is the one the gallery works on.
Document styled_stack() {
    Document doc = make_new_document("stack", kWidth, kHeight, {1.f, 1.f, 1.f, 1.f}, 72.f);
    TileMap& photo = *doc.layers.front().tiles();
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            photo.write_pixel(x, y, Rgba{0.3f + 0.4f * float(((x / 150) + (y / 110)) % 2), float(x) / float(kWidth),
                                         0.2f + 0.6f * float(y) / float(kHeight), 1.f});
    Layer copy = doc.new_raster_layer("Copy");
    for (int32_t y = 90; y < 780; ++y)
        for (int32_t x = 120; x < 1150; ++x)
            if ((x / 90 + y / 70) % 5 != 0) {
                const Rgba p = photo.read_pixel(x, y);
                copy.tiles()->write_pixel(x, y, Rgba{1.f - p.r, 1.f - p.g, 1.f - p.b, 1.f});
            }
    return test::shadowed_copy_under_levels(std::move(doc), std::move(copy));
}

// The mean difference of two pictures' bytes (the same layout).
double mean_difference(const test::ChunkTexels& a, const test::ChunkTexels& b) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (size_t k = 0; k < a[i].size() && k < b[i].size(); ++k, ++n) sum += std::abs(int(a[i][k]) - int(b[i][k]));
    return n ? sum / double(n) : 1e9;
}

// The gallery's full-resolution runs beside the frames wait while `held` (a stop ends them,
// stopped); its runs on reduced pixels, and the test's own on its thread, go at once. The
// kernel of before comes back at the end.
class HeldGalleryRuns {
public:
    HeldGalleryRuns() {
        const OpEntry* entry = find_op(kGallery);
        old_ = entry->kernel;
        const TileMapKernel run = std::get<GivenParamsKernel>(old_).run;
        (void)set_op_kernel(kGallery, GivenParamsKernel{[this, run](const TileMap& tiles, const MaskTiles* selection,
                                                                    const ParamMap& params,
                                                                    const OpContext& context) -> ApplyOpResult {
                                const Inside inside(active);
                                if (context.rect.width == kWidth && std::this_thread::get_id() != test_thread_) {
                                    while (held.load() && !stop_raised())
                                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                    if (stop_raised()) {
                                        ++stopped;
                                        return CoreError::stopped();
                                    }
                                }
                                return run(tiles, selection, params, context);
                            }});
    }
    // A test ending early lets a held run go and waits for it to leave this object.
    ~HeldGalleryRuns() {
        held = false;
        while (active.load() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        (void)set_op_kernel(kGallery, old_);
    }
    std::atomic<bool> held{true};
    std::atomic<int> stopped{0};

private:
    struct Inside {
        explicit Inside(std::atomic<int>& n) : count(n) { ++count; }
        ~Inside() { --count; }
        std::atomic<int>& count;
    };
    std::atomic<int> active{0};
    OpKernel old_;
    std::thread::id test_thread_ = std::this_thread::get_id();
};

class GalleryFirstPictureFrames : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        open(photo_document(), 0);
    }
    // `doc` opened with its root layer `index` active, the canvas at level 2.
    void open(Document doc, size_t index) {
        active = index;
        test::add_core_doc(app, std::move(doc));
        session().active_layer = session().document.layers[active].id;
        frames.frame();  // the first frame fits the document in
        ASSERT_TRUE(frames.started());
        view().zoom = 0.25f;
        frames_until([&] { return canvas_settled() && !view().textures.empty(); });
        ASSERT_EQ(texture_level_for_zoom(view().zoom), 2);
        original = layer_tiles();
    }
    DocView& view() { return *app.active_view(); }
    EditSession& session() { return test::session_of(view()); }
    const TileMap& layer_tiles() { return *session().document.layers[active].tiles(); }
    FilterGalleryDialog* gallery() { return dynamic_cast<FilterGalleryDialog*>(app.dialogs.find(kGallery)); }
    // Frames 5 ms apart until `done` holds, at most a few seconds of them.
    void frames_until(const std::function<bool()>& done) {
        for (int i = 0; i < 1500 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            frames.frame();
        }
    }
    const StoredTexture* stored(const platform::OwnedTexture& t) {
        auto* host = dynamic_cast<WindowlessTextureHost*>(t.host());
        return host ? host->store().find(ImTextureID(t.handle())) : nullptr;
    }
    test::ChunkTexels canvas_texels() {
        test::ChunkTexels out;
        for (const TextureChunk& c : view().textures) {
            const StoredTexture* t = stored(c.texture);
            out.push_back(t ? t->rgba : std::vector<uint8_t>{});
        }
        return out;
    }
    test::ChunkTexels drawn_with(const TileMap& pixels) {
        return test::drawn_with_layer(view(), session().document.clone(), active, pixels);
    }
    // The stack run on the layer reduced to the canvas's level: the cells' texels, rows top
    // down and cells left to right. A plain photo is reduced as one layer; a stack whose
    // layers do not blend pixel by pixel is composited from its reduced layers.
    std::vector<DisplayImage> reduced_picture(const ParamMap& params) {
        const LayerId layer = session().document.layers[active].id;
        const LayerOpInputs inputs = layer_op_inputs(session(), kGallery, params);
        Result<std::shared_ptr<PreviewTexels>> texels = CoreError::message("no picture");
        if (ReducedPreviewDocument::applies(session().document, inputs)) {
            const std::optional<ReducedPreviewDocument> reduced =
                ReducedPreviewDocument::make(session().document, layer, original, inputs, 2);
            EXPECT_TRUE(reduced);
            if (!reduced) return {};
            texels = reduced->picture(kGallery, params);
        } else {
            std::optional<Document> copy = ReducedLayersPreview::copy_from_original(session().document, layer, original);
            EXPECT_TRUE(copy);
            if (!copy) return {};
            texels = ReducedLayersPreview().work(std::move(*copy), layer, inputs, kGallery, params, 2)();
        }
        EXPECT_TRUE(texels.ok());
        return texels.ok() ? texels.value()->images : std::vector<DisplayImage>{};
    }
    // The pane's pixels of the whole document with the layer holding `pixels`, reduced to
    // `width` × `height` as the pane shows them.
    std::vector<uint8_t> pane_with(const TileMap& pixels, int32_t width, int32_t height) {
        Document doc = session().document.clone();
        *doc.layers[active].tiles() = pixels;
        return pane_box_reduce(pane_pixels_over_checker(composite_visible_layers(doc, Rect{0, 0, kWidth, kHeight})),
                               kWidth, kHeight, width, height);
    }
    // The two cells' texels side by side, row by row: the whole document at the level.
    static std::vector<uint8_t> side_by_side(const std::vector<DisplayImage>& cells) {
        std::vector<uint8_t> out;
        for (uint32_t y = 0; !cells.empty() && y < cells.front().height; ++y)
            for (const DisplayImage& cell : cells)
                out.insert(out.end(), cell.rgba.begin() + std::ptrdiff_t(y * cell.width * 4),
                           cell.rgba.begin() + std::ptrdiff_t((y + 1) * cell.width * 4));
        return out;
    }
    static test::ChunkTexels texels_of(const std::vector<DisplayImage>& images) {
        test::ChunkTexels out;
        for (const DisplayImage& image : images) out.push_back(image.rgba);
        return out;
    }
    // The gallery opened on Photocopy as its menu item opens it; its stack's values.
    ParamMap open_photocopy() {
        app.input.pending_commands.push_back("filter.sketch.photocopy");
        frames.frame();
        EXPECT_NE(gallery(), nullptr);
        return gallery() ? gallery_dialog_params(gallery()->state()) : ParamMap{};
    }
    // The canvas drawn whole from the document (no first picture, no job, nothing stale).
    bool canvas_settled() {
        return !view().preview_texels && !view().texture_job &&
               std::none_of(view().textures.begin(), view().textures.end(),
                            [](const TextureChunk& c) { return c.stale.has_value() || c.in_flight.has_value(); });
    }

    App app = test::windowed_app();
    test::WindowlessFrames frames{app, {1440.f, 900.f}};
    TileMap original;
    size_t active = 0;  // the root layer the gallery works on

    // The second stack picked while the first one's exact run is held: its own first
    // picture shows, and no frame shows the first stack's exact picture.
    void newer_stack_replaces_older();
};

// The painter's stack: the copy with its shadow, under Levels.
class GalleryFirstPictureOnAStyledStack : public GalleryFirstPictureFrames {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        open(styled_stack(), 1);
    }
};

TEST_F(GalleryFirstPictureFrames, TheReducedPictureShowsInThePaneAndOnTheCanvasThenTheExactOneReplacesBoth) {
    HeldGalleryRuns runs;
    const ParamMap params = open_photocopy();
    ASSERT_NE(gallery(), nullptr);
    const TileMap full = apply_op_to_layer_copy(session(), kGallery, original, params).value();
    const std::vector<DisplayImage> first_images = reduced_picture(params);
    const test::ChunkTexels first_expected = texels_of(first_images);
    ASSERT_EQ(first_images.size(), 2u);
    ASSERT_NE(first_expected, drawn_with(original));
    ASSERT_NE(first_expected, drawn_with(full));

    // The full-resolution run is held: the frames show the first picture meanwhile.
    frames_until([&] { return view().preview_texels && canvas_texels() == first_expected; });
    EXPECT_EQ(canvas_texels(), first_expected) << "the canvas shows the stack on the reduced layer";
    EXPECT_TRUE(gallery()->preview_in_progress());
    EXPECT_TRUE(layer_tiles().shares_all_tiles_with(original)) << "the layer keeps its own pixels meanwhile";
    // The pane shows the same picture, the whole document at 2^-2: the two cells side by
    // side (the photo is opaque, so no checkerboard shows through).
    const StoredTexture* shown = stored(gallery()->state().preview_pane.texture);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->width, 325u);
    ASSERT_EQ(shown->height, 225u);
    EXPECT_EQ(shown->rgba, side_by_side(first_images));

    // The run goes on: the exact picture replaces the first one on the canvas and in the pane.
    runs.held = false;
    const test::ChunkTexels exact = drawn_with(full);
    frames_until([&] {
        const StoredTexture* pane = stored(gallery()->state().preview_pane.texture);
        return !gallery()->preview_in_progress() && canvas_settled() && canvas_texels() == exact && pane &&
               pane->width == 520u;
    });
    ASSERT_FALSE(gallery()->preview_in_progress());
    EXPECT_FALSE(view().preview_texels);
    EXPECT_EQ(canvas_texels(), exact);
    shown = stored(gallery()->state().preview_pane.texture);
    ASSERT_NE(shown, nullptr);
    const std::vector<uint8_t> exact_pane = pane_with(full, int32_t(shown->width), int32_t(shown->height));
    EXPECT_EQ(shown->width, 520u);
    EXPECT_EQ(shown->rgba, exact_pane);

    // OK commits the bytes of a run without the dialog.
    app.dialogs.answer(app, *gallery(), DialogAnswer::Commit);
    frames_until([&] { return session().history.undo_count() == 1; });
    ASSERT_EQ(session().history.undo_count(), 1u);
    ASSERT_EQ(layer_tiles().sorted_coords(), full.sorted_coords());
    for (const TileCoord t : full.sorted_coords())
        ASSERT_TRUE(std::equal(full.tile(t.tx, t.ty), full.tile(t.tx, t.ty) + kColorTileFloats,
                               layer_tiles().tile(t.tx, t.ty)));
}

// How far, in mean byte levels, the first picture may lie from the exact one: the filters
// run at the level and the shadow's blur on the level's pixels differ that little from their
// exact runs, where the picture before the stack lies over six times as far.
constexpr double kNear = 6.0;

TEST_F(GalleryFirstPictureOnAStyledStack, TheLayerWithItsStyleAndTheLevelsShowsFirstThenTheExactPictureAndOkCommitsItsBytes) {
    HeldGalleryRuns runs;
    const ParamMap params = open_photocopy();
    ASSERT_NE(gallery(), nullptr);
    const TileMap full = apply_op_to_layer_copy(session(), kGallery, original, params).value();
    const test::ChunkTexels before = drawn_with(original), exact = drawn_with(full);
    const std::vector<DisplayImage> first_images = reduced_picture(params);
    const test::ChunkTexels first_expected = texels_of(first_images);
    ASSERT_EQ(first_expected.size(), 2u);
    ASSERT_GT(mean_difference(before, exact), 4.0 * kNear) << "the stack changes the picture";

    // The full-resolution run is held: the frames show the first picture meanwhile, the
    // stack on the reduced copy drawn with its shadow under the Levels.
    frames_until([&] { return view().preview_texels && canvas_texels() == first_expected; });
    const test::ChunkTexels first = canvas_texels();
    EXPECT_EQ(first, first_expected) << "the canvas shows the stack on the reduced layers";
    EXPECT_LT(mean_difference(first, exact), kNear) << "close to the exact picture";
    EXPECT_TRUE(gallery()->preview_in_progress());
    EXPECT_TRUE(layer_tiles().shares_all_tiles_with(original)) << "the layer keeps its own pixels meanwhile";
    const StoredTexture* shown = stored(gallery()->state().preview_pane.texture);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->width, 325u) << "the pane shows the picture at the level";
    ASSERT_EQ(shown->height, 225u);
    EXPECT_EQ(shown->rgba, side_by_side(first_images)) << "the pane shows the canvas's picture";
    const std::vector<uint8_t> exact_pane_small = pane_with(full, 325, 225);
    double pane_difference = 0;
    for (size_t i = 0; i < exact_pane_small.size(); ++i)
        pane_difference += std::abs(int(shown->rgba[i]) - int(exact_pane_small[i]));
    EXPECT_LT(pane_difference / double(exact_pane_small.size()), kNear) << "the pane's first picture";

    // The run goes on: the exact picture replaces the first one on the canvas and in the pane.
    runs.held = false;
    frames_until([&] {
        const StoredTexture* pane = stored(gallery()->state().preview_pane.texture);
        return !gallery()->preview_in_progress() && canvas_settled() && canvas_texels() == exact && pane &&
               pane->width == 520u;
    });
    ASSERT_FALSE(gallery()->preview_in_progress());
    EXPECT_EQ(canvas_texels(), exact);
    shown = stored(gallery()->state().preview_pane.texture);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 520u);
    EXPECT_EQ(shown->rgba, pane_with(full, int32_t(shown->width), int32_t(shown->height)));

    // OK commits the bytes of a run without the dialog.
    app.dialogs.answer(app, *gallery(), DialogAnswer::Commit);
    frames_until([&] { return session().history.undo_count() == 1; });
    ASSERT_EQ(session().history.undo_count(), 1u);
    ASSERT_TRUE(test::same_tiles(layer_tiles(), full));
}

// Where the reduced layers cannot stand for the stack (a selection the stack works inside, a
// vector mask), there is no first picture: the canvas keeps the picture of before until the
// exact one replaces it.
TEST_F(GalleryFirstPictureOnAStyledStack, WhereReducedLayersCannotStandForTheStackTheCanvasWaitsForTheExactPicture) {
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"a selection", [&] { ASSERT_EQ(run_document_command(session(), "select.all", {}).kind, CommandOutcome::Kind::Done); }},
        {"a vector mask", [&] { session().document.layers[0].vector_mask = VectorMask{}; }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        make();
        view().mark_changed();
        frames.frame();  // the frame that finds the change
        frames_until([&] { return canvas_settled(); });
        const test::ChunkTexels before = canvas_texels();
        HeldGalleryRuns runs;
        const ParamMap params = open_photocopy();
        ASSERT_NE(gallery(), nullptr);
        const test::ChunkTexels exact = drawn_with(apply_op_to_layer_copy(session(), kGallery, original, params).value());
        ASSERT_NE(exact, before);
        for (int i = 0; i < 300; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            frames.frame();
            ASSERT_FALSE(view().preview_texels) << "no first picture";
        }
        EXPECT_EQ(canvas_texels(), before);
        runs.held = false;
        frames_until([&] { return !gallery()->preview_in_progress() && canvas_settled() && canvas_texels() == exact; });
        EXPECT_EQ(canvas_texels(), exact);
        app.dialogs.answer(app, *gallery(), DialogAnswer::Cancel);
        frames_until([&] { return canvas_settled() && layer_tiles().shares_all_tiles_with(original); });
        ASSERT_TRUE(layer_tiles().shares_all_tiles_with(original));
    }
}

TEST_F(GalleryFirstPictureFrames, ANewerStackShowsItsOwnFirstPictureAndTheOlderStacksWorkNeverShows) {
    newer_stack_replaces_older();
}

TEST_F(GalleryFirstPictureOnAStyledStack, ANewerStackShowsItsOwnFirstPictureAndTheOlderStacksWorkNeverShows) {
    newer_stack_replaces_older();
}

void GalleryFirstPictureFrames::newer_stack_replaces_older() {
    HeldGalleryRuns runs;
    const ParamMap older = open_photocopy();
    ASSERT_NE(gallery(), nullptr);
    const test::ChunkTexels older_first = texels_of(reduced_picture(older));
    frames_until([&] { return canvas_texels() == older_first; });
    ASSERT_EQ(canvas_texels(), older_first);

    // Another filter picked while the older stack's exact run is under way (held).
    apply_gallery_action(gallery()->state(), session(), "pick.filter.sketch.halftone_pattern", -1.0);
    const ParamMap newer = gallery_dialog_params(gallery()->state());
    ASSERT_NE(newer, older);
    const test::ChunkTexels newer_first = texels_of(reduced_picture(newer));
    ASSERT_NE(newer_first, older_first);
    const test::ChunkTexels older_exact = drawn_with(apply_op_to_layer_copy(session(), kGallery, original, older).value());
    frames_until([&] { return canvas_texels() == newer_first; });
    EXPECT_EQ(canvas_texels(), newer_first) << "the newer stack's first picture, the older run still held";
    EXPECT_EQ(runs.stopped.load(), 1) << "the older stack's run was stopped";

    runs.held = false;
    const test::ChunkTexels newer_exact = drawn_with(apply_op_to_layer_copy(session(), kGallery, original, newer).value());
    for (int i = 0; i < 1500 && !(!gallery()->preview_in_progress() && canvas_settled() && canvas_texels() == newer_exact);
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frames.frame();
        ASSERT_NE(canvas_texels(), older_exact) << "no frame shows the older stack";
    }
    EXPECT_EQ(canvas_texels(), newer_exact);
    app.dialogs.answer(app, *gallery(), DialogAnswer::Cancel);
    frames_until([&] { return canvas_settled() && canvas_texels() == drawn_with(original); });
    EXPECT_EQ(canvas_texels(), drawn_with(original));
    EXPECT_TRUE(layer_tiles().shares_all_tiles_with(original));
}

}  // namespace
}  // namespace orvane
