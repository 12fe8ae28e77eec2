// A dialog's first picture of a value, made with what stays the same from value to value
// composited once (the layers below, the previewed layer's drop shadow) and the picture under
// an adjustment layer snapped to the 8-bit grid: it stays close to the exact picture at the
// level (the operation on the reduced layer, the reduced stack composited), follows a changed
// document, draws the shadow anew for a value that changes the layer's alpha, and gives a
// pointwise operation the 8-bit grid's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "canvas/core_session.h"
#include "canvas/preview_texels.h"
#include "canvas/reduced_layers.h"
#include "canvas/reduced_layers_preview.h"
#include "canvas/shown_cells.h"
#include "commands/core_startup.h"
#include "commands/document_commands.h"
#include "layers/apply_op_to_layer_copy.h"
#include "model/edit_session.h"
#include "ops/op_table.h"
#include "pixels/channel_rules.h"
#include "scoped_op_entry.h"
#include "support/styled_stack.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 1300, kHeight = 700;  // two cells of the canvas
constexpr uint8_t kLevel = 1;
// Every picture at the canvas's level, however long it takes (a slow one makes the next coarser).
constexpr double kNoCoarser = std::numeric_limits<double>::infinity();

// The painter's stack, the styled layer over a block of the background (its drop shadow
// falls on the background around it): opaque as a photo's copy (the shadow is composited
// once), or partly transparent (the layer is composited with its style for each value).
Document styled_stack(bool opaque) { return test::styled_stack(kWidth, kHeight, Rect{200, 150, 900, 400}, opaque); }

// The exact picture at the level: the operation on the whole reduced layer, then the reduced
// stack composited cell by cell.
std::shared_ptr<PreviewTexels> exact_picture(const Document& doc, LayerId layer, const std::string& op,
                                             const ParamMap& params) {
    ReducedLayers layers;
    std::optional<Document> reduced = layers.document_at(doc, kLevel);
    EXPECT_TRUE(reduced);
    if (!reduced) return nullptr;
    TileMap* tiles = *reduced->layer_tiles_mut(layer);
    EditSession session(doc.clone());
    LayerOpInputs inputs = layer_op_inputs(session, op, params);
    inputs.context.rect = Rect{0, 0, int32_t(reduced->width), int32_t(reduced->height)};
    Result<TileMap> done = apply_op_to_layer_copy(inputs, op, *tiles, op_params_at_level(op, params, kLevel));
    EXPECT_TRUE(done.ok());
    *tiles = std::move(done).value();
    return texels_of_shown_cells(doc.width, doc.height, kLevel, std::nullopt, [&](const Rect& cell) {
               return reduced_texels_of_rect(*reduced, cell, kLevel);
           }).value();
}

std::shared_ptr<PreviewTexels> first_picture(const ReducedLayersPreview& preview, const Document& doc, LayerId layer,
                                             const std::string& op, const ParamMap& params) {
    EditSession session(doc.clone());
    Result<std::shared_ptr<PreviewTexels>> made =
        preview.work(doc.clone(), layer, layer_op_inputs(session, op, params), op, params, kLevel)();
    EXPECT_TRUE(made.ok()) << (made.ok() ? std::string() : made.error().english_message());
    return made.ok() ? made.value() : nullptr;
}

struct Difference {
    double mean = 0;
    int largest = 0;
};
Difference difference(const PreviewTexels& a, const PreviewTexels& b) {
    Difference d;
    size_t n = 0;
    EXPECT_EQ(a.images.size(), b.images.size());
    for (size_t k = 0; k < std::min(a.images.size(), b.images.size()); ++k) {
        EXPECT_EQ(a.images[k].rgba.size(), b.images[k].rgba.size()) << "cell " << k;
        for (size_t i = 0; i < std::min(a.images[k].rgba.size(), b.images[k].rgba.size()); ++i) {
            const int e = std::abs(int(a.images[k].rgba[i]) - int(b.images[k].rgba[i]));
            d.mean += e;
            d.largest = std::max(d.largest, e);
        }
        n += a.images[k].rgba.size();
    }
    d.mean = n ? d.mean / double(n) : 255.0;
    return d;
}

class LayerPreviewPictureTest : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }
};

// A Levels drag's values on the styled layer under the Levels layer, one preview object as a
// dialog keeps: each value's picture is the exact one at the level within a byte or two.
TEST_F(LayerPreviewPictureTest, EachValuesPictureIsCloseToTheExactOneAtTheLevel) {
    for (const bool opaque : {true, false}) {
        SCOPED_TRACE(opaque ? "opaque" : "partly transparent");
        const Document doc = styled_stack(opaque);
        const LayerId layer = doc.layers[1].id;
        const ReducedLayersPreview preview(kNoCoarser);
        for (const float black : {0.f, 25.f, 60.f}) {
            const ParamMap params{{"in_black", black}, {"rgb_in_black", black}, {"gamma", 0.8f}};
            const std::shared_ptr<PreviewTexels> got = first_picture(preview, doc, layer, "image.adjust.levels", params);
            const std::shared_ptr<PreviewTexels> want = exact_picture(doc, layer, "image.adjust.levels", params);
            ASSERT_TRUE(got && want);
            const Difference d = difference(*got, *want);
            EXPECT_LT(d.mean, 0.6) << "black " << black;
            EXPECT_LE(d.largest, 12) << "black " << black;
        }
    }
}

// The document changes under an open preview (the background repainted, then the shadow's
// size): the next value's picture shows the new document, not what was composited before.
TEST_F(LayerPreviewPictureTest, WhatWasCompositedOnceIsMadeAgainWhenTheDocumentChanges) {
    Document doc = styled_stack(true);
    const LayerId layer = doc.layers[1].id;
    const ReducedLayersPreview preview(kNoCoarser);
    const ParamMap params{{"p25", 80.f}};
    ASSERT_TRUE(first_picture(preview, doc, layer, "image.adjust.curves", params));
    TileMap& back = *doc.layers[0].tiles();
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < 400; ++x) back.write_pixel(x, y, Rgba{0.f, 0.f, 1.f, 1.f});
    Difference d = difference(*first_picture(preview, doc, layer, "image.adjust.curves", params),
                              *exact_picture(doc, layer, "image.adjust.curves", params));
    EXPECT_LT(d.mean, 0.6) << "after the background changed";
    doc.layers[1].style->drop_shadow->size = 40.f;
    doc.layers[1].style->drop_shadow->distance = 30.f;
    d = difference(*first_picture(preview, doc, layer, "image.adjust.curves", params),
                   *exact_picture(doc, layer, "image.adjust.curves", params));
    EXPECT_LT(d.mean, 0.6) << "after the shadow changed";
}

// Pictures that take longer than their share: the next ones are made up to two levels
// coarser, still the canvas's texels of every cell and close to the exact picture.
TEST_F(LayerPreviewPictureTest, PicturesOverTheirShareAreMadeCoarserAndShownAtTheCanvasLevel) {
    const Document doc = styled_stack(true);
    const LayerId layer = doc.layers[1].id;
    const ReducedLayersPreview preview(0.0);
    const ParamMap params{{"in_black", 25.f}, {"rgb_in_black", 25.f}};
    const std::shared_ptr<PreviewTexels> want = exact_picture(doc, layer, "image.adjust.levels", params);
    std::vector<Difference> seen;
    for (int k = 0; k < 4; ++k) {
        const std::shared_ptr<PreviewTexels> got = first_picture(preview, doc, layer, "image.adjust.levels", params);
        ASSERT_TRUE(got && want);
        EXPECT_EQ(got->level, kLevel);
        seen.push_back(difference(*got, *want));
    }
    EXPECT_LT(seen[0].mean, 0.6) << "the first at the canvas's level";
    // Each texel of a coarser picture stands for 2 × 2 or 4 × 4: the photo's detail is lost.
    EXPECT_GT(seen[1].mean, seen[0].mean);
    EXPECT_GT(seen[2].mean, seen[1].mean);
    EXPECT_EQ(seen[3].mean, seen[2].mean) << "no further than two levels";
    EXPECT_LT(seen[3].mean, 25.0);
}

// A pointwise operation that changes alpha (here it clears the block's left half): the
// shadow drawn once would stand for the old coverage, so it is drawn anew.
TEST_F(LayerPreviewPictureTest, AValueThatChangesTheLayersAlphaDrawsItsShadowAnew) {
    OpEntry entry = fixed_op_entry(
        testing::described_op("image.adjust.test_clear_half", "Clear", {{"x", 0.f, 2000.f, 700.f}}),
        TileMapKernel([](const TileMap& tiles, const MaskTiles*, const ParamMap& p, const OpContext&) -> ApplyOpResult {
            TileMap out = tiles;
            const int32_t right = int32_t(p.at("x")) >> kLevel;
            for (const TileCoord c : tiles.sorted_coords()) {
                float* t = out.tile_mut(c.tx, c.ty);
                for (int32_t i = 0; i < kTileSize * kTileSize; ++i)
                    if (c.tx * kTileSize + i % kTileSize < right) t[4 * i + 3] = 0.f;
            }
            return out;
        }));
    entry.pointwise = true;
    const testing::ScopedOpEntry op{std::move(entry)};
    for (const bool opaque : {true, false}) {
        SCOPED_TRACE(opaque ? "opaque" : "partly transparent");
        const Document doc = styled_stack(opaque);
        const LayerId layer = doc.layers[1].id;
        const ReducedLayersPreview preview(kNoCoarser);
        for (const float x : {0.f, 700.f}) {
            const ParamMap params{{"x", x}};
            const Difference d = difference(*first_picture(preview, doc, layer, "image.adjust.test_clear_half", params),
                                            *exact_picture(doc, layer, "image.adjust.test_clear_half", params));
            EXPECT_LT(d.mean, 0.6) << "cleared up to " << x;
            EXPECT_LE(d.largest, 12) << "cleared up to " << x;
        }
    }
}

// In an 8-bit document a pointwise operation's first picture runs on the level's pixels on
// the 8-bit grid (the means of 2 × 2 pixels are off it), where the tone adjustments look
// their values up instead of working out powers.
TEST_F(LayerPreviewPictureTest, APointwiseOperationGetsTheLevelsPixelsOnTheEightBitGrid) {
    static std::atomic<size_t> off_grid{0}, seen{0};
    OpEntry entry = fixed_op_entry(
        testing::described_op("image.adjust.test_grid", "Grid"),
        TileMapKernel([](const TileMap& tiles, const MaskTiles*, const ParamMap&, const OpContext&) -> ApplyOpResult {
            for (const auto& [c, tile] : tiles.tiles())
                for (size_t i = 0; i < kColorTileFloats; ++i) {
                    if (i % 4 == 3 || tile->floats()[i + 3 - i % 4] <= 0.f) continue;
                    ++seen;
                    if (!on_8bit_grid(tile->floats()[i])) ++off_grid;
                }
            return tiles;
        }));
    entry.pointwise = true;
    const testing::ScopedOpEntry op{std::move(entry)};
    const Document doc = styled_stack(true);
    ASSERT_EQ(doc.bit_depth, 8);
    const ReducedLayersPreview preview(kNoCoarser);
    ASSERT_TRUE(first_picture(preview, doc, doc.layers[1].id, "image.adjust.test_grid", {}));
    EXPECT_GT(seen.load(), 100000u);
    EXPECT_EQ(off_grid.load(), 0u);
}

}  // namespace
}  // namespace orvane
