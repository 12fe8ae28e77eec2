#pragma once
// The document a dock tab's body shows: the active view with the core's session behind
// it. Without one the body is the empty 40 px and the tab draws nothing else.
#include <imgui.h>

#include "app/app.h"
#include "canvas/core_session.h"
#include "panels/dock_metrics.h"

namespace orvane {

struct ActiveDocument {
    DocView* view = nullptr;
    CoreDocumentSession* core = nullptr;
};

// The active document, or none after reserving the empty body.
inline ActiveDocument active_document_or_space(App& app) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) {
        ImGui::Dummy(ImVec2(0.f, kEmptyBody));
        return {};
    }
    return {view, core};
}

}  // namespace orvane
