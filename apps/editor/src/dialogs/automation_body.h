#pragma once
// The bodies of the automation dialogs: Batch (an action and the output type), Image
// Processor (type, quality, resizing), Contact Sheet II (the sheet and its grid) and
// Photomerge (two texts; its column chooses Blend Images Together or Layers Only, and
// has no OK). Their owner runs the automation.
#include <cstdint>
#include <string>
#include <vector>

#include "app/dialog.h"

namespace orvane {

enum class AutomationKind : uint8_t { Batch = 0, ImageProcessor = 1, ContactSheet = 2, Photomerge = 3 };

struct AutomationFields {
    AutomationKind kind = AutomationKind::Batch;
    uint64_t action = 0;     // Batch: the recorded action
    uint64_t file_type = 0;  // Batch and Image Processor, each in its list's order
    int32_t quality = 10;    // Image Processor, 0 … 12
    bool resize_to_fit = false;
    int32_t fit_width = 1024, fit_height = 1024;
    int32_t sheet_width = 1000, sheet_height = 1000, columns = 4, rows = 4;  // Contact Sheet II
    uint8_t photomerge_choice = 2;  // 2 none yet, 1 Blend Images Together, 0 Layers Only
};

// The dialog's title by its kind (translated).
std::string automation_title(AutomationKind kind);

// One frame of the body; `actions` names the recorded actions (Batch). The answer of the
// buttons; Photomerge's choice buttons only set `photomerge_choice` (see below).
DialogAnswer draw_automation_body(AutomationFields& fields, const std::vector<std::string>& actions);

// What a Photomerge frame comes to, its buttons' answer and then the keys' (`answer`):
// a choice runs the merge (blended or as plain layers); Enter without one blends;
// Cancel or Escape closes without running; otherwise it stays open.
struct PhotomergeOutcome {
    bool run = false;
    bool blend = false;
    bool close = false;
};
PhotomergeOutcome photomerge_outcome(uint8_t choice, DialogAnswer answer);

}  // namespace orvane
