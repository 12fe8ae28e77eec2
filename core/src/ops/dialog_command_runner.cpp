/*
 * Commands run through two process-wide slots: a replaceable source of descriptions and a table of
 * handlers by id. A call needs both, first the description to resolve the parameters, then the
 * handler that gets the resolved and the given map. Nothing here locks, so registration has to be
 * finished before other threads look anything up.
 */
#include "ops/dialog_command_runner.h"

#include <map>
#include <optional>
#include <utility>

#include "ops/op_registry.h"

namespace orvane {
namespace {

// A function-local static exists from its first use, so registration can't come too early. The
// transparent comparator lets a string_view be looked up without building a string.
std::map<std::string, DialogCommandHandler, std::less<>>& handlers() {
    static std::map<std::string, DialogCommandHandler, std::less<>> table;
    return table;
}

DialogSpecSource& spec_source() {
    static DialogSpecSource source;
    return source;
}

CoreError unknown_command(std::string_view id) { return CoreError::message("unknown command " + std::string(id)); }

}  // namespace

void set_dialog_spec_source(DialogSpecSource source) { spec_source() = std::move(source); }

void register_dialog_command(std::string id, DialogCommandHandler handler) {
    handlers().insert_or_assign(std::move(id), std::move(handler));
}

bool dialog_command_registered(std::string_view id) {
    const auto row = handlers().find(id);
    // A row holding an empty function counts as unregistered, matching the test in
    // run_dialog_command.
    return row != handlers().end() && row->second;
}

std::optional<ParamMap> resolve_dialog_params(const EditSession& session, std::string_view id, const ParamMap& params) {
    const std::optional<OpSpec> spec = spec_source() ? spec_source()(session, id) : find_op_spec(id);
    if (!spec) return std::nullopt;
    return resolve_op_params(spec->params, params);
}

Status run_dialog_command(EditSession& session, std::string_view id, const ParamMap& params) {
    const std::optional<OpSpec> spec = spec_source() ? spec_source()(session, id) : find_op_spec(id);
    if (!spec) return unknown_command(id);
    const ParamMap resolved = resolve_op_params(spec->params, params);
    const auto row = handlers().find(id);
    if (row == handlers().end() || !row->second) return unknown_command(id);
    return row->second(session, resolved, params);
}

}  // namespace orvane
