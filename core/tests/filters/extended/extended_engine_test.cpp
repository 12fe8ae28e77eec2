#include "filters/extended/extended_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "filters/extended/extended_test_support.h"
#include "ops/op_table.h"
#include "support/scoped_op_entry.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

bool mine(std::string_view id) {
    const TileMap tiles = testing::layer_of(testing::test_picture(8, 8, 1));
    return run_filters_more_op(id, tiles, nullptr, {}, testing::canvas_context(8, 8)).mine();
}

TEST(ExtendedEngineTest, ServesItsFiltersInLengthOrder) {
    size_t last = 0;
    for (const ExtendedFilter& f : extended_filters()) {
        SCOPED_TRACE(std::string(f.id));
        EXPECT_GE(f.id.size(), last);
        last = f.id.size();
        EXPECT_TRUE(mine(f.id));
        EXPECT_EQ(find_extended_filter(f.id), &f.kernel);
    }
}

TEST(ExtendedEngineTest, NearMissesAndForeignLengthsAreNotMine) {
    for (const char* id : {"filter.blur.Lens", "filter.blur.lens ", "filter.blur.lenss", "Filter.other.custom",
                           "filter.other.custon", "filter.distort.shear ", "", "filter.median"})
        EXPECT_FALSE(mine(id)) << id;
    // No served id is 21, 28 or 29 bytes long, nor below 16 or above 30.
    for (size_t length : {size_t(1), size_t(15), size_t(21), size_t(28), size_t(29), size_t(31), size_t(40)}) {
        std::string id = "filter.distort.displace.and.some.more.text.to.cut";
        id.resize(length, 'x');
        EXPECT_FALSE(mine(id)) << id;
        for (const ExtendedFilter& f : extended_filters()) EXPECT_NE(f.id.size(), length);
    }
}

TEST(ExtendedEngineTest, ApplyOpReachesTheEngineThroughTheChain) {
    const bool described = find_op("filter.other.custom") != nullptr;
    std::unique_ptr<testing::ScopedOpEntry> entry;
    if (!described) {
        OpSpec spec = testing::described_op("filter.other.custom", "Custom…",
                                            {{"k11", -999, 999, 5}, {"scale", 1, 9999, 1}});
        entry = std::make_unique<testing::ScopedOpEntry>(fixed_op_entry(std::move(spec), NoKernel{}));
    }
    const TileMap tiles = testing::layer_of(testing::test_picture(20, 10, 3));
    const OpContext ctx = testing::canvas_context(20, 10);
    register_extended_filter_engine();
    ApplyOpResult through = apply_op("filter.other.custom", tiles, nullptr, {{"k11", 1.f}}, ctx);
    set_op_engine(OpEngineSlot::FiltersMore, {});
    ApplyOpResult gone = apply_op("filter.other.custom", tiles, nullptr, {{"k11", 1.f}}, ctx);
    ASSERT_TRUE(through.ok());
    EXPECT_TRUE(testing::same_pixels(through.value(), tiles));
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error().text(), "operation filter.other.custom has no implementation");
}

}  // namespace
}  // namespace orvane
