// The finishing passes: Auto-Blend's panorama and stack masks, the photomerge assembly's
// placement, and the Neural Filters that run inside this level.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <string>
#include <vector>

#include "image/auto_blend_layers.h"
#include "image/neural_filters.h"
#include "image/panorama_assembly.h"
#include "pixels/cloud_noise.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

// Lets a test compare the whole undo list at once, so an extra step fails it as surely as a wrong
// name.
std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

// Layers given as rectangles of one colour each, all selected, the last active.
EditSession layers_at(uint32_t w, uint32_t h, const std::vector<Rect>& rects) {
    Document doc = test::canvas(w, h);
    std::vector<LayerId> ids;
    // Layers are appended in the order of the rectangles, so the first rectangle is the bottom
    // layer and later ones lie above it.
    for (size_t i = 0; i < rects.size(); ++i) {
        Layer layer = test::solid_layer(doc, "Layer " + std::to_string(i + 1), {0.5f, 0.5f, 0.5f, 1}, rects[i]);
        ids.push_back(layer.id);
        doc.layers.push_back(std::move(layer));
    }
    EditSession s(std::move(doc));
    s.selected_layers = ids;
    // Needs at least one rectangle: back() on an empty vector is undefined.
    s.active_layer = ids.back();
    return s;
}

// A mask is itself a layer whose value is read from the red channel. The pointers are followed
// unchecked, so the layer passed in must have a mask.
float mask_at(const Layer& layer, int32_t x, int32_t y) { return layer.mask->layer->tiles()->read_pixel(x, y).r; }

TEST(AutoBlend, PanoramaWithoutOverlapRecordsNothing) {
    // The layers cover columns 0 to 99 and 150 to 249, which leaves a gap of 50 px. Having nothing
    // to blend is a success, but it adds neither a mask nor an undo step.
    EditSession s = layers_at(300, 50, {Rect{0, 0, 100, 50}, Rect{150, 0, 100, 50}});
    ASSERT_TRUE(auto_blend_layers(s, false).ok());
    EXPECT_TRUE(s.history.undo_list().empty());
    EXPECT_FALSE(s.document.layers[0].mask || s.document.layers[1].mask);
}

TEST(AutoBlend, PanoramaCrossFadesTheUpperLayerAcrossTheOverlap) {
    // The lower layer covers columns 0 to 299 and the upper one 100 to 399, so they share 100 to
    // 299.
    EditSession s = layers_at(400, 60, {Rect{0, 0, 300, 60}, Rect{100, 0, 300, 60}});
    ASSERT_TRUE(auto_blend_layers(s, false).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Auto-Blend Layers"});
    // In panorama mode the bottom layer stays unmasked, as the fade is carried by the layer above
    // it; in stack mode the bottom layer gets a mask too.
    EXPECT_FALSE(s.document.layers[0].mask);
    const Layer& upper = s.document.layers[1];
    ASSERT_TRUE(upper.mask);
    EXPECT_EQ(upper.mask->layer->props.name, "Layer Mask");
    const int32_t y = 30;  // the middle row: distances run along x
    EXPECT_LT(mask_at(upper, 100, y), 0.05f);
    float last = -1.f;
    for (int32_t x = 100; x < 300; x += 10) {
        // Not falling is enough, since the fade may have flat stretches; the starting value of −1
        // lets the first sample pass.
        EXPECT_GE(mask_at(upper, x, y), last);
        last = mask_at(upper, x, y);
    }
    // At x = 250 the side edges inside the overlap are 50 and 150 px away, but the top and bottom
    // are about 30 px away for both layers. The nearest edge is therefore equally far in each,
    // hence the even split.
    EXPECT_NEAR(mask_at(upper, 250, y), 0.5f, 0.01f);  // as far inside both
    EXPECT_EQ(mask_at(upper, 300, y), 1.f);             // past the lower layer
    ASSERT_TRUE(s.undo().ok());
    EXPECT_FALSE(s.document.layers[1].mask);
}

TEST(AutoBlend, StackOfIdenticalLayersGivesTheBottomOneEverywhere) {
    EditSession s = layers_at(40, 30, {Rect{0, 0, 40, 30}, Rect{0, 0, 40, 30}, Rect{0, 0, 40, 30}});
    ASSERT_TRUE(auto_blend_layers(s, true).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Auto-Blend Layers"});
    // Asserted for all layers first, because mask_at below follows the mask pointers without a
    // check.
    for (const Layer& layer : s.document.layers) ASSERT_TRUE(layer.mask) << layer.props.name;
    for (int32_t y = 0; y < 30; y += 3)
        for (int32_t x = 0; x < 40; x += 3) {
            // With equal detail everywhere each pixel is a tie, and a tie goes to the bottom
            // layer: its mask is 1 and the top one's is 0.
            EXPECT_NEAR(mask_at(s.document.layers[0], x, y), 1.f, 1e-6f);
            EXPECT_NEAR(mask_at(s.document.layers[2], x, y), 0.f, 1e-6f);
        }
}

TEST(AutoBlend, StackPicksTheSharpLayerBeforeTheBlur) {
    EditSession s = layers_at(40, 30, {Rect{0, 0, 40, 30}, Rect{0, 0, 40, 30}});
    // One bright pixel of detail on the upper layer: it wins there and nowhere else.
    s.document.layers[1].tiles()->write_pixel(20, 15, {1, 1, 1, 1});
    ASSERT_TRUE(auto_blend_layers(s, true).ok());
    EXPECT_GT(mask_at(s.document.layers[1], 20, 15), 0.f);
    // Far from the bright pixel both layers are the same flat grey, so the tie goes to the bottom
    // layer again.
    EXPECT_NEAR(mask_at(s.document.layers[1], 5, 5), 0.f, 1e-6f);
    EXPECT_NEAR(mask_at(s.document.layers[0], 5, 5), 1.f, 1e-6f);
}

TEST(AutoBlend, FewerThanTwoPixelLayersIsRefused) {
    EditSession s = layers_at(10, 10, {Rect{0, 0, 10, 10}});
    // The minimum of two layers applies to the panorama mode and the stack mode alike.
    for (const bool stack : {false, true}) {
        const Status st = auto_blend_layers(s, stack);
        ASSERT_FALSE(st.ok());
        EXPECT_EQ(st.error().text(), "select two or more layers to blend");
    }
    // With nothing selected and no active layer the message is the same, so the function copes
    // with having no target at all.
    s.selected_layers.clear();
    s.active_layer.reset();
    EXPECT_EQ(auto_blend_layers(s, true).error().text(), "select two or more layers to blend");
    EXPECT_TRUE(s.history.undo_list().empty());
}

// Depends on the absolute position and a fixed seed alone, so two pictures cut from overlapping
// ranges agree exactly where they overlap.
float texture(int32_t x, int32_t y) { return cloud_noise(float(x) * 3.f, float(y) * 3.f, 11); }

Document textured(std::string name, int32_t from_x, int32_t w, int32_t h) {
    Document doc = test::canvas(uint32_t(w), uint32_t(h));
    doc.name = name;
    Layer layer = doc.new_raster_layer("Background");
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // from_x is the picture's left edge within the shared texture; column 10 of a picture
            // cut at 300 shows the texture's column 310.
            const float v = texture(from_x + x, y);
            layer.tiles()->write_pixel(x, y, {v, 0.5f * v + 0.2f, 1.f - v, 1});
        }
    doc.layers.push_back(std::move(layer));
    return doc;
}

TEST(PanoramaAssembly, AContinuationThreeHundredPixelsOnIsPlacedThere) {
    // Both pictures are 600 px wide and the right one starts at 300, so its first 300 columns
    // repeat the last 300 of the left one.
    const Document left = textured("left", 0, 600, 400), right = textured("right", 300, 600, 400);
    for (const size_t threads : {size_t(1), size_t(8)}) {
        // The thread limit holds while this object lives, so each pass of the loop runs under its
        // own limit and must find the same offset.
        tbb::global_control pool(tbb::global_control::max_allowed_parallelism, threads);
        const PanoramaOffset o =
            find_panorama_offset(*left.layers[0].tiles(), 600, 400, *right.layers[0].tiles(), 600, 400);
        EXPECT_EQ(o.dx, 300);
        EXPECT_EQ(o.dy, 0);
    }
    Result<Document> made = merge_documents_with_masks({&left, &right}, true);
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made->name, "Untitled_Panorama1");
    // The offset of 300 plus the right picture's 600 columns.
    EXPECT_EQ(made->width, 900u);
    EXPECT_EQ(made->height, 400u);
    ASSERT_EQ(made->layers.size(), 2u);
    EXPECT_EQ(made->layers[0].props.name, "left");
    EXPECT_EQ(made->layers[1].props.name, "right");
    EXPECT_EQ(made->layers[1].tiles()->alpha_bounds(), (Rect{300, 0, 600, 400}));
    // Column 310 of the result is column 10 of the right picture, since 310 − 300 = 10; the pixels
    // are moved, not resampled.
    EXPECT_EQ(made->layers[1].tiles()->read_pixel(310, 7), right.layers[0].tiles()->read_pixel(10, 7));
    EXPECT_FALSE(made->layers[0].mask);
    ASSERT_TRUE(made->layers[1].mask);
    EXPECT_EQ(made->layers[1].mask->layer->props.name, "Layer Mask");
    // The layers come from separate documents whose ids may coincide, while ids within the merged
    // document have to be unique.
    EXPECT_EQ(find_duplicate_layer_id(*made), std::nullopt);
    // The sources are not changed; one image is refused.
    EXPECT_EQ(left.layers.size(), 1u);
    EXPECT_EQ(merge_documents_with_masks({&left}, false).error().text(), "choose two or more images");
    // 40000 × 40000 is 1.6 billion pixels. The canvas is given no layers, so the refusal rests on
    // its stated size and not on its content.
    const Document huge = test::canvas(40000, 40000);
    EXPECT_EQ(merge_documents_with_masks({&left, &huge}, false).error().text(), "the area is too large to process");
}

TEST(PanoramaAssembly, LumaGridSamplesTruncatedPositions) {
    TileMap t;
    // Red, green and blue are equal, so the luma should be x / 10 however the channels are
    // weighted.
    for (int32_t x = 0; x < 5; ++x) t.write_pixel(x, 0, {float(x) / 10.f, float(x) / 10.f, float(x) / 10.f, 0.f});
    // Steps of 1.5 across 5 columns fall on 0, 1.5, 3 and 4.5, which gives 4 samples; the single
    // row gives 1.
    const LumaGrid g = sample_luma_grid(t, Rect{0, 0, 5, 1}, 1.5f);
    ASSERT_EQ(g.width, 4);
    ASSERT_EQ(g.height, 1);
    EXPECT_NEAR(g.at(1, 0), 0.1f, 1e-6f);  // trunc(1.5) = 1
    EXPECT_NEAR(g.at(3, 0), 0.4f, 1e-6f);  // trunc(4.5) = 4, alpha ignored
}

EditSession grey_layer(float v, uint32_t w = 4, uint32_t h = 4) {
    Document doc = test::canvas(w, h);
    Layer layer = test::solid_layer(doc, "Grey", {v, v, v, 1}, Rect{0, 0, int32_t(w), int32_t(h)});
    // Taken before the layer is moved into the document, because it is needed afterwards to make
    // the layer active.
    const LayerId id = layer.id;
    doc.layers.push_back(std::move(layer));
    EditSession s(std::move(doc));
    s.active_layer = id;
    return s;
}

TEST(NeuralFilters, ColorizeTonesMidGreyAndRecordsEvenAtZero) {
    EditSession s = grey_layer(0.5f);
    // The second argument picks the filter by number and the third is its strength; 100 tints the
    // grey, while 0 below leaves it exactly as it was.
    ASSERT_TRUE(apply_neural_filter(s, 4, 100.f).ok());
    const Rgba p = s.document.layers[0].tiles()->read_pixel(1, 1);
    EXPECT_NEAR(p.r, 0.462f, 1e-5f);
    EXPECT_NEAR(p.g, 0.506f, 1e-5f);
    EXPECT_NEAR(p.b, 0.429f, 1e-5f);
    EXPECT_EQ(p.a, 1.f);
    EditSession z = grey_layer(0.5f);
    ASSERT_TRUE(apply_neural_filter(z, 4, 0.f).ok());
    // A strength of 0 changes no pixel, yet the step is still recorded.
    EXPECT_EQ(undo_names(z), std::vector<std::string>{"Neural Filters"});
    EXPECT_EQ(z.document.layers[0].tiles()->read_pixel(1, 1), (Rgba{0.5f, 0.5f, 0.5f, 1}));
}

TEST(NeuralFilters, ColorizeStaysInsideTheSelection) {
    EditSession s = grey_layer(0.5f);
    MaskTiles selection;
    selection.write_value(0, 0, 1.f);
    s.document.selection = selection;
    ASSERT_TRUE(apply_neural_filter(s, 4, 100.f).ok());
    EXPECT_NEAR(s.document.layers[0].tiles()->read_pixel(0, 0).r, 0.462f, 1e-5f);
    // Compared exactly: a pixel outside the selection must not be touched at all, not even by
    // rounding.
    EXPECT_EQ(s.document.layers[0].tiles()->read_pixel(1, 0), (Rgba{0.5f, 0.5f, 0.5f, 1}));
}

TEST(NeuralFilters, DepthBlurRecordsOneStepAndLeavesTheSelectionAlone) {
    // A bright square subject on a dark, striped ground.
    Document doc = test::canvas(64, 64);
    Layer layer = doc.new_raster_layer("Photo");
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const bool subject = x >= 20 && x < 44 && y >= 20 && y < 44;
            // Stripes two pixels wide: x / 2 is 2 at x = 4, which is even, so the ground there is
            // 0.2, and 0.1 at x = 6.
            const float ground = (x / 2) % 2 ? 0.1f : 0.2f;
            layer.tiles()->write_pixel(x, y, subject ? Rgba{0.9f, 0.3f, 0.2f, 1} : Rgba{ground, ground, 0.3f, 1});
        }
    const LayerId id = layer.id;
    doc.layers.push_back(std::move(layer));
    EditSession s(std::move(doc));
    s.active_layer = id;
    // A copy, since the filter changes the layer's own tiles and the comparison below needs the
    // old values.
    const TileMap before = *s.document.layers[0].tiles();
    ASSERT_TRUE(apply_neural_filter(s, 3, 50.f).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Neural Filters"});
    // The document had no selection, and the filter must not leave one of its own behind.
    EXPECT_FALSE(s.document.selection.has_value());
    // The stripes far from the subject are blurred, the subject's centre stays sharp.
    const TileMap& after = *s.document.layers[0].tiles();
    EXPECT_GT(std::fabs(after.read_pixel(4, 4).r - before.read_pixel(4, 4).r), 0.01f);
    EXPECT_NEAR(after.read_pixel(32, 32).r, 0.9f, 1e-3f);
}

TEST(NeuralFilters, SuperZoomAndTargetErrorsRecordNothing) {
    // Past the size limit, Super Zoom fails as Image Size does.
    EditSession big = grey_layer(0.5f, 15001, 4);
    EXPECT_EQ(apply_neural_filter(big, 2, 50.f).error().text(), "size must be 1..30000 px");
    EXPECT_TRUE(big.history.undo_list().empty());
    EditSession s = grey_layer(0.5f);
    s.active_layer.reset();
    EXPECT_EQ(apply_neural_filter(s, 4, 50.f).error().fmt(), CoreError::message("no active layer").fmt());
    EXPECT_TRUE(s.history.undo_list().empty());
}

TEST(AutoBlend, SameStackMasksAtEveryPoolSize) {
    // The thread limit ends when the lambda returns, so the two runs do not affect each other.
    auto run = [](size_t threads) {
        tbb::global_control pool(tbb::global_control::max_allowed_parallelism, threads);
        EditSession s = layers_at(300, 280, {Rect{0, 0, 300, 280}, Rect{0, 0, 300, 280}});
        // Some detail along one row, so that the stack has something to decide and is not one
        // large tie.
        for (int32_t x = 0; x < 300; x += 7) s.document.layers[1].tiles()->write_pixel(x, 100, {1, 0.2f, 0.1f, 1});
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a session.
        EXPECT_TRUE(auto_blend_layers(s, true).ok());
        return s;
    };
    const EditSession a = run(1), b = run(8);
    for (int32_t y = 0; y < 280; y += 3)
        for (int32_t x = 0; x < 300; x += 3)
            EXPECT_EQ(a.document.layers[1].mask->layer->tiles()->read_pixel(x, y),
                      b.document.layers[1].mask->layer->tiles()->read_pixel(x, y));
}

}  // namespace
}  // namespace orvane
