#pragma once
// The fonts the interface draws a type layer's own text with (the text field on the
// canvas, the Glyphs palette): one toolkit font per (family, bold, italic), named
// "type:Family:b:i", made from the face's file and added to the atlas between frames.
#include <cstddef>
#include <string>

#include "model/text_meta.h"

struct ImFont;

namespace orvane::ui {

// The pixel size the type fonts are baked at; callers scale them to the size they draw.
inline constexpr float kTypeFontBakePixels = 64.f;
// At most this many type fonts join the atlas, so its texture stays within what every
// renderer takes; later texts draw in the interface font.
inline constexpr size_t kMostTypeFonts = 12;

// "type:" + family + ":" + (1 bold, else 0) + ":" + (1 italic, else 0).
std::string type_font_key(const TextMeta& meta);

// The toolkit font named by the text's key once the atlas has it; until then the
// default interface font, with the face's file queued for the next build (a family with
// no face or an unreadable file stays on the default font).
ImFont* ui_font_family_for_text(const TextMeta& meta);

// Between frames: adds the queued faces to the atlas and builds it again. True when the
// atlas changed, so its texture must be uploaded again.
bool build_pending_type_fonts();

// Forgets every type font (the atlas was cleared and the interface fonts installed anew).
void forget_type_fonts();

}  // namespace orvane::ui
