/*
 * Checks what the engine's filters have in common rather than any one filter's look. The first
 * tests cover the lookup from id to kernel; the later ones run kernels, mostly through run_engine,
 * for default parameters, canvas edges, empty layers, soft selections, thread counts and oversized
 * areas. The last pins the lattice hash to its formula. Several tests loop over kBuilt, so an id
 * added to the engine has to be added there and must then meet those shared rules.
 */
#include "filters/first_engine/first_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "filters/first_engine/engine_frame.h"
#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

// Every id the engine serves.
const std::vector<std::string_view> kBuilt = {"image.adjust.selective_color", "image.adjust.replace_color",
                                              "filter.pixelate.facet", "filter.pixelate.fragment",
                                              "filter.other.hsb_hsl", "filter.pixelate.color_halftone",
                                              "filter.pixelate.crystallize", "filter.pixelate.mezzotint",
                                              "filter.pixelate.pointillize", "filter.blur.radial",
                                              "filter.distort.zigzag", "filter.noise.reduce",
                                              "filter.blur.smart", "filter.blur.surface", "filter.stylize.oil_paint",
                                              "filter.stylize.wind", "filter.stylize.tiles", "filter.stylize.diffuse",
                                              "filter.stylize.trace_contour", "filter.render.fibers",
                                              "filter.render.lens_flare", "filter.camera_raw"};

// Looks the id up without running the kernel, so near-miss ids can be tried without any tiles.
bool answers(std::string_view id) { return find_first_engine_filter(id) != nullptr; }

TEST(FirstEngineTest, ServesItsTwentyTwoIdsAndNothingCloseToThem) {
    const std::vector<std::string_view>& ids = first_engine_ids();
    ASSERT_EQ(ids.size(), 22u);
    for (std::string_view id : ids) {
        SCOPED_TRACE(std::string(id));
        // These bounds describe the served ids themselves: the shortest, such as
        // filter.blur.smart, has 17 characters, the longest, filter.pixelate.color_halftone, has
        // 30, and none has 23 or 29. An id of another length makes this test fail even when its
        // lookup works.
        EXPECT_GE(id.size(), 17u);
        EXPECT_LE(id.size(), 30u);
        EXPECT_NE(id.size(), 23u);
        EXPECT_NE(id.size(), 29u);
    }
    for (std::string_view id : kBuilt) {
        SCOPED_TRACE(std::string(id));
        // kBuilt holds 22 different ids and the engine's list has 22 entries, so finding each one
        // here also proves that the list has no extra id and no duplicate.
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
        EXPECT_TRUE(answers(id));
        EXPECT_FALSE(answers(std::string(id) + "s"));
        EXPECT_FALSE(answers(std::string(id).substr(0, id.size() - 1)));
        for (size_t i : {size_t(0), id.size() / 2, id.size() - 1}) {
            std::string upper(id);
            // The cast matters because std::toupper is undefined for a negative char value other
            // than EOF.
            upper[i] = char(std::toupper(static_cast<unsigned char>(upper[i])));
            if (upper[i] == id[i]) continue;  // a dot or an underscore
            EXPECT_FALSE(answers(upper)) << upper;
        }
    }
}

TEST(FirstEngineTest, LengthsOutsideTheTableAreNotMine) {
    // Lengths 0, 16, 23, 29 and 31 belong to no id. The others do share a length with a served id:
    // "filter.pixelate.facet2" has 22 characters like filter.stylize.diffuse,
    // "filter.stylize.trace_conto" has 26 like image.adjust.replace_color, and the last two have
    // 30 like filter.pixelate.color_halftone. For those, the lookup must compare the text as well
    // as the length.
    for (const std::string& id :
         {std::string(), std::string("filter.blur.gaus"), std::string(16, 'a'), std::string("filter.pixelate.facet2"),
          std::string("filter.pixelate.facets"), std::string(23, 'f'), std::string("filter.stylize.trace_conto"),
          std::string(29, 'x'), std::string(31, 'y'), std::string("image.adjust.selective_colors2"),
          std::string("image.adjust.selective_colour_")}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(answers(id));
    }
}

TEST(FirstEngineTest, AnEmptyMapRunsEveryBuiltFilterWithZeros) {
    const TileMap tiles = testing::layer_of(testing::test_picture(40, 30, 4));
    // HSB/HSL (0, 0) and Selective Color at 0 are identities; Replace Color at 0 samples
    // black with fuzziness 0 and shifts by nothing.
    for (std::string_view id : {"filter.other.hsb_hsl", "image.adjust.selective_color", "image.adjust.replace_color"}) {
        SCOPED_TRACE(std::string(id));
        EXPECT_TRUE(testing::same_pixels(run_engine(id, tiles, nullptr, {}, document(40, 30)), tiles));
    }
    // These two do their full work without any parameter, so the same empty map must change the
    // picture. This also shows that same_pixels can tell two results apart.
    for (std::string_view id : {"filter.pixelate.facet", "filter.pixelate.fragment"}) {
        SCOPED_TRACE(std::string(id));
        EXPECT_FALSE(testing::same_pixels(run_engine(id, tiles, nullptr, {}, document(40, 30)), tiles));
    }
}

TEST(FirstEngineTest, ContentRectangleFiltersKeepPixelsBeyondTheCanvasAndReadTheDocumentEdge) {
    // A flat grey document whose layer reaches 20 pixels beyond the left and top edges in
    // red: the red must come back as it was and never bleed into the document.
    TileMap tiles;
    // The layer spans x from -20 to 69 and y from -20 to 59 around a 50 × 40 document, so it
    // sticks out on all four sides: red at the left and top, grey at the right and bottom.
    for (int32_t y = -20; y < 60; ++y)
        for (int32_t x = -20; x < 70; ++x)
            tiles.write_pixel(x, y, x < 0 || y < 0 ? Rgba{1.f, 0.f, 0.f, 1.f} : Rgba{0.4f, 0.4f, 0.4f, 1.f});
    // Every content-rectangle filter, each with settings under which flat grey stays grey.
    const std::pair<std::string_view, ParamMap> cases[] = {
        {"filter.pixelate.facet", {}},
        {"filter.pixelate.fragment", {}},
        {"filter.pixelate.crystallize", {{"cell", 6.f}}},
        {"filter.blur.smart", {{"radius", 5.f}, {"threshold", 30.f}}},
        {"filter.blur.surface", {{"radius", 6.f}, {"threshold", 40.f}}},
        {"filter.noise.reduce", {{"strength", 8.f}, {"sharpen", 30.f}, {"color", 50.f}}},
        {"filter.stylize.oil_paint", {{"stylization", 3.f}, {"cleanliness", 4.f}}},
        {"filter.stylize.diffuse", {}},
        {"filter.stylize.wind", {{"method", 1.f}}},
        {"filter.camera_raw", {{"profile_amount", 100.f}}},
    };
    for (const auto& [id, params] : cases) {
        SCOPED_TRACE(std::string(id));
        const TileMap out = run_engine(id, tiles, nullptr, params, document(50, 40));
        for (int32_t y = -20; y < 60; ++y)
            for (int32_t x = -20; x < 70; ++x) {
                const Rgba p = out.read_pixel(x, y);
                // Outside the canvas the pixel must come back exactly. Inside, green alone is
                // enough to reveal bleeding, because red has green 0: one red sample among four
                // would pull 0.4 down to 0.3.
                if (x < 0 || y < 0 || x >= 50 || y >= 40)
                    ASSERT_EQ(p, tiles.read_pixel(x, y)) << x << ", " << y;
                else
                    ASSERT_NEAR(p.g, 0.4f, 1e-4f) << x << ", " << y;
            }
    }
}

TEST(FirstEngineTest, ALayerWithoutTilesWorksOnTheDocumentAndStaysEmpty) {
    for (std::string_view id : kBuilt) {
        SCOPED_TRACE(std::string(id));
        // Tiles' gaps show the fill colour; Fibers paints the whole document.
        if (id == "filter.stylize.tiles" || id == "filter.render.fibers") continue;
        // Counting tiles is stricter than reading pixels, since a tile full of transparent pixels
        // would count too. A kernel that fails also yields an empty map, but run_engine has then
        // already recorded the failure.
        EXPECT_EQ(run_engine(id, TileMap{}, nullptr, {}, document(300, 200)).tile_count(), 0u);
    }
}

TEST(FirstEngineTest, ASoftSelectionMixesOldAndNewPremultiplied) {
    // 4 × 4 pixels of varied alpha under a 4 × 4 ramp of weights; the peer mixes the
    // unselected result with the layer as premultiplied colour.
    TileMap tiles;
    MaskTiles selection;
    std::vector<float> old_px, mask;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            // Alpha cycles through 0.25, 0.5, 0.75 and 1, so neighbours differ in alpha and a mix
            // of straight colours would give other numbers than a premultiplied one.
            const Rgba p{0.1f + 0.2f * float(x), 0.9f - 0.2f * float(y), 0.5f, 0.25f + 0.25f * float((x + y) % 4)};
            tiles.write_pixel(x, y, p);
            selection.write_value(x, y, float(x + 4 * y) / 15.f);
            old_px.insert(old_px.end(), {p.r, p.g, p.b, p.a});
            mask.push_back(float(x + 4 * y) / 15.f);
        }
    // The run without a selection supplies the "new" colour for the peer, so this test checks the
    // mixing alone and not the fragment filter's own arithmetic.
    const TileMap whole = run_engine("filter.pixelate.fragment", tiles, nullptr, {}, document(4, 4));
    const TileMap mixed = run_engine("filter.pixelate.fragment", tiles, &selection, {}, document(4, 4));
    std::vector<float> new_px;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            const Rgba p = whole.read_pixel(x, y);
            new_px.insert(new_px.end(), {p.r, p.g, p.b, p.a});
        }
    // For instance, old red 0.1 at alpha 0.25 and new red 0.5 at alpha 0.75 with weight 0.2 give
    // alpha 0.35 and red (0.025 + 0.35 · 0.2) / 0.35 ≈ 0.271, where a straight mix would give
    // 0.18. Weight 0, at pixel (0, 0), returns the old pixel without the division.
    const std::vector<float> expected = testing::numpy_floats(
        {old_px, new_px, mask}, {"(4, 4, 4)", "(4, 4, 4)", "(4, 4, 1)"},
        "a0, a1, m = x0[..., 3:], x1[..., 3:], x2\n"
        "a = a0 + (a1 - a0) * m\n"
        "c = (x0[..., :3] * a0 + (x1[..., :3] * a1 - x0[..., :3] * a0) * m) / np.where(a > 0, a, 1)\n"
        "result = np.where(m > 0, np.concatenate([c, a], -1), x0)");
    // Sixteen pixels of four channels. Stopping here keeps the loop from indexing an empty vector
    // when the peer failed.
    ASSERT_EQ(expected.size(), 64u);
    for (int32_t i = 0; i < 16; ++i) {
        const Rgba p = mixed.read_pixel(i % 4, i / 4);
        const float got[4] = {p.r, p.g, p.b, p.a};
        for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(got[c], expected[size_t(i) * 4 + c], 1e-6f) << i << " " << c;
    }
}

TEST(FirstEngineTest, EveryBuiltFilterGivesTheSameBytesOnOneThreadAndOnAll) {
    TileMap tiles = testing::layer_of(testing::test_picture(290, 270, 5), 3, 2);
    // Overwrites one full row of the layer, which starts at x = 3, with half-transparent pixels
    // whose green is no whole byte level (0.123456 · 255 ≈ 31.48), so the comparison also covers
    // partial alpha and off-grid values.
    for (int32_t x = 0; x < 290; ++x) tiles.write_pixel(x + 3, 40, Rgba{0.3f, 0.123456f, 0.9f, 0.5f});
    MaskTiles selection;
    // Full weight for x below 100 and half weight up to 199; columns from 200 on are never
    // written. A run thus meets full, partial and unwritten selection.
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 200; ++x) selection.write_value(x, y, x < 100 ? 1.f : 0.5f);
    // One map serves every id, so a key such as "radius" or "threshold" reaches several filters at
    // once. An added filter that does nothing under these values fails the "changed nothing" check
    // and needs a setting of its own here.
    const ParamMap params = {{"input", 2.f},      {"order", 1.f},        {"colors", 2.f},     {"cyan", 30.f},
                             {"black", -20.f},    {"reds_magenta", 40.f}, {"fuzziness", 80.f}, {"hue", 40.f},
                             {"saturation", 30.f}, {"sample_r", 0.6f},    {"sample_g", 0.3f},  {"sample_b", 0.2f},
                             {"cell", 7.f},        {"radius", 6.f},       {"angle1", 30.f},    {"type", 2.f},
                             {"amount", 25.f},     {"ridges", 3.f},       {"cx", 40.f},        {"cy", 60.f},
                             {"strength", 7.f},    {"preserve", 20.f},    {"sharpen", 40.f},   {"color", 50.f},
                             {"threshold", 40.f},  {"stylization", 3.f},  {"cleanliness", 4.f}, {"shine", 3.f},
                             {"method", 1.f},      {"count", 4.f},        {"offset", 40.f},    {"level", 120.f},
                             {"mode", 1.f},        {"fill", 1.f},         {"clarity", 30.f},   {"profile", 3.f},
                             {"profile_amount", 80.f}, {"vignette", -40.f}};
    for (std::string_view id : kBuilt) {
        SCOPED_TRACE(std::string(id));
        auto [one, all] = testing::with_pool_of_one_and_all(
            [&] { return run_engine(id, tiles, &selection, params, document(300, 280)); });
        EXPECT_TRUE(testing::same_pixels(one, all));
        // Without this, a kernel that returned its input would pass the thread comparison.
        EXPECT_FALSE(testing::same_pixels(one, tiles)) << "the filter changed nothing";
    }
}

TEST(FirstEngineTest, BufferFiltersRefuseAnAreaPastTheBufferLimit) {
    TileMap tiles = testing::map_of({{0, 0, Rgba{1.f, 1.f, 1.f, 1.f}}});
    // Two pixels keep the map tiny while its bounds become huge. The coordinates and the
    // document's side of 2100000000 still fit in int32_t, but the area, about 4.4 · 10^18 pixels,
    // is far beyond what a buffer can hold.
    tiles.write_pixel(2000000000, 2000000000, Rgba{1.f, 1.f, 1.f, 1.f});
    for (std::string_view id : {"filter.pixelate.facet", "filter.pixelate.fragment", "filter.pixelate.crystallize",
                                "filter.pixelate.pointillize", "filter.pixelate.color_halftone",
                                "filter.blur.radial", "filter.distort.zigzag", "filter.noise.reduce",
                                "filter.blur.smart", "filter.blur.surface", "filter.stylize.oil_paint",
                                "filter.stylize.wind", "filter.stylize.tiles", "filter.stylize.diffuse",
                                "filter.stylize.trace_contour", "filter.camera_raw"}) {
        SCOPED_TRACE(std::string(id));
        const TileMapKernel* kernel = find_first_engine_filter(id);
        ASSERT_TRUE(kernel);
        // Calls the kernel directly because run_engine would record the expected error as a test
        // failure. The refusal must come back as an error value with exactly this message.
        const ApplyOpResult result = (*kernel)(tiles, nullptr, {}, document(2100000000, 2100000000));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), CoreError::message("the area is too large to process"));
    }
}

TEST(FirstEngineTest, TheLatticeHashDependsOnlyOnThePointAndTheSeed) {
    EXPECT_EQ(coord_hash_unit(12, -7, 0xF1B3u), coord_hash_unit(12, -7, 0xF1B3u));
    // The two coordinates have different multipliers, so swapping them has to give another value;
    // a symmetric mix would mirror the pattern along the diagonal.
    EXPECT_NE(coord_hash_unit(12, -7, 0xF1B3u), coord_hash_unit(-7, 12, 0xF1B3u));
    // The mix of the written-out formula: (i · 0x8DA6B343) xor (j · 0xD8163841) xor seed,
    // then h xor (h >> 13), times 0x5BD1E995, then ((h & 0xFFFFFF) xor (h >> 15)) · 2⁻²⁴.
    uint32_t h = (uint32_t(3) * 0x8DA6B343u) ^ (uint32_t(5) * 0xD8163841u) ^ 0xBA25B255u;
    h = (h ^ (h >> 13)) * 0x5BD1E995u;
    // h >> 15 has at most 17 bits, so the xor stays below 2^24. A float holds such a value
    // exactly, and the scaled result is always below 1.
    EXPECT_EQ(coord_hash_unit(3, 5, 0xBA25B255u), float((h & 0xFFFFFFu) ^ (h >> 15)) * 0x1p-24f);
}

}  // namespace
}  // namespace orvane
