/*
 * Binds the select menu's ids to handlers that ignore their parameter map. The commands that
 * change the document's selection go through set_selection, directly or by way of the selection
 * steps, while deselecting layers edits the session's fields in place.
 */
#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "commands/selection_steps.h"

namespace orvane {

void register_selection_commands() {
    register_document_command("select.all", {[](EditSession& s, const ParamMap&) { return select_all(s); }, {}});
    register_document_command("select.deselect",
                              {[](EditSession& s, const ParamMap&) { return s.set_selection(std::nullopt); }, {}});
    register_document_command("select.reselect", {[](EditSession& s, const ParamMap&) -> Status {
                                                      // With no earlier selection this succeeds without
                                                      // calling set_selection, so nothing is recorded.
                                                      if (!s.previous_selection) return {};
                                                      return s.set_selection(s.previous_selection);
                                                  },
                                                  {}});
    register_document_command("select.inverse",
                              {[](EditSession& s, const ParamMap&) { return select_inverse(s); }, {}});
    // Not an undo step: the layer selection is the session's, not the document's.
    register_document_command("select.deselect_layers", {[](EditSession& s, const ParamMap&) -> Status {
                                                             // The list and the active layer are cleared
                                                             // together, so no layer stays active outside an
                                                             // empty layer selection.
                                                             s.selected_layers.clear();
                                                             s.active_layer.reset();
                                                             return {};
                                                         },
                                                         {}});
}

}  // namespace orvane
