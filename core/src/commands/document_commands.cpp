/*
 * Resolves a command id for an editing session and runs it, or reports why it did not run.
 * Registration fills two tables, one keyed by whole ids and one by prefixes. Running and detaching
 * search them in the same order: exact row, longest prefix, then pixel filter operations without
 * parameters. Both first settle the target layer and ask the type-layer guard, so handlers see the
 * adjusted session. When running, an id that nothing here handles is sorted by the catalogue into
 * NotCore, Unavailable or Unknown.
 */
#include "commands/document_commands.h"

#include <map>
#include <utility>

#include "commands/application_command_ids.h"
#include "commands/catalogue.h"
#include "commands/type_layer_guard.h"
#include "image/filter_on_active_layer.h"
#include "ops/op_registry.h"

namespace orvane {
namespace {

// Built on first call, so a registration does not depend on the initialisation order of globals.
// std::less<> lets find take a string_view without building a string.
std::map<std::string, DocumentCommand, std::less<>>& fixed_table() {
    static std::map<std::string, DocumentCommand, std::less<>> entries;
    return entries;
}

std::map<std::string, DocumentPrefixCommand, std::less<>>& prefix_table() {
    static std::map<std::string, DocumentPrefixCommand, std::less<>> entries;
    return entries;
}

CommandOutcome outcome(CommandOutcome::Kind kind) { return {kind, {}}; }

CommandOutcome outcome_of(const Status& status) {
    if (!status.ok()) return {CommandOutcome::Kind::Error, status.error().user_message()};
    return outcome(CommandOutcome::Kind::Done);
}

// Step 4: the rest after every leading repetition of the prefix, or after one for a row
// that asks so.
std::string_view rest_after_prefix(std::string_view id, std::string_view prefix, bool once) {
    // The first removal is unchecked, so the id must begin with the prefix. With prefix
    // "layer.align.", the id "layer.align.layer.align.left" leaves "left", or "layer.align.left"
    // when once is set. An empty prefix needs once, as the loop would not end otherwise.
    do {
        id.remove_prefix(prefix.size());
    } while (!once && id.starts_with(prefix));
    return id;
}

// The longest registered prefix that begins the id.
const std::pair<const std::string, DocumentPrefixCommand>* find_prefix_row(std::string_view id) {
    const std::pair<const std::string, DocumentPrefixCommand>* found = nullptr;
    // Rows without a handler are skipped, so a shorter prefix that has one can still win. With
    // "a." and "a.b." both usable, "a.b.c" goes to "a.b.".
    for (const auto& row : prefix_table())
        if (id.starts_with(row.first) && row.second.handler && (!found || row.first.size() > found->first.size()))
            found = &row;
    return found;
}

bool is_application_area(std::string_view id) {
    return (id.size() > 4 && (id.starts_with("file.") || id.starts_with("view.") || id.starts_with("help."))) ||
           (id.size() > 6 && id.starts_with("window."));
}

}  // namespace

// Step 1: a layer command acts on the layer a mask or filter mask belongs to.
void normalise_layer_target(EditSession& session, std::string_view id) {
    // Commands under "layer.mask." keep the mask itself as their target. For the others the new
    // active layer stays in the session even when the command is then refused.
    if (!id.starts_with("layer.") || id.starts_with("layer.mask.") || !session.active_layer) return;
    const Document& doc = session.document;
    if (const std::optional<LayerId> owner = doc.find_mask_owner(*session.active_layer)) {
        session.active_layer = owner;
    } else if (const std::optional<LayerId> smart = doc.side_layer_owner(*session.active_layer)) {
        session.active_layer = smart;
    }
}

// A second registration of the same id replaces the first. A row with an empty handler counts as
// absent in lookups, so the id can still reach a prefix row.
void register_document_command(std::string id, DocumentCommand command) {
    fixed_table().insert_or_assign(std::move(id), std::move(command));
}

void register_document_prefix(std::string prefix, DocumentPrefixCommand command) {
    prefix_table().insert_or_assign(std::move(prefix), std::move(command));
}

std::vector<std::string> document_command_ids() {
    std::vector<std::string> ids;
    for (const auto& row : fixed_table())
        if (row.second.handler) ids.push_back(row.first);
    return ids;
}

std::vector<std::string> document_command_prefixes() {
    std::vector<std::string> prefixes;
    for (const auto& row : prefix_table())
        if (row.second.handler) prefixes.push_back(row.first);
    return prefixes;
}

CommandOutcome run_document_command(EditSession& session, std::string_view id, const ParamMap& params) {
    // Must come before the guard, which has to judge the owner and not its mask.
    normalise_layer_target(session, id);
    if (session.active_layer) {
        const Status guarded = refuse_type_layer_target(session, id, *session.active_layer);
        if (!guarded.ok()) return outcome_of(guarded);
    }

    if (is_application_command_id(id)) return outcome(CommandOutcome::Kind::NotCore);
    if (const auto it = fixed_table().find(id); it != fixed_table().end() && it->second.handler) {
        const DocumentCommand& command = it->second;
        // A disabled exact row ends the search; the id does not fall through to a matching prefix.
        if (command.enabled && !command.enabled(session)) return outcome(CommandOutcome::Kind::Unavailable);
        return outcome_of(command.handler(session, params));
    }

    if (const auto* row = find_prefix_row(id)) {
        const DocumentPrefixCommand& command = row->second;
        if (command.enabled && !command.enabled(session)) return outcome(CommandOutcome::Kind::Unavailable);
        return outcome_of(command.handler(session, rest_after_prefix(id, row->first, command.prefix_once), params));
    }

    if (const std::optional<OpSpec> spec = find_filter_op_spec(id)) {
        if (spec->params.empty() && spec->scope == "pixels")
            return outcome_of(run_filter_on_active_layer(session, id, ParamMap{}));
        // A filter that takes parameters, or whose scope is not "pixels", is handed back to the
        // caller.
        return outcome(CommandOutcome::Kind::NotCore);
    }

    // Tested after both tables, so a registered row wins over this list, unlike the check at the
    // top.
    if (is_late_application_command_id(id)) return outcome(CommandOutcome::Kind::NotCore);

    // In these areas an id the catalogue does not know gives Unavailable, while elsewhere it gives
    // Unknown.
    if (is_application_area(id))
        return outcome(command_is_available(id) ? CommandOutcome::Kind::NotCore : CommandOutcome::Kind::Unavailable);
    if (command_is_available(id)) return outcome(CommandOutcome::Kind::NotCore);
    return outcome(command_is_listed(id) ? CommandOutcome::Kind::Unavailable : CommandOutcome::Kind::Unknown);
}

std::optional<DetachedLayerRun> detach_document_command(EditSession& session, std::string_view id,
                                                        const ParamMap& params) {
    normalise_layer_target(session, id);
    if (session.active_layer && !refuse_type_layer_target(session, id, *session.active_layer).ok()) return std::nullopt;
    if (is_application_command_id(id)) return std::nullopt;
    // Starts as a success holding nothing, so an id that matches no branch returns nullopt.
    Result<std::optional<DetachedLayerRun>> run = std::optional<DetachedLayerRun>();
    if (const auto it = fixed_table().find(id); it != fixed_table().end() && it->second.handler) {
        const DocumentCommand& command = it->second;
        if (!command.detach || (command.enabled && !command.enabled(session))) return std::nullopt;
        run = command.detach(session, params);
    } else if (const auto* row = find_prefix_row(id)) {
        const DocumentPrefixCommand& command = row->second;
        if (!command.detach || (command.enabled && !command.enabled(session))) return std::nullopt;
        run = command.detach(session, rest_after_prefix(id, row->first, command.prefix_once), params);
    } else if (const std::optional<OpSpec> spec = find_filter_op_spec(id)) {
        if (!spec->params.empty() || spec->scope != "pixels") return std::nullopt;
        run = detach_filter_on_active_layer(session, id, ParamMap{});
    }
    // The error is dropped here: the caller cannot tell a failed detach from a command that has no
    // detached form.
    if (!run.ok()) return std::nullopt;
    return std::move(run).value();
}

}  // namespace orvane
