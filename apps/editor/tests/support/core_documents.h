#pragma once
// Documents over the real core in a test's App: one added as the active view, the
// editing session behind a view, and the names of its undo steps.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "canvas/core_session.h"

namespace orvane::test {

// `doc` opened as the App's active view (no file behind it).
inline DocView& add_core_doc(App& app, Document doc) {
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    return *app.active_view();
}

// The core editing session of a view over a core document.
inline EditSession& session_of(DocView& v) { return dynamic_cast<CoreDocumentSession&>(*v.session).session(); }

// The names of the view's undo steps, oldest first.
inline std::vector<std::string> undo_labels(DocView& v) {
    std::vector<std::string> out;
    for (const UndoEntry& e : session_of(v).history.undo_list()) out.push_back(e.step->name());
    return out;
}

}  // namespace orvane::test
