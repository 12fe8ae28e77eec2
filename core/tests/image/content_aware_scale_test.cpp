/*
 * Runs content_aware_scale on small in-memory sessions, a fresh one for each case because a
 * successful call changes the document, and checks the alpha bounds, the undo step and the refusal
 * of a group.
 */
#include "image/content_aware_scale.h"

#include <gtest/gtest.h>

#include "canvas_document_fixture.h"

namespace orvane {
namespace {

using testing::canvas_document;
using testing::tiles_of;
using testing::undo_names;

TileMap textured(int32_t w, int32_t h) {
    TileMap m;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const float v = float((x * 37 + y * 11) % 17) / 16.f;
            m.write_pixel(x, y, Rgba{v, 1.f - v, 0.5f, 1.f});
        }
    return m;
}

TEST(ContentAwareScale, TargetsClampAndTheResultIsCentredInTheCanvas) {
    struct Case {
        uint32_t width, height;
        Rect bounds;
    };
    // Halves are cut towards zero when centring on the 40 px canvas: width 1 leaves (40 − 1) / 2 =
    // 19.5, so x is 19, and width 79 leaves −19.5, so x is −19, where rounding down would give
    // −20.
    const Case cases[] = {
        {30, 20, Rect{5, 0, 30, 20}},    // 10 narrower, centred
        {0, 20, Rect{19, 0, 1, 20}},     // 0 becomes 1
        {500, 20, Rect{-19, 0, 79, 20}}, // past twice the width: 2W − 1
    };
    for (const Case& c : cases) {
        EditSession session(canvas_document(40, 20, {textured(40, 20)}));
        ASSERT_TRUE(content_aware_scale(session, c.width, c.height).ok());
        EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), c.bounds) << c.width;
        EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Content-Aware Scale"}));
    }
}

TEST(ContentAwareScale, AGroupIsRefused) {
    Document doc = canvas_document(10, 10, {});
    Layer group = doc.new_group_layer("g");
    // The id is read before the move, because group is moved from two statements later.
    const LayerId id = group.id;
    doc.layers.push_back(std::move(group));
    EditSession session(std::move(doc));
    session.active_layer = id;
    EXPECT_EQ(content_aware_scale(session, 5, 5).error(), CoreError::is_group(id));
}

}  // namespace
}  // namespace orvane
