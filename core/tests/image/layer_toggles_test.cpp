/*
 * Checks that toggling the active layer's visibility or lock flips that one property, records a
 * step each time and does nothing without a valid active layer. The tests compare whole property
 * sets, so a toggle that disturbed a neighbouring property would be caught.
 */
#include "image/layer_toggles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/filter_session.h"

namespace orvane {
namespace {

using testing::session_with_layer;

// Needs an active layer that exists. The reference follows the live layer, so a test that wants
// the earlier state has to copy it first.
const LayerProps& active_props(const EditSession& s) { return s.document.find_layer(*s.active_layer)->props; }

std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> out;
    for (const auto& entry : s.history.undo_list()) out.push_back(entry.step->name());
    return out;
}

TEST(LayerToggles, HideTwiceShowsAgainUnderOneLabel) {
    EditSession session = session_with_layer(2, 2, Rgba{1.f, 0.f, 0.f, 1.f});
    const LayerProps before = active_props(session);
    ASSERT_TRUE(toggle_active_layer_visibility(session).ok());
    EXPECT_FALSE(active_props(session).visible);
    ASSERT_TRUE(toggle_active_layer_visibility(session).ok());
    EXPECT_EQ(active_props(session), before);
    // The label stays the same in both directions: showing the layer again is also recorded as
    // Hide Layer.
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Hide Layer", "Hide Layer"}));
    // Takes back the second toggle, so the layer is hidden again as the first one left it.
    ASSERT_TRUE(session.undo().ok());
    EXPECT_FALSE(active_props(session).visible);
}

TEST(LayerToggles, LockFlipsTheWholeLayerLockAlone) {
    EditSession session = session_with_layer(2, 2, Rgba{1.f, 0.f, 0.f, 1.f});
    LayerProps& props = session.document.layers.back().props;
    // Two other locks are on beforehand, so that the comparison shows they survive both toggles.
    props.lock_transparency = true;
    props.lock_position = true;
    LayerProps expected = props;
    expected.locked = true;
    ASSERT_TRUE(toggle_active_layer_lock(session).ok());
    EXPECT_EQ(active_props(session), expected);
    ASSERT_TRUE(toggle_active_layer_lock(session).ok());
    expected.locked = false;
    EXPECT_EQ(active_props(session), expected);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Lock Layer", "Lock Layer"}));
}

TEST(LayerToggles, WithoutAnActiveLayerNothingIsRecorded) {
    EditSession session = session_with_layer(2, 2, Rgba{1.f, 0.f, 0.f, 1.f});
    session.active_layer.reset();
    EXPECT_EQ(toggle_active_layer_visibility(session).error().text(), "no active layer");
    // An id without a layer gives the same error as no id.
    session.active_layer = LayerId{4242};
    EXPECT_EQ(toggle_active_layer_lock(session).error().text(), "no active layer");
    EXPECT_TRUE(session.history.undo_list().empty());
}

}  // namespace
}  // namespace orvane
