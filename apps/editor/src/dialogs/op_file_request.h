#pragma once
// What a file chosen for the parameter page does: a preset loaded or saved, a look or a
// displacement map loaded and chosen. A failure is kept in the dialog's message.
#include <string>

#include "dialogs/op_dialog_record.h"

namespace orvane {

void answer_op_file_request(OpDialog& dialog, const OpFileRequest& request, const std::string& path);

}  // namespace orvane
