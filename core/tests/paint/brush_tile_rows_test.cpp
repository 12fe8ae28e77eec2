// The Brush's one-pass rows over a tile give, on every vector target, the bits of the
// per-pixel forms: the stroke's coverage raised by the tip's values (kept or worked out), and
// each pixel that grew its start pixel with the paint blended over it in Normal mode at the
// paint's alpha; every other pixel keeps its bits. Rows of every length (vector tails
// included), with and without a selection, over backdrops on and off the 8-bit levels. Passes
// of several dabs run together give the bits of the passes one after another.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "paint/brush_tile_rows.h"
#include "paint/dab_rows.h"
#include "pixels/blend/blend_mode.h"
#include "pixels/blend/pixel_compositing.h"
#include "pixels/tile_map.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

uint32_t mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    return h ^ (h >> 16);
}

// Fixed by position: levels and off-level values, empty, partial and opaque alphas.
float unit_at(uint32_t k) {
    const uint32_t h = mix(k);
    return (h >> 3) % 3 == 0 ? float(h % 256) / 251.f : float(h % 256) / 255.f;
}

struct Fixture {
    std::vector<float> coverage = std::vector<float>(kMaskTileFloats);
    std::vector<float> selection = std::vector<float>(kMaskTileFloats);
    std::vector<float> out = std::vector<float>(kColorTileFloats);
    std::vector<float> start = std::vector<float>(kColorTileFloats);
    std::vector<float> kept;  // tip values per row, from each row's lo on
    Fixture() {
        for (size_t i = 0; i < kMaskTileFloats; ++i) {
            coverage[i] = mix(uint32_t(i)) % 4 == 0 ? 0.f : unit_at(uint32_t(i) + 1u) * 0.9f;
            selection[i] = unit_at(uint32_t(i) + 7u);
        }
        for (size_t i = 0; i < kColorTileFloats; ++i) {
            const bool alpha = i % 4 == 3;
            const uint32_t h = mix(uint32_t(i) + 99u);
            out[i] = alpha && h % 5 == 0 ? 0.f : unit_at(uint32_t(i) + 3u);
            start[i] = alpha && h % 7 == 0 ? (h % 2 ? 0.f : 1.f) : unit_at(uint32_t(i) + 5u);
        }
    }
};

TEST(BrushTileRows, GiveThePerPixelBitsOnEveryTarget) {
    RoundTip tip;
    tip.x = 70.37f, tip.y = 40.61f, tip.R = 30.f, tip.Rh = 12.f;
    const int32_t x0 = 0, j0 = 10;
    const std::array<float, 3> colour{0.8f, 0.3f, 0.1f};
    for (const bool with_selection : {false, true}) {
        for (const bool kept : {false, true}) {
            SCOPED_TRACE(testing::Message() << "selection " << with_selection << " kept " << kept);
            // Rows of lengths 0 to 60 from varied first columns, the last ones reaching the
            // tile's right edge.
            std::vector<BrushRowSpan> spans(61);
            std::vector<std::vector<float>> values(spans.size());
            for (size_t r = 0; r < spans.size(); ++r) {
                const uint32_t lo = r + 60 > 100 ? uint32_t(kTileSize) - uint32_t(r) : uint32_t((r * 7) % 40 + 30);
                spans[r] = BrushRowSpan{lo, lo + uint32_t(r), nullptr, nullptr};
                values[r].resize(r + 1);
                round_tip_coverage_row_scalar(tip, x0 + int32_t(lo), j0 + int32_t(r), r, values[r].data());
            }
            const Fixture base;
            for (size_t r = 0; r < spans.size(); ++r) {
                spans[r].start = base.start.data() + size_t(j0 + int32_t(r)) * kTileSize * 4;
                spans[r].kept = kept ? values[r].data() : nullptr;
            }
            // The per-pixel forms.
            Fixture want;
            for (size_t r = 0; r < spans.size(); ++r) {
                const size_t row = size_t(j0 + int32_t(r)) * kTileSize;
                const size_t lo = spans[r].lo, n = spans[r].hi - spans[r].lo;
                std::vector<float> alpha(n + 1);
                std::vector<int32_t> grew(n + 1);
                grow_stroke_coverage_row_scalar(values[r].data(), want.coverage.data() + row + lo,
                                                with_selection ? want.selection.data() + row + lo : nullptr, 0.6f,
                                                0.85f, n, alpha.data(), grew.data());
                for (size_t q = 0; q < n; ++q) {
                    if (!grew[q]) continue;
                    const float* s = spans[r].start + (lo + q) * 4;
                    Rgba p{s[0], s[1], s[2], s[3]};
                    blend_pixel_over(p, Rgba{colour[0], colour[1], colour[2], 1.f}, BlendMode::Normal, alpha[q]);
                    float* o = want.out.data() + (row + lo + q) * 4;
                    o[0] = p.r, o[1] = p.g, o[2] = p.b, o[3] = p.a;
                }
            }
            test::for_each_vector_target(dab_rows_compiled_targets(), [&](int64_t) {
                Fixture got;
                BrushTilePass pass;
                pass.tip = tip;
                pass.x0 = x0;
                pass.j0 = j0;
                pass.coverage = got.coverage.data();
                pass.selection = with_selection ? got.selection.data() : nullptr;
                pass.out = got.out.data();
                pass.flow = 0.6f;
                pass.opacity = 0.85f;
                pass.colour = colour;
                pass.rows = spans.data();
                pass.row_count = spans.size();
                brush_tile_rows(pass);
                EXPECT_EQ(std::memcmp(got.coverage.data(), want.coverage.data(), kMaskTileFloats * sizeof(float)), 0);
                for (size_t i = 0; i < kColorTileFloats; ++i)
                    ASSERT_EQ(std::memcmp(&got.out[i], &want.out[i], sizeof(float)), 0)
                        << "pixel " << i / 4 % kTileSize << ", row " << i / 4 / kTileSize << ", channel " << i % 4;
            });
        }
    }
}

// Dabs of one tile whose rows overlap, of other centres, sizes, flows, opacities and (one of
// them) colour, some with kept tip values: run together they leave the coverage and the
// pixels bit for bit as the passes one after another do, on every target. Their rows are the
// tips' reach, so most end short of a whole vector, and some are empty.
TEST(BrushTileRows, PassesTogetherGiveTheBitsOfThePassesOneAfterAnother) {
    struct Dab {
        float x, y, R, Rh, flow, opacity;
        std::array<float, 3> colour;
        bool kept;
    };
    const std::vector<Dab> dabs{
        {30.37f, 20.61f, 5.f, 2.5f, 0.5f, 1.f, {0.8f, 0.3f, 0.1f}, true},
        {32.87f, 20.61f, 5.f, 2.5f, 0.5f, 1.f, {0.8f, 0.3f, 0.1f}, true},
        {35.37f, 22.11f, 7.f, 0.f, 0.7f, 0.85f, {0.8f, 0.3f, 0.1f}, false},
        {33.12f, 25.5f, 12.f, 9.f, 0.4f, 0.6f, {0.2f, 0.9f, 0.45f}, true},
        {249.6f, 24.2f, 9.f, 4.f, 0.6f, 1.f, {0.2f, 0.9f, 0.45f}, false},
        {31.f, 21.f, 3.f, 1.f, 1.f, 0.9f, {0.8f, 0.3f, 0.1f}, false},
        {31.5f, 21.3f, 6.f, 3.f, 0.3f, 0.2f, {0.8f, 0.3f, 0.1f}, true},  // fainter than the dabs before
    };
    const Fixture base;
    std::vector<std::vector<BrushRowSpan>> spans(dabs.size());
    std::vector<std::vector<std::vector<float>>> values(dabs.size());
    std::vector<BrushTilePass> passes(dabs.size());
    for (size_t i = 0; i < dabs.size(); ++i) {
        const Dab& d = dabs[i];
        RoundTip tip;
        tip.x = d.x, tip.y = d.y, tip.R = d.R, tip.Rh = d.Rh;
        const int32_t j0 = int32_t(std::floor(d.y - d.R)) - 2, rows = int32_t(2.f * d.R) + 5;
        spans[i].resize(size_t(rows));
        values[i].resize(size_t(rows));
        for (int32_t r = 0; r < rows; ++r) {
            size_t lo = 0, hi = kTileSize;
            if (!round_tip_row_reach(tip, 0, j0 + r, lo, hi)) lo = hi = 0;
            values[i][size_t(r)].resize(hi - lo + 1);
            round_tip_coverage_row_scalar(tip, int32_t(lo), j0 + r, hi - lo, values[i][size_t(r)].data());
            const float* kept = d.kept ? values[i][size_t(r)].data() : nullptr;
            spans[i][size_t(r)] =
                BrushRowSpan{uint32_t(lo), uint32_t(hi), kept, base.start.data() + size_t(j0 + r) * kTileSize * 4};
        }
        BrushTilePass& p = passes[i];
        p.tip = tip;
        p.j0 = j0;
        p.flow = d.flow;
        p.opacity = d.opacity;
        p.colour = d.colour;
        p.rows = spans[i].data();
        p.row_count = spans[i].size();
    }
    for (const bool with_selection : {false, true}) {
        SCOPED_TRACE(testing::Message() << "selection " << with_selection);
        test::for_each_vector_target(dab_rows_compiled_targets(), [&](int64_t) {
            const auto on = [&](Fixture& f) {
                std::vector<BrushTilePass> on_f = passes;
                for (BrushTilePass& p : on_f) {
                    p.coverage = f.coverage.data();
                    p.selection = with_selection ? f.selection.data() : nullptr;
                    p.out = f.out.data();
                }
                return on_f;
            };
            Fixture want, got;
            for (const BrushTilePass& p : on(want)) brush_tile_rows(p);
            const std::vector<BrushTilePass> together = on(got);
            brush_tile_rows_together(together.data(), together.size());
            EXPECT_EQ(std::memcmp(got.coverage.data(), want.coverage.data(), kMaskTileFloats * sizeof(float)), 0);
            for (size_t i = 0; i < kColorTileFloats; ++i)
                ASSERT_EQ(std::memcmp(&got.out[i], &want.out[i], sizeof(float)), 0)
                    << "pixel " << i / 4 % kTileSize << ", row " << i / 4 / kTileSize << ", channel " << i % 4;
        });
    }
}

}  // namespace
}  // namespace orvane
