// The live preview's step cache: what it runs again and what it keeps.
#include <gtest/gtest.h>

#include "gallery/gallery_preview.h"
#include "gallery/gallery_test_setup.h"
#include "layers/apply_op_to_layer_copy.h"
#include "ops/apply_op.h"
#include "support/filter_session.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// A session whose active layer holds the 40 × 32 test picture in place of the plain fill. The
// engine is set up first, and the layer lookup is dereferenced unchecked, so the session must have
// an active layer.
EditSession preview_session() {
    testing::ensure_gallery_engine();
    EditSession session = testing::session_with_layer(40, 32, {0.2f, 0.5f, 0.7f, 1.f});
    *session.document.find_layer_mut(*session.active_layer)->tiles() = testing::gallery_test_picture(40, 32);
    return session;
}

// Two texturizers (41) and a grain (37). Only effect 1 depends on the argument, so a test can
// change the middle of the stack and leave effect 0 as it was.
ParamMap three(float middle_relief) {
    return {{"n", 3.f},         {"e0", 41.f},      {"0.relief", 8.f},     {"e1", 41.f},
            {"1.relief", middle_relief}, {"1.light", 2.f}, {"e2", 37.f}, {"2.grain", 8.f}};
}

// effects_run describes the latest update only, while steps is what the cache holds afterwards.
TEST(GalleryPreview, RunsOnlyFromTheFirstChangedEffect) {
    EditSession session = preview_session();
    ASSERT_FALSE(update_gallery_preview(session, three(10.f)).ok());  // no preview yet
    ASSERT_TRUE(begin_gallery_preview(session).ok());
    Result<TileMap> first = update_gallery_preview(session, three(10.f));
    ASSERT_TRUE(first.ok()) << first.error().text();
    EXPECT_EQ(gallery_preview(session)->effects_run.size(), 3u);

    Result<TileMap> again = update_gallery_preview(session, three(10.f));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(gallery_preview(session)->effects_run.size(), 0u);
    EXPECT_TRUE(testing::same_tile(*again, *first, 0, 0));  // the last step's tiles themselves

    // Relief 10 becomes 20 in effect 1. Effect 0 keeps its step, and effect 2 must run again
    // because its input changed, though its own parameters did not.
    Result<TileMap> changed = update_gallery_preview(session, three(20.f));
    ASSERT_TRUE(changed.ok());
    EXPECT_EQ(gallery_preview(session)->effects_run.size(), 2u);

    // The preview equals the committed stack.
    const TileMap& layer = testing::active_tiles(session);
    // The commit starts from the layer's own tiles, so the match also needs the preview to have
    // left the layer alone.
    Result<TileMap> commit = apply_op_to_layer_copy(session, "filter.gallery", layer, three(20.f));
    ASSERT_TRUE(commit.ok());
    EXPECT_TRUE(testing::same_pixels(*changed, *commit));

    ParamMap shorter = three(20.f);
    // The entries of effect 2 stay in the map but lie beyond the count. The two remaining steps
    // are still valid, so nothing runs and the cache is cut to them.
    shorter["n"] = 2.f;
    ASSERT_TRUE(update_gallery_preview(session, shorter).ok());
    EXPECT_EQ(gallery_preview(session)->effects_run.size(), 0u);
    EXPECT_EQ(gallery_preview(session)->steps.size(), 2u);
}

TEST(GalleryPreview, AllOffGivesThePixelsFromBefore) {
    EditSession session = preview_session();
    ASSERT_TRUE(begin_gallery_preview(session).ok());
    ASSERT_TRUE(update_gallery_preview(session, three(10.f)).ok());
    ParamMap off = three(10.f);
    // With nothing enabled the result is the layer's own pixels, not the last cached step, and the
    // three steps from the update before are dropped.
    off["on0"] = off["on1"] = off["on2"] = 0.f;
    Result<TileMap> out = update_gallery_preview(session, off);
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(testing::same_pixels(*out, testing::active_tiles(session)));
    EXPECT_TRUE(gallery_preview(session)->steps.empty());
}

// A failed update must not replace part of the cache: all three old steps stay, with the
// texturizer still at place 1, and going back to the old parameters runs nothing.
TEST(GalleryPreview, FailingEffectKeepsTheCache) {
    EditSession session = preview_session();
    ASSERT_TRUE(begin_gallery_preview(session).ok());
    ASSERT_TRUE(update_gallery_preview(session, three(10.f)).ok());
    ParamMap failing = three(10.f);
    failing["e1"] = 24.f;  // Chrome, its routine answering none
    const testing::ScopedChromeWithoutRoutine without;
    EXPECT_FALSE(update_gallery_preview(session, failing).ok());
    ASSERT_EQ(gallery_preview(session)->steps.size(), 3u);
    EXPECT_EQ(gallery_preview(session)->steps[1].op_id, "filter.texture.texturizer");
    ASSERT_TRUE(update_gallery_preview(session, three(10.f)).ok());
    EXPECT_EQ(gallery_preview(session)->effects_run.size(), 0u);
}

TEST(GalleryPreview, CacheOverTheHistoryBudgetKeepsAFittingBeginning) {
    EditSession session = preview_session();
    // The cache is measured against the byte budget of the undo history, here set to the size of
    // two colour tiles.
    session.history = UndoHistory(50, 2 * kColorTileFloats * sizeof(float));  // two tiles
    ASSERT_TRUE(begin_gallery_preview(session).ok());
    Result<TileMap> out = update_gallery_preview(session, three(10.f));
    // The budget limits only what is kept: the third effect still runs and is in the result, but
    // its step is not stored.
    ASSERT_TRUE(out.ok());
    // Each effect holds one tile of its own: two fit.
    EXPECT_EQ(gallery_preview(session)->steps.size(), 2u);
    Result<TileMap> again = update_gallery_preview(session, three(10.f));
    ASSERT_TRUE(again.ok());
    // Only effect 2 runs, from the kept step of effect 1. With room for all three steps the same
    // repeat would run none.
    EXPECT_EQ(gallery_preview(session)->effects_run.size(), 1u);
    EXPECT_TRUE(testing::same_pixels(*again, *out));
}

}  // namespace
}  // namespace orvane
