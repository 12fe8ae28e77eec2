// The rows of the Edit menu's pixel commands; none writes into locked pixels or a smart
// object's rendered ones, which its next render would replace.
#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "image/clear_selected_pixels.h"
#include "layers/pixel_edit_guard.h"
#include "paint/content_aware_fill.h"

namespace orvane {

void register_edit_commands() {
    register_document_command("edit.clear",
                              {[](EditSession& session, const ParamMap&) -> Status {
                                   ORVANE_TRY(ensure_active_pixels_editable(session));
                                   return clear_selected_pixels(session);
                               },
                               {}});
    register_document_command("edit.content_aware_fill", {[](EditSession& session, const ParamMap&) -> Status {
                                                              ORVANE_TRY(ensure_active_pixels_editable(session));
                                                              return fill_selection_content_aware(session);
                                                          },
                                                          {}});
}

}  // namespace orvane
