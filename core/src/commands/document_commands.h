#pragma once
// The document command runner: runs a plain command id against one open document through
// its editing session. The commands it runs are rows of two tables, filled by the
// subsystems from one file each (start_core calls the registrations once, before any
// thread reads them, so reading takes no lock): fixed ids, and prefix families whose rest
// of the id is handed to the command.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "commands/command_outcome.h"
#include "image/filter_on_active_layer.h"
#include "model/edit_session.h"
#include "model/param_map.h"

namespace orvane {

// A command that rewrites the active layer's pixels may also give its run taken apart
// (image/filter_on_active_layer.h), for the pixels to be worked out off the session; its
// errors are the handler's, and none means the handler does other work.
using DetachCommandRun = std::function<Result<std::optional<DetachedLayerRun>>(const EditSession& session,
                                                                                const ParamMap& params)>;

struct DocumentCommand {
    // Runs the command; its error becomes the outcome's message.
    std::function<Status(EditSession& session, const ParamMap& params)> handler;
    // Whether the command can run on this session now; empty: always.
    std::function<bool(const EditSession& session)> enabled;
    // Empty: the command is only run whole.
    DetachCommandRun detach = {};
};

// A family of ids sharing a prefix ("layer.align."): the handler gets the rest of the id
// after every leading repetition of the prefix, possibly empty, and judges the word.
struct DocumentPrefixCommand {
    std::function<Status(EditSession& session, std::string_view rest, const ParamMap& params)> handler;
    std::function<bool(const EditSession& session)> enabled;
    // The prefix is taken off once, not every leading repetition of it: for a family
    // whose rest is a number, so that a repeated prefix names nothing.
    bool prefix_once = false;
    std::function<Result<std::optional<DetachedLayerRun>>(const EditSession& session, std::string_view rest,
                                                          const ParamMap& params)>
        detach = {};
};

// Adds the entry, or replaces the entry of the same id (or prefix).
void register_document_command(std::string id, DocumentCommand command);
void register_document_prefix(std::string prefix, DocumentPrefixCommand command);

// The ids of the fixed rows and the prefixes of the families, each sorted by bytes (for
// the checks that the menus offer what the runner serves).
std::vector<std::string> document_command_ids();
std::vector<std::string> document_command_prefixes();

// For "layer." ids other than "layer.mask." ones, an active layer mask (or filter-mask
// side layer) is replaced by its owner as the active layer (the dialog commands of
// "layer." ids call it too).
void normalise_layer_target(EditSession& session, std::string_view id);

// Decides, in this order, stopping at the first step that decides:
// 1. for "layer." ids other than "layer.mask." ones, an active layer mask (or filter-mask
//    side layer) is replaced by its owner as the active layer, whatever follows;
// 2. the type-layer guard refuses filters and colour adjustments on a type layer;
// 3. fixed ids: a registered row runs (Unavailable when not enabled; its error as Error),
//    and the ids that belong to the application are NotCore;
// 4. prefix families, longest registered prefix first;
// 5. an operation of the operation table without parameters runs on the active layer;
// 6. an operation with parameters is NotCore (its dialog opens);
// 7. a few more application ids are NotCore;
// 8. "file.", "view.", "help.", "window." ids: NotCore when available, else Unavailable;
// 9. NotCore when available in the catalogue, Unavailable when listed, else Unknown.
// The id is compared byte for byte.
CommandOutcome run_document_command(EditSession& session, std::string_view id, const ParamMap& params);

// The run run_document_command would make, taken apart, after the same steps 1 to 5 (step
// 1 is made here too): a row's detach form, or an operation without parameters. None
// where the command does other work, is not enabled or refuses (run_document_command
// then runs it or reports).
std::optional<DetachedLayerRun> detach_document_command(EditSession& session, std::string_view id,
                                                        const ParamMap& params);

}  // namespace orvane
