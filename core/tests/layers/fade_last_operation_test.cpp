// Edit > Fade: the last command's result blended back over its before pixels, valid only
// while that command's step is the newest in the history.
#include "layers/fade_last_operation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "model/fade_record.h"
#include "model/undo_steps_pixels.h"
#include "support/filter_session.h"

namespace orvane {
namespace {

using testing::active_tiles;
using testing::session_with_layer;

constexpr Rgba kBefore{0.2f, 0.4f, 0.6f, 1.f};

// What a pixel command does: the layer rewritten by a step, then the fade record kept.
void run_fake_filter(EditSession& s, const std::string& label, float shift = 0.5f) {
    const LayerId id = *s.active_layer;
    // The copy has to be taken before the step runs, since afterwards the layer holds only the new
    // pixels.
    const TileMap before = active_tiles(s);
    TileMap after = before;
    for (int32_t y = 0; y < int32_t(s.document.height); ++y)
        for (int32_t x = 0; x < int32_t(s.document.width); ++x) {
            const Rgba p = before.read_pixel(x, y);
            // Blue depends on x % 7, so neighbouring columns differ and a fade that read the wrong
            // column would show. At x = 3 the pixel (0.2, 0.4, 0.6) turns into about (0.7, 0.1,
            // 0.743).
            after.write_pixel(x, y, Rgba{p.r + shift, p.g * 0.25f, 1.f - p.b * float(x % 7) / 7.f, 1.f});
        }
    // The step goes first and the record second, because the record is tied to the newest step in
    // the history. A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(s.execute(std::make_unique<ReplaceLayerTiles>(id, std::move(after), label)).ok());
    remember_fade_source(s, id, before, label);
}

// Names run from oldest to newest, so back() is the latest step.
std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

TEST(Fade, HalfNormalIsBeforePlusTheDifferenceAt128Of255) {
    EditSession s = session_with_layer(40, 20, kBefore);
    run_fake_filter(s, "Desaturate");
    // Kept as a copy, because the fade overwrites the layer and both the blend and the undo check
    // below need the command's result.
    const TileMap after = active_tiles(s);
    ASSERT_TRUE(can_fade(s));
    ASSERT_TRUE(fade_last_operation(s, 0.5f, BlendMode::Normal).ok());
    // Opacity is rounded to 8 bits before blending: 0.5 × 255 = 127.5 becomes 128, so the weight
    // is about 0.50196, not 0.5. Red then goes from 0.2 towards 0.7 and lands near 0.451.
    const float q = 128.f / 255.f;
    for (int32_t x = 0; x < 40; ++x) {
        const Rgba a = after.read_pixel(x, 3), got = active_tiles(s).read_pixel(x, 3);
        // The comparison is exact, so the fade has to compute before + (after - before) × q in
        // this form; an equivalent formula could differ in the last bit.
        EXPECT_EQ(got.r, kBefore.r + (a.r - kBefore.r) * q) << x;
        EXPECT_EQ(got.g, kBefore.g + (a.g - kBefore.g) * q) << x;
        EXPECT_EQ(got.b, kBefore.b + (a.b - kBefore.b) * q) << x;
        EXPECT_EQ(got.a, 1.f);
    }
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Desaturate", "Fade Desaturate"}));
    // Fade leaves no record: a second Fade has nothing to fade.
    EXPECT_FALSE(can_fade(s));
    EXPECT_EQ(fade_last_operation(s, 0.5f, BlendMode::Normal).error(), nothing_to_fade_error());
    // Undo of the Fade gives the command's result back.
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(active_tiles(s).read_pixel(5, 5), after.read_pixel(5, 5));
}

TEST(Fade, FullOpacityKeepsTheResultAndUndoOrALaterCommitEndsTheChance) {
    {
        EditSession s = session_with_layer(8, 8, kBefore);
        run_fake_filter(s, "Gaussian Blur");
        const Rgba result = active_tiles(s).read_pixel(3, 3);
        // Full opacity leaves the result as it is but still commits a step of its own.
        ASSERT_TRUE(fade_last_operation(s, 1.f, BlendMode::Normal).ok());
        EXPECT_EQ(active_tiles(s).read_pixel(3, 3), result);
        EXPECT_EQ(undo_names(s).back(), "Fade Gaussian Blur");
    }
    {
        EditSession s = session_with_layer(8, 8, kBefore);
        run_fake_filter(s, "Invert");
        ASSERT_TRUE(s.undo().ok());
        EXPECT_FALSE(can_fade(s));
        EXPECT_EQ(fade_source_pixels(s), nullptr);
        EXPECT_EQ(fade_last_operation(s, 0.5f, BlendMode::Normal).error(), nothing_to_fade_error());
        // The refused fade must not commit anything, since a commit would cost the user the redo
        // step that the undo has just created.
        EXPECT_TRUE(s.history.redo_count() == 1);
    }
    {
        // A commit after an undo brings the list's length back; the record stays stale.
        EditSession s = session_with_layer(8, 8, kBefore);
        run_fake_filter(s, "Invert");
        ASSERT_TRUE(s.undo().ok());
        ASSERT_TRUE(s.execute(std::make_unique<ReplaceLayerTiles>(*s.active_layer, TileMap{}, "Clear")).ok());
        // The count is 1 again, just as it was right after Invert, so comparing lengths alone
        // would wrongly accept the old record.
        EXPECT_EQ(s.history.undo_count(), 1u);
        EXPECT_FALSE(can_fade(s));
    }
    {
        // At the step limit a commit keeps the length; the record still ends.
        EditSession s = session_with_layer(8, 8, kBefore);
        // With room for a single step, the Clear below pushes Invert out and the count stays at 1.
        s.history = UndoHistory(1, uint64_t(1) << 30);
        run_fake_filter(s, "Invert");
        ASSERT_TRUE(s.execute(std::make_unique<ReplaceLayerTiles>(*s.active_layer, TileMap{}, "Clear")).ok());
        EXPECT_EQ(s.history.undo_count(), 1u);
        EXPECT_FALSE(can_fade(s));
    }
}

TEST(Fade, VanishedLayerUsesTheRecordUp) {
    EditSession s = session_with_layer(8, 8, kBefore);
    run_fake_filter(s, "Invert");
    const LayerId id = *s.active_layer;
    // Points the record at a layer that is not in the document while its step is still the newest,
    // so the fade gets past the check of the history and fails on the lookup. The error uses the
    // record up but adds no undo step.
    s.tool_state<FadeRecord>()->layer = LayerId{id.value + 100};
    EXPECT_EQ(fade_last_operation(s, 0.5f, BlendMode::Normal).error(), CoreError::layer_not_found(LayerId{id.value + 100}));
    EXPECT_FALSE(can_fade(s));
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Invert"});
}

TEST(Fade, SettingsFromDialogParameters) {
    // Without parameters the settings are full opacity and Normal; a given opacity is a
    // percentage, so 50 reads as 0.5.
    EXPECT_EQ(read_fade_settings({}).opacity, 1.f);
    EXPECT_EQ(read_fade_settings({}).mode, BlendMode::Normal);
    EXPECT_EQ(read_fade_settings({{"opacity", 50.f}}).opacity, 0.5f);
}

TEST(Fade, SamePixelsAtOneThreadAndAll) {
    auto faded = [] {
        // 600 × 300 pixels spread over 3 × 2 tiles, which gives the pool several pieces of work to
        // share.
        EditSession s = session_with_layer(600, 300, kBefore);
        run_fake_filter(s, "Invert", 0.3f);
        EXPECT_TRUE(fade_last_operation(s, 0.37f, BlendMode::Multiply).ok());
        return active_tiles(s);
    };
    TileMap one;
    {
        // The pool is limited only inside this block; the second run, after it, uses the normal
        // pool.
        const ScopedPoolSize single(1);
        one = faded();
    }
    const TileMap all = faded();
    ASSERT_EQ(one.sorted_coords(), all.sorted_coords());
    for (const TileCoord& c : one.sorted_coords())
        EXPECT_EQ(0, std::memcmp(one.tile(c.tx, c.ty), all.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)));
}

}  // namespace
}  // namespace orvane
