/*
 * Runs the blur, sharpen and noise filters through apply_op and compares their pixels with direct
 * calls, with hand-worked values and with runs on another number of threads. Most tests first
 * build DescribedFilters, which puts the descriptions into the shared operation table and then
 * attaches the kernels, so that the ids can be found. Beside the plain result, the tests cover
 * what is kept with a kernel: the parameters that are lengths at a display level, and the form
 * that delivers the result in bands. Both are lost when a kernel is set anew.
 */
#include "ops/blur_sharpen/blur_sharpen_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "base/parallel.h"
#include "ops/adjust/desaturate_pixel_pass.h"
#include "ops/apply_op.h"
#include "ops/op_table.h"
#include "pixels/blur/blur_filters.h"
#include "support/scoped_op_entry.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::described_op;
using testing::same_pixels;
using testing::ScopedOpEntry;

// Red changes with both x and y and blue with y, so a shifted or mixed-up row or column alters the
// pixels. Alpha is 1 throughout, which means that any lower alpha in a result comes from the
// filter.
TileMap opaque_canvas(int32_t w, int32_t h) {
    TileMap m;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            m.write_pixel(x, y, Rgba{float((x * 7 + y) % 256) / 255.f, 0.25f, float(y % 256) / 255.f, 1.f});
    return m;
}

// The descriptions the kernels attach to, until the registry lists them all.
struct DescribedFilters {
    DescribedFilters() {
        // Each entry is held through a pointer, so the vector can grow without moving an entry
        // that is already registered.
        const auto add = [&](OpSpec spec) { entries.push_back(std::make_unique<ScopedOpEntry>(fixed_op_entry(spec, NoKernel{}))); };
        add(described_op("filter.blur.gaussian", "Gaussian Blur\xE2\x80\xA6", {{"radius", 0.1f, 1000.f, 1.f}}));
        add(described_op("filter.blur.box", "Box Blur\xE2\x80\xA6", {{"radius", 1.f, 2000.f, 10.f}}));
        add(described_op("filter.other.high_pass", "High Pass\xE2\x80\xA6", {{"radius", 0.1f, 1000.f, 10.f}}));
        add(described_op("filter.sharpen.unsharp_mask", "Unsharp Mask\xE2\x80\xA6",
                         {{"amount", 1.f, 500.f, 50.f}, {"radius", 0.1f, 1000.f, 1.f}, {"threshold", 0.f, 255.f, 0.f}}));
        add(described_op("filter.sharpen.smart", "Smart Sharpen\xE2\x80\xA6",
                         {{"amount", 1.f, 500.f, 100.f}, {"radius", 0.1f, 64.f, 1.f}}));
        add(described_op("filter.blur.average", "Average"));
        add(described_op("filter.blur.blur", "Blur"));
        add(described_op("filter.noise.add", "Add Noise\xE2\x80\xA6",
                         {{"amount", 0.f, 400.f, 12.5f}, {"distribution", 0.f, 1.f, 0.f}, {"mono", 0.f, 1.f, 0.f}}));
        // This has to come after all the descriptions, because a kernel can only be attached to an
        // id that the table already holds.
        attach_blur_sharpen_kernels();
    }
    // The entries live as long as this object, so a test keeps it as a local for its whole body.
    std::vector<std::unique_ptr<ScopedOpEntry>> entries;
};

TEST(BlurSharpenOps, EngineGaussianKeepsAlphaAtTheCanvasBorderTheCommandPathFades) {
    const DescribedFilters described;
    const TileMap layer = opaque_canvas(300, 40);
    // The canvas is exactly as large as the layer, so the pixels checked below lie on the layer's
    // edge and the canvas border at once.
    const OpContext canvas{Rect{0, 0, 300, 40}, Rgb{}, Rgb{1, 1, 1}};
    ApplyOpResult engine = apply_op("filter.blur.gaussian", layer, nullptr, {{"radius", 5.f}}, canvas);
    ASSERT_TRUE(engine.ok()) << engine.error().fmt();
    EXPECT_EQ(engine->read_pixel(0, 0).a, 1.f);
    EXPECT_EQ(engine->read_pixel(299, 39).a, 1.f);
    auto command = gaussian_blur_tiles(layer, 5.f, nullptr, std::nullopt);
    ASSERT_TRUE(command.ok());
    // Around a corner, most of what the blur gathers lies outside the layer and is transparent,
    // which pulls alpha well below one half.
    EXPECT_LT(command->read_pixel(0, 0).a, 0.5f);
}

// The two blurs' quick preview runs on reduced pixels with the radius reduced alike; the
// other filters here read neighbours at lengths that do not scale so and have none.
TEST(BlurSharpenOps, TheBlursRadiusIsTheirLengthAtADisplayLevel) {
    const DescribedFilters described;
    for (const char* id : {"filter.blur.gaussian", "filter.blur.box"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(op_previews_at_level(id));
        // Each level halves the length, so level 3 divides by 8 and 12 becomes 1.5. "other" is not
        // a length and stays 3.
        const ParamMap at_level = op_params_at_level(id, {{"radius", 12.f}, {"other", 3.f}}, 3);
        EXPECT_EQ(at_level, (ParamMap{{"radius", 1.5f}, {"other", 3.f}}));
        // Level 0 is full size, so the radius is unchanged.
        EXPECT_EQ(op_params_at_level(id, {{"radius", 12.f}}, 0), (ParamMap{{"radius", 12.f}}));
    }
    for (const char* id : {"filter.other.high_pass", "filter.sharpen.unsharp_mask", "filter.blur.average"}) {
        EXPECT_FALSE(op_previews_at_level(id)) << id;
        // Without level lengths the parameters come back as given, whatever the level.
        EXPECT_EQ(op_params_at_level(id, {{"radius", 12.f}}, 3), (ParamMap{{"radius", 12.f}})) << id;
    }
    // A new kernel is not the old one's: its lengths go with it.
    ASSERT_TRUE(set_op_kernel("filter.blur.box", find_op("filter.blur.box")->kernel).ok());
    EXPECT_FALSE(op_previews_at_level("filter.blur.box"));
    // Level lengths belong to a table entry, so an id without one is refused.
    EXPECT_FALSE(set_op_level_lengths("filter.blur.nowhere", {"radius"}).ok());
}

TEST(BlurSharpenOps, FixedKernelsGoToTheCustomFilter) {
    const DescribedFilters described;
    // Without the custom filter's entry the fixed kernels fail as it does.
    ApplyOpResult missing = apply_op("filter.blur.blur", TileMap{}, nullptr, {}, OpContext{});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), CoreError::message("unknown operation filter.other.custom"));

    std::vector<std::tuple<std::string, float, float, float>> keys;
    for (const char* k : {"k00", "k01", "k02", "k10", "k11", "k12", "k20", "k21", "k22"}) keys.emplace_back(k, -999.f, 999.f, 0.f);
    keys.emplace_back("scale", 1.f, 9999.f, 1.f);
    keys.emplace_back("offset", -9999.f, 9999.f, 0.f);
    ParamMap seen;
    const ScopedOpEntry custom(fixed_op_entry(
        described_op("filter.other.custom", "Custom\xE2\x80\xA6", keys),
        TileMapKernel([&](const TileMap& t, const MaskTiles*, const ParamMap& p, const OpContext&) -> ApplyOpResult {
            seen = p;
            return t;
        })));
    ASSERT_TRUE(apply_op("filter.blur.blur", TileMap{}, nullptr, {}, OpContext{}).ok());
    // The weights add up to 4 + 4 · 1 = 8 and the scale is 8, so an even area keeps its
    // brightness.
    EXPECT_EQ(seen, (ParamMap{{"k00", 0}, {"k01", 1}, {"k02", 0}, {"k10", 1}, {"k11", 4}, {"k12", 1}, {"k20", 0},
                              {"k21", 1}, {"k22", 0}, {"offset", 0}, {"scale", 8}}));
    // Here 12 − 8 · 1 = 4 equals the scale, so this kernel too leaves an even area as it is.
    const FixedKernel more{{-1, -1, -1, -1, 12, -1, -1, -1, -1}, 4};
    ASSERT_TRUE(apply_fixed_kernel(TileMap{}, nullptr, OpContext{}, more).ok());
    EXPECT_EQ(seen.at("k11"), 12.f);
    EXPECT_EQ(seen.at("scale"), 4.f);
}

TEST(BlurSharpenOps, AverageBlurOfTransparentPixelsIsBlackWithTheirOwnAlpha) {
    const DescribedFilters described;
    TileMap layer;
    layer.write_pixel(0, 0, Rgba{1.f, 0.5f, 0.f, 0.f});
    layer.write_pixel(1, 0, Rgba{0.2f, 0.4f, 0.6f, 0.f});
    MaskTiles sel;
    // Both transparent pixels are fully selected, so the black result is not the effect of a zero
    // weight.
    sel.write_value(0, 0, 1.f);
    sel.write_value(1, 0, 1.f);
    ApplyOpResult out = apply_op("filter.blur.average", layer, &sel, {}, OpContext{});
    ASSERT_TRUE(out.ok());
    // The alphas add up to 0, so there is no weighted mean to form; the stored colours must not
    // show through in its place.
    EXPECT_EQ(out->read_pixel(0, 0), (Rgba{0.f, 0.f, 0.f, 0.f}));

    TileMap coloured;
    coloured.write_pixel(0, 0, Rgba{1.f, 0.f, 0.f, 1.f});
    coloured.write_pixel(1, 0, Rgba{0.f, 0.f, 1.f, 0.5f});
    const Rgb mean = average_colour(coloured, nullptr);
    // Colours count by their alpha: red is 1 · 1 / (1 + 0.5) = 2/3 and blue is 1 · 0.5 / 1.5 =
    // 1/3.
    EXPECT_NEAR(mean.r, 2.f / 3.f, 1e-6f);
    EXPECT_NEAR(mean.b, 1.f / 3.f, 1e-6f);
    ApplyOpResult filled = apply_op("filter.blur.average", coloured, nullptr, {}, OpContext{});
    ASSERT_TRUE(filled.ok());
    EXPECT_NEAR(filled->read_pixel(1, 0).r, 2.f / 3.f, 1e-6f);
    // Only the colour is replaced by the mean; the pixel keeps its own alpha of 0.5.
    EXPECT_EQ(filled->read_pixel(1, 0).a, 0.5f);
}

TEST(BlurSharpenOps, AddNoiseOnStraightPixelsAmountZeroGaussianChangesNothing) {
    const DescribedFilters described;
    TileMap layer;
    // Odd columns are half transparent and even ones opaque, so one row covers both cases.
    for (int32_t x = 0; x < 64; ++x) layer.write_pixel(x, 3, Rgba{float(x) / 63.f, 0.5f, 1.f, x % 2 ? 0.5f : 1.f});
    // Distribution 1 is the Gaussian one. The uniform one, which is the default, can still add a
    // step at amount 0, as the next run shows.
    ApplyOpResult none = apply_op("filter.noise.add", layer, nullptr, {{"amount", 0.f}, {"distribution", 1.f}},
                                  OpContext{});
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(same_pixels(*none, layer));

    // Uniform amount 0 adds 0 or 1/255, and a half-transparent pixel is not held below its alpha.
    ApplyOpResult uniform = apply_op("filter.noise.add", layer, nullptr, {{"amount", 0.f}}, OpContext{});
    ASSERT_TRUE(uniform.ok());
    for (int32_t x = 0; x < 64; ++x) {
        const float d = uniform->read_pixel(x, 3).g - 0.5f;
        EXPECT_TRUE(d == 0.f || std::fabs(d - 1.f / 255.f) < 1e-6f) << x;
    }
    ApplyOpResult strong = apply_op("filter.noise.add", layer, nullptr, {{"amount", 400.f}, {"mono", 1.f}},
                                    OpContext{});
    ASSERT_TRUE(strong.ok());
    bool above_alpha = false;
    for (int32_t x = 0; x < 64; ++x) {
        const Rgba p = strong->read_pixel(x, 3);
        EXPECT_GE(p.r, 0.f);
        EXPECT_LE(p.r, 1.f);
        // Noise on premultiplied values would be held at the alpha of 0.5. A green above 0.5 in
        // such a pixel shows that straight colour was changed.
        above_alpha |= p.a == 0.5f && p.g > 0.5f;
    }
    EXPECT_TRUE(above_alpha);
    // Mono: one value for all three channels.
    TileMap grey;
    // The channels start out equal, so they stay equal only if all three receive the same noise.
    for (int32_t x = 0; x < 64; ++x) grey.write_pixel(x, 0, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    ApplyOpResult mono = apply_op("filter.noise.add", grey, nullptr, {{"amount", 20.f}, {"mono", 1.f}}, OpContext{});
    ASSERT_TRUE(mono.ok());
    bool changed = false;
    for (int32_t x = 0; x < 64; ++x) {
        const Rgba p = mono->read_pixel(x, 0);
        EXPECT_EQ(p.r, p.g);
        EXPECT_EQ(p.r, p.b);
        // Without this, a filter that did nothing would pass the equality checks above.
        changed |= p.r != 0.5f;
    }
    EXPECT_TRUE(changed);
    // The same position and settings give the same noise.
    EXPECT_EQ(add_noise_sample(true, 45.f, 32.f, 17, -4, 1), add_noise_sample(true, 45.f, 32.f, 17, -4, 1));
    EXPECT_TRUE(same_pixels(*strong, *apply_op("filter.noise.add", layer, nullptr, {{"amount", 400.f}, {"mono", 1.f}},
                                                OpContext{})));
}

TEST(BlurSharpenOps, EveryKernelGivesTheSameBytesOnOneThreadAndOnThePool) {
    const DescribedFilters described;
    TileMap layer = opaque_canvas(300, 270);
    // This pixel lies outside the canvas rectangle and is half transparent, so the comparison also
    // covers a separate tile beyond the border.
    layer.write_pixel(700, 20, Rgba{0.3f, 0.6f, 0.9f, 0.5f});
    MaskTiles sel;
    // The weights run through 0, 1/6 and so on up to 1, so unselected, partly selected and fully
    // selected pixels are all mixed.
    for (int32_t i = 0; i < 300; ++i) sel.write_value(i, i % 270, float(i % 7) / 6.f);
    const OpContext canvas{Rect{0, 0, 300, 270}, Rgb{}, Rgb{1, 1, 1}};
    struct Case {
        const char* id;
        ParamMap params;
    };
    const Case cases[] = {{"filter.blur.gaussian", {{"radius", 5.f}}},      {"filter.blur.gaussian", {{"radius", 12.3f}}},
                          {"filter.blur.box", {{"radius", 4.f}}},           {"filter.other.high_pass", {{"radius", 3.f}}},
                          {"filter.sharpen.unsharp_mask", {{"amount", 150.f}, {"radius", 2.f}, {"threshold", 3.f}}},
                          {"filter.sharpen.smart", {{"amount", 250.f}, {"radius", 1.5f}}},
                          {"filter.blur.average", {}},                      {"filter.noise.add", {{"amount", 30.f}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The casts give both list elements one type, which the braced list needs for its type to
        // be deduced.
        for (const MaskTiles* s : {static_cast<const MaskTiles*>(nullptr), static_cast<const MaskTiles*>(&sel)}) {
            TileMap one;
            {
                // The pool size is held to one only inside these braces; the second run must come
                // after them to use the normal pool.
                const ScopedPoolSize single(1);
                ApplyOpResult r = apply_op(c.id, layer, s, c.params, canvas);
                ASSERT_TRUE(r.ok()) << r.error().fmt();
                one = std::move(r).value();
            }
            ApplyOpResult all = apply_op(c.id, layer, s, c.params, canvas);
            ASSERT_TRUE(all.ok());
            EXPECT_TRUE(same_pixels(one, *all));
        }
    }
    TileMap one;
    {
        const ScopedPoolSize single(1);
        one = desaturate_pixel_pass(layer, &sel);
    }
    EXPECT_TRUE(same_pixels(one, desaturate_pixel_pass(layer, &sel)));
}

TEST(DesaturatePixels, LightnessLessAHairNeverBelowZero) {
    // Three pixels: an opaque colour, a partly transparent black and one whose red is NaN.
    float px[] = {0.8f, 0.4f, 0.2f, 1.f, 0.f, 0.f, 0.f, 0.3f, NAN, 0.6f, 0.2f, 1.f};
    desaturate_pixels(px, 3);
    // Lightness is the mean of the largest and smallest channel, here 0.8 and 0.2, so the middle
    // value 0.4 has no influence.
    EXPECT_EQ(px[0], (0.8f + 0.2f) * 0.5f - 0.000002f);
    EXPECT_EQ(px[2], px[0]);
    EXPECT_EQ(px[3], 1.f);
    // Black would come out at −0.000002 after the subtraction, so it is held at 0.
    EXPECT_EQ(px[4], 0.f);
    EXPECT_EQ(px[7], 0.3f);
    EXPECT_EQ(px[8], (0.6f + 0.2f) * 0.5f - 0.000002f);  // the NaN channel is ignored
}

// The band form hands over, top first and one row of tiles at a time, exactly the tiles of
// the whole map (its transparent tiles left out): Gaussian Blur through its own band form,
// a per-pixel kernel given the row walk, each with and without a selection; a whole-map
// kernel without a band form refuses, and a kernel set anew drops the old band form.
TEST(BlurSharpenOps, ResultsHandedOverInBandsMakeTheWholeMap) {
    const DescribedFilters described;
    const ScopedOpEntry tint(fixed_op_entry(described_op("image.test.tint", "Tint", {{"level", 0.f, 1.f, 0.5f}}),
                                            PixelKernel([](float* rgba, size_t count, const ParamMap& p, const OpContext&) {
                                                for (size_t i = 0; i < count; ++i) rgba[4 * i + 1] = p.at("level");
                                            })));
    ASSERT_TRUE(set_op_bands_per_pixel("image.test.tint").ok());
    TileMap layer = opaque_canvas(600, 530);
    layer.remove_tile(1, 1);  // a hole the blur fills and the tint leaves
    MaskTiles selection;
    for (int32_t y = 40; y < 400; ++y)
        for (int32_t x = 100; x < 350; ++x) selection.write_value(x, y, float((x + y) % 7) / 6.f);
    const OpContext canvas{Rect{0, 0, 600, 530}, Rgb{}, Rgb{1, 1, 1}};
    struct Case {
        const char* op;
        ParamMap params;
        const MaskTiles* selection;
    };
    // The radius of 60 makes the blur read far across tile rows, so a band needs pixels from well
    // outside itself.
    const std::vector<Case> cases = {
        {"filter.blur.gaussian", {{"radius", 3.f}}, nullptr},
        {"filter.blur.gaussian", {{"radius", 60.f}}, &selection},
        {"image.test.tint", {{"level", 0.75f}}, nullptr},
        {"image.test.tint", {{"level", 0.25f}}, &selection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + (c.selection ? " in a selection" : ""));
        ASSERT_TRUE(op_makes_bands(c.op));
        ApplyOpResult whole = apply_op(c.op, layer, c.selection, c.params, canvas);
        ASSERT_TRUE(whole.ok());
        // The band form leaves out transparent tiles, so they are removed here too before the two
        // maps are compared.
        whole->prune_empty_tiles();
        TileMap joined;
        // Starting from the lowest value lets any first row pass, a negative one included.
        int32_t last_row = std::numeric_limits<int32_t>::min();
        const Status done = apply_op_to_bands(c.op, layer, c.selection, c.params, canvas, [&](const Rect& band, TileMap part) {
            const int32_t row = band.y >> kTileShift;
            // The last pixel row of the band is y + height − 1; if it falls in the same tile row
            // as y, the band does not cross into the next.
            EXPECT_EQ((band.y + band.height - 1) >> kTileShift, row);  // one row of tiles
            EXPECT_GT(row, last_row);
            last_row = row;
            for (const auto& [at, tile] : part.tiles()) {
                EXPECT_EQ(at.ty, row);
                joined.put_tile(at.tx, at.ty, tile);
            }
        });
        ASSERT_TRUE(done.ok()) << done.error().fmt();
        // Each part was added without clearing earlier ones, so a tile that no band delivered
        // would be missing here.
        EXPECT_TRUE(same_pixels(joined, *whole));
    }
    EXPECT_FALSE(op_makes_bands("filter.blur.box"));
    const Status refused = apply_op_to_bands("filter.blur.box", layer, nullptr, {{"radius", 3.f}}, canvas,
                                             [](const Rect&, TileMap) {});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), CoreError::message("operation filter.blur.box has no band form"));
    const OpEntry* gaussian = find_op("filter.blur.gaussian");
    ASSERT_NE(gaussian, nullptr);
    // The very same kernel is set again, and the band form is still dropped: it goes with the act
    // of setting, not with a change of kernel.
    ASSERT_TRUE(set_op_kernel("filter.blur.gaussian", gaussian->kernel).ok());
    EXPECT_FALSE(op_makes_bands("filter.blur.gaussian"));
}

}  // namespace
}  // namespace orvane
