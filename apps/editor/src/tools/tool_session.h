#pragma once
// The core editing session behind a view, for the tools that edit the document.
#include "app/app.h"
#include "canvas/core_session.h"

namespace orvane {

// Null when the view's session is not the core's (or there is no session).
inline EditSession* edit_session_of(DocView& view) {
    auto* core = view.session ? dynamic_cast<CoreDocumentSession*>(view.session.get()) : nullptr;
    return core ? &core->session() : nullptr;
}

}  // namespace orvane
