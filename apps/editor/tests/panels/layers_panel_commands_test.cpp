// The Layers tab's command ids through the frame's dispatcher: the fill of every target
// layer as one step that one undo restores, opacity, blend mode and colour label on a
// named layer, and ids that name nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "ops/layer_style/style_effect_list.h"
#include "support/core_document_app.h"
#include "support/frames.h"

namespace orvane {
namespace {

// A running app with its document, plus the layer ids in stacking order. Tests hold ids rather
// than layer pointers, and look each layer up again after a command has run.
struct Three {
    test::CoreDocumentApp made;
    std::vector<LayerId> ids;  // bottom first
};

// Adds A and B above what the new document already holds. The tests rely on it opening with one
// layer, so that ids[0] is that layer, ids[1] is A and ids[2] is B. The layers are pushed straight
// into the document, so no undo step is recorded and counts start at 0.
Three three_layers() {
    Three t{test::core_document_app(16, 16), {}};
    Document& d = t.made.session->document;
    for (const char* name : {"A", "B"}) d.layers.push_back(d.new_raster_layer(name));
    for (const Layer& l : d.layers) t.ids.push_back(l.id);
    return t;
}

// The last entry of the undo list is the latest step. The count is checked first because back() on
// an empty list is undefined.
std::string newest(const EditSession& s) {
    return s.history.undo_count() ? s.history.undo_list().back().step->name() : "<none>";
}

TEST(LayersPanelCommands, FillOnThreeTargetsIsOneStepThatOneUndoRestores) {
    Three t = three_layers();
    EditSession& s = *t.made.session;
    s.active_layer = t.ids[2];
    s.selected_layers = t.ids;
    // The id ends in a percentage: 30 becomes a fill of 0.3.
    test::play_frames(*t.made.app, {{"then-action", "layers.targets.fill.30"}});
    for (LayerId id : t.ids) EXPECT_FLOAT_EQ(s.document.find_layer(id)->props.fill, 0.3f);
    // A count of 1 rather than 3 shows that the layers share one step. It is asserted because the
    // undo below needs that step.
    ASSERT_EQ(s.history.undo_count(), 1u);
    EXPECT_EQ(newest(s), "Layer Properties");
    ASSERT_TRUE(s.undo().ok());
    for (LayerId id : t.ids) EXPECT_FLOAT_EQ(s.document.find_layer(id)->props.fill, 1.f);
}

TEST(LayersPanelCommands, LockAllOnThreeTargetsIsOneStepThatOneUndoRestores) {
    Three t = three_layers();
    EditSession& s = *t.made.session;
    s.active_layer = t.ids[2];
    s.selected_layers = t.ids;
    // The toggle showed "off": every target becomes locked, whatever it was.
    s.document.find_layer_mut(t.ids[0])->props.locked = true;
    // The first number picks the flag, the second is the state the toggle showed before the click:
    // 3.0 means "locked, shown off", so the result is on.
    test::play_frames(*t.made.app, {{"then-action", "layers.targets.lock.3.0"}});
    for (LayerId id : t.ids) EXPECT_TRUE(s.document.find_layer(id)->props.locked);
    ASSERT_EQ(s.history.undo_count(), 1u);
    EXPECT_EQ(newest(s), "Layer Properties");
    ASSERT_TRUE(s.undo().ok());
    // Undo brings back each layer's own earlier value. The bottom layer was locked beforehand and
    // must stay so, which a blanket unlock would fail.
    EXPECT_TRUE(s.document.find_layer(t.ids[0])->props.locked);
    EXPECT_FALSE(s.document.find_layer(t.ids[1])->props.locked);
    EXPECT_FALSE(s.document.find_layer(t.ids[2])->props.locked);
    EXPECT_EQ(s.active_layer, t.ids[2]);
}

TEST(LayersPanelCommands, EachLockToggleSetsItsFlagOnTheOneTarget) {
    struct Case {
        const char* id;
        // A pointer to member lets one loop set and read a different flag for each case.
        bool LayerProps::*flag;
        bool after;
    };
    // A last number of 0 turns the flag on and 1 turns it off, so the final case starts locked and
    // ends unlocked.
    const Case cases[] = {{"layers.targets.lock.0.0", &LayerProps::lock_transparency, true},
                          {"layers.targets.lock.1.0", &LayerProps::lock_pixels, true},
                          {"layers.targets.lock.2.0", &LayerProps::lock_position, true},
                          {"layers.targets.lock.3.1", &LayerProps::locked, false}};
    for (const Case& c : cases) {
        // A fresh document for each case keeps the expected undo count at 1.
        Three t = three_layers();
        EditSession& s = *t.made.session;
        s.active_layer = t.ids[1];
        // The flag starts at the opposite of the expected value, so a command that did nothing
        // would fail. No layers are selected here, so the active layer alone is the target.
        s.document.find_layer_mut(t.ids[1])->props.*c.flag = !c.after;
        test::play_frames(*t.made.app, {{"then-action", c.id}});
        EXPECT_EQ(s.document.find_layer(t.ids[1])->props.*c.flag, c.after) << c.id;
        EXPECT_EQ(s.document.find_layer(t.ids[2])->props.*c.flag, false) << c.id;
        EXPECT_EQ(newest(s), "Layer Properties") << c.id;
        EXPECT_EQ(s.history.undo_count(), 1u) << c.id;
    }
}

TEST(LayersPanelCommands, AMalformedLockIdChangesNothing) {
    Three t = three_layers();
    EditSession& s = *t.made.session;
    s.active_layer = t.ids[1];
    // Flags run from 0 to 3 and states are 0 or 1: the first id has flag 4, the second state 2,
    // and the third has no state.
    test::play_frames(*t.made.app, {{"then-action", "layers.targets.lock.4.0"},
                                    {"then-action", "layers.targets.lock.1.2"},
                                    {"then-action", "layers.targets.lock.1"}});
    EXPECT_EQ(s.history.undo_count(), 0u);
}

TEST(LayersPanelCommands, EffectEyesSwitchTheStyleOrOneInstanceAsOneStep) {
    Three t = three_layers();
    EditSession& s = *t.made.session;
    Layer& b = *s.document.find_layer_mut(t.ids[2]);
    b.style = LayerStyle{};
    b.style->drop_shadow = Shadow{};
    // One shadow and two copies give three instances, with indexes 0 to 2.
    b.style->copies.drop_shadow = {Shadow{}, Shadow{}};
    const std::string layer = std::to_string(t.ids[2].value);
    test::play_frames(*t.made.app, {{"then-action", "layers.effect.visible." + layer + ".0"}});
    EXPECT_TRUE(s.document.find_layer(t.ids[2])->style->hidden);
    EXPECT_EQ(newest(s), "Hide Effects");
    // A further number names one instance by its place in the effect list. Index 1 adds that
    // instance's id to the style's off list.
    test::play_frames(*t.made.app, {{"then-action", "layers.effect.visible." + layer + ".0.1"}});
    const LayerStyle& style = *s.document.find_layer(t.ids[2])->style;
    ASSERT_EQ(style.off.size(), 1u);
    EXPECT_EQ(style.off[0], std::string(list_style_effects(style)[1].instance_id));
    test::play_frames(*t.made.app, {{"then-action", "layers.effect.visible." + layer + ".1"}});
    EXPECT_FALSE(s.document.find_layer(t.ids[2])->style->hidden);
    EXPECT_EQ(newest(s), "Show Effects");
    EXPECT_EQ(s.history.undo_count(), 3u);
    // No such instance, or no style: a message and no step.
    test::play_frames(*t.made.app, {{"then-action", "layers.effect.visible." + layer + ".0.9"},
                                    {"then-action", "layers.effect.visible." + std::to_string(t.ids[1].value) + ".0"}});
    EXPECT_EQ(s.history.undo_count(), 3u);
    // One alert for each failed id: index 9 is past the three instances, and layer A has no style.
    EXPECT_EQ(t.made.app->messages.alerts.size(), 2u);
}

TEST(LayersPanelCommands, RowEditsActOnTheNamedLayerAndKeepTheActiveOne) {
    Three t = three_layers();
    EditSession& s = *t.made.session;
    s.active_layer = t.ids[2];
    const std::string a = std::to_string(t.ids[1].value);
    // Each id carries the layer's number, then the value: 40 becomes an opacity of 0.4. Visibility
    // takes no value and flips what is there.
    test::play_frames(*t.made.app, {{"then-action", "layers.row.opacity." + a + ".40"},
                                    {"then-action", "layers.row.blend." + a + ".9"},
                                    {"then-action", "layers.row.color." + a + ".1"},
                                    {"then-action", "layers.row.visible." + a}});
    const LayerProps& p = s.document.find_layer(t.ids[1])->props;
    EXPECT_FLOAT_EQ(p.opacity, 0.4f);
    EXPECT_EQ(p.blend_mode, BlendMode(9));
    EXPECT_EQ(p.color, 1);
    EXPECT_FALSE(p.visible);
    // Four commands leave four separate steps, with the last one, visibility, on top.
    EXPECT_EQ(s.history.undo_count(), 4u);
    EXPECT_EQ(newest(s), "Layer Visibility");
    EXPECT_EQ(s.active_layer, t.ids[2]);
}

TEST(LayersPanelCommands, AnUnknownLayerIsAMessageAndNoStep) {
    Three t = three_layers();
    // The first id names a layer number that is not in the document, the second has a letter where
    // the number belongs.
    test::play_frames(*t.made.app, {{"then-action", "layers.row.visible.999"}, {"then-action", "layers.row.color.x.1"}});
    EXPECT_EQ(t.made.session->history.undo_count(), 0u);
    EXPECT_FALSE(t.made.app->messages.alerts.empty());
}

}  // namespace
}  // namespace orvane
