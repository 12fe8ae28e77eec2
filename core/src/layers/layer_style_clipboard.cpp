#include "layers/layer_style_clipboard.h"

namespace orvane {

bool style_clipboard_has_style(const EditSession& session) {
    return session.find_tool_state<LayerStyleClipboard>() != nullptr;
}

}  // namespace orvane
