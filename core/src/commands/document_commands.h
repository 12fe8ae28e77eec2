#pragma once
// The document-command table: the commands that act on one open document through its
// editing session, by id. Subsystems register their entries from one file each; start_core
// fills the table once, before any thread reads it, so reading takes no lock.
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "commands/command_outcome.h"
#include "model/edit_session.h"
#include "model/param_map.h"

namespace orvane {

struct DocumentCommand {
    // Runs the command; its error becomes the outcome's message.
    std::function<Status(EditSession& session, const ParamMap& params)> handler;
    // Whether the command can run on this session now; empty: always.
    std::function<bool(const EditSession& session)> enabled;
};

// Adds the entry, or replaces the entry of the same id.
void register_document_command(std::string id, DocumentCommand command);

// A family of ids sharing a prefix ("filter.recent."): its handler gets the whole id.
// An exact entry wins over a family; of two families the longer prefix wins.
using DocumentCommandFamily =
    std::function<Status(EditSession& session, std::string_view id, const ParamMap& params)>;
void register_document_command_family(std::string prefix, DocumentCommandFamily handler);

// Done when the handler succeeded; Error with the error's user message when it failed;
// Unavailable when the entry is not enabled (the handler is not called); Unknown when no
// entry of that id has a handler, no family's prefix begins it and it is no operation
// the registry describes without parameters (those run on the active layer).
CommandOutcome run_document_command(EditSession& session, std::string_view id, const ParamMap& params);

}  // namespace orvane
