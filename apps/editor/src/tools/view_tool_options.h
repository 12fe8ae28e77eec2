#pragma once
// The options-bar rows of three tools that only look at the document: the note tool's
// "Show Notes" and hint; the rotate view tool's angle field, "Reset View" and
// "Rotate All Windows"; the slice select tool's hint and Clear, which pushes
// "slices.clear" while the document has guides.
#include "app/app.h"

namespace orvane {

void draw_note_options(App& app);
void draw_rotate_view_options(App& app);
void draw_slice_select_options(App& app);

}  // namespace orvane
