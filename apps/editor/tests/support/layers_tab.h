#pragma once
// A windowless App whose dock shows the layers group alone (so the Layers tab's rows,
// controls and button bar lie on a 640 × 480 frame), over a document of three layers:
// a white "Background" under "Middle" and "Top" (active), drawn once.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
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

// The names of the session's undo steps, oldest first.
inline std::vector<std::string> undo_step_names(const EditSession& s) {
    std::vector<std::string> out;
    for (const auto& e : s.history.undo_list()) out.push_back(e.step->name());
    return out;
}

}  // namespace orvane::test
