// Strokes that write the layer's tiles in place (a tile the layer alone holds keeps only the
// old rows its dabs change): the same bytes as a stroke that copies each tile first, undo and
// redo of strokes in a row byte for byte, and every other holder of a tile (a history
// snapshot, another document, a Fade record, a copy taken mid-stroke or after it) keeping its
// bytes.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "model/edit_session.h"
#include "model/fade_record.h"
#include "model/layer.h"
#include "paint/brush_stroke.h"
#include "paint/paint_fixtures.h"

namespace orvane {
namespace {

using testing::deep_copy;
using testing::paint_doc;
using testing::same_bytes;

using Path = std::vector<std::array<float, 2>>;

// Colour and partial alpha everywhere left of x 600 (tiles 0–2), nothing in tile column 3.
void fill_noise(TileMap& tiles) {
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 600; ++x) {
            const uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
            tiles.write_pixel(x, y, {float(h % 256) / 255.f, float((h >> 8) % 256) / 251.f,
                                     float((h >> 16) % 256) / 255.f, float((h >> 5) % 200 + 40) / 255.f});
        }
}

struct Painted {
    size_t in_place = 0;  // tiles the stroke wrote in place
    size_t kept_whole = 0;
};

// begin, the path's moves, finish and execute, as the editor paints; `between` runs after the
// first move.
Painted paint(EditSession& session, LayerId layer, const BrushParams& p, const Path& path,
              const std::function<void()>& between = {}) {
    Painted out;
    Document& d = session.document;
    auto s = BrushStroke::begin(d, layer, p, {path[0][0], path[0][1], 1.f});
    EXPECT_TRUE(s.ok());
    if (!s.ok()) return out;
    for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_TRUE(s->add_point(d, {path[i][0], path[i][1], 1.f}).ok());
        if (i == 1 && between) between();
    }
    for (const auto& [at, start] : s->snapshots) ++(start.bands ? out.in_place : out.kept_whole);
    auto step = std::move(*s).finish(d);
    EXPECT_TRUE(step.ok());
    if (step.ok()) {
        EXPECT_TRUE(session.execute(std::move(*step)).ok());
    }
    return out;
}

const TileMap& tiles_of(const EditSession& session, LayerId layer) { return **session.document.layer_tiles(layer); }

BrushParams brush(BrushToolKind kind, float size) {
    BrushParams p;
    p.kind = kind;
    p.size = size;
    p.spacing = 0.25f;
    p.hardness = 0.6f;
    p.flow = 0.7f;
    p.foreground = {0.9f, 0.2f, 0.4f};
    return p;
}

struct Case {
    const char* name;
    BrushToolKind kind;
    float size;
    bool lock_transparency;
    bool selection;
    bool mask_target;
    Path first, second;
};

const Path kAcross{{40.f, 300.f}, {300.f, 250.f}, {560.f, 380.f}, {860.f, 300.f}};
// Crosses the first stroke and the band and tile borders at odd rows.
const Path kBack{{880.f, 15.3f}, {520.f, 255.5f}, {260.f, 257.f}, {20.f, 470.6f}};

std::vector<Case> cases() {
    return {
        {"small brush across tiles", BrushToolKind::Brush, 14.f, false, false, false, kAcross, kBack},
        {"small eraser in a selection", BrushToolKind::Eraser, 14.f, false, true, false, kAcross, kBack},
        {"large dodge, tiles walked on the pool", BrushToolKind::Dodge, 230.f, false, false, false, kAcross, kBack},
        {"brush on a transparency-locked layer", BrushToolKind::Brush, 40.f, true, false, false, kAcross, kBack},
        {"sponge on a layer mask", BrushToolKind::Sponge, 30.f, false, false, true, kAcross, kBack},
        {"the same stroke twice", BrushToolKind::Brush, 9.f, false, false, false, kAcross, kAcross},
    };
}

struct Scene {
    std::optional<EditSession> session;
    LayerId target;
};

Scene make_scene(const Case& c) {
    Document doc = paint_doc(900, 600);
    Layer& layer = doc.layers.back();
    layer.props.lock_transparency = c.lock_transparency;
    LayerId target = layer.id;
    if (c.mask_target) {
        Layer mask = doc.new_raster_layer("Layer Mask");
        target = mask.id;
        layer.mask = LayerMask(std::move(mask), 1.f);
    }
    fill_noise(**doc.layer_tiles_mut(target));
    if (c.selection) {
        MaskTiles sel;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 100; x < 800; ++x) sel.write_value(x, y, float((x + 2 * y) % 256) / 255.f);
        doc.selection = sel;
    }
    Scene s;
    s.session.emplace(std::move(doc));
    s.target = target;
    return s;
}

// The second stroke of each case writes the tiles the first made the layer's own in place, and
// gives the bytes of the same stroke made while another holder forces each tile to be copied;
// undoing both and redoing both gives back every byte of each state.
TEST(BrushStrokeInPlace, AStrokeAfterAStrokeWritesInPlaceWithTheBytesOfCopyingAndUndoesExactly) {
    for (const Case& c : cases()) {
        for (const size_t workers : {size_t(1), size_t(0)}) {
            SCOPED_TRACE(std::string(c.name) + (workers ? ", one worker" : ", the whole pool"));
            std::optional<ScopedPoolSize> pool;
            if (workers) pool.emplace(workers);
            const BrushParams p = brush(c.kind, c.size);

            Scene copied = make_scene(c);
            paint(*copied.session, copied.target, p, c.first);
            const TileMap holder = tiles_of(*copied.session, copied.target);
            const TileMap held_bytes = deep_copy(holder);
            const Painted by_copy = paint(*copied.session, copied.target, p, c.second);
            EXPECT_EQ(by_copy.in_place, 0u);
            EXPECT_TRUE(same_bytes(holder, held_bytes));

            Scene scene = make_scene(c);
            EditSession& session = *scene.session;
            const TileMap start = deep_copy(tiles_of(session, scene.target));
            // The history state shares the opened layer's tiles (not a mask's): the first
            // stroke copies them.
            const Painted first = paint(session, scene.target, p, c.first);
            if (!c.mask_target) {
                EXPECT_EQ(first.in_place, 0u);
            }
            const TileMap after_first = deep_copy(tiles_of(session, scene.target));
            const Painted in_place = paint(session, scene.target, p, c.second);
            EXPECT_GT(in_place.in_place, 0u);
            const TileMap after_second = deep_copy(tiles_of(session, scene.target));
            EXPECT_TRUE(same_bytes(after_second, tiles_of(*copied.session, copied.target)));
            EXPECT_FALSE(same_bytes(after_second, after_first));

            ASSERT_TRUE(session.undo().ok());
            EXPECT_TRUE(same_bytes(tiles_of(session, scene.target), after_first));
            ASSERT_TRUE(session.undo().ok());
            EXPECT_TRUE(same_bytes(tiles_of(session, scene.target), start));
            ASSERT_TRUE(session.redo().ok());
            EXPECT_TRUE(same_bytes(tiles_of(session, scene.target), after_first));
            ASSERT_TRUE(session.redo().ok());
            EXPECT_TRUE(same_bytes(tiles_of(session, scene.target), after_second));
            // A third stroke after undoing the second writes in place again.
            ASSERT_TRUE(session.undo().ok());
            EXPECT_GT(paint(session, scene.target, p, c.second).in_place, 0u);
            EXPECT_TRUE(same_bytes(tiles_of(session, scene.target), after_second));
        }
    }
}

// Whatever else holds the layer's tiles keeps its bytes through the second stroke, its undo
// and its redo, and the layer's bytes are those of the stroke alone.
TEST(BrushStrokeInPlace, EveryOtherHolderOfATileKeepsItsBytes) {
    struct Holder {
        const char* name;
        // Takes its share at the named moment and returns the map it holds.
        enum When { BeforeTheStroke, MidStroke, AfterTheStroke } when;
        std::function<const TileMap*(EditSession&, LayerId)> take;
    };
    std::vector<std::optional<Document>> documents(8);
    std::vector<TileMap> maps(8);
    size_t next = 0;
    const auto another_document = [&](EditSession& s, LayerId id) -> const TileMap* {
        documents[next] = s.document;
        return *documents[next++]->layer_tiles(id);
    };
    const auto a_copy = [&](EditSession& s, LayerId id) -> const TileMap* {
        maps[next] = tiles_of(s, id);
        return &maps[next++];
    };
    const Holder holders[] = {
        {"a history snapshot", Holder::BeforeTheStroke,
         [](EditSession& s, LayerId id) -> const TileMap* {
             s.snapshots.push_back(HistorySnapshot{"Snapshot 1", s.document});
             return *s.snapshots.back().document.layer_tiles(id);
         }},
        {"another document", Holder::BeforeTheStroke, another_document},
        {"a Fade record", Holder::BeforeTheStroke,
         [](EditSession& s, LayerId id) -> const TileMap* {
             remember_fade_source(s, id, tiles_of(s, id), "Brush");
             return &s.find_tool_state<FadeRecord>()->pixels;
         }},
        {"a copy taken mid-stroke", Holder::MidStroke, a_copy},
        {"a copy taken after the stroke", Holder::AfterTheStroke, a_copy},
        {"another document after the stroke", Holder::AfterTheStroke, another_document},
    };
    const Case c = cases()[0];
    const BrushParams p = brush(c.kind, c.size);
    for (const Holder& h : holders) {
        SCOPED_TRACE(h.name);
        Scene scene = make_scene(c);
        EditSession& session = *scene.session;
        paint(session, scene.target, p, c.first);
        const TileMap after_first = deep_copy(tiles_of(session, scene.target));

        const TileMap* held = nullptr;
        std::optional<TileMap> held_bytes;
        const auto take = [&] {
            held = h.take(session, scene.target);
            held_bytes = deep_copy(*held);
        };
        if (h.when == Holder::BeforeTheStroke) take();
        const Painted second = paint(session, scene.target, p, c.second,
                                     h.when == Holder::MidStroke ? std::function<void()>(take) : nullptr);
        if (h.when == Holder::BeforeTheStroke) {
            EXPECT_EQ(second.in_place, 0u);
        }
        const TileMap after_second = deep_copy(tiles_of(session, scene.target));
        if (h.when == Holder::AfterTheStroke) take();
        ASSERT_NE(held, nullptr);
        EXPECT_TRUE(same_bytes(*held, *held_bytes));

        ASSERT_TRUE(session.undo().ok());
        EXPECT_TRUE(same_bytes(tiles_of(session, scene.target), after_first));
        EXPECT_TRUE(same_bytes(*held, *held_bytes));
        ASSERT_TRUE(session.redo().ok());
        EXPECT_TRUE(same_bytes(tiles_of(session, scene.target), after_second));
        EXPECT_TRUE(same_bytes(*held, *held_bytes));
        ASSERT_TRUE(session.undo().ok());
        ASSERT_TRUE(session.undo().ok());
        EXPECT_TRUE(same_bytes(*held, *held_bytes));
    }
}

// The kinds that read other pixels than their own (smudge, the source-sampling kinds, colour
// replacement) keep whole tiles as before; strokes of them in a row undo and redo exactly.
TEST(BrushStrokeInPlace, KindsReadingOtherPixelsUndoTwoStrokesInARowExactly) {
    for (const BrushToolKind kind : {BrushToolKind::Smudge, BrushToolKind::CloneStamp, BrushToolKind::Healing,
                                     BrushToolKind::ColorReplacement, BrushToolKind::MixerBrush}) {
        SCOPED_TRACE(brush_tool_label(kind));
        Case c = cases()[0];
        c.size = 24.f;
        Scene scene = make_scene(c);
        EditSession& session = *scene.session;
        BrushParams p = brush(kind, c.size);
        p.source_offset = {-30.f, 17.f};
        const TileMap start = deep_copy(tiles_of(session, scene.target));
        EXPECT_EQ(paint(session, scene.target, p, c.first).in_place, 0u);
        const TileMap after_first = deep_copy(tiles_of(session, scene.target));
        EXPECT_EQ(paint(session, scene.target, p, c.second).in_place, 0u);
        const TileMap after_second = deep_copy(tiles_of(session, scene.target));
        EXPECT_FALSE(same_bytes(after_second, after_first));
        ASSERT_TRUE(session.undo().ok());
        EXPECT_TRUE(same_bytes(tiles_of(session, scene.target), after_first));
        ASSERT_TRUE(session.undo().ok());
        EXPECT_TRUE(same_bytes(tiles_of(session, scene.target), start));
        ASSERT_TRUE(session.redo().ok());
        ASSERT_TRUE(session.redo().ok());
        EXPECT_TRUE(same_bytes(tiles_of(session, scene.target), after_second));
    }
}

// A stroke that erases a tile written in place to nothing takes it out of the layer; undo
// brings back its every byte, also the colour of its transparent pixels.
TEST(BrushStrokeInPlace, ATileErasedToNothingInPlaceComesBackWhole) {
    Document doc = paint_doc(256, 256);
    TileMap& tiles = **doc.layer_tiles_mut(doc.layers.back().id);
    tiles.write_pixel(10, 10, {0.2f, 0.4f, 0.6f, 1.f});
    tiles.write_pixel(200, 250, {0.7f, 0.1f, 0.3f, 0.f});  // colour under no alpha
    const LayerId id = doc.layers.back().id;
    EditSession session(std::move(doc));
    const TileMap start = deep_copy(tiles_of(session, id));
    session.history_state_tiles.clear();  // the layer alone holds its tile
    BrushParams p = brush(BrushToolKind::Eraser, 40.f);
    p.hardness = 1.f;
    p.flow = 1.f;
    EXPECT_EQ(paint(session, id, p, {{10.f, 10.f}, {12.f, 10.f}}).in_place, 1u);
    EXPECT_FALSE(tiles_of(session, id).has_tile(0, 0));
    ASSERT_TRUE(session.undo().ok());
    EXPECT_TRUE(same_bytes(tiles_of(session, id), start));
    ASSERT_TRUE(session.redo().ok());
    EXPECT_FALSE(tiles_of(session, id).has_tile(0, 0));
}

}  // namespace
}  // namespace orvane
