// The rows of the Edit menu's pixel commands.
#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "image/clear_selected_pixels.h"
#include "paint/content_aware_fill.h"

namespace orvane {

void register_edit_commands() {
    register_document_command("edit.clear",
                              {[](EditSession& session, const ParamMap&) { return clear_selected_pixels(session); }, {}});
    register_document_command("edit.content_aware_fill",
                              {[](EditSession& session, const ParamMap&) { return fill_selection_content_aware(session); },
                               {}});
}

}  // namespace orvane
