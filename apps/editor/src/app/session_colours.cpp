/*
 * Goes through the open documents and sets both colours in each one whose session is a
 * CoreDocumentSession; views without a session or with another kind are passed over.
 */
#include "app/session_colours.h"

#include "canvas/core_session.h"

namespace orvane {

void copy_colours_into_sessions(App& app) {
    const auto& fg = app.tools.foreground;
    const auto& bg = app.tools.background;
    for (DocView& view : app.docs.documents) {
        auto* core = view.session ? dynamic_cast<CoreDocumentSession*>(view.session.get()) : nullptr;
        if (!core) continue;
        EditSession& session = core->session();
        session.foreground = Rgb{fg[0], fg[1], fg[2]};
        session.background = Rgb{bg[0], bg[1], bg[2]};
    }
}

}  // namespace orvane
