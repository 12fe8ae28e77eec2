// "filter.gallery" stacks: how the parameter map reads as effects and how the stack runs.
#include <gtest/gtest.h>

#include "gallery/gallery_stack_reader.h"
#include "gallery/gallery_test_setup.h"
#include "ops/apply_op.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// The rectangle has the 48 × 40 size of the pictures in the run tests below.
const OpContext kContext{{0, 0, 48, 40}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};

// The ids in stack order, so one comparison checks both which effects were read and their
// sequence.
std::vector<std::string> ids_of(const GalleryStack& stack) {
    std::vector<std::string> ids;
    for (const GalleryEffect& e : stack) ids.push_back(e.op_id);
    return ids;
}

// `n` and the number of entries are set apart from each other, so a test can tell a limit on the
// count from a mere lack of entries.
ParamMap effects(float n, size_t count) {
    ParamMap m{{"n", n}};
    for (size_t i = 0; i < count; ++i) m["e" + std::to_string(i)] = 41.f;
    return m;
}

// 3.9 reads as 3 and −2 as 0. A count of 100 stops at 64 although 100 entries are there, and
// without "n" the stack is empty although three are.
TEST(GalleryStackReader, CountIsTruncatedCappedAndNeverNegative) {
    EXPECT_EQ(read_gallery_stack(effects(3.9f, 100)).size(), 3u);
    EXPECT_EQ(read_gallery_stack(effects(100.f, 100)).size(), 64u);
    EXPECT_EQ(read_gallery_stack(effects(-2.f, 100)).size(), 0u);
    ParamMap no_count = effects(1.f, 3);
    no_count.erase("n");
    EXPECT_TRUE(read_gallery_stack(no_count).empty());
}

// 41.99 is still 41, the last index, while 42 names no effect. A negative index is raised to 0 and
// gives the same effect as 0 itself.
TEST(GalleryStackReader, FilterIndicesDropTheirFraction) {
    EXPECT_EQ(ids_of(read_gallery_stack({{"n", 1.f}, {"e0", 41.99f}})), std::vector<std::string>{"filter.texture.texturizer"});
    EXPECT_TRUE(read_gallery_stack({{"n", 1.f}, {"e0", 42.f}}).empty());
    EXPECT_EQ(ids_of(read_gallery_stack({{"n", 1.f}, {"e0", -3.f}})), std::vector<std::string>{"filter.artistic.cutout"});
    // "n" counts places, not effects: e1 is absent, yet e2 is still read as the third place, and
    // the stack ends up with two effects.
    EXPECT_EQ(ids_of(read_gallery_stack({{"n", 3.f}, {"e0", 37.f}, {"e2", 0.f}})),
              (std::vector<std::string>{"filter.texture.grain", "filter.artistic.cutout"}));
    EXPECT_EQ(gallery_stack_ids().size(), 42u);
}

// Reading a single effect needs no "n" in the map; only the entry of the asked index decides
// whether there is one.
TEST(GalleryStackReader, OneEffectByIndex) {
    struct Case {
        float e0;
        const char* id;  // null: no effect
    };
    const Case cases[] = {{41.9f, "filter.texture.texturizer"}, {42.f, nullptr}, {-3.f, "filter.artistic.cutout"},
                          {0.f, "filter.artistic.cutout"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e0);
        const std::optional<GalleryEffect> effect = read_gallery_effect({{"e0", c.e0}}, 0);
        // Must be an ASSERT: the id check below dereferences the optional.
        ASSERT_EQ(effect.has_value(), c.id != nullptr);
        if (c.id) {
            EXPECT_EQ(effect->op_id, c.id);
        }
    }
    EXPECT_FALSE(read_gallery_effect({{"e1", 3.f}}, 0).has_value());
    // Effect 1 takes "1.amount", never effect 10's "10.amount".
    const std::optional<GalleryEffect> one = read_gallery_effect({{"e1", 3.f}, {"10.amount", 9.f}, {"1.amount", 2.f}}, 1);
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->params, (ParamMap{{"amount", 2.f}}));
    // An index above 41 is skipped; later effects still count.
    EXPECT_EQ(ids_of(collect_gallery_entries({{"e0", 0.f}, {"e1", 50.f}, {"e2", 41.f}}, 0, 3)),
              (std::vector<std::string>{"filter.artistic.cutout", "filter.texture.texturizer"}));
    EXPECT_TRUE(collect_gallery_entries({{"e0", 0.f}}, 2, 1).empty());
}

// Places 0, 1, 2 and 10 are filled, so the stack has four effects, in number order: 10 comes after
// 2, unlike in text order. A switch counts as on from 0.5, and 0.49 is off. A switched-off effect
// keeps its place and its parameters, and the bare key "2." gives a parameter with an empty name.
TEST(GalleryStackReader, SwitchesAndParametersByPrefix) {
    const ParamMap m{{"n", 12.f}, {"e1", 41.f}, {"on1", 0.49f}, {"e2", 41.f}, {"2.", 7.f},
                     {"e10", 37.f}, {"10.size", 3.f}, {"1.size", 5.f}, {"e0", 41.f}, {"on0", 0.5f}};
    const GalleryStack stack = read_gallery_stack(m);
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_TRUE(stack[0].enabled);
    EXPECT_FALSE(stack[1].enabled);
    EXPECT_EQ(stack[1].params, (ParamMap{{"size", 5.f}}));
    EXPECT_TRUE(stack[2].enabled);  // no switch: on
    EXPECT_EQ(stack[2].params, (ParamMap{{"", 7.f}}));
    EXPECT_EQ(stack[3].params, (ParamMap{{"size", 3.f}}));
}

// Each single run takes the output of the one before and its parameters without the number prefix.
// Grain appears twice with different values, so mixing up the parameters of effects 1 and 2 would
// show.
TEST(GalleryStackRun, EqualsItsEffectsRunOneByOne) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(48, 40);
    const ParamMap stack{{"n", 3.f},      {"e0", 41.f}, {"0.relief", 12.f}, {"e1", 37.f},
                         {"1.grain", 7.f}, {"e2", 37.f}, {"2.grain", 8.f},   {"2.intensity", 70.f}};
    ApplyOpResult whole = apply_op("filter.gallery", tiles, nullptr, stack, kContext);
    ASSERT_TRUE(whole.ok()) << whole.error().text();
    ApplyOpResult a = apply_op("filter.texture.texturizer", tiles, nullptr, {{"relief", 12.f}}, kContext);
    ASSERT_TRUE(a.ok());
    ApplyOpResult b = apply_op("filter.texture.grain", *a, nullptr, {{"grain", 7.f}}, kContext);
    ASSERT_TRUE(b.ok());
    ApplyOpResult c = apply_op("filter.texture.grain", *b, nullptr, {{"grain", 8.f}, {"intensity", 70.f}}, kContext);
    ASSERT_TRUE(c.ok());
    EXPECT_TRUE(testing::same_pixels(*whole, *c));
    // Guards against an empty success: if no effect changed a pixel, the comparison above would
    // hold as well.
    EXPECT_FALSE(testing::same_pixels(*whole, tiles));
}

TEST(GalleryStackRun, DisabledEffectsLeaveTheInput) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(48, 40);
    ApplyOpResult out = apply_op("filter.gallery", tiles, nullptr, {{"n", 1.f}, {"e0", 41.f}, {"on0", 0.f}}, kContext);
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(testing::same_pixels(*out, tiles));
    // An effect without a routine stops the stack with its error.
    const testing::ScopedChromeWithoutRoutine without;
    // Effect 0 is able to run, but the caller gets an error and not its half-finished picture. The
    // message names the effect that failed, not "filter.gallery".
    ApplyOpResult failed = apply_op("filter.gallery", tiles, nullptr, {{"n", 2.f}, {"e0", 41.f}, {"e1", 24.f}}, kContext);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().text(), "operation filter.sketch.chrome has no implementation");
}

}  // namespace
}  // namespace orvane
