// The order of apply_op's decisions: the registry check, then the entry's kernel (the
// gallery stack's on the map as given, any other on the resolved parameters) or its
// refusal when the entry is a description only.
#include "ops/apply_op.h"

#include <gtest/gtest.h>

#include <optional>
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

// "filter.gallery" as start-up leaves it, described with the stack's kernel; the stack's
// reader emptied again when the test ends.
struct ScopedChain {
    ScopedChain() {
        if (!find_op("filter.gallery"))
            stack.emplace(fixed_op_entry(described_op("filter.gallery", "Filter Gallery\xE2\x80\xA6"), NoKernel{}));
        attach_gallery_stack_kernel();
    }
    ~ScopedChain() { set_gallery_stack_reader({}); }
    std::optional<ScopedOpEntry> stack;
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
    ParamMap read;
    set_gallery_stack_reader([&read](const ParamMap& params) {
        read = params;
        return GalleryStack{{"test.gallery.a", true, {}}, {"test.gallery.b", false, {}}, {"test.gallery.c", true, {}}};
    });
    const TileMap tiles = map_of({{0, 0, Rgba{0.f, 0.f, 0.f, 1.f}}});
    // The stack's keys are none of its description's: the reader gets the map as given.
    const ParamMap given{{"n", 3.f}, {"e0", 7.f}, {"on1", 0.f}};
    ApplyOpResult result = apply_op("filter.gallery", tiles, nullptr, given, OpContext{});
    ASSERT_TRUE(result.ok()) << result.error().fmt();
    EXPECT_EQ(read, given);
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
    // An id the table lacks runs nothing, and no kernel can be attached to it.
    int asked = 0;
    const TileMapKernel counting = [&](const TileMap& t, const MaskTiles*, const ParamMap&,
                                       const OpContext&) -> ApplyOpResult {
        ++asked;
        return t;
    };
    const Status attached = set_op_kernel("filter.extra.not_described", counting);
    ASSERT_FALSE(attached.ok());
    EXPECT_EQ(attached.error(), CoreError::message("unknown operation filter.extra.not_described"));
    attach_op_kernels({{"filter.extra.not_described", counting}});
    EXPECT_EQ(find_op("filter.extra.not_described"), nullptr);
    ApplyOpResult result = apply_op("filter.extra.not_described", TileMap{}, nullptr, {}, OpContext{});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), CoreError::message("unknown operation filter.extra.not_described"));
    EXPECT_EQ(asked, 0);
}

TEST(ApplyOpDispatch, TheChainIsAskedInItsOrderWithTheResolvedParameters) {
    const ScopedChain chain;
    const ScopedOpEntry described(
        fixed_op_entry(described_op("test.chained", "Chained", {{"radius", 0.f, 10.f, 2.f}}), NoKernel{}));
    // A description only is refused.
    ApplyOpResult none = apply_op("test.chained", TileMap{}, nullptr, {}, OpContext{});
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error(), CoreError::message("operation test.chained has no implementation"));

    // The kernel attached later runs with the clamped parameters and no extra key, and
    // its error passes unchanged.
    int asked = 0;
    ParamMap seen;
    attach_op_kernels({{"test.chained", [&](const TileMap&, const MaskTiles*, const ParamMap& resolved,
                                            const OpContext&) -> ApplyOpResult {
                            ++asked;
                            seen = resolved;
                            return CoreError::message("more failed");
                        }}});
    ApplyOpResult answered = apply_op("test.chained", TileMap{}, nullptr, {{"radius", 99.f}, {"stray", 1.f}},
                                      OpContext{});
    ASSERT_FALSE(answered.ok());
    EXPECT_EQ(answered.error(), CoreError::message("more failed"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(seen, (ParamMap{{"radius", 10.f}}));
}

TEST(ApplyOpDispatch, AnOwnKernelIsRunBeforeTheChain) {
    const ScopedChain chain;
    // Attaching a kernel replaces the entry's kernel in place: only the latest runs, and
    // the entry keeps its place in the table.
    std::vector<std::string> log;
    const ScopedOpEntry first(fixed_op_entry(described_op("test.first", "First"), NoKernel{}));
    const ScopedOpEntry own(fixed_op_entry(described_op("test.own", "Own"), logging_kernel(log, "old", 0.f)));
    const ScopedOpEntry last(fixed_op_entry(described_op("test.last", "Last"), NoKernel{}));
    ASSERT_TRUE(set_op_kernel("test.own", logging_kernel(log, "own", 0.f)).ok());
    ASSERT_TRUE(apply_op("test.own", TileMap{}, nullptr, {}, OpContext{}).ok());
    EXPECT_EQ(log, (std::vector<std::string>{"own"}));
    const std::vector<OpEntry>& table = op_table();
    ASSERT_GE(table.size(), 3u);
    EXPECT_EQ(table[table.size() - 3].id, "test.first");
    EXPECT_EQ(table[table.size() - 2].id, "test.own");
    EXPECT_EQ(table[table.size() - 1].id, "test.last");
}

}  // namespace
}  // namespace orvane
