#pragma once
// The box a point text turns into when it becomes box text: at least the size of its
// rendered picture, and big enough that its lines stay as they were drawn.
#include "model/text_meta.h"
#include "typeset/font_registry.h"

namespace orvane {

// `point` as box text in a box of at least `min_width` × `min_height` pixels: widened
// until no line wraps anew, heightened until no line is cut off, and moved sideways so
// that its glyphs stay where the point text drew them (centred and right-aligned lines
// start left of the point's x). Without a font the box is the minimum size at x.
TextMeta point_text_in_box(FontRegistry& registry, const TextMeta& point, float min_width, float min_height);

}  // namespace orvane
