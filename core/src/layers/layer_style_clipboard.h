#pragma once
// The layer-style clipboard: Copy Layer Style keeps a style in the editing session,
// Paste Layer Style reads it back.
#include "model/edit_session.h"
#include "model/layer_style.h"

namespace orvane {

struct LayerStyleClipboard {
    LayerStyle style;
};

// Whether the clipboard holds a style.
bool style_clipboard_has_style(const EditSession& session);

}  // namespace orvane
