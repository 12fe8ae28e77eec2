/*
 * Checks the table of extended filters as a whole: order and lookup by id, equal output on one
 * thread and on all, refusal of areas past the size limit, and the way from apply_op to a kernel.
 * The broad tests walk extended_filters() and call the kernel of a row directly, with parameters
 * from working_params. Two predicates name the ids that depart from the common rules about the
 * canvas and the limit. The last two tests use the shared op table instead, so they describe the
 * op if needed, attach the kernels, run, and put NoKernel back for the op they used.
 */
#include "filters/extended/extended_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "filters/extended/extended_test_support.h"
#include "filters/lens/lens_database.h"
#include "ops/apply_op.h"
#include "ops/op_table.h"
#include "support/scoped_op_entry.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// A null result from the lookup is what marks an id as not served by this engine.
bool mine(std::string_view id) { return find_extended_filter(id) != nullptr; }

TEST(ExtendedEngineTest, ServesItsFiltersInLengthOrder) {
    size_t last = 0;
    for (const OpKernelRow& f : extended_filters()) {
        SCOPED_TRACE(std::string(f.id));
        // Equal lengths may follow each other, as with filter.render.flame and
        // filter.other.custom, both 19 characters; a shorter id after a longer one fails.
        EXPECT_GE(f.id.size(), last);
        last = f.id.size();
        EXPECT_TRUE(mine(f.id));
        // Compares addresses, so the lookup must return the kernel stored in the row itself and
        // not an equal copy.
        EXPECT_EQ(find_extended_filter(f.id), &f.kernel);
    }
}

TEST(ExtendedEngineTest, ServesItsIds) {
    const char* served[] = {"filter.blur.lens", "filter.blur.shape", "filter.render.tree", "filter.render.flame",
                            "filter.other.custom", "filter.distort.shear", "filter.render.lighting",
                            "filter.stylize.extrude", "filter.distort.displace", "image.adjust.hdr_toning",
                            "filter.blur_gallery.iris", "filter.blur_gallery.path", "filter.blur_gallery.spin",
                            "filter.blur_gallery.field", "filter.adaptive_wide_angle", "filter.render.picture_frame",
                            "filter.blur_gallery.tilt_shift", "filter.sharpen.shake_reduction",
                            "image.adjust.shadows_highlights", "filter.video.ntsc_colors",
                            "image.adjust.gradient_map", "filter.lens_correction"};
    // The count catches a row that was added to the table but not listed here, which the lookups
    // alone would let pass.
    EXPECT_EQ(extended_filters().size(), std::size(served));
    for (const char* id : served) EXPECT_TRUE(mine(id)) << id;
}

// Parameters that make each filter do real work, as the registry would resolve them.
ParamMap working_params(std::string_view id) {
    // Ids without a branch of their own end in the last return: iris, field and tilt_shift share
    // its values, since it holds the keys of all three. filter.video.ntsc_colors lands there too,
    // which does no harm because its kernel also runs on an empty map. A new filter with other
    // keys needs its own branch, or it runs on focus blur values.
    if (id == "filter.blur.lens")
        return {{"radius", 9.f}, {"shape", 2.f}, {"curvature", 20.f}, {"rotation", 15.f}, {"brightness", 40.f},
                {"threshold", 180.f}, {"noise", 10.f}, {"distribution", 1.f}, {"mono", 0.f}};
    if (id == "filter.blur.shape") return {{"radius", 6.f}, {"shape", 2.f}};
    if (id == "filter.render.tree")
        return {{"x", 50.f}, {"y", 95.f}, {"height", 60.f}, {"thickness", 40.f}, {"angle", 28.f}, {"levels", 6.f},
                {"leaves", 60.f}, {"leaf_color", 1.f}, {"seed", 3.f}};
    if (id == "filter.render.flame")
        return {{"length", 50.f}, {"width", 30.f}, {"turbulence", 50.f}, {"base", 100.f}, {"color", 0.f}, {"seed", 2.f}};
    // A sharpening matrix: the weights sum to 5 − 4 = 1, which matches the scale of 1, while the
    // negative neighbours make detail change.
    if (id == "filter.other.custom")
        return {{"k00", 0.f}, {"k01", -1.f}, {"k02", 0.f}, {"k10", -1.f}, {"k11", 5.f}, {"k12", -1.f},
                {"k20", 0.f}, {"k21", -1.f}, {"k22", 0.f}, {"scale", 1.f}, {"offset", 0.f}};
    if (id == "filter.distort.shear") return {{"edges", 0.f}, {"n", 0.f}, {"amount", 40.f}, {"curve", 1.f}};
    if (id == "filter.render.lighting")
        return {{"light", 0.f}, {"x", 35.f}, {"y", 30.f}, {"intensity", 100.f}, {"radius", 70.f},
                {"ambience", 20.f}, {"gloss", 30.f}, {"height", 20.f}, {"color", 1.f}};
    if (id == "filter.stylize.extrude")
        return {{"kind", 0.f}, {"size", 20.f}, {"depth", 30.f}, {"depth_mode", 0.f}, {"solid", 0.f}, {"mask_incomplete", 0.f}};
    if (id == "filter.distort.displace")
        return {{"h", 10.f}, {"v", 10.f}, {"map", 1.f}, {"fit", 0.f}, {"size", 60.f}, {"edges", 1.f}};
    if (id == "image.adjust.hdr_toning")
        return {{"radius", 20.f}, {"strength", 0.6f}, {"gamma", 1.f}, {"exposure", 0.f}, {"detail", 30.f},
                {"shadow", 10.f}, {"highlight", -10.f}, {"vibrance", 20.f}, {"saturation", 20.f}};
    if (id == "filter.blur_gallery.path") return {{"speed", 20.f}, {"start", 0.f}, {"end", 30.f}, {"taper", 20.f}};
    if (id == "filter.blur_gallery.spin") return {{"angle", 15.f}, {"cx", 50.f}, {"cy", 50.f}, {"radius", 60.f}};
    if (id == "filter.adaptive_wide_angle") return {{"correction", 1.f}, {"focal", 60.f}, {"scale", 100.f}};
    if (id == "filter.render.picture_frame") return {{"style", 1.f}, {"size", 30.f}, {"bevel", 60.f}, {"seed", 1.f}};
    if (id == "image.adjust.gradient_map") return {{"gradient", 1.f}, {"dither", 1.f}, {"method", 1.f}};
    if (id == "image.adjust.shadows_highlights")
        return {{"shadows", 40.f}, {"highlights", 30.f}, {"highlights_radius", 10.f}, {"midtone", -30.f}};
    if (id == "filter.lens_correction") {
        // A profile with distortion, fringe and vignetting calibrations, and every manual term.
        const auto& lenses = lens_database().lenses;
        size_t lens = 0;
        // Stops at the first lens that has all three calibrations, or at the last lens if none
        // has. Writing lens + 1 < size() instead of lens < size() − 1 matters for an empty list,
        // where the unsigned subtraction would wrap around.
        while (lens + 1 < lenses.size() && (lenses[lens].distortion.empty() || lenses[lens].tca.empty() ||
                                            lenses[lens].vignetting.empty()))
            ++lens;
        // The profile place counts from 1, because 0 stands for no profile: the lens at index 4 is
        // passed as 5.
        return {{"distortion", 20.f}, {"ca_rc", 30.f}, {"ca_by", -20.f}, {"vignette", -40.f}, {"midpoint", 50.f},
                {"vertical", 10.f}, {"horizontal", -5.f}, {"angle", 5.f}, {"scale", 100.f},
                {"profile_lens", float(lens + 1)}};
    }
    if (id == "filter.sharpen.shake_reduction")
        return {{"length", 9.f}, {"angle", 10.f}, {"smoothing", 30.f}, {"artifacts", 30.f}};
    // The focus blurs.
    return {{"top", 4.f}, {"bottom", 15.f}, {"blur", 12.f}, {"cx", 50.f}, {"cy", 50.f}, {"rx", 30.f}, {"ry", 30.f},
            {"feather", 50.f}, {"angle", 10.f}, {"focus", 15.f}, {"transition", 20.f}, {"bokeh", 40.f},
            {"bokeh_range", 60.f}};
}

// The adjustments served here change the whole layer, also beyond the canvas.
bool works_on_whole_layer(std::string_view id) {
    // Lifts just the check outside the context rectangle. These filters must still leave
    // unselected pixels alone.
    return id == "image.adjust.shadows_highlights" || id == "image.adjust.gradient_map" ||
           id == "filter.video.ntsc_colors";
}

// Those that map the stored tiles one by one, allocating nothing by area.
bool works_tile_by_tile(std::string_view id) {
    // Narrower than the list above: image.adjust.shadows_highlights also changes the whole layer,
    // yet it has to refuse a huge area like the other filters.
    return id == "image.adjust.gradient_map" || id == "filter.video.ntsc_colors";
}

TEST(ExtendedEngineTest, EveryFilterGivesTheSameBytesOnOneThreadAndOnAll) {
    // A half-transparent stripe and an off-grid value, so the float paths run too; the
    // layer reaches beyond the context rectangle and across tile edges.
    TileMap tiles = testing::layer_of(testing::test_picture(290, 270, 5), 3, 2);
    // The stripe crosses the full width of the picture, which starts at column 3. Its green is off
    // the 8-bit grid, since 0.123456 · 255 is about 31.48.
    for (int32_t x = 0; x < 290; ++x) tiles.write_pixel(x + 3, 40, Rgba{0.3f, 0.123456f, 0.9f, 0.5f});
    MaskTiles selection;
    // Fully selected up to column 99, half selected from 100 to 199, unselected from 200 on, so
    // one run covers replacing, blending and keeping.
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 200; ++x) selection.write_value(x, y, x < 100 ? 1.f : 0.5f);
    // The rectangle spans columns 6 to 285 and rows 4 to 263, while the layer spans 3 to 292 and 2
    // to 271. That leaves a margin of layer pixels outside it on all four sides.
    OpContext ctx = testing::canvas_context(280, 260, 6, 4);
    ctx.foreground = Rgb{0.1f, 0.2f, 0.3f};
    for (const OpKernelRow& f : extended_filters()) {
        SCOPED_TRACE(std::string(f.id));
        const ParamMap params = working_params(f.id);
        // The same call runs under both pool sizes; a result that depended on how the work is
        // split would differ between the two.
        auto [one, all] = testing::with_pool_of_one_and_all([&] { return f.kernel(tiles, &selection, params, ctx); });
        ASSERT_TRUE(one.ok());
        ASSERT_TRUE(all.ok());
        EXPECT_TRUE(testing::same_pixels(one.value(), all.value()));
        // Two runs of a kernel that does nothing would also be equal, so the comparison above
        // means little without this one.
        EXPECT_FALSE(testing::same_pixels(one.value(), tiles)) << "the filter changed nothing";
        // Unselected pixels and pixels beyond the context rectangle keep their values.
        for (int32_t y = 0; y < 280; y += 3)
            for (int32_t x = 0; x < 300; x += 3)
                if (x >= 200 || (!ctx.rect.contains(x, y) && !works_on_whole_layer(f.id))) {
                    // Exact equality, because pixels left alone must not pass through any
                    // arithmetic. The step of 3 still lands in the margins: column 3 is in the
                    // layer but left of the rectangle, and row 3 is above it.
                    ASSERT_EQ(one.value().read_pixel(x, y), tiles.read_pixel(x, y)) << x << "," << y;
                }
    }
}

TEST(ExtendedEngineTest, AreasPastTheDenseLimitAreRefusedWithTheLayerKept) {
    // Far-apart tiles, so the layer's own bounds are huge too.
    TileMap tiles = testing::layer_of(testing::test_picture(8, 8, 1));
    tiles.write_pixel(1999999000, 1999999000, Rgba{1.f, 1.f, 1.f, 1.f});
    // Both sides fit an int32_t, but the area is 4·10^18 pixels. That still fits a signed 64-bit
    // integer; multiplied by four channels, it no longer does.
    OpContext huge = testing::canvas_context(2000000000, 2000000000);
    for (const OpKernelRow& f : extended_filters()) {
        SCOPED_TRACE(std::string(f.id));
        // Without a selection nothing narrows the area, so the kernel faces the full extent.
        ApplyOpResult out = f.kernel(tiles, nullptr, working_params(f.id), huge);
        if (works_tile_by_tile(f.id)) {
            // No buffer beyond one tile: the far tile is simply mapped too.
            ASSERT_TRUE(out.ok());
            EXPECT_EQ(out.value().tile_count(), tiles.tile_count());
            continue;
        }
        ASSERT_FALSE(out.ok());
        EXPECT_EQ(out.error().text(), "the area is too large to process");
    }
}

TEST(ExtendedEngineTest, NearMissesAndForeignLengthsAreNotMine) {
    // Wrong case, a trailing space, a doubled letter, a changed last letter, the empty id and a
    // filter that is not in this table. "filter.blur.Lens" and "filter.other.custon" are as long
    // as served ids, so the length cannot rule them out and the characters have to be compared.
    for (const char* id : {"filter.blur.Lens", "filter.blur.lens ", "filter.blur.lenss", "Filter.other.custom",
                           "filter.other.custon", "filter.distort.shear ", "", "filter.median"})
        EXPECT_FALSE(mine(id)) << id;
    // No served id is 21, 28 or 29 bytes long, nor below 16 or above 31.
    for (size_t length : {size_t(1), size_t(15), size_t(21), size_t(28), size_t(29), size_t(32), size_t(40)}) {
        // The text has 49 characters, so resize only cuts here and the 'x' is not used. Length 21
        // gives "filter.distort.displa", the beginning of a served id.
        std::string id = "filter.distort.displace.and.some.more.text.to.cut";
        id.resize(length, 'x');
        EXPECT_FALSE(mine(id)) << id;
        // Ties the list of lengths to the table: a new filter with an id of such a length fails
        // here.
        for (const OpKernelRow& f : extended_filters()) EXPECT_NE(f.id.size(), length);
    }
}

TEST(ExtendedEngineTest, ApplyOpReachesTheEngineThroughTheChain) {
    // The op may already be described in the table. If it is not, a temporary entry without a
    // kernel is added before the kernels are attached, and the pointer keeps it in place until the
    // test ends.
    const bool described = find_op("filter.other.custom") != nullptr;
    std::unique_ptr<testing::ScopedOpEntry> entry;
    if (!described) {
        OpSpec spec = testing::described_op("filter.other.custom", "Custom…",
                                            {{"k11", -999, 999, 5}, {"scale", 1, 9999, 1}});
        entry = std::make_unique<testing::ScopedOpEntry>(fixed_op_entry(std::move(spec), NoKernel{}));
    }
    const TileMap tiles = testing::layer_of(testing::test_picture(20, 10, 3));
    const OpContext ctx = testing::canvas_context(20, 10);
    attach_extended_filter_kernels();
    // A lone centre weight of 1 gives the picture back. The temporary entry defaults k11 to 5, so
    // a parameter lost on the way would show in the pixels.
    ApplyOpResult through = apply_op("filter.other.custom", tiles, nullptr, {{"k11", 1.f}}, ctx);
    // Serves the second half of the test and also cleans up the shared table. It runs before the
    // check of the first result, since a failing ASSERT leaves the test at once.
    ASSERT_TRUE(set_op_kernel("filter.other.custom", NoKernel{}).ok());
    ApplyOpResult gone = apply_op("filter.other.custom", tiles, nullptr, {{"k11", 1.f}}, ctx);
    ASSERT_TRUE(through.ok());
    EXPECT_TRUE(testing::same_pixels(through.value(), tiles));
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error().text(), "operation filter.other.custom has no implementation");
}

TEST(ExtendedEngineTest, ApplyOpHandsGradientMapItsCustomStops) {
    const bool described = find_op("image.adjust.gradient_map") != nullptr;
    std::unique_ptr<testing::ScopedOpEntry> entry;
    if (!described) {
        OpSpec spec = testing::described_op("image.adjust.gradient_map", "Gradient Map…",
                                            {{"gradient", 0, 2, 0}, {"method", 0, 3, 2}, {"dither", 0, 1, 0},
                                             {"reverse", 0, 1, 0}});
        entry = std::make_unique<testing::ScopedOpEntry>(fixed_op_entry(std::move(spec), NoKernel{}));
    }
    TileMap tiles;
    // White has luminance 1, so it must take the colour of the stop at position 1.
    tiles.write_pixel(0, 0, Rgba{1.f, 1.f, 1.f, 1.f});
    // "Custom": black at 0, red at 1.
    const ParamMap params{{"gradient", 2.f}, {"method", 1.f}, {"gm_n", 2.f}, {"gm_0_pos", 0.f}, {"gm_0_mid", 0.5f},
                          {"gm_1_pos", 1.f}, {"gm_1_mid", 0.5f}, {"gm_1_r", 1.f}};
    attach_extended_filter_kernels();
    // The gm_ keys are not among the parameters of the entry described above, so a correct colour
    // shows that apply_op passes them on to the kernel. Colour keys left out of the map count as
    // 0, which makes the first stop black and the second pure red.
    ApplyOpResult out = apply_op("image.adjust.gradient_map", tiles, nullptr, params, testing::canvas_context(1, 1));
    ASSERT_TRUE(set_op_kernel("image.adjust.gradient_map", NoKernel{}).ok());
    ASSERT_TRUE(out.ok());
    const Rgba p = out.value().read_pixel(0, 0);
    EXPECT_NEAR(p.r, 1.f, 1e-5f);
    EXPECT_NEAR(p.g, 0.f, 1e-5f);
}

}  // namespace
}  // namespace orvane
