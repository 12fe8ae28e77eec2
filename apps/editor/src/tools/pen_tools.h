#pragma once
// The pen tools on the canvas: press, drag and release of the eight path tools, each
// gesture one undo step that replaces the document's path list, and their keys.
#include <string>
#include <vector>

#include "app/app.h"
#include "model/vec_path.h"

namespace orvane {

// Makes the active view's current path name a path of `paths` (the first "Work Path",
// else a new one put first) and returns its index.
size_t ensure_work_path(App& app, std::vector<VecPath>& paths);
// Replaces the document's paths under `label`; an equal list records nothing.
void commit_pen_path(App& app, std::vector<VecPath> paths, const std::string& label);

// Delete or Backspace with a pen tool: the selected anchor, else the last anchor drawn,
// else the whole current path ("path.delete").
void pen_delete_key(App& app);
// Escape, Enter and a tool switch end the sub-path being drawn.
void end_pen_drawing(App& app);

}  // namespace orvane
