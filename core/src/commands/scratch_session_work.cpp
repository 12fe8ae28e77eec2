/*
 * Clones the document up front and returns a closure that runs the command on a private session,
 * then lifts the newest undo entry out of that session's history. Everything taken from the
 * caller's session is captured by value beforehand, so the closure needs no access to it.
 */
#include "commands/scratch_session_work.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/cancel_flag.h"
#include "commands/document_commands.h"

namespace orvane {

Result<CanvasChangeWork> scratch_session_work(const EditSession& session, std::string id, ScratchCommand run) {
    if (!session.document.side_layers.empty()) return CanvasChangeWork();
    // The shared pointer keeps the closure copyable without cloning the document again.
    auto copy = std::make_shared<Document>(session.document.clone());
    return CanvasChangeWork([copy, id = std::move(id), run = std::move(run), active = session.active_layer,
                             selected = session.selected_layers, foreground = session.foreground,
                             background = session.background]() -> Result<CanvasChange> {
        EditSession scratch(std::move(*copy));
        scratch.active_layer = active;
        scratch.selected_layers = selected;
        scratch.foreground = foreground;
        scratch.background = background;
        normalise_layer_target(scratch, id);
        ORVANE_TRY(run(scratch));
        // A stop raised during the run discards the scratch result before its step is handed over.
        if (stop_raised()) return CoreError::stopped();
        std::optional<UndoEntry> entry = scratch.history.take_newest_undo();
        if (!entry) return CanvasChange{};  // nothing changed
        ORVANE_TRY(entry->step->revert(scratch.document));
        // Read before the step is moved into the change.
        std::string label = entry->step->name();
        return CanvasChange{std::move(label), std::move(entry->step), [id](EditSession& s) -> Status {
                                normalise_layer_target(s, id);
                                return {};
                            }};
    });
}

}  // namespace orvane
