#pragma once
// The body of the export preferences dialog (titled "Preferences — Export"): the quick
// export's format (PNG, JPG, GIF), JPG's quality or the other formats' transparency, and
// where the files go. It edits a copy of the settings' record; its owner stores it on OK.
#include <cstdint>
#include <string_view>

#include "app/dialog.h"
#include "settings/settings.h"

namespace orvane {

// The format's name as the box shows it: a stored value past the three shows "GIF".
std::string_view quick_export_format_name(uint64_t format);

// One frame of the body; the answer of its buttons (the keys are the owner's).
DialogAnswer draw_export_preferences_body(QuickExport& choices);

}  // namespace orvane
