/*
 * Registers the undo, redo and purge commands. Every row goes through one small wrapper that drops
 * the parameter map, so the functions behind the rows see only the session. Undo and redo are the
 * session's own moves, while the purges clear the history or the clipboard directly and never call
 * execute.
 */
#include "commands/document_command_rows.h"

#include "commands/document_commands.h"
#include "model/clipboard_slot.h"

namespace orvane {
namespace {

// Undo and redo answer Done also when there was nothing to move.
Status moved(Result<bool> result) {
    if (!result.ok()) return std::move(result).error();
    return {};
}

// The function is moved into the row's closure, so the row owns it after registration has ended.
DocumentCommand command(std::function<Status(EditSession&)> run) {
    return {[run = std::move(run)](EditSession& session, const ParamMap&) { return run(session); }, {}};
}

}  // namespace

void register_history_commands() {
    register_document_command("edit.undo", command([](EditSession& s) { return moved(s.undo()); }));
    register_document_command("edit.redo", command([](EditSession& s) { return moved(s.redo()); }));
    // A waiting redo step goes first, so repeated runs flip between two states: after an undo the
    // redo count is 1 and this redoes, and with 0 left it undoes.
    register_document_command("edit.toggle_last_state", command([](EditSession& s) {
                                  return s.history.redo_count() > 0 ? moved(s.redo()) : moved(s.undo());
                              }));
    for (const char* id : {"edit.purge.undo", "edit.purge.all"})
        register_document_command(id, command([](EditSession& s) -> Status {
                                      s.history.clear();
                                      return {};
                                  }));
    // Purge > Clipboard frees the picture cut and copy left; the history stays.
    register_document_command("edit.purge.clipboard", command([](EditSession&) -> Status {
                                  clear_clipboard_tiles();
                                  return {};
                              }));
}

}  // namespace orvane
