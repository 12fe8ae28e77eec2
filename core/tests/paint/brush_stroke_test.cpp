// The stroke's path rules (smoothing, lazy distance, pressure, spacing), its history step
// and the refusals of locked layers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "base/recycled_memory.h"
#include "model/edit_session.h"
#include "paint/brush_stamp.h"
#include "paint/brush_stroke.h"
#include "paint/paint_fixtures.h"

namespace orvane {
namespace {

using testing::deep_copy;
using testing::logged_stroke;
using testing::same_bytes;
using testing::only_layer;
using testing::paint_doc;

BrushParams brush(float size, float spacing = 0.25f) {
    BrushParams p;
    p.size = size;
    p.spacing = spacing;
    return p;
}

// Pixels left of x 600 down to y 600 (tiles 0–2, the third one partly), each its own
// colour and alpha; tile column 3 stays empty.
void fill_left_of_600_with_hashed_pixels(TileMap& tiles) {
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 600; ++x) {
            const uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
            tiles.write_pixel(x, y, {float(h % 256) / 255.f, float((h >> 8) % 256) / 251.f,
                                     float((h >> 16) % 256) / 255.f, float((h >> 5) % 200 + 40) / 255.f});
        }
}

TEST(BrushStroke, OneSamplePlacesOneDabAtThePoint) {
    Document doc = paint_doc(64, 64);
    BrushStroke s = logged_stroke(doc, brush(10), {20.5f, 30.25f, 1.f});
    ASSERT_EQ(s.dab_log.size(), 1u);
    EXPECT_EQ(s.dab_count, 1u);
    EXPECT_EQ(s.dab_log[0].x, 20.5f);
    EXPECT_EQ(s.dab_log[0].y, 30.25f);
}

TEST(BrushStroke, ASecondSampleWithinAStepRepeatsTheFirstPoint) {
    Document doc = paint_doc(64, 64);
    BrushStroke s = logged_stroke(doc, brush(10), {20.f, 20.f, 1.f});  // step 2.5 px
    ASSERT_TRUE(s.add_point(doc, {21.f, 20.f, 1.f}).ok());
    ASSERT_EQ(s.dab_log.size(), 2u);
    EXPECT_EQ(s.dab_log[1].x, 20.f);
    EXPECT_EQ(s.dab_log[1].y, 20.f);
    EXPECT_FLOAT_EQ(s.next_dab_distance, 1.5f);
}

TEST(BrushStroke, TheSamePositionPlacesADabOnlyWithBuildUp) {
    for (const bool build_up : {false, true}) {
        Document doc = paint_doc(64, 64);
        BrushParams p = brush(10);
        p.dynamics.build_up = build_up;
        BrushStroke s = logged_stroke(doc, p, {20.f, 20.f, 1.f});
        auto r = s.add_point(doc, {20.f, 20.f, 1.f});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(s.dab_log.size(), build_up ? 2u : 1u) << build_up;
        EXPECT_EQ(r->empty(), !build_up);
    }
}

TEST(BrushStroke, LazyDistanceHoldsThePointWithinItsReach) {
    Document doc = paint_doc(64, 64);
    BrushParams p = brush(10);
    p.lazy_distance = 10.f;
    BrushStroke s = logged_stroke(doc, p, {20.f, 20.f, 1.f});
    auto r = s.add_point(doc, {28.f, 26.f, 1.f});  // exactly 10 px away
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->empty());
    EXPECT_EQ(s.dab_log.size(), 1u);
    EXPECT_EQ((*s.smoothed_point)[0], 20.f);
    ASSERT_TRUE(s.add_point(doc, {40.f, 20.f, 1.f}).ok());  // trails at 10 px: (30, 20)
    EXPECT_EQ((*s.smoothed_point)[0], 30.f);
    EXPECT_EQ((*s.smoothed_point)[1], 20.f);
}

TEST(BrushStroke, SmoothingIsHeldTo095AndBelowZeroActsAsNone) {
    struct Case {
        float smoothing;
        float want_x;
    };
    for (const Case c : {Case{1.f, 10.f + 0.05f * 100.f}, Case{0.95f, 10.f + 0.05f * 100.f}, Case{-1.f, 110.f},
                         Case{0.5f, 60.f}}) {
        Document doc = paint_doc(256, 16);
        BrushParams p = brush(10);
        p.smoothing = c.smoothing;
        BrushStroke s = logged_stroke(doc, p, {10.f, 8.f, 1.f});
        ASSERT_TRUE(s.add_point(doc, {110.f, 8.f, 1.f}).ok());
        EXPECT_FLOAT_EQ((*s.smoothed_point)[0], c.want_x) << c.smoothing;
    }
}

TEST(BrushStroke, PressureOutsideItsRangeCountsAsFull) {
    for (const float q : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), 1.7f, 1.f}) {
        Document doc = paint_doc(64, 64);
        BrushParams p = brush(20);
        p.size_pressure = true;
        p.flow_pressure = true;
        BrushStroke s = logged_stroke(doc, p, {20.f, 20.f, q});
        EXPECT_EQ(s.dab_log[0].size, 20.f) << q;
        EXPECT_EQ(s.dab_log[0].flow, 1.f) << q;
    }
}

TEST(BrushStroke, StepsHaveTheirFloorAndTheSmudgeCeiling) {
    struct Case {
        float size, spacing;
        BrushToolKind kind;
        float want_step;
    };
    for (const Case c : {Case{10.f, 0.f, BrushToolKind::Brush, 0.5f}, Case{10.f, 0.01f, BrushToolKind::Brush, 0.5f},
                         Case{40.f, 0.25f, BrushToolKind::Brush, 10.f}}) {
        Document doc = paint_doc(128, 16);
        BrushParams p = brush(c.size, c.spacing);
        p.kind = c.kind;
        BrushStroke s = logged_stroke(doc, p, {0.f, 8.f, 1.f});
        ASSERT_TRUE(s.add_point(doc, {100.f, 8.f, 1.f}).ok());
        ASSERT_GE(s.dab_log.size(), 3u);
        EXPECT_FLOAT_EQ(s.dab_log[2].x - s.dab_log[1].x, c.want_step) << c.size << " " << c.spacing;
        EXPECT_FLOAT_EQ(std::hypot(s.step_vector[0], s.step_vector[1]), c.want_step);
    }
    BrushParams smudge = brush(100, 0.25f);
    smudge.kind = BrushToolKind::Smudge;
    EXPECT_EQ(brush_step_length(smudge, 1.f), 1.5f);
    BrushParams pressed = brush(100, 0.25f);
    pressed.size_pressure = true;
    EXPECT_FLOAT_EQ(brush_step_length(pressed, 0.5f), 12.5f);
    EXPECT_FLOAT_EQ(brush_step_length(pressed, 0.f), 1.25f);  // 0.05 of the size at least
}

TEST(BrushStroke, FinishRecordsBeforeAndAfterOfEveryTouchedTile) {
    Document doc = paint_doc(1024, 256);
    // Three tiles with pixels, the fourth painted into existence.
    for (int32_t tx = 0; tx < 3; ++tx) (*doc.layer_tiles_mut(only_layer(doc)))->write_pixel(tx * 256 + 5, 5, {1, 0, 0, 1});
    EditSession session(std::move(doc));
    Document& d = session.document;
    BrushParams p = brush(8, 0.1f);
    auto s = BrushStroke::begin(d, only_layer(d), p, {4.f, 128.f, 1.f});
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(s->add_point(d, {1000.f, 128.f, 1.f}).ok());
    auto step = std::move(*s).finish(d);
    ASSERT_TRUE(step.ok());
    // The three tiles from before (the history state shares them, so they were copied); the
    // tiles after are the layer's, and the fourth had none before.
    EXPECT_EQ((*step)->memory(), 3u * 1048576u);
    EXPECT_EQ((*step)->name(), "Brush");
    ASSERT_TRUE(session.execute(std::move(*step)).ok());
    EXPECT_EQ(session.document.layers.back().tiles()->tile_count(), 4u);
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(session.document.layers.back().tiles()->tile_count(), 3u);
    EXPECT_EQ(testing::pixel(session.document, 100, 128).a, 0.f);
}

TEST(BrushStroke, ATileErasedToNothingLeavesTheLayerAndUndoBringsItBack) {
    Document doc = paint_doc(256, 256);
    (*doc.layer_tiles_mut(only_layer(doc)))->write_pixel(10, 10, {0.2f, 0.4f, 0.6f, 1.f});
    EditSession session(std::move(doc));
    Document& d = session.document;
    BrushParams p = brush(40);
    p.kind = BrushToolKind::Eraser;
    auto s = BrushStroke::begin(d, only_layer(d), p, {10.f, 10.f, 1.f});
    ASSERT_TRUE(s.ok());
    auto step = std::move(*s).finish(d);
    ASSERT_TRUE(step.ok());
    EXPECT_EQ((*step)->name(), "Eraser");
    EXPECT_FALSE(session.document.layers.back().tiles()->has_tile(0, 0));
    ASSERT_TRUE(session.execute(std::move(*step)).ok());
    EXPECT_FALSE(session.document.layers.back().tiles()->has_tile(0, 0));
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(testing::pixel(session.document, 10, 10).b, 0.6f);
    ASSERT_TRUE(session.redo().ok());
    EXPECT_FALSE(session.document.layers.back().tiles()->has_tile(0, 0));
}

TEST(BrushStroke, LockedLayersRefuseTheStroke) {
    for (const int lock : {0, 1}) {
        Document doc = paint_doc(64, 64);
        Layer* layer = doc.find_layer_mut(only_layer(doc));
        layer->props.name = "Sky";
        (lock == 0 ? layer->props.locked : layer->props.lock_pixels) = true;
        auto s = BrushStroke::begin(doc, only_layer(doc), brush(10), {10.f, 10.f, 1.f});
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text(), "layer 'Sky' is locked");
        EXPECT_TRUE(doc.layers.back().tiles()->empty());
    }
}

TEST(BrushStroke, LockTransparencyKeepsAlphaAndTakesTheColour) {
    Document doc = paint_doc(64, 64);
    doc.find_layer_mut(only_layer(doc))->props.lock_transparency = true;
    (*doc.layer_tiles_mut(only_layer(doc)))->write_pixel(10, 10, {0.f, 0.f, 0.f, 0.5f});
    BrushParams p = brush(10);
    p.foreground = {1.f, 0.f, 0.f};
    auto s = BrushStroke::begin(doc, only_layer(doc), p, {10.f, 10.f, 1.f});
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(testing::pixel(doc, 10, 10).a, 0.5f);
    EXPECT_GT(testing::pixel(doc, 10, 10).r, 0.9f);
    EXPECT_EQ(testing::pixel(doc, 12, 10).a, 0.f);
}

TEST(BrushStroke, UnknownLayersAndGroupsAreRefused) {
    Document doc = paint_doc(64, 64);
    auto missing = BrushStroke::begin(doc, LayerId{999}, brush(10), {1.f, 1.f, 1.f});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind(), CoreError::Kind::LayerNotFound);
    Layer group = doc.new_group_layer("Group");
    const LayerId gid = group.id;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(group)).ok());
    auto g = BrushStroke::begin(doc, gid, brush(10), {1.f, 1.f, 1.f});
    ASSERT_FALSE(g.ok());
    EXPECT_EQ(g.error().kind(), CoreError::Kind::IsGroup);
}

TEST(BrushStroke, EveryKindHasItsUndoLabel) {
    const char* labels[] = {"Brush",       "Eraser",       "Clone Stamp",  "Healing Brush",          "Healing Brush",
                            "Healing Brush", "History Brush", "Blur Tool",  "Sharpen Tool",           "Smudge Tool",
                            "Dodge Tool",  "Burn Tool",    "Sponge Tool",  "Color Replacement Tool", "Background Eraser",
                            "Mixer Brush", "Pattern Stamp", "Art History Brush"};
    for (uint32_t k = 0; k < 18; ++k) EXPECT_STREQ(brush_tool_label(BrushToolKind(k)), labels[k]) << k;
    EXPECT_EQ(brush_tool_kind_for_tool("pencil"), BrushToolKind::Brush);
    EXPECT_EQ(brush_tool_kind_for_tool("spot_heal"), BrushToolKind::SpotHealing);
    EXPECT_EQ(brush_tool_kind_for_tool("art_history"), BrushToolKind::ArtHistory);
}

TEST(BrushStroke, SpotHealingWithoutOpaqueCandidatesSamplesAtTwoAndAHalfRadii) {
    EXPECT_EQ(search_spot_heal_offset(TileMap{}, 30.f, 30.f, 20.f), (std::array<float, 2>{25.f, 0.f}));
    EXPECT_EQ(search_spot_heal_offset(TileMap{}, 30.f, 30.f, 1.f), (std::array<float, 2>{5.f, 0.f}));
}

TEST(BrushStroke, AnEndlessPathEndsInsteadOfHanging) {
    Document doc = paint_doc(64, 64);
    BrushStroke s = logged_stroke(doc, brush(1), {0.f, 0.f, 1.f});
    s.log_dabs = false;
    ASSERT_TRUE(s.add_point(doc, {3.0e7f, 0.f, 1.f}).ok());
    EXPECT_GT(s.dab_count, 1u);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Strokes whose tiles another holder shares (another document, a history state) or that
// paint tiles into existence: the holder keeps its pixels, the stroke's tiles keep every
// pixel it did not reach, and undo and redo give back the bytes before and after exactly.
// Small dabs go through a pointer move's batch, large dabs on a transparency-locked layer
// one at a time over the pool; each on one worker and on the whole pool.
TEST(BrushStroke, SharedAndNewTilesKeepEveryUnpaintedByteAndUndoRestoresThem) {
    struct Case {
        const char* name;
        float size;
        BrushToolKind kind;
        bool lock_transparency;
        bool selection;
    };
    const Case cases[] = {
        {"small brush across tiles", 14.f, BrushToolKind::Brush, false, false},
        {"small eraser in a selection", 14.f, BrushToolKind::Eraser, false, true},
        {"large brush one dab at a time", 230.f, BrushToolKind::Brush, true, false},
        {"large dodge in a selection", 230.f, BrushToolKind::Dodge, false, true},
    };
    for (const Case& c : cases) {
        for (const size_t workers : {size_t(1), size_t(0)}) {
            SCOPED_TRACE(std::string(c.name) + (workers ? ", one worker" : ", the whole pool"));
            std::optional<ScopedPoolSize> pool;
            if (workers) pool.emplace(workers);
            Document doc = paint_doc(900, 600);
            TileMap& start = **doc.layer_tiles_mut(only_layer(doc));
            fill_left_of_600_with_hashed_pixels(start);
            doc.layers.back().props.lock_transparency = c.lock_transparency;
            if (c.selection) {
                MaskTiles sel;
                for (int32_t y = 0; y < 600; ++y)
                    for (int32_t x = 100; x < 800; ++x) sel.write_value(x, y, float((x + 2 * y) % 256) / 255.f);
                doc.selection = sel;
            }
            const TileMap other = start;  // shares every tile, as another holder would
            const TileMap before = deep_copy(start);
            EditSession session(std::move(doc));
            Document& d = session.document;
            BrushParams p = brush(c.size);
            p.kind = c.kind;
            p.hardness = 0.6f;
            p.flow = 0.7f;
            p.foreground = {0.9f, 0.2f, 0.4f};
            auto s = BrushStroke::begin(d, only_layer(d), p, {40.f, 300.f, 1.f});
            ASSERT_TRUE(s.ok());
            for (const auto& [x, y] : {std::array<float, 2>{300.f, 250.f}, {560.f, 380.f}, {860.f, 300.f}})
                ASSERT_TRUE(s->add_point(d, {x, y, 1.f}).ok());
            const Rect reached = s->dirty_rect;
            auto step = std::move(*s).finish(d);
            ASSERT_TRUE(step.ok());
            ASSERT_TRUE(session.execute(std::move(*step)).ok());
            const TileMap& now = *session.document.layers.back().tiles();
            EXPECT_TRUE(same_bytes(other, before));
            size_t changed = 0, strays = 0;
            for (int32_t y = 0; y < 600; ++y)
                for (int32_t x = 0; x < 900; ++x) {
                    const Rgba a = before.read_pixel(x, y), b = now.read_pixel(x, y);
                    if (std::memcmp(&a, &b, sizeof a) == 0) continue;
                    ++changed;
                    if (!reached.contains(x, y)) ++strays;
                }
            EXPECT_GT(changed, 0u);
            EXPECT_EQ(strays, 0u);
            const TileMap after = deep_copy(now);
            ASSERT_TRUE(session.undo().ok());
            EXPECT_TRUE(same_bytes(*session.document.layers.back().tiles(), before));
            ASSERT_TRUE(session.redo().ok());
            EXPECT_TRUE(same_bytes(*session.document.layers.back().tiles(), after));
        }
    }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The layer's kept content bounds follow every pointer move of a stroke, also when a later
// move writes again into a tile that the stroke's first move already made the layer's own.
TEST(BrushStroke, KeptContentBoundsFollowEachPointerMove) {
    Document doc = paint_doc(600, 400);
    EditSession session(std::move(doc));
    Document& d = session.document;
    BrushParams p = brush(12.f);
    p.hardness = 1.f;
    p.foreground = {0.1f, 0.2f, 0.3f};
    auto s = BrushStroke::begin(d, only_layer(d), p, {40.f, 40.f, 1.f});
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(s->add_point(d, {60.f, 40.f, 1.f}).ok());
    const std::optional<Rect> first = d.layers.back().tiles()->alpha_bounds();
    ASSERT_TRUE(first.has_value());
    EXPECT_LT(first->right(), 100);
    // Still inside tile (0, 0), which the layer now holds alone.
    ASSERT_TRUE(s->add_point(d, {200.f, 180.f, 1.f}).ok());
    const std::optional<Rect> second = d.layers.back().tiles()->alpha_bounds();
    ASSERT_TRUE(second.has_value());
    EXPECT_GE(second->right(), 200);
    EXPECT_GE(second->bottom(), 180);
    EXPECT_EQ(second, deep_copy(*d.layers.back().tiles()).alpha_bounds());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Blocks of a tile's size left full of NaN bytes in the recycler: a layer row that a stroke
// left unfilled then shows as NaN instead of as the zeros of a fresh block.
void leave_poisoned_tile_blocks() {
    std::vector<std::shared_ptr<ColorTile>> blocks;
    for (int i = 0; i < 24; ++i) {
        blocks.push_back(std::allocate_shared<ColorTile>(UnsetRecyclingAllocator<ColorTile>()));
        std::memset(blocks.back()->floats(), 0xFF, sizeof(float) * kColorTileFloats);
    }
}

// Small dabs stamped one at a time on tiles another holder shares (or that the stroke paints
// into existence) take each tile's rows band by band as they reach them: the layer ends with
// the bytes of the same dabs on tiles it alone holds, the holder keeps its pixels, and undo
// and redo give the bytes before and after exactly, also after the holder writes into a tile
// the stroke took. Dabs straight from the stamper (filled at the end, as the dab benchmark
// does) and a transparency-locked layer's pointer moves (filled after each position); each on
// one worker and on the whole pool.
TEST(BrushStroke, DabsOnSharedTilesTakeTheirRowsBandByBandWithTheBytesOfAnOwnLayer) {
    struct Case {
        const char* name;
        float size;
        BrushToolKind kind;
        bool direct;  // stamp_brush_dab over a grid, else begin and add_point
    };
    const Case cases[] = {
        {"brush dabs over a grid", 10.f, BrushToolKind::Brush, true},
        {"eraser dabs over a grid", 30.f, BrushToolKind::Eraser, true},
        {"locked-transparency brush strokes", 12.f, BrushToolKind::Brush, false},
        {"locked-transparency burn strokes", 40.f, BrushToolKind::Burn, false},
    };
    for (const Case& c : cases) {
        for (const size_t workers : {size_t(1), size_t(0)}) {
            SCOPED_TRACE(std::string(c.name) + (workers ? ", one worker" : ", the whole pool"));
            std::optional<ScopedPoolSize> pool;
            if (workers) pool.emplace(workers);
            Document doc = paint_doc(900, 600);
            TileMap& start = **doc.layer_tiles_mut(only_layer(doc));
            fill_left_of_600_with_hashed_pixels(start);
            doc.layers.back().props.lock_transparency = !c.direct;
            BrushParams p = brush(c.size);
            p.kind = c.kind;
            p.hardness = 0.6f;
            p.flow = 0.7f;
            p.foreground = {0.9f, 0.2f, 0.4f};
            // The same dabs on a layer holding its tiles alone (written in place) and on one
            // whose tiles another holder shares; `placed` is the layer before finish.
            const auto paint = [&](EditSession& session, TileMap& placed) {
                Document& d = session.document;
                if (c.direct) {
                    auto s = BrushStroke::prepare(d, only_layer(d), p, {40.f, 40.f, 1.f});
                    ASSERT_TRUE(s.ok());
                    Dab dab;
                    dab.size = c.size;
                    dab.flow = p.flow;
                    dab.color = p.foreground;
                    s->current_dab = dab;
                    // Rows crossing the tile borders at y 256 and 512, columns the one at 512.
                    for (float y = 230.f; y < 580.f; y += 0.9f * c.size)
                        for (float x = 440.f; x < 700.f; x += 0.8f * c.size)
                            ASSERT_TRUE(stamp_brush_dab(*s, d, x + 0.37f, y + 0.61f).ok());
                    s->layer_fills.fill_all();
                    placed = deep_copy(**d.layer_tiles(only_layer(d)));
                    auto step = std::move(*s).finish(d);
                    ASSERT_TRUE(step.ok());
                    ASSERT_TRUE(session.execute(std::move(*step)).ok());
                    return;
                }
                auto s = BrushStroke::begin(d, only_layer(d), p, {40.f, 300.f, 1.f});
                ASSERT_TRUE(s.ok());
                for (const auto& [x, y] : {std::array<float, 2>{300.f, 250.f}, {560.f, 380.f}, {860.f, 520.f}})
                    ASSERT_TRUE(s->add_point(d, {x, y, 1.f}).ok());
                placed = deep_copy(**d.layer_tiles(only_layer(d)));
                auto step = std::move(*s).finish(d);
                ASSERT_TRUE(step.ok());
                ASSERT_TRUE(session.execute(std::move(*step)).ok());
            };
            const TileMap before = deep_copy(start);
            // The session keeps what it opened, so the own layer's tiles are made after it.
            EditSession own{Document(doc)};
            **own.document.layer_tiles_mut(only_layer(own.document)) = deep_copy(start);
            TileMap own_placed, placed;
            paint(own, own_placed);
            const TileMap& own_after = *own.document.layers.back().tiles();

            TileMap other = start;  // shares every tile, as another holder would
            EditSession session(std::move(doc));
            leave_poisoned_tile_blocks();
            paint(session, placed);
            const TileMap& now = *session.document.layers.back().tiles();
            EXPECT_TRUE(same_bytes(placed, own_placed));  // whole between the moves too
            EXPECT_TRUE(same_bytes(now, own_after));
            EXPECT_TRUE(same_bytes(other, before));
            const TileMap after = deep_copy(now);
            // The holder writes into tiles the stroke took from it.
            for (const auto& [x, y] : {std::array<int32_t, 2>{300, 252}, {470, 520}})
                other.write_pixel(x, y, {0.1f, 0.2f, 0.3f, 0.4f});
            ASSERT_TRUE(session.undo().ok());
            EXPECT_TRUE(same_bytes(*session.document.layers.back().tiles(), before));
            ASSERT_TRUE(session.redo().ok());
            EXPECT_TRUE(same_bytes(*session.document.layers.back().tiles(), after));
            ASSERT_TRUE(session.undo().ok());
            EXPECT_TRUE(same_bytes(*session.document.layers.back().tiles(), before));
            EXPECT_EQ(other.read_pixel(300, 252).a, 0.4f);
        }
    }
}

}  // namespace
}  // namespace orvane
