// The order of apply_op's decisions: the gallery stack, the registry check, the own
// kernels, then the chain of further engines.
#include "ops/apply_op.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ops/gallery_stack.h"
#include "ops/op_table.h"
#include "support/scoped_op_entry.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::described_op;
using testing::map_of;
using testing::ScopedOpEntry;

// Every slot of the chain emptied again when the test ends.
struct ScopedChain {
    ~ScopedChain() {
        for (OpEngineSlot s : {OpEngineSlot::FiltersExtra, OpEngineSlot::FiltersMore, OpEngineSlot::Gallery,
                               OpEngineSlot::ColorLookup})
            set_op_engine(s, {});
        set_gallery_stack_reader({});
    }
};

// A kernel that adds `step` to red and notes its name in `log`.
TileMapKernel logging_kernel(std::vector<std::string>& log, std::string name, float step) {
    return [&log, name, step](const TileMap& tiles, const MaskTiles*, const ParamMap&, const OpContext&)
               -> ApplyOpResult {
        log.push_back(name);
        TileMap out = tiles;
        Rgba p = out.read_pixel(0, 0);
        p.r += step;
        out.write_pixel(0, 0, p);
        return out;
    };
}

TEST(ApplyOpDispatch, GalleryStackRunsItsEnabledEffectsInOrderOnThePreviousResult) {
    const ScopedChain chain;
    std::vector<std::string> log;
    const ScopedOpEntry a(fixed_op_entry(described_op("test.gallery.a", "A"), logging_kernel(log, "a", 0.1f)));
    const ScopedOpEntry b(fixed_op_entry(described_op("test.gallery.b", "B"), logging_kernel(log, "b", 0.2f)));
    const ScopedOpEntry c(fixed_op_entry(described_op("test.gallery.c", "C"), logging_kernel(log, "c", 0.4f)));
    set_gallery_stack_reader([](const ParamMap&) {
        return GalleryStack{{"test.gallery.a", true, {}}, {"test.gallery.b", false, {}}, {"test.gallery.c", true, {}}};
    });
    const TileMap tiles = map_of({{0, 0, Rgba{0.f, 0.f, 0.f, 1.f}}});
    ApplyOpResult result = apply_op("filter.gallery", tiles, nullptr, {}, OpContext{});
    ASSERT_TRUE(result.ok()) << result.error().fmt();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    EXPECT_FLOAT_EQ(result->read_pixel(0, 0).r, 0.5f);
    EXPECT_EQ(tiles.read_pixel(0, 0).r, 0.f);  // the input is never written
}

TEST(ApplyOpDispatch, AFailingGalleryEffectEndsTheStackWithItsError) {
    const ScopedChain chain;
    std::vector<std::string> log;
    const ScopedOpEntry a(fixed_op_entry(described_op("test.gallery.a", "A"), logging_kernel(log, "a", 0.1f)));
    const ScopedOpEntry c(fixed_op_entry(described_op("test.gallery.c", "C"), logging_kernel(log, "c", 0.4f)));
    set_gallery_stack_reader([](const ParamMap&) {
        return GalleryStack{{"test.gallery.a", true, {}}, {"test.gallery.none", true, {}}, {"test.gallery.c", true, {}}};
    });
    ApplyOpResult result = apply_op("filter.gallery", map_of({{0, 0, Rgba{0, 0, 0, 1}}}), nullptr, {}, OpContext{});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), CoreError::message("unknown operation test.gallery.none"));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));

    // Without a reader (or enabled effects) the stack gives the input back, tiles shared.
    set_gallery_stack_reader({});
    const TileMap tiles = map_of({{0, 0, Rgba{0.3f, 0, 0, 1}}});
    ApplyOpResult same = apply_op("filter.gallery", tiles, nullptr, {}, OpContext{});
    ASSERT_TRUE(same.ok());
    EXPECT_TRUE(same->shares_all_tiles_with(tiles));
}

TEST(ApplyOpDispatch, TheRegistryIsAskedBeforeAnyEngine) {
    const ScopedChain chain;
    int asked = 0;
    set_op_engine(OpEngineSlot::FiltersExtra, [&](std::string_view, const TileMap& t, const MaskTiles*,
                                                  const ParamMap&, const OpContext&) -> EngineAnswer {
        ++asked;
        return EngineAnswer(t);
    });
    ApplyOpResult result = apply_op("filter.extra.not_described", TileMap{}, nullptr, {}, OpContext{});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), CoreError::message("unknown operation filter.extra.not_described"));
    EXPECT_EQ(asked, 0);
}

TEST(ApplyOpDispatch, TheChainIsAskedInItsOrderWithTheResolvedParameters) {
    const ScopedChain chain;
    const ScopedOpEntry described(
        fixed_op_entry(described_op("test.chained", "Chained", {{"radius", 0.f, 10.f, 2.f}}), NoKernel{}));
    std::vector<std::string> asked;
    ParamMap seen;
    const auto not_mine = [&](const char* name) {
        return [&asked, name](std::string_view, const TileMap&, const MaskTiles*, const ParamMap&,
                              const OpContext&) -> EngineAnswer {
            asked.push_back(name);
            return NotMine{};
        };
    };
    set_op_engine(OpEngineSlot::ColorLookup, not_mine("lookup"));
    set_op_engine(OpEngineSlot::FiltersExtra, not_mine("extra"));
    set_op_engine(OpEngineSlot::FiltersMore, not_mine("more"));
    set_op_engine(OpEngineSlot::Gallery, not_mine("gallery"));

    ApplyOpResult none = apply_op("test.chained", TileMap{}, nullptr, {}, OpContext{});
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error(), CoreError::message("operation test.chained has no implementation"));
    EXPECT_EQ(asked, (std::vector<std::string>{"extra", "more", "gallery", "lookup"}));

    // The first engine that answers decides, with the clamped parameters and no extra key.
    asked.clear();
    set_op_engine(OpEngineSlot::FiltersMore, [&](std::string_view, const TileMap&, const MaskTiles*,
                                                 const ParamMap& resolved, const OpContext&) -> EngineAnswer {
        asked.push_back("more");
        seen = resolved;
        return EngineAnswer(CoreError::message("more failed"));
    });
    ApplyOpResult answered = apply_op("test.chained", TileMap{}, nullptr, {{"radius", 99.f}, {"stray", 1.f}},
                                      OpContext{});
    ASSERT_FALSE(answered.ok());
    EXPECT_EQ(answered.error(), CoreError::message("more failed"));
    EXPECT_EQ(asked, (std::vector<std::string>{"extra", "more"}));
    EXPECT_EQ(seen, (ParamMap{{"radius", 10.f}}));
}

TEST(ApplyOpDispatch, AnOwnKernelIsRunBeforeTheChain) {
    const ScopedChain chain;
    int chain_asked = 0;
    set_op_engine(OpEngineSlot::FiltersExtra, [&](std::string_view, const TileMap& t, const MaskTiles*,
                                                  const ParamMap&, const OpContext&) -> EngineAnswer {
        ++chain_asked;
        return EngineAnswer(t);
    });
    std::vector<std::string> log;
    const ScopedOpEntry own(fixed_op_entry(described_op("test.own", "Own"), logging_kernel(log, "own", 0.f)));
    ASSERT_TRUE(apply_op("test.own", TileMap{}, nullptr, {}, OpContext{}).ok());
    EXPECT_EQ(log, (std::vector<std::string>{"own"}));
    EXPECT_EQ(chain_asked, 0);
}

}  // namespace
}  // namespace orvane
