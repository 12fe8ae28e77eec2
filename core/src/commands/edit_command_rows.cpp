// The rows of the Edit menu's pixel commands.
#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "image/clear_selected_pixels.h"

namespace orvane {

void register_edit_commands() {
    register_document_command("edit.clear",
                              {[](EditSession& session, const ParamMap&) { return clear_selected_pixels(session); }, {}});
}

}  // namespace orvane
