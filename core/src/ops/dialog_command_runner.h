#pragma once
// The one entry for the commands whose dialog collects numbers: the command's parameter
// description completes and clamps the given map, then the command's handler runs with
// it. Handlers are rows of a table filled by the levels that own the work (start_core
// calls the registrations once, before any thread reads the table).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "model/edit_session.h"
#include "model/param_map.h"
#include "model/param_spec.h"

namespace orvane {

// `resolved` holds every key of the command's description (given value or default,
// clamped); `given` is the caller's map as it came, for the few commands that also read
// keys the description does not list.
using DialogCommandHandler =
    std::function<Status(EditSession& session, const ParamMap& resolved, const ParamMap& given)>;

// Where the runner takes a command's description from: the registry's entry with the
// document's current values as its defaults (the canvas size, the layer's options, the
// global light), so that a key the caller leaves out keeps what the document has. The
// level that computes them registers it at start-up; until then the registry's own.
using DialogSpecSource = std::function<std::optional<OpSpec>(const EditSession& session, std::string_view id)>;
void set_dialog_spec_source(DialogSpecSource source);

// Adds the row, or replaces the row of the same id.
void register_dialog_command(std::string id, DialogCommandHandler handler);

// Whether a row serves the id (the dialog of a command without one would have nothing
// to run on OK).
bool dialog_command_registered(std::string_view id);

// Looks the id's description up (find_op_spec), resolves `params` against it and runs the
// id's row, returning its result unchanged. An id without a description or without a row
// fails with "unknown command " and the id; nothing is recorded then. Ids are compared
// byte for byte.
Status run_dialog_command(EditSession& session, std::string_view id, const ParamMap& params);

// `params` resolved as run_dialog_command resolves them for the id's row; none for an id
// without a description.
std::optional<ParamMap> resolve_dialog_params(const EditSession& session, std::string_view id, const ParamMap& params);

}  // namespace orvane
