// After start_core every operation of the registry reaches its kernel through the one
// operation table: find_op gives the entry, and the entry carries the kernel its family
// lists. Only the layer-style descriptions carry none; apply_op refuses them, and ids the
// table lacks, with clear errors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "filters/engine_filters.h"
#include "filters/extended/extended_engine.h"
#include "filters/first_engine/first_engine.h"
#include "gallery/gallery_engine.h"
#include "image/color_lookup/color_lookup_op.h"
#include "ops/apply_op.h"
#include "ops/op_registry.h"
#include "ops/op_table.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// A fixed pattern in which the channels vary differently, so that filters have edges and colours
// to act on. The remainder by 256 keeps each channel within 0 to 1: at x = 1, y = 2 red is 27/255,
// green 32/255 and blue 195/255.
TileMap small_picture() {
    TileMap tiles;
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 16; ++x)
            tiles.write_pixel(x, y, Rgba{float((x * 13 + y * 7) % 256) / 255.f, float((x * y + 30) % 256) / 255.f,
                                         float((200 - x * 5) % 256) / 255.f, 1.f});
    return tiles;
}

OpContext small_context() {
    OpContext context;
    // The rectangle has to match the 16 by 12 pixels that small_picture writes.
    context.rect = Rect{0, 0, 16, 12};
    context.foreground = Rgb{0.8f, 0.3f, 0.1f};
    return context;
}

TEST(OperationKernels, EveryRegistryIdReachesItsKernelThroughFindOp) {
    start_core(CoreServices{});
    const OpRegistry registry = build_op_registry();
    // The exact count is pinned, so adding or removing an operation means changing this number
    // too.
    ASSERT_EQ(registry.size(), 146u);
    size_t descriptions_only = 0;
    for (const OpSpec& spec : registry) {
        SCOPED_TRACE(spec.id);
        const OpEntry* entry = find_op(spec.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->id, spec.id);
        // The layer styles are parameter lists of the Layer Style dialog, rendered by the
        // layer's style, never run as an operation.
        if (spec.id.starts_with("layer.style.")) {
            // The entry must still be found, since the dialog needs its parameters. It just has no
            // kernel to run.
            EXPECT_FALSE(entry->runs());
            ++descriptions_only;
            continue;
        }
        EXPECT_TRUE(entry->runs());
    }
    // Counting the skipped ids keeps the prefix test from hiding others: with 146 ids in the
    // registry, the remaining 136 have to run.
    EXPECT_EQ(descriptions_only, 10u);
}

// A family's listed kernel and apply_op give the same bytes for each of its ids: the
// table holds that family's kernel, not another's.
struct FamilyCase {
    const char* name;
    // These are views, so the text behind the ids must outlive the case.
    std::vector<std::string_view> ids;
    // Calls the family's kernel without going through the operation table, which gives the result
    // that apply_op is measured against.
    std::function<ApplyOpResult(std::string_view id, const TileMap&, const ParamMap&, const OpContext&)> direct;
};

// The returned views do not own their text, so the storage behind the rows' ids has to live as
// long as the result is used.
std::vector<std::string_view> ids_of(const std::vector<OpKernelRow>& rows) {
    std::vector<std::string_view> ids;
    for (const OpKernelRow& row : rows) ids.push_back(row.id);
    return ids;
}

std::function<ApplyOpResult(std::string_view, const TileMap&, const ParamMap&, const OpContext&)> row_kernel(
    const std::vector<OpKernelRow>& rows) {
    // The rows are captured by reference, so the vector must outlive the returned function.
    return [&rows](std::string_view id, const TileMap& tiles, const ParamMap& params, const OpContext& context) {
        // The lookup result is dereferenced unchecked, so only ids taken from the same rows may be
        // passed in.
        return (*find_op_kernel_row(rows, id))(tiles, nullptr, params, context);
    };
}

TEST(OperationKernels, EachFamilyKernelIsTheOneTheTableRuns) {
    start_core(CoreServices{});
    const FamilyCase cases[] = {
        {"engine filters", ids_of(engine_filters()), row_kernel(engine_filters())},
        {"first engine", ids_of(first_engine_filters()), row_kernel(first_engine_filters())},
        {"extended", ids_of(extended_filters()), row_kernel(extended_filters())},
        {"gallery", gallery_filter_ids(),
         [](std::string_view id, const TileMap& tiles, const ParamMap& params, const OpContext& context) {
             // The gallery has one function for all its ids and takes the id as an argument, so it
             // needs no row lookup.
             return run_gallery_op(id, tiles, nullptr, params, context);
         }},
        {"color lookup", {"image.adjust.color_lookup"},
         [](std::string_view, const TileMap& tiles, const ParamMap& params, const OpContext& context) {
             // This family has a single operation, so the id is not needed to choose a kernel.
             return color_lookup_tiles(tiles, nullptr, params, context);
         }},
    };
    const TileMap tiles = small_picture();
    const OpContext context = small_context();
    for (const FamilyCase& family : cases) {
        SCOPED_TRACE(family.name);
        for (std::string_view id : family.ids) {
            SCOPED_TRACE(std::string(id));
            const OpEntry* entry = find_op(id);
            // An ASSERT leaves the whole test, not just this id, because the lines below
            // dereference the entry.
            ASSERT_NE(entry, nullptr) << "a listed kernel without a registry entry";
            ASSERT_TRUE(entry->described());
            // A kernel called directly gets no defaults filled in, so they are resolved here
            // first. apply_op is handed an empty map instead, and equal pixels show that it
            // resolves the same defaults itself.
            const ParamMap defaults = resolve_op_params(entry->describe().params, {});
            ApplyOpResult through = apply_op(id, tiles, nullptr, {}, context);
            ApplyOpResult direct = family.direct(id, tiles, defaults, context);
            ASSERT_TRUE(through.ok()) << through.error().text();
            ASSERT_TRUE(direct.ok()) << direct.error().text();
            EXPECT_TRUE(testing::same_pixels(*through, *direct));
        }
    }
}

// Ids must match exactly. A missing last letter, a trailing space, an empty id and different
// capitals are all unknown, and the message repeats the id untouched. An id that is in the table
// but has no kernel gets a different message, so the two cases can be told apart.
TEST(OperationKernels, UnknownIdsAndDescriptionsOnlyGiveClearErrors) {
    start_core(CoreServices{});
    const TileMap tiles = small_picture();
    struct Case {
        const char* id;
        const char* error;
    };
    for (const Case& c : {Case{"filter.blur.gaussia", "unknown operation filter.blur.gaussia"},
                          Case{"filter.blur.gaussian ", "unknown operation filter.blur.gaussian "},
                          Case{"", "unknown operation "},
                          Case{"Filter.Stylize.Wind", "unknown operation Filter.Stylize.Wind"},
                          Case{"layer.style.satin", "operation layer.style.satin has no implementation"}}) {
        SCOPED_TRACE(c.id);
        ApplyOpResult result = apply_op(c.id, tiles, nullptr, {}, small_context());
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), CoreError::message(c.error));
    }
}

}  // namespace
}  // namespace orvane
