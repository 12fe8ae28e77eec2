#pragma once
// Files that become smart objects (Open as Smart Object, Place Embedded, Place Linked),
// the layer-based slice and Layer Content Options: the file is chosen through the
// scripted answer or the file dialog, then opened or placed on the GUI thread.
#include <string>
#include <vector>

#include "base/rect.h"
#include "model/document.h"

namespace orvane {

class App;

// A new document holding the file as its one smart-object layer, made active; the
// path goes to the head of the recent files outside scripted runs. A reader's error
// becomes an alert and adds no view.
void open_file_as_smart_object_document(App& app, const std::string& path);

// Each file in turn as a new smart-object layer of the active document (embedded ones
// go into the active frame when there is one); each failure is its own alert and the
// next file is still placed. When the last placed one went in freely (not into a
// frame), the Move tool becomes active.
void place_files_as_layers(App& app, const std::vector<std::string>& paths, bool linked);

// Whether a dropped file is placed rather than opened: a file the program opens by its
// extension (in any case), other than its own package.
bool is_placeable_drop(const std::string& path);

// Files dropped on the window this frame: dropped onto the canvas of an open document
// (the pointer inside it, or no pointer and a known canvas), the pictures are placed
// there, embedded; every other file is opened.
void route_dropped_files(App& app, const std::vector<std::string>& paths);

// The guides plus the rectangle's four edges (left, right, top, bottom), each only
// where no guide of its orientation lies within half a pixel.
std::vector<Guide> guides_with_slice_edges(std::vector<Guide> guides, const Rect& bounds);

// Guides around the active layer's content as one step "New Layer Based Slice"; the
// status "The layer is empty" when it has none.
void new_layer_based_slice(App& app);

}  // namespace orvane
