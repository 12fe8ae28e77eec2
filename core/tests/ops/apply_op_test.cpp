/*
 * Runs operations by id through apply_op on small tile maps and checks the registration that
 * stands behind it. An id leads to a table entry, whose kernel gets the pixels together with
 * parameters resolved against the entry's description. The operation table is shared by the whole
 * process, so the fixture fills it before each test, and tests that attach a kernel to a
 * registered description set it back to NoKernel at their end.
 */
#include "ops/apply_op.h"

#include <gtest/gtest.h>

#include <string>

#include "ops/adjust/adjust_ops.h"
#include "ops/op_registry.h"
#include "ops/op_table.h"
#include "ops/registry/register_operations.h"
#include "support/op_table_guard.h"
#include "support/scoped_op_entry.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::map_of;
using testing::ScopedOpEntry;

// The guard is a member, so it is constructed before SetUp registers anything and destroyed only
// after the test body has finished.
class ApplyOpTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_operation_descriptions();
        register_adjust_ops();
    }
    const testing::OpTableGuard table_;
};

// Alpha is compared with exactly 1 while the colours get a tolerance, so this helper fits opaque
// pixels only. The trace adds `what` to a failure, which tells several calls in one test apart.
void expect_rgb(const Rgba& got, float r, float g, float b, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.r, r, 1e-6f);
    EXPECT_NEAR(got.g, g, 1e-6f);
    EXPECT_NEAR(got.b, b, 1e-6f);
    EXPECT_EQ(got.a, 1.f);
}

TEST_F(ApplyOpTest, UnknownIdsAndDescriptionsWithoutKernelAreRefusedApart) {
    const TileMap tiles = map_of({{0, 0, Rgba{0.2f, 0.4f, 0.9f, 1.f}}});
    // The empty id goes the same way as a wrong one: its message simply ends after "unknown
    // operation ".
    for (const char* id : {"image.adjust.no_such_op", ""}) {
        SCOPED_TRACE(id);
        ApplyOpResult result = apply_op(id, tiles, nullptr, {}, OpContext{});
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), CoreError::message("unknown operation " + std::string(id)));
    }
    // These ids are in the table but have no kernel, which gives a different message from an id
    // the table lacks.
    for (const char* id : {"layer.style.satin", "layer.style.drop_shadow"}) {
        SCOPED_TRACE(id);
        ApplyOpResult result = apply_op(id, tiles, nullptr, {}, OpContext{});
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), CoreError::message("operation " + std::string(id) + " has no implementation"));
    }
    // The refused descriptions are entries of the registry all the same.
    EXPECT_TRUE(find_filter_op_spec("layer.style.satin").has_value());
}

TEST_F(ApplyOpTest, AKernelAttachedLaterKeepsTheEntrysPlace) {
    // A missing id yields table.size(), which the assertion below turns into a failure before the
    // place is used as an index.
    const size_t place = [] {
        const auto& table = op_table();
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i].id == "layer.style.satin") return i;
        return table.size();
    }();
    ASSERT_LT(place, op_table().size());
    ASSERT_TRUE(set_op_kernel("layer.style.satin", PixelKernel([](float* rgba, size_t count, const ParamMap&,
                                                                  const OpContext&) {
                    // A pixel is four floats with red first, so 4 * i touches red alone and the
                    // check below can tell that this kernel ran.
                    for (size_t i = 0; i < count; ++i) rgba[4 * i] = 0.f;
                })).ok());
    EXPECT_EQ(op_table()[place].id, "layer.style.satin");
    ApplyOpResult result = apply_op("layer.style.satin", map_of({{0, 0, Rgba{0.2f, 0.4f, 0.9f, 1.f}}}), nullptr,
                                    {}, OpContext{});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value().read_pixel(0, 0).r, 0.f);
    // Attaching NoKernel makes the entry a description only again, the state in which registration
    // left it.
    ASSERT_TRUE(set_op_kernel("layer.style.satin", NoKernel{}).ok());

    const Status unknown = set_op_kernel("image.adjust.no_such_op", NoKernel{});
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error(), CoreError::message("unknown operation image.adjust.no_such_op"));
}

TEST_F(ApplyOpTest, InvertMixesThroughTheSelectionWeight) {
    const Rgba colour{0.2f, 0.4f, 0.9f, 1.f};
    // The pixel at x = 300 lies in tile (1, 0), where the selection below has no weights at all.
    // It shows both that a run without a selection reaches a second tile and that a masked run
    // leaves that tile alone.
    const TileMap tiles = map_of({{0, 0, colour}, {1, 0, colour}, {2, 0, colour}, {300, 0, colour}});
    MaskTiles selection;
    selection.write_value(0, 0, 1.f);
    selection.write_value(1, 0, 0.5f);
    selection.write_value(2, 0, 0.f);

    ApplyOpResult whole = apply_op("image.adjust.invert", tiles, nullptr, {}, OpContext{});
    ASSERT_TRUE(whole.ok()) << whole.error().fmt();
    expect_rgb(whole->read_pixel(0, 0), 0.8f, 0.6f, 0.1f, "no selection");
    expect_rgb(whole->read_pixel(300, 0), 0.8f, 0.6f, 0.1f, "no selection, second tile");

    ApplyOpResult masked = apply_op("image.adjust.invert", tiles, &selection, {}, OpContext{});
    ASSERT_TRUE(masked.ok()) << masked.error().fmt();
    expect_rgb(masked->read_pixel(0, 0), 0.8f, 0.6f, 0.1f, "weight 1");
    // Red goes from 0.2 to 0.8 when inverted, and half the way is 0.2 + 0.5 · 0.6 = 0.5. Green
    // (0.4 to 0.6) and blue (0.9 to 0.1) meet at 0.5 as well.
    expect_rgb(masked->read_pixel(1, 0), 0.5f, 0.5f, 0.5f, "weight 0.5");
    expect_rgb(masked->read_pixel(2, 0), 0.2f, 0.4f, 0.9f, "weight 0");
    // A tile the selection does not reach is the very same tile.
    EXPECT_TRUE(testing::same_tile(*masked, tiles, 1, 0));
}

TEST_F(ApplyOpTest, KernelsSeeTheParametersResolvedAgainstTheSpec) {
    OpSpec spec;
    spec.id = "test.fill_grey";
    spec.scope = "pixels";
    ParamSpec level;
    level.key = "level";
    level.min = 0.f;
    level.max = 1.f;
    level.default_value = 0.25f;
    spec.params.push_back(level);
    // Counts the keys that reach the kernel, to show that unknown ones are dropped and missing
    // ones filled in.
    size_t keys_seen = 0;
    const ScopedOpEntry entry(fixed_op_entry(
        spec, PixelKernel([&](float* rgba, size_t count, const ParamMap& params, const OpContext&) {
            keys_seen = params.size();
            for (size_t p = 0; p < count * 4; p += 4) rgba[p] = rgba[p + 1] = rgba[p + 2] = params.at("level");
        })));
    const TileMap tiles = map_of({{0, 0, Rgba{0.2f, 0.4f, 0.9f, 1.f}}});

    struct Case {
        ParamMap given;
        float expected;
    };
    // An absent level takes the default 0.25, a level of 3 is held to the maximum 1, and 0.5 lies
    // in range and passes while "other" is left out. The kernel can therefore use at("level")
    // without looking for the key first.
    const Case cases[] = {{{}, 0.25f}, {{{"level", 3.f}}, 1.f}, {{{"level", 0.5f}, {"other", 9.f}}, 0.5f}};
    for (const Case& c : cases) {
        ApplyOpResult result = apply_op("test.fill_grey", tiles, nullptr, c.given, OpContext{});
        ASSERT_TRUE(result.ok());
        expect_rgb(result->read_pixel(0, 0), c.expected, c.expected, c.expected, "resolved level");
        EXPECT_EQ(keys_seen, 1u);
    }
}

TEST_F(ApplyOpTest, AWholeMapKernelGetsTheSelectionAndItsErrorComesBack) {
    MaskTiles selection;
    const MaskTiles* seen = nullptr;
    OpSpec spec;
    spec.id = "test.refuses";
    const ScopedOpEntry entry(fixed_op_entry(
        spec, TileMapKernel([&](const TileMap&, const MaskTiles* given, const ParamMap&, const OpContext&)
                                -> ApplyOpResult {
            seen = given;
            return CoreError::message("nothing to do");
        })));
    ApplyOpResult result = apply_op("test.refuses", TileMap{}, &selection, {}, OpContext{});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), CoreError::message("nothing to do"));
    // The addresses are compared: the kernel gets the caller's own selection and no copy of it.
    EXPECT_EQ(seen, &selection);
}

TEST_F(ApplyOpTest, RegisteringTheFamiliesAgainKeepsEveryEntryOnceInOrderWithItsKernel) {
    // A kernel is attached before the second registration, so that a registration which put the
    // bare description back would be noticed below.
    ASSERT_TRUE(set_op_kernel("filter.blur.blur", PixelKernel([](float*, size_t, const ParamMap&, const OpContext&) {
                }))
                    .ok());
    const OpRegistry before = build_op_registry();
    register_operation_descriptions();
    register_adjust_ops();
    const OpRegistry after = build_op_registry();
    ASSERT_EQ(after.size(), 146u);
    // Equal sizes are asserted, not just expected, because the loop below indexes both registries
    // with one counter.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].id, before[i].id);
    EXPECT_EQ(after.front().id, "image.adjust.brightness_contrast");
    EXPECT_EQ(after.back().id, "layer.style.drop_shadow");
    EXPECT_TRUE(find_op("filter.blur.blur")->runs());
    ASSERT_TRUE(set_op_kernel("filter.blur.blur", NoKernel{}).ok());
}

// Invert runs through the table for adjustment layers, but the registry does not list
// it: it has neither parameters nor a dialog.
TEST_F(ApplyOpTest, InvertRunsWithoutBeingARegistryEntry) {
    EXPECT_FALSE(find_filter_op_spec("image.adjust.invert").has_value());
    EXPECT_FALSE(find_op_spec("image.adjust.invert").has_value());
    for (const OpSpec& spec : build_op_registry()) EXPECT_NE(spec.id, "image.adjust.invert");
    // The stray "foo" key is no reason to refuse: invert gives the same colours as it does with an
    // empty map.
    ApplyOpResult result = apply_op("image.adjust.invert", map_of({{0, 0, Rgba{0.2f, 0.4f, 0.9f, 1.f}}}), nullptr,
                                    {{"foo", 3.f}}, OpContext{});
    ASSERT_TRUE(result.ok()) << result.error().fmt();
    expect_rgb(result->read_pixel(0, 0), 0.8f, 0.6f, 0.1f, "inverted");
}

}  // namespace
}  // namespace orvane
