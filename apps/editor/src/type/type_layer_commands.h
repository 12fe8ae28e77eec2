#pragma once
// Commands on type layers as a whole: the active type layer's glyph outlines as the
// document's "Work Path" (and, for Convert to Shape, the layer rasterised and renamed),
// and type layers whose font family is not installed given the type tool's font.
#include <cstddef>

namespace orvane {

struct App;

// Errors of the path step and the rasterising are queued as messages; nothing without
// an active type layer (or a mask of one) or when its text has no outline.
void type_to_work_path_or_shape(App& app, bool as_shape);
// The active document's type layers, at any depth, whose family the font registry lacks
// (every type layer when it has no family at all); 0 without a document.
size_t count_missing_font_layers(const App& app);
// Each such layer takes the type tool's font (styled ranges in a missing family too) and
// is drawn again: one "Edit Type" step per layer.
void replace_missing_fonts(App& app);

}  // namespace orvane
