#pragma once
// The colour chips' foreground and background handed to the documents: the core's
// operations (the eraser on a background or a mask, Clear, Stroke, Fill, Canvas Size,
// new fill and adjustment layers, the filters) read the editing session's colours.
#include "app/app.h"

namespace orvane {

// Copies the App's foreground and background into the editing session of every open
// document view.
void copy_colours_into_sessions(App& app);

}  // namespace orvane
