/*
 * Registers the subject and sky selections under fixed ids, with handlers that ignore the
 * parameter map and return the selection call's own Status.
 */
#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "selection/select_sky_focus.h"
#include "selection/select_subject.h"

namespace orvane {

void register_select_content_commands() {
    register_document_command("select.subject",
                              {[](EditSession& s, const ParamMap&) { return select_subject(s); }, {}});
    register_document_command("select.sky", {[](EditSession& s, const ParamMap&) { return select_sky(s); }, {}});
}

}  // namespace orvane
