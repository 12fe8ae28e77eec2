#pragma once
// A text record's glyphs as closed vector sub-paths in document pixels, laid out and
// slanted, scaled and turned as the rendered pixels are (without their rounding), for
// turning type into paths. Decorations and faux bold give no outline.
#include <vector>

#include "model/text_meta.h"
#include "model/vec_path.h"
#include "typeset/font_registry.h"

namespace orvane {

// Empty when no font can be found for the text or no glyph has an outline.
std::vector<SubPath> type_glyph_outlines(FontRegistry& registry, const TextMeta& meta);
std::vector<SubPath> type_glyph_outlines(const TextMeta& meta);

}  // namespace orvane
