// The bytes of whole strokes, pinned by hash: soft and hard tips across tile borders, the
// blend modes over backdrops on and off the 8-bit levels, paint behind, the Eraser and the
// toning kinds, a selection, tips turned and squeezed, dabs partly off the canvas, small dabs
// at changing sub-pixel offsets, and the dynamics that shape coverage per pixel. Each stroke
// is painted on one worker and on the whole pool, and every vector target the stamper's
// kernels were compiled for.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "paint/brush_stamp.h"
#include "paint/paint_fixtures.h"
#include "paint/dab_rows.h"
#include "support/byte_hash.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

using testing::only_layer;
using testing::paint_doc;

// Partly covered, empty, opaque, 8-bit and off-level pixels, fixed by position.
Rgba backdrop(int32_t x, int32_t y) {
    // Unsigned products wrap, so the hash is the same on each run. At (1, 0) h is 0x9E3779B1: the
    // low byte 177 gives red, (h >> 3) % 3 is 0 so the divisor is 251, and red becomes 177/251,
    // about 0.705.
    const uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
    // Dividing by 251 puts most values between the 8-bit levels and can take a channel slightly
    // above 1, up to 255/251.
    const float div = (h >> 3) % 3 == 0 ? 251.f : 255.f;
    // The test for 7 comes first, so (7, 0) is empty although its product is 0; (5, 1) is opaque;
    // (1, 1) takes its alpha from the hash. Empty pixels still carry colour.
    const float a = (x + y) % 7 == 0 ? 0.f : ((x * y) % 5 == 0 ? 1.f : float((h >> 5) % 256) / 255.f);
    return {float(h % 256) / div, float((h >> 8) % 256) / div, float((h >> 16) % 256) / div, a};
}

// Filled by position in cases(), so the field order matters. The path needs at least one sample,
// because the stroke begins at its front.
struct StrokeCase {
    std::string name;
    bool filled;  // the layer starts as the backdrop rather than empty
    std::function<void(BrushParams&)> setup;
    std::vector<StrokeSample> path;
    bool with_selection = false;
    uint64_t hash;
};

// Hashes raw float bits, so even a change from 0 to -0 shows. Sorted coordinates make the result
// independent of the map's own order.
uint64_t layer_hash(const TileMap& tiles) {
    std::vector<uint8_t> bytes;
    for (const TileCoord c : tiles.sorted_coords()) {
        // The coordinates go in ahead of the pixels, so the same pixels in another tile give
        // another hash.
        const int32_t at[2] = {c.tx, c.ty};
        const auto* p = reinterpret_cast<const uint8_t*>(at);
        bytes.insert(bytes.end(), p, p + sizeof at);
        const auto* t = reinterpret_cast<const uint8_t*>(tiles.tile(c.tx, c.ty));
        bytes.insert(bytes.end(), t, t + kColorTileFloats * sizeof(float));
    }
    return test::fnv1a(bytes.data(), bytes.size());
}

uint64_t paint_stroke(const StrokeCase& c) {
    Document doc = paint_doc(700, 600);
    if (c.filled) {
        TileMap& tiles = **doc.layer_tiles_mut(only_layer(doc));
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 700; ++x) tiles.write_pixel(x, y, backdrop(x, y));
    }
    if (c.with_selection) {
        MaskTiles sel;
        // The ramp repeats every 256 steps: (300, 200) gives 100 + 200 = 300, hence 44/255.
        // Nothing is written from x 520 on, so kAcross, which runs to x 640, leaves the written
        // part.
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 520; ++x) sel.write_value(x, y, float((x / 3 + y) % 256) / 255.f);
        doc.selection = sel;
    }
    // Shared base values; setup runs after them and overrides what its case needs. Changing one
    // here changes the strokes of the cases that rely on it, and so their hashes.
    BrushParams p;
    p.size = 60.f;
    p.hardness = 0.5f;
    p.flow = 0.6f;
    p.opacity = 0.85f;
    p.spacing = 0.25f;
    p.foreground = {0.8f, 0.3f, 0.1f};
    c.setup(p);
    // begin already takes the first sample, which is why the loop below starts at 1.
    auto s = BrushStroke::begin(doc, only_layer(doc), p, c.path.front());
    EXPECT_TRUE(s.ok());
    // A refused stroke has nothing to finish; 0 matches none of the pinned hashes, so the caller's
    // comparison fails too.
    if (!s.ok()) return 0;
    for (size_t i = 1; i < c.path.size(); ++i) EXPECT_TRUE(s->add_point(doc, c.path[i]).ok());
    // finish consumes the stroke. The step is not executed, since the layer already holds the
    // painted pixels.
    auto step = std::move(*s).finish(doc);
    EXPECT_TRUE(step.ok());
    return layer_hash(**doc.layer_tiles(only_layer(doc)));
}

// Crosses the tile columns at x 256 and 512 and the row border at y 256, with pressure falling
// from 1 to 0.5 for the pressure case.
const std::vector<StrokeSample> kAcross{{30.3f, 240.7f, 1.f}, {300.1f, 270.2f, 0.8f}, {640.6f, 300.9f, 0.5f}};
// Stays around (256, 256), where four tiles meet.
const std::vector<StrokeSample> kCorner{{250.f, 250.f, 1.f}, {262.5f, 263.5f, 1.f}, {251.f, 258.f, 1.f}};
const std::vector<StrokeSample> kOffCanvas{{-20.f, 30.f, 1.f}, {40.f, -25.f, 1.f}, {720.f, 610.f, 1.f}};
// Small dabs at ever-changing sub-pixel offsets, along a row, across a tile border and a band
// border, and back over themselves on a slant.
const std::vector<StrokeSample> kSmallSteps{
    {20.37f, 100.61f, 1.f}, {230.87f, 100.61f, 1.f}, {300.13f, 104.2f, 1.f}, {611.7f, 131.45f, 1.f},
    {402.29f, 90.03f, 1.f}};

std::vector<StrokeCase> cases() {
    return {
        {"HardOverEmpty", false, [](BrushParams& p) { p.hardness = 1.f; }, kAcross, false, 0x632b1cb0b5b5325cull},
        {"SoftOverBackdrop", true, [](BrushParams& p) { p.hardness = 0.3f; }, kAcross, false, 0x2d23ad6ed27cf13full},
        {"ZeroHardnessBigTip", true,
         [](BrushParams& p) {
             // A step of 500 * 0.1 = 50 px is longer than the whole path of about 31 px.
             p.hardness = 0.f;
             p.size = 500.f;
             p.spacing = 0.1f;
         },
         kCorner, false, 0x89a7365d5899c047ull},
        {"MultiplyOnLevelColour", true,
         [](BrushParams& p) {
             p.blend_mode = BlendMode::Multiply;
             // These are exact levels 51, 255 and 200; the base colour's 0.3 would be level 76.5.
             p.foreground = {51.f / 255.f, 1.f, 200.f / 255.f};
         },
         kAcross, false, 0x921ffb668579abc0ull},
        {"ScreenThroughSelection", true, [](BrushParams& p) { p.blend_mode = BlendMode::Screen; }, kAcross, true, 0xf83be56704f07d4dull},
        {"ColorModeSizePressure", true,
         [](BrushParams& p) {
             p.blend_mode = BlendMode::Color;
             p.size_pressure = true;
             p.flow_pressure = true;
         },
         kAcross, false, 0xe830e36cc32e8b84ull},
        {"PaintBehind", true, [](BrushParams& p) { p.paint_behind = true; }, kAcross, false, 0xc6cc804d260f9b82ull},
        {"TurnedSqueezedFlipped", true,
         [](BrushParams& p) {
             p.dynamics.angle = 35.f;
             p.dynamics.roundness = 0.3f;
             p.dynamics.flip_x = true;
         },
         kAcross, false, 0x75fdf1f93a889c15ull},
        {"BuildUpInOnePlace", false,
         [](BrushParams& p) {
             p.dynamics.build_up = true;
             p.flow = 0.3f;
         },
         kCorner, false, 0x1f6619b0deb5a6b4ull},
        {"SmallTip", true,
         [](BrushParams& p) {
             // With the base spacing the step is 0.75 px, still above the 0.5 px floor.
             p.size = 3.f;
             p.hardness = 0.8f;
         },
         kAcross, false, 0x4e333cb424d8d66dull},
        {"TenPixelTipAtSubPixelSteps", true, [](BrushParams& p) { p.size = 10.f; }, kSmallSteps, false, 0x7d8ac04c9aa7e826ull},
        {"OffTheCanvas", true, [](BrushParams& p) { p.size = 90.f; }, kOffCanvas, false, 0xbb47322701c40d2eull},
        {"Eraser", true, [](BrushParams& p) { p.kind = BrushToolKind::Eraser; }, kAcross, true, 0xe2f4a40f55f78431ull},
        {"Dodge", true, [](BrushParams& p) { p.kind = BrushToolKind::Dodge; }, kAcross, false, 0x85738ff25437be6aull},
        {"Sponge", true, [](BrushParams& p) { p.kind = BrushToolKind::Sponge; }, kAcross, false, 0x3ecaf3d6936e046eull},
        {"WetEdgesNoiseDual", true,
         [](BrushParams& p) {
             p.dynamics.wet_edges = true;
             p.dynamics.noise = true;
             p.dynamics.dual = true;
             p.dynamics.dual_count = 3;
             p.dynamics.dual_size = 25.f;
             p.dynamics.dual_scatter = 0.4f;
         },
         kAcross, false, 0x543de9a58caa43efull},
        {"ShapeAndScatter", true,
         [](BrushParams& p) {
             // The jitters must draw the same values on each run, or no single hash could hold.
             p.dynamics.shape = true;
             p.dynamics.size_jitter = 0.6f;
             p.dynamics.angle_jitter = 0.5f;
             p.dynamics.roundness_jitter = 0.5f;
             p.dynamics.scattering = true;
             p.dynamics.scatter = 0.8f;
             p.dynamics.count = 3;
             p.dynamics.transfer = true;
             p.dynamics.flow_jitter = 0.5f;
         },
         kAcross, false, 0x0f6ec3929a716604ull},
    };
}

TEST(BrushStrokeBytes, EveryStrokeKeepsItsBytesOnEveryPoolSizeAndTarget) {
    for (const StrokeCase& c : cases()) {
        SCOPED_TRACE(c.name);
        test::for_each_vector_target(dab_rows_compiled_targets(), [&](int64_t) {
            // 0 stands for the whole pool: no ScopedPoolSize is made for it.
            for (const size_t workers : {size_t(1), size_t(0)}) {
                std::optional<ScopedPoolSize> pool;
                if (workers > 0) pool.emplace(workers);
                const uint64_t got = paint_stroke(c);
                // One hash serves both pool sizes and each target, so a mismatch on some of them
                // only points to a difference between code paths. The message prints the new hash
                // in hex.
                EXPECT_EQ(got, c.hash) << c.name << " on " << (workers ? "one worker" : "the pool") << ": 0x"
                                       << std::hex << got;
            }
        });
    }
}

}  // namespace
}  // namespace orvane
