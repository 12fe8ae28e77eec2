#include "commands/document_commands.h"

#include <map>
#include <utility>

#include "commands/filter_commands.h"

namespace orvane {
namespace {

std::map<std::string, DocumentCommand, std::less<>>& table() {
    static std::map<std::string, DocumentCommand, std::less<>> entries;
    return entries;
}

std::map<std::string, DocumentCommandFamily, std::less<>>& families() {
    static std::map<std::string, DocumentCommandFamily, std::less<>> entries;
    return entries;
}

// The family with the longest prefix that begins the id, or null.
const DocumentCommandFamily* family_of(std::string_view id) {
    const DocumentCommandFamily* best = nullptr;
    size_t best_length = 0;
    for (const auto& [prefix, handler] : families()) {
        if (handler && id.starts_with(prefix) && (!best || prefix.size() > best_length)) {
            best = &handler;
            best_length = prefix.size();
        }
    }
    return best;
}

CommandOutcome outcome_of(const Status& status) {
    if (!status.ok()) return {CommandOutcome::Kind::Error, status.error().user_message()};
    return {CommandOutcome::Kind::Done, {}};
}

}  // namespace

void register_document_command_family(std::string prefix, DocumentCommandFamily handler) {
    families().insert_or_assign(std::move(prefix), std::move(handler));
}

void register_document_command(std::string id, DocumentCommand command) {
    table().insert_or_assign(std::move(id), std::move(command));
}

CommandOutcome run_document_command(EditSession& session, std::string_view id, const ParamMap& params) {
    const auto it = table().find(id);
    if (it == table().end() || !it->second.handler) {
        if (const DocumentCommandFamily* family = family_of(id)) return outcome_of((*family)(session, id, params));
        if (auto ran = run_parameterless_operation(session, id)) return outcome_of(*ran);
        return {CommandOutcome::Kind::Unknown, {}};
    }
    const DocumentCommand& command = it->second;
    if (command.enabled && !command.enabled(session)) return {CommandOutcome::Kind::Unavailable, {}};
    return outcome_of(command.handler(session, params));
}

}  // namespace orvane
