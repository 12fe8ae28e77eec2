#pragma once
// The Brush Settings panel's state for the run (never saved): the section shown and the
// preview strip's picture with the change key it was painted for.
#include <cstdint>
#include <string>

#include "platform/texture_host.h"

namespace orvane {

struct BrushSettingsState {
    std::string section;  // empty until the panel is first drawn, then "tip"
    std::string preview_key;
    // The brush as last stored, empty before the first preview: a drawn brush that differs
    // from it is stored, whatever changed it (a slider, the brush picker, a preset), and the
    // first preview of a run stores the brush it shows.
    std::string stored_key;
    platform::OwnedTexture preview;
    uint32_t preview_width = 0, preview_height = 0;
    uint64_t preview_paints = 0;  // strokes painted for the strip this run
};

}  // namespace orvane
