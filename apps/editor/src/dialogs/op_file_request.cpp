/*
 * Carries out a dialog's file request once a path is known, handing presets to the preset row's
 * functions and choice files to load_choice_file.
 */
#include "dialogs/op_file_request.h"

#include "dialogs/color_lookup_load.h"
#include "dialogs/op_preset_row.h"

namespace orvane {

// A choice file is loaded without access to the dialog, so a failure there changes only the
// message.
void answer_op_file_request(OpDialog& dialog, const OpFileRequest& request, const std::string& path) {
    switch (request.purpose) {
        case OpFileRequest::Purpose::LoadPreset: load_preset_file(dialog, path); break;
        case OpFileRequest::Purpose::SavePreset: save_preset_file(dialog, path); break;
        case OpFileRequest::Purpose::LoadChoice:
            if (const Result<size_t> loaded = load_choice_file(request.key, path); loaded)
                select_loaded_choice(dialog, request.key, *loaded);
            else
                dialog.message = loaded.error().user_message();  // a broken file says why
            break;
    }
}

}  // namespace orvane
