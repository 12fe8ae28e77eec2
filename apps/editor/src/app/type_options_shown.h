#pragma once

#include "app/tool_state.h"
#include "model/text_meta.h"

namespace orvane {

// The type options bar shows these settings of a text: the character settings (font, size,
// styles), and with `show_text_options` its paragraph settings too.
void show_character_options(ToolState& tools, const TextMeta& text);
void show_text_options(ToolState& tools, const TextMeta& text);

}  // namespace orvane
