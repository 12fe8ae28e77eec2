#pragma once
// A windowless App whose dock shows the layers group alone (so the Layers tab's rows,
// controls and button bar lie on a 640 × 480 frame), over a document of three layers:
// a white "Background" under "Middle" and "Top" (active), drawn once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/layer_drops.h"
#include "model/smart_object.h"
#include "panels/panel_tab_strip.h"
#include "support/core_document_app.h"
#include "support/frames.h"

namespace orvane::test {

struct LayersTab {
    CoreDocumentApp made;
    App& app() { return *made.app; }
    EditSession& session() { return *made.session; }
};

inline LayersTab layers_tab_with_three_layers() {
    LayersTab t{core_document_app(64, 48)};
    EXPECT_NE(t.made.session, nullptr);
    Document& d = t.session().document;
    d.layers.front().props.name = "Background";
    for (const char* name : {"Middle", "Top"}) {
        Layer l = d.new_raster_layer(name);
        t.session().active_layer = l.id;
        d.layers.push_back(std::move(l));
    }
    t.app().active_view()->mark_changed();
    t.app().layout.groups_shown[kColorGroup] = t.app().layout.groups_shown[kPropertiesGroup] = false;
    play_frames(t.app(), {});
    return t;
}

// The row of the layer named `name` in the last frame.
inline const RowRect& row_of(App& app, const std::string& name, const EditSession& s) {
    for (const RowRect& r : app.layers_panel.row_rects)
        if (s.document.find_layer(r.id)->props.name == name) return r;
    ADD_FAILURE() << "no row " << name;
    static RowRect none;
    return none;
}

// A point of a scripted step, "x,y" in whole pixels.
inline std::string at(float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }

// "Middle" gets a drop shadow and two copies of it; the rows are drawn again.
inline void give_middle_three_drop_shadows(LayersTab& t) {
    Layer* middle = t.session().document.find_layer_mut(t.session().document.layers[1].id);
    middle->style = LayerStyle{};
    middle->style->drop_shadow = Shadow{};
    middle->style->copies.drop_shadow = {Shadow{}, Shadow{}};
    t.app().active_view()->mark_changed();
    play_frames(t.app(), {});
}

// "Middle" becomes a smart object with these filters, in the order applied.
inline void make_middle_smart(LayersTab& t, const std::vector<std::string>& filters) {
    Layer* middle = t.session().document.find_layer_mut(t.session().document.layers[1].id);
    Document inner;
    inner.width = 64;
    inner.height = 48;
    inner.layers.push_back(inner.new_raster_layer("Inside"));
    middle->smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(inner)));
    for (const std::string& op : filters)
        middle->smart->filters.push_back(SmartFilter{op, {}, true, {}, {}, BlendMode::Normal, 1.f});
    t.app().active_view()->mark_changed();
    play_frames(t.app(), {});
}

// The names of the session's undo steps, oldest first.
inline std::vector<std::string> undo_step_names(const EditSession& s) {
    std::vector<std::string> out;
    for (const auto& e : s.history.undo_list()) out.push_back(e.step->name());
    return out;
}

}  // namespace orvane::test
