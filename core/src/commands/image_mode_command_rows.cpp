/*
 * Registers the commands that change the picture's colour mode and bit depth. RGB edits the
 * document's info through an undo step, while the depths are left to the session's own function.
 */
#include <memory>

#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "model/undo_steps_document.h"

namespace orvane {

void register_image_mode_commands() {
    // RGB is the mode without an entry: the entry is removed, nothing when there is none.
    register_document_command("image.mode.rgb", {[](EditSession& s, const ParamMap&) -> Status {
                                                     // Success is answered before a step is built, so
                                                     // choosing RGB twice adds nothing to the history.
                                                     if (!s.document.info.contains("mode")) return {};
                                                     // The entry is erased from a copy, and the
                                                     // document's own info changes only when the step is
                                                     // executed.
                                                     DocumentInfo info = s.document.info;
                                                     info.erase("mode");
                                                     return s.execute(
                                                         std::make_unique<DocInfoStep>("RGB Color", std::move(info)));
                                                 },
                                                 {}});
    for (const uint32_t depth : {8u, 16u, 32u})
        register_document_command("image.mode." + std::to_string(depth) + "bit",
                                  {[depth](EditSession& s, const ParamMap&) { return s.set_bit_depth(depth); }, {}});
}

}  // namespace orvane
