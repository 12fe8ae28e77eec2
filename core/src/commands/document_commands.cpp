#include "commands/document_commands.h"

#include <map>
#include <utility>

namespace orvane {
namespace {

std::map<std::string, DocumentCommand, std::less<>>& table() {
    static std::map<std::string, DocumentCommand, std::less<>> entries;
    return entries;
}

}  // namespace

void register_document_command(std::string id, DocumentCommand command) {
    table().insert_or_assign(std::move(id), std::move(command));
}

CommandOutcome run_document_command(EditSession& session, std::string_view id, const ParamMap& params) {
    const auto it = table().find(id);
    if (it == table().end() || !it->second.handler) return {CommandOutcome::Kind::Unknown, {}};
    const DocumentCommand& command = it->second;
    if (command.enabled && !command.enabled(session)) return {CommandOutcome::Kind::Unavailable, {}};
    Status status = command.handler(session, params);
    if (!status.ok()) return {CommandOutcome::Kind::Error, status.error().user_message()};
    return {CommandOutcome::Kind::Done, {}};
}

}  // namespace orvane
