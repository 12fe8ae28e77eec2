#include "panels/layers_panel.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "canvas/core_session.h"
#include "canvas/layer_order.h"
#include "app/app.h"
#include "ui/toolkit_label.h"

namespace orvane {

void LayersPanel::draw(App& app) {
    if (const DocView* v = app.active_view()) {
        if (auto* core = dynamic_cast<const CoreDocumentSession*>(v->session.get())) {
            const EditSession& es = core->session();
            std::vector<LayerId> ids;
            collect_layer_ids_top_down(es.document.layers, ids);
            for (LayerId id : ids) {
                const Layer* l = es.document.find_layer(id);
                if (!l) continue;
                // Isolate Layers: only the isolated layers are listed.
                if (v->isolated_layers &&
                    std::find(v->isolated_layers->begin(), v->isolated_layers->end(), id) == v->isolated_layers->end())
                    continue;
                const bool active = es.active_layer == id;
                ImGui::Selectable(toolkit_label(l->props.name, "layer" + std::to_string(id.value)).c_str(), active);
            }
        }
    }
    ImGui::Dummy(ImVec2(0.f, 8.f));
}

}  // namespace orvane
