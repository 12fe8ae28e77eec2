/*
 * Checks colour lookup from the formulas of the built-in looks up to whole runs over tiles. Most
 * tests pass a look index and an amount to color_lookup_tiles and compare the pixels with the
 * formula's or table's own colour. Indices from 10 up pick tables added by register_color_look,
 * and these stay for the life of the process. Tests that register looks therefore run afresh,
 * count from a starting value or use the index they were given.
 */
#include "image/color_lookup/color_lookup_op.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "image/color_lookup/builtin_looks.h"
#include "image/color_lookup/look_library.h"
#include "ops/apply_op.h"
#include "ops/op_table.h"
#include "ops/registry/color_lookup_spec.h"
#include "ops/registry/look_names.h"
#include "support/fresh_run.h"
#include "support/scoped_op_entry.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::map_of;
using testing::same_pixels;

// A size-2 table whose every entry is the colour.
CubeLut flat_table(Rgb colour) {
    // Two points per axis need 2 x 2 x 2 = 8 entries. As they are equal, interpolation gives the
    // same colour for whatever input, and the expected result needs no working out.
    CubeLut lut;
    lut.size = 2;
    lut.entries.assign(8, colour);
    return lut;
}

// A failed run is reported without stopping the test: the caller gets an empty map and goes on to
// its own checks.
TileMap run(const TileMap& tiles, const ParamMap& params, const MaskTiles* selection = nullptr) {
    ApplyOpResult result = color_lookup_tiles(tiles, selection, params, OpContext{});
    if (!result.ok()) {
        ADD_FAILURE() << result.error().fmt();
        return {};
    }
    return std::move(result).value();
}

// Inputs across and beyond the unit cube.
std::vector<Rgb> probe_colours() {
    // Nine values per channel make 729 colours.
    std::vector<Rgb> out;
    const float values[] = {-0.5f, 0.f, 0.04f, 0.2f, 0.35f, 0.5f, 0.77f, 1.f, 1.6f};
    for (float r : values)
        for (float g : values)
            for (float b : values) out.push_back(Rgb{r, g, b});
    return out;
}

TEST(BuiltinLooks, EveryLookStaysInsideTheUnitCube) {
    // Indices 0 to 9 are the looks the operation offers; 10 is one past them and is checked as
    // well.
    for (size_t look = 0; look < 11; ++look)
        for (const Rgb& c : probe_colours()) {
            const Rgb v = builtin_look_color(look, c);
            for (float ch : {v.r, v.g, v.b}) {
                EXPECT_GE(ch, 0.f) << look;
                EXPECT_LE(ch, 1.f) << look;
            }
        }
    // Past the last look the colour is merely clamped: 1.5 becomes 1, 0.25 stays and -1 becomes 0.
    EXPECT_EQ(builtin_look_color(10, Rgb{1.5f, 0.25f, -1.f}), (Rgb{1.f, 0.25f, 0.f}));
}

TEST(BuiltinLooks, FormulasOnKnownColours) {
    const Rgb grey{0.5f, 0.5f, 0.5f};
    // Sepia: t = soft(0.5, 0.2) = 0.5.
    EXPECT_EQ(builtin_look_color(4, grey), (Rgb{0.9f * 0.5f + 0.1f, 0.87f * 0.5f + 0.06f, 0.75f * 0.5f + 0.03f}));
    EXPECT_EQ(builtin_look_color(1, grey), (Rgb{0.88f * 0.5f, 0.5f + 0.01f, 1.08f * 0.5f + 0.02f}));
    // Day for Night on grey: desat leaves grey grey.
    EXPECT_EQ(builtin_look_color(5, grey), (Rgb{0.35f * 0.5f, 0.45f * 0.5f, 0.7f * 0.5f + 0.03f}));
    // Vintage on black: the shadow pull at h2 = 0.35.
    const Rgb v = builtin_look_color(9, Rgb{0.f, 0.f, 0.f});
    // Black comes out near (0.0785, 0.0895, 0.0745).
    EXPECT_FLOAT_EQ(v.r, 0.04f + 0.35f * (0.15f - 0.04f));
    EXPECT_FLOAT_EQ(v.g, 0.03f + 0.35f * (0.2f - 0.03f));
    EXPECT_FLOAT_EQ(v.b, 0.05f + 0.35f * (0.12f - 0.05f));
    // High Contrast B&W is grey whatever the colour.
    for (const Rgb& c : probe_colours()) {
        const Rgb bw = builtin_look_color(7, c);
        EXPECT_EQ(bw.r, bw.g);
        EXPECT_EQ(bw.g, bw.b);
    }
}

TEST(ColorLookupOp, OtherIdsAreNotItsOwn) {
    // The kernel attaches to its own id alone: a near miss stays a description only.
    std::optional<testing::ScopedOpEntry> own;
    const OpEntry* existing = find_op("image.adjust.color_lookup");
    // The kernel is copied before attaching replaces it, so that the last line can put it back for
    // other tests in the process.
    const OpKernel before = existing ? existing->kernel : OpKernel{};
    if (!existing)
        own.emplace(fixed_op_entry(testing::described_op("image.adjust.color_lookup", "Color Lookup…",
                                                         {{"look", 0, 9, 0}, {"amount", 0, 100, 100}}),
                                   NoKernel{}));
    // The id differs from the real one by a trailing space alone.
    const testing::ScopedOpEntry near(
        fixed_op_entry(testing::described_op("image.adjust.color_lookup ", "Near"), NoKernel{}));
    // Attached after both entries are in the table, so that a loose id match would have the near
    // miss to pick up.
    attach_color_lookup_kernel();
    const TileMap tiles = map_of({{0, 0, Rgba{0.9f, 0.2f, 0.4f, 1.f}}});
    const ParamMap params{{"look", 7.f}, {"amount", 100.f}};
    ApplyOpResult through = apply_op("image.adjust.color_lookup", tiles, nullptr, params, OpContext{});
    ASSERT_TRUE(through.ok());
    // Going through the operation table must give the same pixels as calling color_lookup_tiles
    // directly.
    EXPECT_TRUE(same_pixels(*through, run(tiles, params)));
    ApplyOpResult other = apply_op("image.adjust.color_lookup ", tiles, nullptr, params, OpContext{});
    ASSERT_FALSE(other.ok());
    // The two spaces before "has" are the id's own trailing space and the one in the message.
    EXPECT_EQ(other.error(), CoreError::message("operation image.adjust.color_lookup  has no implementation"));
    if (existing) (void)set_op_kernel("image.adjust.color_lookup", before);
}

TEST(ColorLookupOp, AmountAlphaAndSelectionWeight) {
    // The pixel at x = 300 lies in another tile than the first two, and the three alphas cover
    // partial, zero and full.
    const TileMap tiles = map_of({{0, 0, Rgba{0.9f, 0.2f, 0.4f, 0.5f}},
                                  {1, 0, Rgba{0.1f, 0.6f, 0.3f, 0.f}},
                                  {300, 0, Rgba{0.3f, 0.3f, 0.9f, 1.f}}});
    // Amount 0 changes nothing, whatever the look.
    for (float look : {0.f, 3.f, 7.f, 9.f})
        EXPECT_TRUE(same_pixels(run(tiles, {{"look", look}, {"amount", 0.f}}), tiles)) << look;

    const TileMap bw = run(tiles, {{"look", 7.f}, {"amount", 100.f}});
    for (int32_t x : {0, 1, 300}) {
        const Rgba p = bw.read_pixel(x, 0);  // equal up to the rounding of the mix
        EXPECT_NEAR(p.r, p.g, 1e-6f);
        EXPECT_NEAR(p.g, p.b, 1e-6f);
        EXPECT_EQ(p.a, tiles.read_pixel(x, 0).a);  // alpha kept, 0 included
    }
    // Half the amount goes half-way to the look colour.
    const Rgb target = builtin_look_color(1, Rgb{0.9f, 0.2f, 0.4f});
    const Rgba half = run(tiles, {{"look", 1.f}, {"amount", 50.f}}).read_pixel(0, 0);
    EXPECT_FLOAT_EQ(half.r, 0.9f + 0.5f * (target.r - 0.9f));
    EXPECT_FLOAT_EQ(half.b, 0.4f + 0.5f * (target.b - 0.4f));

    // A selection of weight 0.5 on the first pixel: the rest of its tile, and the tile the
    // selection misses, stay as they were.
    MaskTiles selection;
    selection.write_value(0, 0, 0.5f);
    const TileMap masked = run(tiles, {{"look", 1.f}, {"amount", 100.f}}, &selection);
    // Weight 0.5 at amount 100 lands on the same mix as amount 50 without a selection.
    EXPECT_NEAR(masked.read_pixel(0, 0).r, 0.9f + 0.5f * (target.r - 0.9f), 1e-6f);
    EXPECT_EQ(masked.read_pixel(1, 0), tiles.read_pixel(1, 0));
    EXPECT_EQ(masked.read_pixel(300, 0), tiles.read_pixel(300, 0));
}

TEST(ColorLookupOp, NamesAndTablesOfTheLibrary) {
    // Process-wide: loaded looks stay, so the fresh library is checked in a fresh run.
    if (!test::in_fresh_run()) {
        // The parent process only checks the outcome of the fresh run and returns, so the looks
        // below are not registered here.
        test::expect_passes_in_fresh_run();
        return;
    }
    // The indices 10 and 11 expected below hold only if nothing has been loaded yet.
    ASSERT_EQ(loaded_look_count(), 0u) << "another test loaded a look first";
    // Builds the spec anew on each call, so its maximum and options show the looks loaded by then.
    const auto look_param = [] { return color_lookup_op_spec().front().params.front(); };
    EXPECT_EQ(look_param().max, 9.f);
    EXPECT_EQ((*look_param().options)[7], "High Contrast B&W");
    const TileMap tiles = map_of({{0, 0, Rgba{0.2f, 0.4f, 0.6f, 0.75f}}});
    {
        // Index 10 is the first past the built-in looks, and no table stands behind it yet.
        ApplyOpResult r = color_lookup_tiles(tiles, nullptr, {{"look", 10.f}}, OpContext{});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().text(), "that LUT is no longer loaded");
    }

    // Entries above 1 still give colours inside 0 … 1.
    EXPECT_EQ(register_color_look("hot", flat_table(Rgb{3.f, -2.f, 0.5f})), 10u);
    EXPECT_EQ(register_color_look("sunset.warm", flat_table(Rgb{0.f, 0.f, 0.f})), 11u);
    EXPECT_EQ(look_param().max, 11.f);
    EXPECT_EQ(look_param().option_count(), 12u);
    EXPECT_EQ((*look_param().options)[10], "hot");
    EXPECT_EQ((*look_param().options)[11], "sunset.warm");
    // The table's 3 and -2 are held to 1 and 0, while alpha keeps the layer's 0.75.
    const Rgba hot = run(tiles, {{"look", 10.f}, {"amount", 100.f}}).read_pixel(0, 0);
    EXPECT_NEAR(hot.r, 1.f, 1e-6f);
    EXPECT_NEAR(hot.g, 0.f, 1e-6f);
    EXPECT_NEAR(hot.b, 0.5f, 1e-6f);
    EXPECT_EQ(hot.a, 0.75f);

    // The same name keeps its index and swaps its table; a pass holding the old one keeps it.
    const std::shared_ptr<const CubeLut> held = loaded_look_table(11);
    const OptionList names_before = look_names();
    EXPECT_EQ(register_color_look("sunset.warm", flat_table(Rgb{0.f, 1.f, 0.f})), 11u);
    EXPECT_EQ(loaded_look_count(), 2u);
    // The shared pointer keeps the replaced table alive and unchanged, still black.
    EXPECT_EQ(held->entries[0], (Rgb{0.f, 0.f, 0.f}));
    EXPECT_EQ(loaded_look_table(11)->entries[0], (Rgb{0.f, 1.f, 0.f}));
    EXPECT_EQ(names_before->size(), 12u);  // a list handed out stays as it was
    // Without an amount the look applies in full: green goes from 0.4 to 1.
    EXPECT_NEAR(run(tiles, {{"look", 11.f}}).read_pixel(0, 0).g, 1.f, 1e-6f);
    // A null table answers both an index past the last look, 12, and a built-in look such as 3,
    // which is a formula.
    EXPECT_EQ(loaded_look_table(12), nullptr);
    EXPECT_EQ(loaded_look_table(3), nullptr);
}

TEST(ColorLookupOp, RegistrationsAndPassesOnManyThreadsAtOnce) {
    const TileMap tiles = map_of({{0, 0, Rgba{0.5f, 0.5f, 0.5f, 1.f}}});
    // Looks from earlier tests may still be loaded, so the totals are checked relative to this
    // count.
    const size_t before = loaded_look_count();
    // Names of this run's own: the test may run again in the process (--gtest_repeat).
    static int runs = 0;
    const std::string run_name = std::to_string(++runs);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &tiles, &run_name] {
            for (int i = 0; i < 50; ++i) {
                // Each thread keeps to one name, so its 50 registrations reuse one index and the
                // four threads add 4 looks, not 200.
                const size_t index =
                    register_color_look("look " + run_name + "." + std::to_string(t), flat_table(Rgb{0.25f, 0.5f, 1.f}));
                EXPECT_NEAR(run(tiles, {{"look", float(index)}}).read_pixel(0, 0).r, 0.25f, 1e-6f);
                EXPECT_GE(look_names()->size(), kBuiltinLooks + 1);
            }
        });
    // Joined before the totals are read, and before the tiles and name that the threads hold by
    // reference go away.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(loaded_look_count(), before + 4);
    EXPECT_EQ(look_names()->size(), kBuiltinLooks + before + 4);
}

TEST(ColorLookupOp, TheSameBytesOnOneThreadAndOnThePool) {
    TileMap layer;
    // Wide enough to span several tiles, which gives the pool work to share out.
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 520; ++x)
            layer.write_pixel(x, y, Rgba{float(x % 256) / 255.f, float(y % 256) / 255.f, float((x + y) % 256) / 255.f,
                                         0.9f});
    CubeLut lut;
    lut.size = 5;
    // Red runs innermost because table entries are stored with red varying fastest. The output
    // crosses channels: r = 4, g = 0, b = 2 gives (0, 0.5, 1), so swapped axes would change the
    // colours.
    for (size_t b = 0; b < 5; ++b)
        for (size_t g = 0; g < 5; ++g)
            for (size_t r = 0; r < 5; ++r) lut.entries.push_back(Rgb{float(g) / 4.f, float(b * r) / 16.f, float(r) / 4.f});
    const size_t table = register_color_look("swap", lut);
    for (float look : {2.f, 9.f, float(table)}) {
        const ParamMap params{{"look", look}, {"amount", 80.f}};
        TileMap one;
        {
            // The limit of one thread lasts as long as this object; the inner block ends it before
            // the second run.
            tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
            one = run(layer, params);
        }
        EXPECT_TRUE(same_pixels(one, run(layer, params))) << look;
    }
}

}  // namespace
}  // namespace orvane
