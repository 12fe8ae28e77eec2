// The Layers panel's one-property edits: one step under the caller's label, on the
// active layer (a mask layer's own record when it is active), "no active layer" else.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/layer_property_edits.h"
#include "model/document.h"

namespace orvane {
namespace {

// The edits under test act on the session's active layer, and tests read *s.active_layer straight
// away, so a new session has to come with one set. Background is pushed first and is therefore
// layers.front(), the bottom of the stack.
EditSession session_with_two_layers() {
    Document d;
    d.width = d.height = 8;
    d.layers.push_back(d.new_raster_layer("Background"));
    d.layers.push_back(d.new_raster_layer("Top"));
    return EditSession(std::move(d));
}

TEST(LayerPropertyEdits, EachSetsItsPropertyAsOneLabelledStep) {
    struct Case {
        const char* what;
        std::function<Status(EditSession&)> edit;
        std::function<bool(const LayerProps&)> holds;
    };
    // Two rows are not plain setters. rename_layer_undoable takes a number and builds the name, so
    // 3 gives "Shape 3". toggle_layer_flag_undoable takes the flag's present value and stores the
    // opposite, so passing true leaves lock_pixels false.
    const Case cases[] = {
        {"opacity", [](EditSession& s) { return set_layer_opacity_undoable(s, "Layer Properties", 0.4f); },
         [](const LayerProps& p) { return p.opacity == 0.4f; }},
        {"blend", [](EditSession& s) { return set_layer_blend_mode_undoable(s, "Layer Properties", BlendMode::Screen); },
         [](const LayerProps& p) { return p.blend_mode == BlendMode::Screen; }},
        {"fill", [](EditSession& s) { return set_layer_fill_undoable(s, "Layer Properties", 0.25f); },
         [](const LayerProps& p) { return p.fill == 0.25f; }},
        {"name", [](EditSession& s) { return set_layer_name_undoable(s, "Rename Layer", "X"); },
         [](const LayerProps& p) { return p.name == "X"; }},
        {"shape", [](EditSession& s) { return rename_layer_undoable(s, "Rename Layer", 3); },
         [](const LayerProps& p) { return p.name == "Shape 3"; }},
        {"visible", [](EditSession& s) { return set_layer_visibility_undoable(s, "Layer Visibility", false); },
         [](const LayerProps& p) { return !p.visible; }},
        {"color", [](EditSession& s) { return set_layer_color_undoable(s, "Layer Properties", 11); },
         [](const LayerProps& p) { return p.color == 11; }},
        {"lock", [](EditSession& s) { return toggle_layer_flag_undoable(s, "Layer Properties", &LayerProps::lock_pixels, true); },
         [](const LayerProps& p) { return !p.lock_pixels; }},
    };
    for (const Case& c : cases) {
        // A fresh session for each row means that the undo count of 1 belongs to this edit alone.
        EditSession s = session_with_two_layers();
        const LayerId top = *s.active_layer;
        // This has to be a copy: a reference would follow the edit and leave nothing old to
        // compare with after the undo.
        const LayerProps before = s.document.find_layer(top)->props;
        ASSERT_TRUE(c.edit(s).ok()) << c.what;
        EXPECT_TRUE(c.holds(s.document.find_layer(top)->props)) << c.what;
        EXPECT_EQ(s.history.undo_count(), 1u) << c.what;
        ASSERT_TRUE(s.undo().ok());
        // The whole record is compared, so a change to some other property that undo fails to take
        // back is caught too.
        EXPECT_EQ(s.document.find_layer(top)->props, before) << c.what;
    }
}

// A new layer's opacity is already 1. The setter does not drop an unchanged value, so a caller
// that wants no step for it has to compare first.
TEST(LayerPropertyEdits, SameValueStillRecordsAStep) {
    EditSession s = session_with_two_layers();
    ASSERT_TRUE(set_layer_opacity_undoable(s, "Layer Properties", 1.f).ok());
    EXPECT_EQ(s.history.undo_count(), 1u);
}

TEST(LayerPropertyEdits, WithoutActiveLayerNothingIsRecorded) {
    EditSession s = session_with_two_layers();
    // An id that matches no layer and, further down, an empty optional both count as having no
    // active layer.
    s.active_layer = LayerId{999};
    const Status done = set_layer_name_undoable(s, "Rename Layer", "X");
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().text(), "no active layer");
    s.active_layer.reset();
    EXPECT_FALSE(set_layer_visibility_undoable(s, "Layer Visibility", false).ok());
    EXPECT_EQ(s.history.undo_count(), 0u);
}

TEST(LayerPropertyEdits, EditingAnotherLayerRestoresTheActiveOne) {
    EditSession s = session_with_two_layers();
    const LayerId top = *s.active_layer;
    const LayerId bottom = s.document.layers.front().id;
    // The visibility edit takes no layer argument, so the bottom layer is made active while the
    // callback runs and the earlier one is put back afterwards.
    ASSERT_TRUE(edit_layer_as_active(s, bottom, [](EditSession& e) {
                    return set_layer_visibility_undoable(e, "Layer Visibility", false);
                }).ok());
    EXPECT_FALSE(s.document.find_layer(bottom)->props.visible);
    EXPECT_EQ(s.active_layer, top);
}

}  // namespace
}  // namespace orvane
