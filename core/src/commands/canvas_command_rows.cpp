/*
 * Registers the commands that flip, rotate and crop, binding each id to a small function that
 * calls the image code. Canvas commands are registered twice under the same id: once as a command
 * that acts on a mutable session and once as a change whose work is made from a const session.
 * Layer turns and the repeat of a transform have the command form alone.
 */
#include <string>

#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "image/canvas_change.h"
#include "image/canvas_rotation.h"
#include "image/crop.h"
#include "image/layer_transform.h"

namespace orvane {

void register_canvas_commands() {
    struct Turn {
        // One row serves two commands of the same turn, one for the whole canvas and one for
        // layers.
        const char* canvas_id;
        const char* canvas_label;
        const char* layer_id;
        const char* layer_label;
    };
    // In kind order: flip horizontal, flip vertical, 180°, 90° clockwise, 90° counter-clockwise.
    static constexpr Turn kTurns[] = {
        {"image.rotate.flip_h", "Flip Canvas Horizontal", "edit.transform.flip_h", "Flip Horizontal"},
        {"image.rotate.flip_v", "Flip Canvas Vertical", "edit.transform.flip_v", "Flip Vertical"},
        {"image.rotate.180", "Rotate Canvas 180°", "edit.transform.rotate_180", "Rotate 180°"},
        {"image.rotate.90_cw", "Rotate Canvas 90° CW", "edit.transform.rotate_90_cw", "Rotate 90° CW"},
        {"image.rotate.90_ccw", "Rotate Canvas 90° CCW", "edit.transform.rotate_90_ccw", "Rotate 90° CCW"},
    };
    // The row's index is itself the kind handed to the image code, so reordering the table would
    // bind ids to the wrong turn: row 3 is 90° clockwise for both commands.
    for (uint8_t kind = 0; kind < 5; ++kind) {
        const Turn& turn = kTurns[kind];
        // Kind and label are captured by value, so the stored function does not refer to the
        // loop's variables after the loop ends.
        register_document_command(turn.canvas_id, {[kind, label = std::string(turn.canvas_label)](
                                                       EditSession& s, const ParamMap&) {
                                                       return rotate_canvas(s, kind, label);
                                                   },
                                                   {}});
        register_canvas_change(turn.canvas_id, turn.canvas_label,
                               [kind, label = std::string(turn.canvas_label)](const EditSession& s, const ParamMap&) {
                                   return rotate_canvas_work(s, kind, label);
                               });
        register_document_command(turn.layer_id, {[kind, label = std::string(turn.layer_label)](
                                                      EditSession& s, const ParamMap&) {
                                                      return flip_rotate_layers(s, kind, label);
                                                  },
                                                  {}});
    }
    register_document_command("edit.transform.again",
                              {[](EditSession& s, const ParamMap&) { return transform_again(s); }, {}});
    register_document_command("image.crop", {[](EditSession& s, const ParamMap&) { return crop_to_selection(s); }, {}});
    register_canvas_change("image.crop", "Crop", [](const EditSession& s, const ParamMap&) { return crop_to_selection_work(s); });
}

}  // namespace orvane
